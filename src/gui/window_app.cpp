#include "gui/window_app.h"

#include <utility>

#include "gui/frame.h"

namespace zel::gui {

IconApp create_app(ImGuiIO& io, IconApp app, const ReadWholeFile& read, unsigned dpi,
                   std::unique_ptr<WindowFonts>& fonts) {
  io.IniFilename = nullptr;  // the window stores nothing between runs
  io.LogFilename = nullptr;
  // The loop sleeps while nothing happens; a blinking caret would need a frame every half second.
  io.ConfigInputTextCursorBlink = false;
  fonts = std::make_unique<WindowFonts>(choose_window_fonts(read), choose_symbol_font(read), read);
  // The first frame shows these texts: baked now, not in a second bake after it.
  note_shown_texts(*fonts, app);
  set_up_look(io, *fonts, dpi);
  return app;
}

bool note_shown_texts(WindowFonts& fonts, const IconApp& app) {
  bool grew = fonts.note_body_text(app.launcher);
  grew |= fonts.note_body_text(app.icon_name);
  if (app.status) grew |= fonts.note_body_text(app.status->text);
  // The overview's names column and its grey rows, the only texts of a monitor not made of
  // fixed words and digits.
  for (const display::MonitorInfo& m : app.monitors)
    grew |= fonts.note_body_text(display::monitor_display_name(m.friendly_name));
  return grew;
}

bool FrameSteps::before_frame(ImGuiIO& io) {
  if (new_dpi_) return set_up_look(io, fonts_, *std::exchange(new_dpi_, std::nullopt));
  return fonts_.bake_due() && fonts_.bake(io);
}

void FrameSteps::texture_made(ImGuiIO& io) {
  io.Fonts->ClearInputData();
  io.Fonts->ClearTexData();
  fonts_.drop_bytes();
}

FrameOutcome FrameSteps::after_frame(const IconApp& app, bool took_input) {
  if (note_shown_texts(fonts_, app)) request_redraw_now("characters to bake");
  ImGui::Render();
  return schedule_.after(std::exchange(frame_requests(), FrameRequests{}), took_input);
}

}  // namespace zel::gui
