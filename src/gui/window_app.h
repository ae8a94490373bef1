// What the window runs once before its first frame, after its first reading of the monitors
// (make_icon_app): the fonts and style for its DPI, baked with the texts the state shows. Free
// of Windows, so the native tests run it with a fake font folder and the simulated display.
#pragma once

#include <memory>

#include "gui/icon_app.h"
#include "gui/window_look.h"

namespace zel::gui {

// The fonts are kept in `fonts`: the atlas points into their bytes until it is built again.
IconApp create_app(ImGuiIO& io, IconApp app, const ReadWholeFile& read, unsigned dpi,
                   std::unique_ptr<WindowFonts>& fonts);

// Notes with the fonts every text of the state that the body size shows and that is not one of
// the window's fixed texts: the two fields (what the operator typed, or the file dialog chose),
// the status and the monitors' names. True when one had characters the fonts lack.
bool note_shown_texts(WindowFonts& fonts, const IconApp& app);

}  // namespace zel::gui
