// Under Wine with the real imm32: once a text field has the focus, the toolkit puts the input
// method's composition window at its caret, on the input context of the window the Win32
// backend serves.
#include <windows.h>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_win32.h>
#include <imm.h>

namespace {

TEST(WindowIme, CompositionWindowFollowsTheFocusedField) {
  HWND window = CreateWindowExW(0, L"STATIC", L"ime", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  ASSERT_TRUE(ImGui_ImplWin32_Init(window));
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  io.DisplaySize = ImVec2(400, 200);
  io.DeltaTime = 1.0f / 60.0f;

  static char text[64] = "";
  ImVec2 field{};
  for (int i = 0; i < 3; ++i) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(300, 100));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::SetCursorPos(ImVec2(40, 30));
    if (i == 0) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##name", text, sizeof(text));
    field = ImGui::GetItemRectMin();
    ImGui::End();
    ImGui::Render();
  }

  HIMC context = ImmGetContext(window);
  ASSERT_NE(context, nullptr);
  COMPOSITIONFORM form{};
  ASSERT_TRUE(ImmGetCompositionWindow(context, &form));
  ImmReleaseContext(window, context);
  // The caret of the empty field: inside the frame's padding, one pixel left of the text start.
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  EXPECT_EQ(form.dwStyle, static_cast<DWORD>(CFS_FORCE_POSITION));
  EXPECT_EQ(form.ptCurrentPos.x, static_cast<LONG>(field.x + padding.x - 1.0f));
  EXPECT_EQ(form.ptCurrentPos.y, static_cast<LONG>(field.y + padding.y));

  ImGui_ImplWin32_Shutdown();
  ImGui::DestroyContext();
  DestroyWindow(window);
}

}  // namespace
