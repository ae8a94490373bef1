#include "gui/window_app.h"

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

}  // namespace zel::gui
