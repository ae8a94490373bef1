#include "gui/window_size.h"

#include <gtest/gtest.h>

namespace zel::gui {
namespace {

TEST(WindowSize, PointsArePixelsOfTheDpi) {
  const struct {
    PixelSize points;
    unsigned dpi;
    PixelSize pixels;
  } cases[] = {
      {kInnerPoints, 0, {860, 700}},  // no DPI known: 96
      {kInnerPoints, 96, {860, 700}},
      {kInnerPoints, 120, {1075, 875}},
      {kInnerPoints, 144, {1290, 1050}},
      {kInnerPoints, 192, {1720, 1400}},
      {kMinimumInnerPoints, 144, {1140, 780}},
      {{1, 3}, 144, {2, 5}},  // 1.5 and 4.5 round up, as MulDiv does
      {{1, 1}, 120, {1, 1}},  // 1.25 rounds down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(points_to_pixels(c.points, c.dpi), c.pixels);
  }
}

TEST(WindowSize, CentredInTheWorkArea) {
  EXPECT_EQ(centred_in({0, 0, 1920, 1080}, {868, 727}), (PixelRect{526, 176, 1394, 903}));
  EXPECT_EQ(centred_in({-1280, 0, 0, 1024}, {860, 700}), (PixelRect{-1070, 162, -210, 862}));
  // Taller than the area: it overhangs above and below alike.
  EXPECT_EQ(centred_in({0, 0, 1920, 1080}, {1302, 1090}), (PixelRect{309, -5, 1611, 1085}));
}

}  // namespace
}  // namespace zel::gui
