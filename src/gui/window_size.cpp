/*
 * Turns point sizes into pixels, then fits each axis on its own, so a short work area reduces the
 * height without touching the width.
 */
#include "gui/window_size.h"

#include <algorithm>
#include <cstdint>

namespace zel::gui {
namespace {

int scaled(int points, unsigned dpi) {
  // Widened first: int times unsigned would turn negative points into huge values.
  const std::int64_t product = static_cast<std::int64_t>(points) * dpi;
  // Division truncates toward zero, so the half takes the product's sign: 1 point at 144 DPI gives
  // 192 / 96 = 2.
  return static_cast<int>((product + (product >= 0 ? 48 : -48)) / 96);
}

struct Span {
  int start = 0;
  int inner = 0;
  int outer = 0;
};

// One axis of the placement: `frame` is the sum of the frame's two sides on it.
Span fit(int area_start, int area_length, int wanted, int minimum, int frame) {
  // The minimum is applied last, so it wins: area 500, frame 39, minimum 520 gives 520, not 461.
  const int inner = std::max(minimum, std::min(wanted, area_length - frame));
  const int outer = inner + frame;
  return {area_start + std::max(0, (area_length - outer) / 2), inner, outer};
}

}  // namespace

PixelSize points_to_pixels(PixelSize points, unsigned dpi) {
  if (dpi == 0) dpi = 96;
  return {scaled(points.width, dpi), scaled(points.height, dpi)};
}

WindowPlacement place_window(const PixelRect& work, unsigned dpi, const FrameInsets& frame) {
  const PixelSize wanted = points_to_pixels(kInnerPoints, dpi);
  const PixelSize minimum = points_to_pixels(kMinimumInnerPoints, dpi);
  const Span x = fit(work.left, work.right - work.left, wanted.width, minimum.width, frame.left + frame.right);
  const Span y = fit(work.top, work.bottom - work.top, wanted.height, minimum.height, frame.top + frame.bottom);
  return {{x.inner, y.inner}, {x.start, y.start, x.start + x.outer, y.start + y.outer}};
}

}  // namespace zel::gui
