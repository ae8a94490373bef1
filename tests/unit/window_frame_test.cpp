// Whole frames of the window in a headless Dear ImGui context on the simulated machine.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "fakes/sim_display.h"
#include "gui/frame.h"
#include "gui/frame_pacing.h"
#include "gui/frame_panels.h"
#include "gui/panels.h"
#include "gui/settings.h"
#include "gui/window_app.h"
#include "gui/window_look.h"
#include "gui/window_size.h"
#include "table_rows.h"

namespace zel::gui {
namespace {

using namespace std::chrono_literals;
using test::SimDisplay;

constexpr display::Luid kGpu{0x3f0, 0};
const ImVec2 kWindow{860.0f, 700.0f};

std::chrono::steady_clock::time_point g_now{std::chrono::hours(1000)};
std::chrono::steady_clock::time_point fake_now() { return g_now; }

class WindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = kWindow;
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    apply_window_style(ImGui::GetStyle());
    frame_requests() = FrameRequests{};

    two_side_by_side(sim);
    app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
  }
  void TearDown() override {
    ImGui::DestroyContext();
    window_hooks() = WindowHooks{};
    frame_requests() = FrameRequests{};
  }

  // One frame as the window loop draws it; returns its requests.
  FrameRequests frame() {
    ImGui::NewFrame();
    root_frame(app);
    ImGui::Render();
    return std::exchange(frame_requests(), FrameRequests{});
  }

  // Frames until one asks for no redraw; fails after a few.
  void settle() {
    for (int i = 0; i < 4; ++i)
      if (!frame().redraw_now) return;
    ADD_FAILURE() << "the frame keeps asking to be drawn again";
  }

  void click(ImVec2 at) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
  }

  // The centre of "閉じる": at the right end of the status row, above the panel's 6 of
  // space and 2 of margin.
  static ImVec2 close_button_centre() {
    ImGui::NewFrame();
    const float width = ImGui::CalcTextSize("閉じる").x + 2.0f * ImGui::GetStyle().FramePadding.x;
    ImGui::EndFrame();
    return ImVec2(kWindow.x - 8.0f - width / 2.0f, kWindow.y - 2.0f - 6.0f - 15.0f);
  }

  SimDisplay sim;
  IconApp app;
};

TEST_F(WindowFrame, EveryFrameAsksForTheTwoSecondRepaintAndTheLayoutSettles) {
  const FrameRequests first = frame();
  EXPECT_EQ(first.repaint_after, std::chrono::milliseconds(2000));
  // The panels learn their heights and the overview clears rows_changed: drawn again at once.
  EXPECT_TRUE(first.redraw_now);
  EXPECT_FALSE(app.rows_changed);
  settle();
  const FrameRequests later = frame();
  EXPECT_EQ(later.repaint_after, std::chrono::milliseconds(2000));
  EXPECT_FALSE(later.redraw_now);
}

TEST_F(WindowFrame, ResizingTheWindowLaysItOutAgain) {
  settle();
  for (const ImVec2 size : {ImVec2(760.0f, 520.0f), ImVec2(0.0f, 0.0f) /* minimised */, ImVec2(200.0f, 100.0f),
                            ImVec2(1920.0f, 1080.0f)}) {
    SCOPED_TRACE(size.x);
    ImGui::GetIO().DisplaySize = size;
    settle();
    EXPECT_FALSE(frame().redraw_now);
  }
}

// In a narrow window the long warning after the waiting time would push the buttons of the
// third column past the panel's right edge: every item of the panel stays inside it.
TEST_F(WindowFrame, TheButtonsStayInsideANarrowWindow) {
  app.launcher = "C:\\nowhere\\missing.exe";  // shows the warning
  for (const float width : {860.0f, 560.0f, 420.0f}) {
    SCOPED_TRACE(width);
    ImGui::GetIO().DisplaySize = ImVec2(width, 520.0f);
    settle();
    const ImGuiWindow* bottom = nullptr;
    for (const ImGuiWindow* window : GImGui->Windows)
      if (std::string_view(window->Name).find("##bottom_panel") != std::string_view::npos) bottom = window;
    ASSERT_NE(bottom, nullptr);
    EXPECT_LE(bottom->DC.CursorMaxPos.x, bottom->WorkRect.Max.x + 0.5f);
  }
}

TEST_F(WindowFrame, MonitorsAreReadAgainOnceTwoSecondsHavePassed) {
  settle();
  const auto start = app.last_refresh;
  sim.active[1].width = 1600;

  g_now = start + 1900ms;
  frame();
  EXPECT_EQ(app.last_refresh, start);
  EXPECT_EQ(app.monitors[1].resolution, (std::pair<uint32_t, uint32_t>{1280, 1024}));

  g_now = start + 2000ms;
  const FrameRequests requests = frame();
  EXPECT_EQ(app.last_refresh, g_now);
  EXPECT_EQ(app.monitors[1].resolution, (std::pair<uint32_t, uint32_t>{1600, 1024}));
  // The changed monitor set is shown in a frame drawn again at once.
  EXPECT_TRUE(requests.redraw_now);
  EXPECT_FALSE(app.rows_changed);
}

TEST_F(WindowFrame, NoMonitorsAndAFailedReadingStillDraw) {
  sim.query_results = {31};
  refresh_monitors(app);
  ASSERT_TRUE(app.rows.empty());
  settle();
  EXPECT_TRUE(app.status && app.status->is_error);
  // Without monitors the overview keeps its flag for the first frame that shows a table.
  EXPECT_TRUE(app.rows_changed);
}

TEST_F(WindowFrame, CloseButtonAsksTheWindowToClose) {
  int closes = 0;
  window_hooks().close_window = [&] { ++closes; };
  settle();
  click(close_button_centre());
  EXPECT_EQ(closes, 1);
  // Hovering elsewhere and clicking the middle of the window does not close it.
  click(ImVec2(kWindow.x / 2.0f, kWindow.y / 2.0f));
  EXPECT_EQ(closes, 1);
}

TEST_F(WindowFrame, CloseButtonStaysReachableBehindALongStatus) {
  int closes = 0;
  window_hooks().close_window = [&] { ++closes; };
  app.status = StatusLine{true, std::string(400, 'E')};
  settle();
  click(close_button_centre());
  EXPECT_EQ(closes, 1);
}

// The toolkit edits a field in a buffer of its own; what the operator typed is in the state by
// the end of the frame that took it, where the window notes it for the next bake.
TEST_F(WindowFrame, WhatIsTypedIsInTheStateByTheEndOfItsFrame) {
  settle();
  ImGuiIO& io = ImGui::GetIO();
  // The launcher's field is the first text field below the overview, left of the buttons.
  float y = kWindow.y / 2.0f;
  // Steps wider than a double click reaches, which would select the text.
  for (; y < kWindow.y && !io.WantTextInput; y += 8.0f) click(ImVec2(kWindow.x / 3.0f, y));
  ASSERT_TRUE(io.WantTextInput);
  const std::string before = app.launcher;
  WindowFonts fonts({}, std::nullopt);
  EXPECT_FALSE(note_shown_texts(fonts, app));

  io.AddInputCharacter(0x732B);  // 猫
  frame();
  EXPECT_NE(app.launcher.find("猫"), std::string::npos);  // at the caret, where the click put it
  EXPECT_EQ(app.launcher.size(), before.size() + 3);
  EXPECT_TRUE(note_shown_texts(fonts, app));
}

TEST_F(WindowFrame, CloseWithoutAWindowDoesNothing) {
  settle();
  click(close_button_centre());  // no hook: nothing to call, nothing breaks
  EXPECT_FALSE(frame().redraw_now);
}

TEST_F(WindowFrame, ARefreshThatChangesNothingIsNotDrawnAgain) {
  ShownPicture shown;
  settle();
  EXPECT_TRUE(shown.needs_drawing(*ImGui::GetDrawData()));  // nothing is on the screen yet
  g_now = app.last_refresh + 2000ms;
  EXPECT_FALSE(frame().redraw_now);
  ASSERT_EQ(app.last_refresh, g_now);  // the monitors were read again, and were the same
  EXPECT_FALSE(shown.needs_drawing(*ImGui::GetDrawData()));
  frame();
  EXPECT_FALSE(shown.needs_drawing(*ImGui::GetDrawData()));
  shown.forget();  // a paint request: the screen lost the picture
  EXPECT_TRUE(shown.needs_drawing(*ImGui::GetDrawData()));
  EXPECT_FALSE(shown.needs_drawing(*ImGui::GetDrawData()));
}

TEST_F(WindowFrame, EveryChangeOfThePictureIsDrawnOnce) {
  ShownPicture shown;
  settle();
  ASSERT_TRUE(shown.needs_drawing(*ImGui::GetDrawData()));
  struct Change {
    const char* what;
    std::function<void()> make;
    // For a picture no panel draws on its own: a drawn command is changed after the frame,
    // its vertices left as they are.
    std::function<void(ImDrawList&, ImDrawCmd&)> edit = nullptr;
  };
  static int other_texture;
  const Change changes[] = {
      {"a monitor's resolution, read at the refresh",
       [&] {
         sim.active[1].width = 1600;
         g_now = app.last_refresh + 2000ms;
       }},
      {"the pointer over 閉じる", [&] { ImGui::GetIO().MousePos = close_button_centre(); }},
      {"the pointer off the window", [&] { ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }},
      {"a status line", [&] { app.status = StatusLine{false, "作成しました"}; }},
      {"one character of the icon name", [&] { app.icon_name += "x"; }},
      {"the window's size", [&] { ImGui::GetIO().DisplaySize = ImVec2(900.0f, 700.0f); }},
      {"one index of a triangle", [] {},
       [](ImDrawList& list, ImDrawCmd& command) {
         ImDrawIdx& index = list.IdxBuffer[static_cast<int>(command.IdxOffset)];
         index = index == 0 ? 1 : index - 1;
       }},
      {"a clip rectangle", [] {}, [](ImDrawList&, ImDrawCmd& command) { command.ClipRect.z -= 1.0f; }},
      {"a texture", [] {}, [](ImDrawList&, ImDrawCmd& command) { command.TextureId = &other_texture; }},
      {"a command's element count", [] {}, [](ImDrawList&, ImDrawCmd& command) { command.ElemCount -= 3; }},
      {"a command's first vertex", [] {}, [](ImDrawList&, ImDrawCmd& command) { command.VtxOffset += 1; }},
      {"a command's first index", [] {}, [](ImDrawList&, ImDrawCmd& command) { command.IdxOffset += 3; }},
  };
  for_each_row(changes, [&](const Change& change) {
    SCOPED_TRACE(change.what);
    change.make();
    settle();
    frame();  // the loop follows each frame that took input with one more (hover settles there)
    if (change.edit) {
      ImDrawList& list = *ImGui::GetDrawData()->CmdLists[0];
      const auto drawn = std::find_if(list.CmdBuffer.begin(), list.CmdBuffer.end(),
                                      [](const ImDrawCmd& command) { return command.ElemCount >= 3; });
      ASSERT_NE(drawn, list.CmdBuffer.end());
      change.edit(list, *drawn);
    }
    EXPECT_TRUE(shown.needs_drawing(*ImGui::GetDrawData()));
    if (change.edit) {
      frame();  // the picture from before the edit, which is no longer the one shown
      EXPECT_TRUE(shown.needs_drawing(*ImGui::GetDrawData()));
    }
    frame();
    EXPECT_FALSE(shown.needs_drawing(*ImGui::GetDrawData()));
  });
}

// The window's fonts bake only ASCII and the characters of its fixed texts, at every size, and
// what its texts show on demand: a character missing from the atlas is drawn as the fallback.
// Here every font's fallback is made a glyph of its own, found by its place in the atlas. The
// fonts are the Debian ones behind the Windows names, read through a reader that can be made
// to fail, and the frames go through the window loop's steps.
class WindowGlyphs : public WindowFrame {
 protected:
  void SetUp() override {
    WindowFrame::SetUp();
    const auto read = [](const char* path) -> std::shared_ptr<const FileBytes> {
      std::ifstream in(path, std::ios::binary);
      if (!in) return nullptr;
      return copied_bytes(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    files = {{kJapaneseFontCandidates[0], read("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")},
             {kKoreanFont, read("/usr/share/fonts/truetype/nanum/NanumGothic.ttf")},
             {kSymbolFont, read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}};
    for (const auto& [path, bytes] : files)
      if (!bytes) GTEST_SKIP() << "the Debian fonts are not installed";
    start_fonts();
  }
  void TearDown() override {
    steps.reset();
    fonts.reset();
    set_points_scale(1.0f);
    WindowFrame::TearDown();
  }

  // The fonts as the window makes them at 96 DPI, with their texture.
  void start_fonts() {
    const ReadWholeFile reader = [this](const std::string& path) -> std::shared_ptr<const FileBytes> {
      const auto found = files.find(path);
      return found == files.end() || failing.count(path) ? nullptr : found->second;
    };
    steps.reset();
    fonts = std::make_unique<WindowFonts>(choose_window_fonts(reader), choose_symbol_font(reader), reader);
    steps = std::make_unique<FrameSteps>(*fonts);
    ASSERT_TRUE(set_up_look(ImGui::GetIO(), *fonts, 96));
    make_texture();
  }

  // What the window does with an atlas made anew: here the fallbacks become glyphs of their own.
  void make_texture() {
    constexpr ImWchar kMissing = 0xE000;  // private use: in no text
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (ImFont* font : atlas.Fonts) atlas.AddCustomRectFontGlyph(font, kMissing, 4, 4, 4.0f);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    missing.clear();
    for (ImFont* font : atlas.Fonts) {
      font->FallbackGlyph = font->FindGlyphNoFallback(kMissing);
      ASSERT_NE(font->FallbackGlyph, nullptr);
      missing.emplace_back(ImVec2(font->FallbackGlyph->U0, font->FallbackGlyph->V0),
                           ImVec2(font->FallbackGlyph->U1, font->FallbackGlyph->V1));
    }
    steps->texture_made(ImGui::GetIO());
  }

  // One frame as the window loop draws it.
  FrameOutcome loop_frame(bool took_input = false) {
    if (steps->before_frame(ImGui::GetIO())) make_texture();
    ImGui::NewFrame();
    root_frame(app);
    return steps->after_frame(app, took_input);
  }

  // Loop frames until one is shown with nothing due at once.
  void settle_loop() {
    for (int i = 0; i < 6; ++i) {
      const FrameOutcome outcome = loop_frame();
      if (outcome.show && outcome.next_after != 0ms) return;
    }
    ADD_FAILURE() << "the loop keeps drawing";
  }

  // How many glyphs the last frame drew as a fallback: quads whose corners, top left and
  // bottom right, are a fallback's (a neighbour in the atlas shares one corner).
  int fallbacks_drawn() const {
    int found = 0;
    const auto at = [](const ImDrawVert& v, ImVec2 uv) { return v.uv.x == uv.x && v.uv.y == uv.y; };
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int i = 0; i < data.CmdListsCount; ++i) {
      const ImVector<ImDrawVert>& vertices = data.CmdLists[i]->VtxBuffer;
      for (int v = 0; v + 2 < vertices.Size; ++v)
        for (const auto& [top_left, bottom_right] : missing)
          found += at(vertices[v], top_left) && at(vertices[v + 2], bottom_right);
    }
    return found;
  }

  std::map<std::string, std::shared_ptr<const FileBytes>> files;
  std::set<std::string> failing;  // files the reader cannot read now
  std::unique_ptr<WindowFonts> fonts;
  std::unique_ptr<FrameSteps> steps;
  std::vector<std::pair<ImVec2, ImVec2>> missing;  // each font's fallback: its corners in the atlas
};

TEST_F(WindowGlyphs, EveryFixedTextHasItsGlyphsAtItsSize) {
  const auto connect = [](display::MonitorInfo& m, uint32_t technology) { m.output_technology = technology; };
  const struct {
    const char* what;
    std::function<void(IconApp&)> change;
  } cases[] = {
      {"side by side", [](IconApp&) {}},
      {"connectors",
       [&](IconApp& app) {
         connect(app.monitors[0], display::kTechDisplayPortEmbedded);
         connect(app.monitors[1], display::kTechIndirectWired);
       }},
      {"more connectors",
       [&](IconApp& app) {
         connect(app.monitors[0], display::kTechInternal);
         connect(app.monitors[1], 99);
       }},
      {"clones, no name",
       [](IconApp& app) {
         app.monitors[1].gdi_name = app.monitors[0].gdi_name;
         app.monitors[1].position = app.monitors[0].position;
         app.monitors[1].friendly_name.clear();
       }},
      {"one in use", [](IconApp& app) { app.monitors[1].gdi_name.reset(); }},
      {"one monitor", [](IconApp& app) { app.monitors.pop_back(); }},
      {"no monitors", [](IconApp& app) { app.monitors.clear(); }},
  };
  ImGuiIO& io = ImGui::GetIO();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
    c.change(app);
    app.rows = display::group_monitors(app.monitors);
    app.rows_changed = true;
    settle();
    EXPECT_EQ(fallbacks_drawn(), 0);
  }
  // The hover texts, with the pointer over every part of the window in turn, where every one of
  // them can show: with monitors, the create button is enabled.
  app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
  settle();
  ASSERT_TRUE(create_button_enabled(app));
  std::set<int> tooltips;  // drawn, told apart by their vertices: the five texts differ in length
  for (float y = 5.0f; y < kWindow.y; y += 15.0f)
    for (float x = 5.0f; x < kWindow.x; x += 30.0f) {
      io.MousePos = ImVec2(x, y);
      frame();
      ASSERT_EQ(fallbacks_drawn(), 0) << "at " << x << ", " << y;
      for (const ImGuiWindow* window : GImGui->Windows)
        if (window->Active && !window->Hidden && (window->Flags & ImGuiWindowFlags_Tooltip))
          tooltips.insert(window->DrawList->VtxBuffer.Size);
    }
  // The overview's three buttons, the waiting time's label and the create button.
  EXPECT_EQ(tooltips.size(), 5u);
}

// A text that shows a character the atlas lacks (typed, chosen in the file dialog, read from
// Windows at the refresh) is drawn from the fonts in the very next frame: the frame that would
// show the fallback is not shown, the next follows at once, after a bake that has it.
TEST_F(WindowGlyphs, ANewCharacterIsDrawnFromTheFontsInTheFrameRightAfter) {
  const struct {
    const char* what;
    std::function<void(IconApp&)> change;
    bool took_input;
  } cases[] = {
      {"a kanji typed into the icon name", [](IconApp& app) { app.icon_name += "猫"; }, true},
      {"a launcher chosen in a folder of kanji", [](IconApp& app) { app.launcher = "C:\\齋藤\\launcher.exe"; }, true},
      {"Hangul in a monitor's name, read at the refresh",
       [this](IconApp& app) {
         sim.targets[1].friendly_name = u"모니터";
         g_now = app.last_refresh + 2000ms;
       },
       false},
      {"a status", [](IconApp& app) { app.status = StatusLine{true, "鑑"}; }, false},
  };
  settle_loop();
  ASSERT_EQ(fallbacks_drawn(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(app);
    const FrameOutcome first = loop_frame(c.took_input);
    EXPECT_GT(fallbacks_drawn(), 0);
    EXPECT_FALSE(first.show);
    EXPECT_EQ(first.next_after, 0ms);
    const FrameOutcome next = loop_frame();
    EXPECT_EQ(fallbacks_drawn(), 0);
    EXPECT_TRUE(next.show);
    settle_loop();
  }
}

// A font file that cannot be read again when the atlas must be baked anew (another program
// holds it open for writing, a passing error) costs the window none of its texts: the atlas it
// drew with stays, the new character waits as the fallback, and at a new DPI the old atlas is
// drawn at the new scale. The next new character, with the file back, bakes at the window's
// scale with everything noted meanwhile.
TEST_F(WindowGlyphs, AFontThatCannotBeReadAgainStaysInUse) {
  const struct {
    const char* failing;
    unsigned dpi;  // 0: a new character instead
  } cases[] = {
      {kJapaneseFontCandidates[0], 0}, {kKoreanFont, 0}, {kSymbolFont, 0},
      {kJapaneseFontCandidates[0], 144}, {kKoreanFont, 144}, {kSymbolFont, 144},
  };
  ImGuiIO& io = ImGui::GetIO();
  for_each_row(cases, [&](const auto& c) {
    SCOPED_TRACE(std::string(c.failing) + (c.dpi ? " at a new DPI" : " at a new character"));
    failing.clear();
    start_fonts();
    app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
    app.launcher = "C:\\게임\\a.exe";  // Hangul from the Korean font; the warning's ⚠ from the symbols
    settle_loop();
    ASSERT_EQ(fallbacks_drawn(), 0);

    const int glyphs = io.FontDefault->Glyphs.Size;
    failing.insert(c.failing);
    if (c.dpi) {
      steps->move_to_dpi(c.dpi);
    } else {
      app.icon_name += "猫";
    }
    settle_loop();
    // The atlas of 96 DPI as it was, without 猫: the one fallback drawn is 猫's.
    EXPECT_EQ(io.FontDefault->FontSize, 17.0f);
    EXPECT_EQ(io.FontDefault->Glyphs.Size, glyphs);
    EXPECT_EQ(io.FontDefault->FindGlyphNoFallback(0x732B), nullptr);
    EXPECT_EQ(fallbacks_drawn(), c.dpi ? 0 : 1);
    const float scale = c.dpi ? 1.5f : 1.0f;
    EXPECT_EQ(points_scale(), scale);
    EXPECT_FLOAT_EQ(io.FontDefault->FontSize * io.FontGlobalScale, 17.0f * scale);
    EXPECT_FLOAT_EQ(font_of_size(22)->FontSize * io.FontGlobalScale, 22.0f * scale);
    EXPECT_EQ(fonts->held_bytes(), 0u);

    failing.clear();
    app.icon_name += "犬";
    settle_loop();
    EXPECT_EQ(fallbacks_drawn(), 0);
    EXPECT_EQ(io.FontGlobalScale, 1.0f);
    EXPECT_EQ(io.FontDefault->FontSize, 17.0f * scale);
    EXPECT_EQ(font_of_size(22)->FontSize, 22.0f * scale);
  });
}

TEST(FramePacing, OnlyMessagesThatChangeNothingGoWithoutAFrame) {
  struct Case {
    unsigned message;
    const char* name;
    bool frame;
  };
  const Case cases[] = {
      {0x0000, "WM_NULL", false},         {0x0118, "WM_SYSTIMER", false},     {0x0200, "WM_MOUSEMOVE", true},
      {0x02A3, "WM_MOUSELEAVE", true},    {0x0201, "WM_LBUTTONDOWN", true},   {0x020A, "WM_MOUSEWHEEL", true},
      {0x0100, "WM_KEYDOWN", true},       {0x0102, "WM_CHAR", true},          {0x010F, "WM_IME_COMPOSITION", true},
      {0x000F, "WM_PAINT", true},         {0x0005, "WM_SIZE", true},          {0x0007, "WM_SETFOCUS", true},
      {0x0113, "WM_TIMER", true},         {0x007E, "WM_DISPLAYCHANGE", true}, {0x02E0, "WM_DPICHANGED", true},
  };
  for (const Case& c : cases) EXPECT_EQ(message_asks_for_frame(c.message), c.frame) << c.name;
}

// A frame that asks to be drawn again at once is not shown and the next follows at once, but
// never more than three in a row; a frame after input is followed by one at once, an idle one
// by its repaint request. The rows run in order on one schedule.
TEST(FramePacing, FramesAskingToBeDrawnAgainAreNotShownThreeTimesInARow) {
  const std::optional<std::chrono::milliseconds> kIdle = 2000ms, kAtOnce = 0ms, kNever;
  const struct {
    bool redraw_now;
    bool took_input;
    std::optional<std::chrono::milliseconds> repaint_after;
    bool show;
    std::optional<std::chrono::milliseconds> next_after;
  } rows[] = {
      {true, false, kIdle, false, kAtOnce},  {true, true, kIdle, false, kAtOnce}, {true, false, kIdle, false, kAtOnce},
      {true, false, kIdle, true, kIdle},     // the fourth in a row is shown anyway
      {true, false, kIdle, false, kAtOnce},  // and the count starts again
      {false, true, kIdle, true, kAtOnce},   {false, false, kIdle, true, kIdle},
      {false, false, kNever, true, kNever},  {false, true, kNever, true, kAtOnce},
  };
  FrameSchedule schedule;
  int i = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(i++);
    FrameRequests requests;
    requests.redraw_now = row.redraw_now;
    requests.repaint_after = row.repaint_after;
    const FrameOutcome outcome = schedule.after(requests, row.took_input);
    EXPECT_EQ(outcome.show, row.show);
    EXPECT_EQ(outcome.next_after, row.next_after);
  }
}

// The heights the top and bottom panels take, and the place of "閉じる", at a DPI: in a context
// of its own with the window's fonts (the toolkit's own font at each size) and style.
struct ScaledFrame {
  float top = 0.0f, bottom = 0.0f;
  int closes = 0;
};

ScaledFrame frame_at_dpi(unsigned dpi, ImVec2 close_click_points) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DeltaTime = 1.0f / 60.0f;
  WindowFonts fonts({}, std::nullopt);
  set_up_look(io, fonts, dpi);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  const PixelSize inner = points_to_pixels(kInnerPoints, dpi);
  io.DisplaySize = ImVec2(static_cast<float>(inner.width), static_cast<float>(inner.height));

  SimDisplay sim;
  two_side_by_side(sim);
  IconApp app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
  ScaledFrame result;
  window_hooks().close_window = [&] { ++result.closes; };
  const auto draw = [&] {
    ImGui::NewFrame();
    root_frame(app);
    ImGui::Render();
    return std::exchange(frame_requests(), FrameRequests{});
  };
  for (int i = 0; i < 4 && draw().redraw_now; ++i) {
  }
  ImGuiWindow* root = ImGui::FindWindowByName("##zel-icon");
  result.top = root->StateStorage.GetFloat(root->GetID("##top_panel_height"));
  result.bottom = root->StateStorage.GetFloat(root->GetID("##bottom_panel_height"));
  const float scale = static_cast<float>(dpi) / 96.0f;
  io.MousePos = ImVec2(io.DisplaySize.x - close_click_points.x * scale, io.DisplaySize.y - close_click_points.y * scale);
  draw();
  io.MouseDown[0] = true;
  draw();
  io.MouseDown[0] = false;
  draw();
  window_hooks() = WindowHooks{};
  ImGui::DestroyContext();
  set_points_scale(1.0f);
  return result;
}

// At 144 DPI everything is 1.5 times as large: the panels' heights, and "閉じる" stands where
// its place in points says: its right edge 8 points in, its bottom 8 points up, 30 high. The
// points tried are inside or outside it in points, and on the other side of an edge for a
// button left at its size in pixels (8 and 38 pixels up, 8 pixels in).
TEST(WindowFrameScale, EverySizeIsInPointsOfTheWindowsDpi) {
  const ScaledFrame normal = frame_at_dpi(96, ImVec2(13.0f, 35.0f));
  const ScaledFrame large = frame_at_dpi(144, ImVec2(13.0f, 35.0f));
  EXPECT_EQ(normal.closes, 1);
  EXPECT_EQ(large.closes, 1);
  // Separator lines stay one pixel, so the ratio holds within a pixel or two.
  EXPECT_NEAR(large.top, normal.top * 1.5f, 1.0f);
  EXPECT_NEAR(large.bottom, normal.bottom * 1.5f, 2.0f);
  EXPECT_GT(normal.bottom, 150.0f);
  EXPECT_EQ(frame_at_dpi(144, ImVec2(7.0f, 20.0f)).closes, 0);  // right of the button
  EXPECT_EQ(frame_at_dpi(144, ImVec2(13.0f, 7.0f)).closes, 0);  // below it
}

}  // namespace
}  // namespace zel::gui
