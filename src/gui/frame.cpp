#include "gui/frame.h"

#include <imgui.h>

#include <iterator>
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
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (std::size_t i = 0; i < std::size(kBakedSizes); ++i)
    if (kBakedSizes[i] == pixels && static_cast<int>(i) < atlas->Fonts.Size &&
        static_cast<int>(atlas->Fonts[static_cast<int>(i)]->FontSize) == pixels)
      return atlas->Fonts[static_cast<int>(i)];
  return ImGui::GetFont();
}

}  // namespace zel::gui
