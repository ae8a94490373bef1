// What the window runs once before its first frame: the fonts and style for its DPI, then the
// window state with its first reading of the monitors. Free of Windows, so the native tests
// run it with a fake font folder and the simulated display.
#pragma once

#include <memory>

#include "gui/icon_app.h"
#include "gui/window_look.h"

namespace zel::gui {

// The fonts are kept in `fonts`: the atlas points into their bytes until it is built again.
IconApp create_app(ImGuiIO& io, const GuiServices& services, const ReadWholeFile& read, unsigned dpi,
                   std::unique_ptr<WindowFonts>& fonts);

}  // namespace zel::gui
