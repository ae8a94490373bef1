#include "gui/window_size.h"

#include <cstdint>

namespace zel::gui {
namespace {

int scaled(int points, unsigned dpi) {
  const std::int64_t product = static_cast<std::int64_t>(points) * dpi;
  return static_cast<int>((product + (product >= 0 ? 48 : -48)) / 96);
}

}  // namespace

PixelSize points_to_pixels(PixelSize points, unsigned dpi) {
  if (dpi == 0) dpi = 96;
  return {scaled(points.width, dpi), scaled(points.height, dpi)};
}

PixelRect centred_in(const PixelRect& work, PixelSize outer) {
  const int left = work.left + (work.right - work.left - outer.width) / 2;
  const int top = work.top + (work.bottom - work.top - outer.height) / 2;
  return {left, top, left + outer.width, top + outer.height};
}

}  // namespace zel::gui
