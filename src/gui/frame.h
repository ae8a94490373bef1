// What the panels ask of the window loop, and the fonts they draw with. The loop (Windows) and
// the tests (a headless Dear ImGui context) both serve these.
#pragma once

#include <chrono>
#include <optional>
#include <string>

struct ImFont;

namespace zel::gui {

struct FrameRequests {
  // Draw another frame after this delay even without input (the shortest request wins).
  std::optional<std::chrono::milliseconds> repaint_after;
  // Draw the next frame at once: this frame showed data that changed while it was drawn.
  bool redraw_now = false;
  std::string redraw_reason;
};

// The requests of the frame being drawn; the loop reads and resets them after each frame.
FrameRequests& frame_requests();
void request_repaint_after(std::chrono::milliseconds delay);
void request_redraw_now(const char* reason);

// Pixels per toolkit point: the DPI of the window's monitor / 96. Every size of the window is
// in points; the window sets the scale before it bakes its fonts and sets the style, and again
// when it moves to a monitor of another DPI.
float points_scale();
void set_points_scale(float scale);
inline float pt(float points) { return points * points_scale(); }

// The fonts baked at start, by size in points: 13, 14, 15, 16, 17, 19, 22 and 30, each baked
// at its size in pixels. Any other size, or a context without our fonts (tests), gives the
// current default font.
ImFont* font_of_size(int points);

// The baked sizes in points, in the order the window registers its fonts and font_of_size
// looks them up.
inline constexpr int kBakedSizes[] = {13, 14, 15, 16, 17, 19, 22, 30};

// Text style sizes used across the window, in points.
inline constexpr int kSmallText = 14;
inline constexpr int kBodyText = 17;
inline constexpr int kButtonText = 17;
inline constexpr int kHeadingText = 22;
inline constexpr int kMonospaceText = 16;

}  // namespace zel::gui
