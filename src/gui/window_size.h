// The window's inner sizes, given in toolkit points, as pixels at a DPI, and the window's size
// and place in a monitor's work area. Pure, so the sizes at 96 to 192 DPI are tested natively;
// the frame around the inner size comes from Windows.
#pragma once

namespace zel::gui {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelSize kInnerPoints{860, 700};
inline constexpr PixelSize kMinimumInnerPoints{760, 520};

// Points to pixels at `dpi` (0 counts as 96), rounded to the nearest pixel as MulDiv does.
PixelSize points_to_pixels(PixelSize points, unsigned dpi);

// The frame's pixels on each side of the inner area (title bar in `top`), as
// AdjustWindowRectExForDpi adds them at the window's DPI.
struct FrameInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct WindowPlacement {
  PixelSize inner;  // the client area
  PixelRect outer;  // the whole window, frame included, in screen pixels
  bool operator==(const WindowPlacement&) const = default;
};

// Where 860 x 700 points and the frame fit in `work`, that size centred in it. Along an axis
// where they do not, the inner size shrinks until the window fills the area, but never below
// 760 x 520 points; a window that still does not fit starts at the area's left or top edge, so
// the title bar stays on the screen.
WindowPlacement place_window(const PixelRect& work, unsigned dpi, const FrameInsets& frame);

}  // namespace zel::gui
