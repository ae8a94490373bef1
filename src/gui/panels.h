// The three parts of the window's frame, each drawn into the current Dear ImGui window.
#pragma once

#include "gui/icon_app.h"

namespace zel::gui {

// The top band: the notice and the version.
void top_panel();
// The settings grid, the separator and the status row.
void bottom_panel(IconApp& app);
// The monitor overview in a vertical scroll area.
void central_panel(IconApp& app);

// One frame of the window: the timed refresh, the repaint request and the three panels.
void update(IconApp& app);

}  // namespace zel::gui
