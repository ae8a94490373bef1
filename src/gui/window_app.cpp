#include "gui/window_app.h"

namespace zel::gui {

IconApp create_app(ImGuiIO& io, const GuiServices& services, const ReadWholeFile& read, unsigned dpi,
                   std::unique_ptr<WindowFonts>& fonts) {
  io.IniFilename = nullptr;  // the window stores nothing between runs
  io.LogFilename = nullptr;
  // The loop sleeps while nothing happens; a blinking caret would need a frame every half second.
  io.ConfigInputTextCursorBlink = false;
  fonts = std::make_unique<WindowFonts>(choose_window_fonts(read), choose_symbol_font(read), read);
  set_up_look(io, *fonts, dpi);
  return make_icon_app(services);
}

}  // namespace zel::gui
