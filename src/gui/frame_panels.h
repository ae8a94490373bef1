// The window's root area and the colours of its top band and settings panel. The window loop
// calls root_frame once per frame between ImGui::NewFrame and ImGui::Render; so do the tests.
#pragma once

#include <imgui.h>

#include "gui/icon_app.h"

namespace zel::gui {

inline constexpr ImU32 kBandFill = IM_COL32(234, 240, 250, 255);
inline constexpr ImU32 kBandBorder = IM_COL32(200, 212, 235, 255);
inline constexpr ImU32 kBandText = IM_COL32(50, 70, 110, 255);
inline constexpr ImU32 kErrorText = IM_COL32(200, 30, 30, 255);
inline constexpr ImU32 kSuccessText = IM_COL32(20, 120, 40, 255);
inline constexpr ImU32 kWarningText = IM_COL32(200, 90, 0, 255);
inline constexpr ImU32 kCreateFill = IM_COL32(40, 100, 200, 255);

// A borderless window over the whole display, holding update().
void root_frame(IconApp& app);

}  // namespace zel::gui
