/*
 * Pins down the arithmetic that turns a window size in points into pixels and fits the framed
 * window into a monitor's work area. The expected numbers are written out in full, so no window or
 * monitor is needed. Scaling is tested first, because placement builds on it.
 */
#include "gui/window_size.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zel::gui {

// These stay outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which would not see them in there.
void PrintTo(const PixelSize& s, std::ostream* out) { *out << s.width << " x " << s.height; }
void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// Pixels are points times DPI / 96, so 860 points at 120 DPI give 1075. A half goes up even from
// an even number: 4.5 becomes 5.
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

// Frames of Windows 10's WS_OVERLAPPEDWINDOW (title bar on top) at 96 to 192 DPI.
constexpr FrameInsets k96{8, 31, 8, 8};
constexpr FrameInsets k120{10, 39, 10, 10};
constexpr FrameInsets k144{12, 46, 12, 12};
constexpr FrameInsets k168{14, 53, 14, 14};
constexpr FrameInsets k192{16, 61, 16, 16};

// The outer size is the inner size plus the frame, centred with halves dropped: (1920 - 876) / 2 =
// 522 and (1080 - 739) / 2 = 170. If an axis is too long, the inner size shrinks on that axis
// alone, but not below the scaled minimum. What still does not fit starts at the work area's left
// or top edge and runs over the opposite one.
TEST(WindowSize, PlacedInTheWorkArea) {
  const struct {
    const char* what;
    PixelRect work;
    unsigned dpi;
    // Already in pixels for the row's DPI, so it is added as it stands: at 192 DPI, 1720 + 16 + 16
    // = 1752.
    FrameInsets frame;
    WindowPlacement placement;
  } cases[] = {
      {"1920 x 1080, no taskbar", {0, 0, 1920, 1080}, 96, k96, {{860, 700}, {522, 170, 1398, 909}}},
      {"1920 x 1080, taskbar below", {0, 0, 1920, 1040}, 96, k96, {{860, 700}, {522, 150, 1398, 889}}},
      {"taskbar above", {0, 40, 1920, 1080}, 96, k96, {{860, 700}, {522, 190, 1398, 929}}},
      {"no DPI known counts as 96", {0, 0, 1920, 1040}, 0, k96, {{860, 700}, {522, 150, 1398, 889}}},
      {"monitor left of the main one", {-1280, 0, 0, 1024}, 96, k96, {{860, 700}, {-1078, 142, -202, 881}}},
      {"fits exactly", {0, 0, 876, 739}, 96, k96, {{860, 700}, {0, 0, 876, 739}}},
      {"a pixel short on each axis", {0, 0, 875, 738}, 96, k96, {{859, 699}, {0, 0, 875, 738}}},
      {"1366 x 768, taskbar below", {0, 0, 1366, 728}, 96, k96, {{860, 689}, {245, 0, 1121, 728}}},
      {"1366 x 768 at 125 %", {0, 0, 1366, 728}, 120, k120, {{1075, 679}, {135, 0, 1230, 728}}},
      {"1920 x 1080 at 150 %", {0, 0, 1920, 1080}, 144, k144, {{1290, 1022}, {303, 0, 1617, 1080}}},
      {"1920 x 1080 at 150 %, taskbar below", {0, 0, 1920, 1040}, 144, k144, {{1290, 982}, {303, 0, 1617, 1040}}},
      {"1920 x 1080 at 175 %, taskbar below", {0, 0, 1920, 1040}, 168, k168, {{1505, 973}, {193, 0, 1726, 1040}}},
      {"taskbar above at 175 %", {0, 40, 1920, 1080}, 168, k168, {{1505, 973}, {193, 40, 1726, 1080}}},
      // 520 points are 1040 pixels at 200 %: the minimum and its frame overhang below.
      {"1920 x 1080 at 200 %, taskbar below", {0, 0, 1920, 1040}, 192, k192, {{1720, 1040}, {84, 0, 1836, 1117}}},
      {"minimum too large on both axes", {100, 50, 800, 550}, 96, k96, {{760, 520}, {100, 50, 876, 609}}},
      {"and left of the main one", {-1024, -200, -324, 300}, 96, k96, {{760, 520}, {-1024, -200, -248, 359}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement placed = place_window(c.work, c.dpi, c.frame);
    EXPECT_EQ(placed.inner, c.placement.inner);
    EXPECT_EQ(placed.outer, c.placement.outer);
  }
}

}  // namespace
}  // namespace zel::gui
