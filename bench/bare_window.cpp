// Reference for the icon maker window: a Win32 window of the same inner size (860 x 700,
// centred on the main monitor) with a WGL context and Dear ImGui's Win32 and OpenGL3 backends,
// ImGui's default font and one panel of a few widgets. It waits for messages and draws a frame
// after each batch of them, as the toolkit's examples do when they wait instead of spinning.
#include <windows.h>

#include <GL/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_win32.h>

extern IMGUI_IMPL_API LRESULT ImGui_ImplWin32_WndProcHandler(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

// ImGui sees each message first, and a nonzero result means it has dealt with it. WM_DESTROY posts
// the WM_QUIT that ends the loop in wWinMain.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (ImGui_ImplWin32_WndProcHandler(window, message, wparam, lparam)) return TRUE;
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Builds and shows one frame. The backends' NewFrame calls come before ImGui::NewFrame because
// they supply the display size and input it works from; Render must finish the draw data before
// the backend can draw it.
void draw(HDC dc) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplWin32_NewFrame();
  ImGui::NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  // Position and size apply to the next Begin, so the panel fills the client area again on each
  // frame and follows a resize.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("bare", nullptr, ImGuiWindowFlags_NoDecoration);
  // ImGui edits the caller's variables in place, so these are static to keep their values between
  // frames.
  static char name[64] = "icon";
  static int wait = 0;
  ImGui::Text("A bare Dear ImGui window for the benchmark.");
  ImGui::InputText("name", name, sizeof name);
  ImGui::SliderInt("wait", &wait, 0, 60);
  ImGui::Button("create");
  ImGui::End();
  ImGui::Render();
  glViewport(0, 0, static_cast<GLsizei>(io.DisplaySize.x), static_cast<GLsizei>(io.DisplaySize.y));
  glClearColor(0.45f, 0.55f, 0.60f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SwapBuffers(dc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  // CS_OWNDC gives the window a device context of its own, so the one fetched below keeps its
  // pixel format and can be used for the whole run.
  c.style = CS_OWNDC;
  c.lpfnWndProc = procedure;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = L"bare-window";
  RegisterClassExW(&c);
  RECT outer{0, 0, 860, 700};
  // Grows the 860 x 700 client area by the frame and title bar. Left and top turn negative, hence
  // the subtractions for the outer size.
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // The work area leaves out the taskbar. In one 1920 wide starting at 0, an outer width of 880
  // would put the window at (1920 - 880) / 2 = 520.
  const RECT& work = monitor.rcWork;
  HWND window = CreateWindowExW(0, c.lpszClassName, L"bare window", WS_OVERLAPPEDWINDOW,
                                work.left + (work.right - work.left - width) / 2,
                                work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr,
                                instance, nullptr);
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  // The pixel format must be set before wglCreateContext, which builds the context for it.
  SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format);
  HGLRC gl = wglCreateContext(dc);
  wglMakeCurrent(dc, gl);

  ImGui::CreateContext();
  // A null name keeps ImGui from writing its settings file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplWin32_Init(window);
  ImGui_ImplOpenGL3_Init();
  ShowWindow(window, SW_SHOWDEFAULT);

  for (bool running = true; running;) {
    // Drawing before waiting puts up the first frame without needing input. WaitMessage then
    // sleeps until something arrives, and the inner loop empties the queue so that one frame
    // serves the whole batch.
    draw(dc);
    WaitMessage();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // PeekMessageW hands over WM_QUIT like other messages, so the flag has to carry the end to
      // the outer loop.
      if (message.message == WM_QUIT) running = false;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // The OpenGL backend deletes its GL objects here, so the GL context must still be current.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplWin32_Shutdown();
  ImGui::DestroyContext();
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(gl);
  ReleaseDC(window, dc);
  return 0;
}
