// The monitor overview: preview geometry, table texts and row layout as tables of cases, then
// whole frames of the central panel in a headless Dear ImGui context.
#include "gui/overview.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "fakes/sim_display.h"
#include "gui/frame.h"
#include "gui/panels.h"

namespace zel::gui {
namespace {

using display::MonitorGroup;
using display::MonitorInfo;
using Size = std::pair<uint32_t, uint32_t>;
using Pos = std::pair<int32_t, int32_t>;

// Tolerance in pixels. Expected values such as 213.333 are rounded by hand, so an exact comparison
// would fail.
constexpr float kTol = 0.01f;

// The defaults describe a monitor in use. The GDI name is made from the number, so monitors meant
// as duplicates still have different ones here; the tests say which belong together by passing the
// rows themselves.
MonitorInfo monitor(uint64_t number, std::optional<Size> resolution, std::optional<Pos> position,
                    std::string name = "Screen", std::optional<double> rate = 60.0,
                    uint32_t tech = display::kTechHdmi, bool in_use = true) {
  MonitorInfo m;
  m.number = number;
  m.friendly_name = std::move(name);
  m.resolution = resolution;
  m.position = position;
  m.refresh_rate = rate;
  m.output_technology = tech;
  if (in_use) m.gdi_name = "\\\\.\\DISPLAY" + std::to_string(number);
  return m;
}

const Size kFullHd{1920, 1080};

// [SECTION] preview_rect

TEST(PreviewRect, TakesTheFirstMemberOrNothing) {
  struct Case {
    const char* name;
    std::vector<MonitorInfo> monitors;
    MonitorGroup row;
    // The edges are left, top, right and bottom in desktop pixels: 1920×1080 at (-1920, -200) ends
    // at right 0 and bottom 880. A missing size or position gives no entry at all.
    std::optional<PreviewEntry> expected;
  };
  const Case cases[] = {
      {"empty row", {monitor(1, kFullHd, Pos{0, 0})}, {}, std::nullopt},
      {"no position", {monitor(1, kFullHd, std::nullopt)}, {0}, std::nullopt},
      {"no resolution", {monitor(1, std::nullopt, Pos{0, 0})}, {0}, std::nullopt},
      {"main", {monitor(1, kFullHd, Pos{0, 0})}, {0}, PreviewEntry{4, 0, 0, 1920, 1080}},
      {"negative position", {monitor(1, kFullHd, Pos{-1920, -200})}, {0}, PreviewEntry{4, -1920, -200, 0, 880}},
      // Only the first member counts, even when a later one would have a rectangle.
      {"first member only",
       {monitor(1, std::nullopt, Pos{0, 0}), monitor(2, kFullHd, Pos{0, 0})},
       {0, 1},
       std::nullopt},
      {"second monitor first",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, Size{1280, 1024}, Pos{1920, 0})},
       {1, 0},
       PreviewEntry{4, 1920, 0, 3200, 1024}},
      // Width and height are unsigned: the largest converts without turning negative.
      {"largest width", {monitor(1, Size{4294967295u, 1}, Pos{0, 0})}, {0}, PreviewEntry{4, 0, 0, 4294967296.0f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 4 is a row index of no special meaning, which has to come back unchanged in the entry.
    EXPECT_EQ(preview_rect(c.monitors, 4, c.row), c.expected);
  }
}

TEST(PreviewEntries, LeavesOutRowsWithoutRectangle) {
  const std::vector<MonitorInfo> monitors = {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, std::nullopt),
                                             monitor(3, kFullHd, Pos{1920, 0})};
  const std::vector<PreviewEntry> entries = preview_entries(monitors, {{0}, {1}, {2}});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (PreviewEntry{0, 0, 0, 1920, 1080}));
  // The entry keeps the index of its row, 2, and not its place in the shortened list. That is how
  // a drawn rectangle is matched with its row once rows have been left out.
  EXPECT_EQ(entries[1], (PreviewEntry{2, 1920, 0, 3840, 1080}));
}

// [SECTION] layout_preview

struct ShapeWant {
  // Measured after the inset, so width and height are 6 points less than the picture's share of
  // the preview.
  float left, top, width, height;  // the drawn rectangle
  Rgb fill;
  std::string label;
  // Absent when the drawn rectangle is lower than 64 points and has no room for a second line.
  std::optional<std::string> detail;
};

// The available width and the expected shapes are in pixels. The fixed limits, 120 high and 760
// wide, and the insets are in points, so they grow with the points factor while the given width
// does not.
struct LayoutCase {
  const char* name;
  std::vector<MonitorInfo> monitors;
  std::vector<MonitorGroup> rows;
  float available;
  float scale;
  float height;  // of the region; its width is the available width
  std::vector<ShapeWant> shapes;
  float points = 1.0f;  // pixels per toolkit point
};

void expect_layout(const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  const auto layout =
      layout_preview(c.monitors, c.rows, preview_entries(c.monitors, c.rows), c.available, c.points);
  // Checked before the layout is read, since having nothing to draw is a valid result. A failed
  // ASSERT leaves only this helper, so the remaining cases still run.
  ASSERT_TRUE(layout.has_value());
  // Tighter than kTol because the scale is multiplied by desktop sizes: an error of 1e-6 over 7680
  // pixels stays below 0.01.
  EXPECT_NEAR(layout->scale, c.scale, 1e-6f);
  EXPECT_FLOAT_EQ(layout->width, c.available);
  EXPECT_NEAR(layout->height, c.height, kTol);
  // The counts must agree before the loop reads both lists by one index.
  ASSERT_EQ(layout->shapes.size(), c.shapes.size());
  for (std::size_t i = 0; i < c.shapes.size(); ++i) {
    SCOPED_TRACE(i);
    const PreviewShape& got = layout->shapes[i];
    const ShapeWant& want = c.shapes[i];
    EXPECT_NEAR(got.left, want.left, kTol);
    EXPECT_NEAR(got.top, want.top, kTol);
    EXPECT_NEAR(got.right - got.left, want.width, kTol);
    EXPECT_NEAR(got.bottom - got.top, want.height, kTol);
    EXPECT_EQ(got.fill, want.fill);
    EXPECT_EQ(got.label, want.label);
    EXPECT_EQ(got.detail, want.detail);
    // Label at the centre, the second line 26 points below it.
    EXPECT_NEAR(got.label_centre.x, want.left + want.width / 2, kTol);
    EXPECT_NEAR(got.label_centre.y, want.top + want.height / 2, kTol);
    // The place of the second line is compared only where one is expected.
    if (want.detail) {
      EXPECT_NEAR(got.detail_centre.x, got.label_centre.x, kTol);
      EXPECT_NEAR(got.detail_centre.y, got.label_centre.y + 26 * c.points, kTol);
    }
  }
}

TEST(LayoutPreview, ScalesCentresAndInsetsThePictures) {
  // The scale is the smaller of min(available, 760) / W and 120 / H, where W and H span the box
  // around all pictures, and the region is H × scale + 4 high. For four monitors in a wide room
  // that is 1080 × 760 / 7680 + 4 = 110.875, and each picture is drawn 106.875 - 6 = 100.875 high.
  // Shapes are listed in row order and not from left to right, so a monitor left of the main one
  // can come second.
  const LayoutCase cases[] = {
      // s = min(700 / 1920, 120 / 1080) = 1/9: 213.33 × 120 centred in 700, 2 px down; drawn 3 px in.
      {"one monitor",
       {monitor(1, kFullHd, Pos{0, 0})},
       {{0}},
       700,
       1.0f / 9,
       124,
       {{350 - 213.333f / 2 + 3, 5, 207.333f, 114, kAccentBlue, "1", "メイン  1920×1080"}}},
      // W = 3840: the drawing is 426.67 wide, centred.
      {"side by side",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{1920, 0})},
       {{0}, {1}},
       700,
       1.0f / 9,
       124,
       {{350 - 426.667f / 2 + 3, 5, 207.333f, 114, kAccentBlue, "1", "メイン  1920×1080"},
        {350 + 3, 5, 207.333f, 114, kOtherFill, "2", "1920×1080"}}},
      // H = 2160: s = 1/18, each drawn 54 px high, too low for the second line.
      {"stacked",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{0, 1080})},
       {{0}, {1}},
       700,
       1.0f / 18,
       124,
       {{350 - 53.333f + 3, 5, 100.667f, 54, kAccentBlue, "1", std::nullopt},
        {350 - 53.333f + 3, 65, 100.667f, 54, kOtherFill, "2", std::nullopt}}},
      // The box starts at -1920, so the monitor left of the main one is drawn leftmost.
      {"monitor left of main",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{-1920, 0})},
       {{0}, {1}},
       700,
       1.0f / 9,
       124,
       {{350 + 3, 5, 207.333f, 114, kAccentBlue, "1", "メイン  1920×1080"},
        {350 - 426.667f / 2 + 3, 5, 207.333f, 114, kOtherFill, "2", "1920×1080"}}},
      {"duplicated pair",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{0, 0})},
       {{0, 1}},
       700,
       1.0f / 9,
       124,
       {{350 - 213.333f / 2 + 3, 5, 207.333f, 114, kAccentBlue, "1|2", "メイン  1920×1080"}}},
      // A row without position neither draws nor widens the box.
      {"row without position",
       {monitor(1, kFullHd, std::nullopt), monitor(2, Size{1280, 1024}, Pos{1920, 0})},
       {{0}, {1}},
       700,
       120.0f / 1024,
       124,
       {{350 - 75 + 3, 5, 144, 114, kOtherFill, "2", "1280×1024"}}},
      // Wide desktops stop at 760 px however much room there is.
      {"wider than 760",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{1920, 0}), monitor(3, kFullHd, Pos{3840, 0}),
        monitor(4, kFullHd, Pos{5760, 0})},
       {{0}, {1}, {2}, {3}},
       2000,
       760.0f / 7680,
       1080 * 760.0f / 7680 + 4,
       {{1000 - 380 + 3, 5, 184, 100.875f, kAccentBlue, "1", "メイン  1920×1080"},
        {1000 - 190 + 3, 5, 184, 100.875f, kOtherFill, "2", "1920×1080"},
        {1000 + 3, 5, 184, 100.875f, kOtherFill, "3", "1920×1080"},
        {1000 + 190 + 3, 5, 184, 100.875f, kOtherFill, "4", "1920×1080"}}},
      // Less room than 760 px: the available width limits the scale.
      {"narrow room",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{1920, 0}), monitor(3, kFullHd, Pos{3840, 0}),
        monitor(4, kFullHd, Pos{5760, 0})},
       {{0}, {1}, {2}, {3}},
       384,
       384.0f / 7680,
       58,
       {{3, 5, 90, 48, kAccentBlue, "1", std::nullopt},
        {99, 5, 90, 48, kOtherFill, "2", std::nullopt},
        {195, 5, 90, 48, kOtherFill, "3", std::nullopt},
        {291, 5, 90, 48, kOtherFill, "4", std::nullopt}}},
      // The second line needs a drawn height of 64 px: 700 × 0.1 − 6 = 64 has it, 500 × 0.1 − 6 not.
      {"second line threshold",
       {monitor(1, Size{1000, 700}, Pos{0, 0}), monitor(2, Size{1000, 500}, Pos{0, 700})},
       {{0}, {1}},
       700,
       0.1f,
       124,
       {{350 - 50 + 3, 5, 94, 64, kAccentBlue, "1", "メイン  1000×700"},
        {350 - 50 + 3, 75, 94, 44, kOtherFill, "2", std::nullopt}}},
      // A position of (0, 0) without a GDI name is not the main monitor.
      {"not in use at origin",
       {monitor(1, kFullHd, Pos{0, 0}, "Screen", 60.0, display::kTechHdmi, false)},
       {{0}},
       700,
       1.0f / 9,
       124,
       {{350 - 213.333f / 2 + 3, 5, 207.333f, 114, kOtherFill, "1", "1920×1080"}}},
      // At 144 DPI every limit, inset and offset is 1.5 pixels a point: s = 180 / 1080, the
      // region 180 + 6 high, the drawing 3 down and 4.5 in, the second line 39 below the label.
      {"one monitor at 1.5 pixels a point",
       {monitor(1, kFullHd, Pos{0, 0})},
       {{0}},
       1050,
       1.0f / 6,
       186,
       {{525 - 160 + 4.5f, 7.5f, 311, 171, kAccentBlue, "1", "メイン  1920×1080"}},
       1.5f},
      // Wide desktops stop at 760 points, 1140 pixels.
      {"wider than 760 points at 1.5 pixels a point",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{1920, 0}), monitor(3, kFullHd, Pos{3840, 0}),
        monitor(4, kFullHd, Pos{5760, 0})},
       {{0}, {1}, {2}, {3}},
       3000,
       1140.0f / 7680,
       1080 * 1140.0f / 7680 + 6,
       {{1500 - 570 + 4.5f, 7.5f, 276, 151.3125f, kAccentBlue, "1", "メイン  1920×1080"},
        {1500 - 285 + 4.5f, 7.5f, 276, 151.3125f, kOtherFill, "2", "1920×1080"},
        {1500 + 4.5f, 7.5f, 276, 151.3125f, kOtherFill, "3", "1920×1080"},
        {1500 + 285 + 4.5f, 7.5f, 276, 151.3125f, kOtherFill, "4", "1920×1080"}},
       1.5f},
  };
  for (const LayoutCase& c : cases) expect_layout(c);
}

TEST(LayoutPreview, NothingToDraw) {
  struct Case {
    const char* name;
    std::vector<MonitorInfo> monitors;
    std::vector<MonitorGroup> rows;
  };
  // Rows can exist without any entry: in the second case one monitor lacks a size and the other a
  // position.
  const Case cases[] = {
      {"no rows", {}, {}},
      {"no row with a rectangle", {monitor(1, std::nullopt, Pos{0, 0}), monitor(2, kFullHd, std::nullopt)}, {{0}, {1}}},
      // A 0 × 0 mode alone would divide by zero.
      {"box without area", {monitor(1, Size{0, 0}, Pos{0, 0})}, {{0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is absent and not an empty layout, so a caller has to test for it before drawing.
    EXPECT_FALSE(layout_preview(c.monitors, c.rows, preview_entries(c.monitors, c.rows), 700, 1.0f).has_value());
  }
}

TEST(LayoutPreview, FlatBoxIsLimitedByItsOtherDirection) {
  // Two 0-high modes side by side: only the width can set the scale.
  const std::vector<MonitorInfo> monitors = {monitor(1, Size{1920, 0}, Pos{0, 0}),
                                             monitor(2, Size{1920, 0}, Pos{1920, 0})};
  // H is 0, so the height gives no limit and the scale is 700 / 3840. The region keeps its 4 px of
  // margin, and the drawing fills the whole width, so it starts at 0.
  const std::vector<MonitorGroup> rows = {{0}, {1}};
  const auto layout = layout_preview(monitors, rows, preview_entries(monitors, rows), 700, 1.0f);
  ASSERT_TRUE(layout.has_value());
  EXPECT_FLOAT_EQ(layout->scale, 700.0f / 3840);
  EXPECT_FLOAT_EQ(layout->height, 4);
  EXPECT_NEAR(layout->origin_x, 0, kTol);
}

// [SECTION] Table texts

TEST(ConnectionLine, RoundsHalfToEven) {
  // Halves go to the even neighbour: 60.5 becomes 60 and 61.5 becomes 62. An absent rate drops the
  // number with its unit, while 0.0 is a known rate and is printed.
  struct Case {
    std::optional<double> rate;
    uint32_t tech;
    const char* expected;
  };
  const Case cases[] = {
      {std::nullopt, display::kTechHdmi, "HDMI"},
      {59.94, display::kTechHdmi, "HDMI  60 Hz"},
      {60.0, display::kTechDisplayPortExternal, "DisplayPort  60 Hz"},
      {60.5, display::kTechHdmi, "HDMI  60 Hz"},
      {61.5, display::kTechHdmi, "HDMI  62 Hz"},
      {143.49, display::kTechDvi, "DVI  143 Hz"},
      {0.0, display::kTechInternal, "内蔵  0 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(connection_line(monitor(1, kFullHd, Pos{0, 0}, "x", c.rate, c.tech)), c.expected);
  }
}

TEST(PictureRowTexts, WordsEachCell) {
  // The expected values run label, names, main flag, duplicated flag, resolution, position,
  // connection. Names and connections have one line for each member in row order, while resolution
  // and position appear once for the whole row.
  struct Case {
    const char* name;
    std::vector<MonitorInfo> monitors;
    MonitorGroup row;
    PictureRowTexts expected;
  };
  const Case cases[] = {
      {"main monitor",
       {monitor(1, kFullHd, Pos{0, 0}, "DELL U2720Q")},
       {0},
       {"1", "DELL U2720Q", true, false, "1920 × 1080", "位置 (0, 0)", "HDMI  60 Hz"}},
      {"left of main",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, Size{1280, 1024}, Pos{-1920, 0}, "Left", 59.94)},
       {1},
       {"2", "Left", false, false, "1280 × 1024", "位置 (-1920, 0)", "HDMI  60 Hz"}},
      {"duplicated pair",
       {monitor(1, kFullHd, Pos{0, 0}, "A", 60.0), monitor(2, kFullHd, Pos{0, 0}, "", std::nullopt, display::kTechDvi)},
       {0, 1},
       {"1|2", "1: A\n2: 内蔵ディスプレイ / 名称不明", true, true, "1920 × 1080", "位置 (0, 0)", "HDMI  60 Hz\nDVI"}},
      {"duplicated away from origin",
       {monitor(1, kFullHd, Pos{0, 0}), monitor(2, kFullHd, Pos{1920, 0}, "B"), monitor(3, kFullHd, Pos{1920, 0}, "C")},
       {1, 2},
       {"2|3", "2: B\n3: C", false, true, "1920 × 1080", "位置 (1920, 0)", "HDMI  60 Hz\nHDMI  60 Hz"}},
      // Missing values read as zeros, and without a position the row is never the main one.
      {"no position or resolution",
       {monitor(1, std::nullopt, std::nullopt, "Bare", std::nullopt)},
       {0},
       {"1", "Bare", false, false, "0 × 0", "位置 (0, 0)", "HDMI"}},
      {"largest values",
       {monitor(1, Size{4294967295u, 4294967295u}, Pos{-2147483647 - 1, 2147483647})},
       {0},
       {"1", "Screen", false, false, "4294967295 × 4294967295", "位置 (-2147483648, 2147483647)", "HDMI  60 Hz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picture_row_texts(c.monitors, c.row), c.expected);
  }
}

TEST(NamesText, NumbersOnlyForSeveralMembers) {
  const std::vector<MonitorInfo> monitors = {monitor(1, kFullHd, Pos{0, 0}, "A"), monitor(2, kFullHd, Pos{0, 0}, "B")};
  EXPECT_EQ(names_text({0}, monitors, false), "A");
  // The last argument decides about the number and not the count of members, so a single member
  // can be numbered too.
  EXPECT_EQ(names_text({1}, monitors, true), "2: B");
  EXPECT_EQ(names_text({0, 1}, monitors, true), "1: A\n2: B");
}

TEST(TableRowTexts, GreyRowsFollowThePictureRows) {
  const std::vector<MonitorInfo> monitors = {
      monitor(1, kFullHd, Pos{0, 0}, "First"),
      monitor(2, std::nullopt, std::nullopt, "Off", 75.0, display::kTechDisplayPortExternal, false),
      monitor(3, kFullHd, Pos{1920, 0}, "Third"),
      monitor(4, std::nullopt, std::nullopt, "", std::nullopt, display::kTechHd15, false),
  };
  // The rows name the monitors at index 0 and 2. The others are in no row and become grey ones
  // after the picture rows, so monitor 2 comes below monitor 3.
  const std::vector<TableRowTexts> table = table_row_texts(monitors, {{0}, {2}});
  ASSERT_EQ(table.size(), 4u);
  // Asserted before std::get, which throws when the variant holds the other type.
  ASSERT_TRUE(std::holds_alternative<PictureRowTexts>(table[0]));
  EXPECT_EQ(std::get<PictureRowTexts>(table[0]).label, "1");
  ASSERT_TRUE(std::holds_alternative<PictureRowTexts>(table[1]));
  EXPECT_EQ(std::get<PictureRowTexts>(table[1]).label, "3");
  // No refresh rate on a grey row, even when one is known.
  EXPECT_EQ(table[2], TableRowTexts(GreyRowTexts{"2", "Off", "未使用", "表示されていません", "DisplayPort"}));
  EXPECT_EQ(table[3], TableRowTexts(GreyRowTexts{"4", "内蔵ディスプレイ / 名称不明", "未使用", "表示されていません", "VGA"}));
}

TEST(TableRowTexts, NoRowsGiveOnlyGreyRows) {
  const std::vector<MonitorInfo> monitors = {monitor(1, std::nullopt, std::nullopt, "Off", std::nullopt,
                                                     display::kTechHdmi, false)};
  // Without rows each monitor counts as unused, and without monitors the table is empty.
  const std::vector<TableRowTexts> table = table_row_texts(monitors, {});
  ASSERT_EQ(table.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<GreyRowTexts>(table[0]));
  EXPECT_TRUE(table_row_texts({}, {}).empty());
}

// [SECTION] Row layout helpers

TEST(RightToLeftLefts, FirstItemEndsAtTheRightEdge) {
  EXPECT_TRUE(right_to_left_lefts(800, {}, 8).empty());
  EXPECT_EQ(right_to_left_lefts(800, {50}, 8), (std::vector<float>{750}));
  // Each left edge is the one before it less the gap and the item's own width: 800 - 50 = 750, 750
  // - 8 - 100 = 642, 642 - 8 - 200 = 434. The first item has no gap before it.
  EXPECT_EQ(right_to_left_lefts(800, {50, 100, 200}, 8), (std::vector<float>{750, 642, 434}));
}

TEST(WrapRow, StartsANewLineWhenTheNextItemDoesNotFit) {
  struct Case {
    const char* name;
    std::vector<float> widths;
    float available;
    std::vector<WrapPlace> expected;
  };
  // A place is the line and the offset in it, with a gap of 4: 20 + 4 = 24, then 24 + 30 + 4 = 58.
  // An item 42 wide ends at exactly 100 and stays, while 43 would end at 101 and wraps. The first
  // item of a line is placed whatever its width, since a new line would give it no more room.
  const Case cases[] = {
      {"nothing", {}, 100, {}},
      {"all fit", {20, 30, 40}, 100, {{0, 0}, {0, 24}, {0, 58}}},
      {"exactly fits", {20, 30, 42}, 100, {{0, 0}, {0, 24}, {0, 58}}},
      {"last wraps", {20, 30, 43}, 100, {{0, 0}, {0, 24}, {1, 0}}},
      {"too wide alone stays", {150, 20, 20}, 100, {{0, 0}, {1, 0}, {1, 24}}},
      {"each on its own line", {90, 90, 90}, 100, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap_row(c.widths, c.available, 4), c.expected);
  }
}

// [SECTION] Whole frames in a headless context

constexpr display::Luid kGpu{0x3f0, 0};

// Draws the central panel without a window or a renderer. A test changes the sim, refreshes the
// app and runs frames, then judges them by the app's state, the requests returned and the colours
// in the draw data.
class CentralPanelFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new context for each test, so mouse and window state cannot carry over.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps Dear ImGui from reading or writing its settings file, which would tie one run to
    // another.
    io.IniFilename = nullptr;
    // The mouse position in the button test is worked out from this width.
    io.DisplaySize = ImVec2(860, 700);
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // NewFrame needs a finished font atlas, and no renderer is here to ask for it. Fetching the
    // texture builds it; the pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::StyleColorsLight();
    sim.adapters.push_back({kGpu, u"gpu"});
    // The app reaches the sim through this pointer, so later changes to the sim are seen at the
    // next refresh.
    app.services.display = &sim;
  }
  void TearDown() override { ImGui::DestroyContext(); }

  // One frame of the window's central region; returns the frame's requests.
  FrameRequests frame() {
    // The requests are kept outside the fixture, so without this reset a redraw asked for in the
    // last frame would be reported again.
    frame_requests() = {};
    ImGuiIO& io = ImGui::GetIO();
    // There is no backend to set the time step, and Dear ImGui expects a positive one.
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    // Placed at the corner and as large as the display, so that pixel positions in the panel can
    // be calculated.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("root", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    central_panel(app);
    ImGui::End();
    // Completes the draw data that colour_count reads, which stays valid until the next NewFrame.
    ImGui::Render();
    return frame_requests();
  }

  // How many vertices of the frame's output have this opaque colour.
  static std::size_t colour_count(Rgb c) {
    // Alpha is part of the comparison, so the transparent outer vertices of smoothed edges are not
    // counted.
    const ImU32 wanted = IM_COL32(c.r, c.g, c.b, 255);
    const ImDrawData* data = ImGui::GetDrawData();
    std::size_t count = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
      for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
        if (v.col == wanted) ++count;
    return count;
  }
  static bool drew_colour(Rgb c) { return colour_count(c) > 0; }

  // Declared before the app, which points to it, so it is destroyed after the app.
  test::SimDisplay sim;
  IconApp app;
};

TEST_F(CentralPanelFrame, ChangedRowsAreClearedWithARedraw) {
  two_side_by_side(sim);
  refresh_monitors(app);
  ASSERT_EQ(app.rows.size(), 2u);
  // The refresh raises the flag. The panel lowers it when it draws the table and asks for one more
  // frame, so the flag has to be checked between the two.
  ASSERT_TRUE(app.rows_changed);

  const FrameRequests first = frame();
  EXPECT_FALSE(app.rows_changed);
  EXPECT_TRUE(first.redraw_now);
  EXPECT_EQ(first.redraw_reason, "monitor rows changed");
  EXPECT_TRUE(drew_colour(kAccentBlue));  // the main rectangle
  EXPECT_TRUE(drew_colour(kOtherFill));
  EXPECT_FALSE(drew_colour(kNoMonitorRed));

  // Nothing changed since: no further redraw.
  const FrameRequests second = frame();
  // The flag is down by now. Asking again here would keep the window redrawing without end.
  EXPECT_FALSE(second.redraw_now);
  EXPECT_FALSE(app.rows_changed);
}

TEST_F(CentralPanelFrame, NoRowsShowTheRedTextAndKeepTheFlag) {
  // A connected monitor that shows no picture still gives no table.
  sim.sources.push_back({kGpu, 0, u"\\\\.\\DISPLAY1", false});
  // The target is available but has no active path, so it is listed as a monitor and gives no row.
  sim.targets.push_back({kGpu, 5, u"\\\\?\\DISPLAY#OFF#5", u"Off", display::kTechHdmi, 0, true, false, {}});
  refresh_monitors(app);
  ASSERT_EQ(app.monitors.size(), 1u);
  ASSERT_TRUE(app.rows.empty());

  const FrameRequests requests = frame();
  // The red text takes the place of the table, so the step that lowers the flag is not reached. A
  // redraw asked for with the flag still up would repeat in each frame.
  EXPECT_TRUE(app.rows_changed);
  EXPECT_FALSE(requests.redraw_now);
  EXPECT_TRUE(drew_colour(kNoMonitorRed));
  EXPECT_FALSE(drew_colour(kAccentBlue));

  // The first frame that reaches the table again clears the flag.
  sim.add_monitor(kGpu, 0, u"\\\\?\\DISPLAY#A#1", u"Left", 1920, 1080, 0, 0);
  refresh_monitors(app);
  ASSERT_EQ(app.rows.size(), 1u);
  // This call also draws the table, which is what lowers the flag checked next.
  EXPECT_TRUE(frame().redraw_now);
  EXPECT_FALSE(app.rows_changed);
}

TEST_F(CentralPanelFrame, UnusedMonitorAddsAGreyRow) {
  two_side_by_side(sim);
  refresh_monitors(app);
  frame();
  // Other texts may use this grey too, so the count is compared and not just its presence.
  const std::size_t grey_before = colour_count(kGreyText);

  sim.targets.push_back({kGpu, 5, u"\\\\?\\DISPLAY#OFF#5", u"Off", display::kTechHdmi, 0, true, false, {}});
  refresh_monitors(app);
  ASSERT_EQ(app.monitors.size(), 3u);
  // The picture rows stay at two, yet a redraw is still expected, because the table grows by a
  // grey row.
  ASSERT_EQ(app.rows.size(), 2u);
  EXPECT_TRUE(frame().redraw_now);
  EXPECT_FALSE(app.rows_changed);
  EXPECT_GT(colour_count(kGreyText), grey_before);
}

TEST_F(CentralPanelFrame, RedetectButtonRefreshesWithinTheFrame) {
  two_side_by_side(sim);
  refresh_monitors(app);
  frame();
  // The app is not told of the new monitor, so only the button can bring its list to three.
  sim.add_monitor(kGpu, 2, u"\\\\?\\DISPLAY#C#3", u"Third", 1920, 1080, 3200, 0);

  // The rightmost button ends at the content's right edge (the root window's 8 px padding),
  // in the middle of the heading row at the top.
  ImGuiIO& io = ImGui::GetIO();
  // A Dear ImGui button is as high as its text plus the frame padding above and below.
  const float button_height = io.Fonts->Fonts[0]->FontSize + 2 * ImGui::GetStyle().FramePadding.y;
  // The button ends at 860 - 8 = 852, so x = 848 lies 4 px inside it.
  io.MousePos = ImVec2(860 - 8 - 4, 8 + button_height / 2);
  // Needs a frame of its own: the mouse has to be over the button before it goes down, and the
  // click counts only on release.
  frame();  // hover
  io.MouseDown[0] = true;
  frame();  // press
  // Pressing alone must not refresh.
  EXPECT_EQ(app.monitors.size(), 2u);
  io.MouseDown[0] = false;
  const FrameRequests clicked = frame();  // release: the click
  EXPECT_EQ(app.monitors.size(), 3u);
  EXPECT_EQ(app.rows.size(), 3u);
  // The button sits above the table, so the table of the same frame already sees the new rows,
  // lowers the flag and asks for the redraw.
  EXPECT_TRUE(clicked.redraw_now);
  EXPECT_FALSE(app.rows_changed);
}

}  // namespace
}  // namespace zel::gui
