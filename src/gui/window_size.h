// The window's inner sizes, given in toolkit points, as pixels at a DPI, and where a window of
// some outer size stands centred in a work area. Pure, so the sizes at 96 and 144 DPI are
// tested natively; the frame around the inner size comes from Windows.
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

// A window of `outer` size centred in `work` (a window larger than the area overhangs it on
// both sides alike).
PixelRect centred_in(const PixelRect& work, PixelSize outer);

}  // namespace zel::gui
