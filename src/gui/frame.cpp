/*
 * Holds process-wide state shared by the panels and the window loop: the pending frame requests
 * and the points scale, by which font_of_size judges whether a baked font fits.
 */
#include "gui/frame.h"

#include <imgui.h>

#include <cmath>
#include <iterator>
#include <utility>

namespace zel::gui {

FrameRequests& frame_requests() {
  static FrameRequests requests;
  return requests;
}

void request_repaint_after(std::chrono::milliseconds delay) {
  auto& r = frame_requests();
  // With 2000 ms pending, a request for 500 replaces it and a later one for 1000 is ignored.
  if (!r.repaint_after || delay < *r.repaint_after) r.repaint_after = delay;
}

void request_redraw_now(const char* reason) {
  auto& r = frame_requests();
  r.redraw_now = true;
  r.redraw_reason = reason;
}

namespace {
float g_points_scale = 1.0f;
}  // namespace

float points_scale() { return g_points_scale; }
void set_points_scale(float scale) { g_points_scale = scale > 0.0f ? scale : 1.0f; }

ImFont* font_of_size(int points) {
  const ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* atlas = io.Fonts;
  for (std::size_t i = 0; i < std::size(kBakedSizes); ++i) {
    if (kBakedSizes[i] != points || static_cast<int>(i) >= atlas->Fonts.Size) continue;
    // Drawn at io.FontGlobalScale times its size: an atlas kept from another DPI is stretched.
    const float drawn = atlas->Fonts[static_cast<int>(i)]->FontSize * io.FontGlobalScale;
    // At scale 1.5 size 17 must come out at 25.5 pixels: a font baked at 25.5 with global scale 1
    // passes, as does one baked at 17 with global scale 1.5. The tolerance absorbs float rounding.
    if (std::fabs(drawn - pt(static_cast<float>(points))) < 0.01f) return atlas->Fonts[static_cast<int>(i)];
  }
  return ImGui::GetFont();
}

}  // namespace zel::gui
