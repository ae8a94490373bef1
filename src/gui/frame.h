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

// The fonts baked at start, by pixel size: 13, 14, 15, 16, 17, 19, 22 and 30. Any other size,
// or a context without our fonts (tests), gives the current default font.
ImFont* font_of_size(int pixels);

// The baked pixel sizes, in the order the window registers its fonts and font_of_size looks
// them up.
inline constexpr int kBakedSizes[] = {13, 14, 15, 16, 17, 19, 22, 30};

// Text style sizes used across the window.
inline constexpr int kSmallText = 14;
inline constexpr int kBodyText = 17;
inline constexpr int kButtonText = 17;
inline constexpr int kHeadingText = 22;
inline constexpr int kMonospaceText = 16;

}  // namespace zel::gui
