#include "gui/frame.h"

#include <imgui.h>

#include <array>
#include <utility>

namespace zel::gui {

FrameRequests& frame_requests() {
  static FrameRequests requests;
  return requests;
}

void request_repaint_after(std::chrono::milliseconds delay) {
  auto& r = frame_requests();
  if (!r.repaint_after || delay < *r.repaint_after) r.repaint_after = delay;
}

void request_redraw_now(const char* reason) {
  auto& r = frame_requests();
  r.redraw_now = true;
  r.redraw_reason = reason;
}

ImFont* font_of_size(int pixels) {
  // The window registers its fonts in this order (see the font set-up of the window).
  static constexpr std::array<int, 8> kSizes = {13, 14, 15, 16, 17, 19, 22, 30};
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    if (kSizes[i] == pixels && static_cast<int>(i) < atlas->Fonts.Size &&
        static_cast<int>(atlas->Fonts[static_cast<int>(i)]->FontSize) == pixels)
      return atlas->Fonts[static_cast<int>(i)];
  return ImGui::GetFont();
}

}  // namespace zel::gui
