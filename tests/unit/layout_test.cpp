/*
 * Runs capture_layout and matches_current_monitors against a simulated display machine, so no real
 * monitor is needed. A case fills a SimDisplay, often with two monitors side by side, changes its
 * active paths or queued call results, and then checks the saved monitor list, the hex text of the
 * paths and modes, or the exact error text. Matching cases capture first and edit the stored list
 * or the machine afterwards, so the edits alone decide the result. Table rows start from a new
 * SimDisplay, so nothing one row changes reaches the next.
 */
#include "display/layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "display/rebuild.h"
#include "engine_fixtures.h"
#include "support/text.h"
#include "table_rows.h"

namespace zel::display {
namespace {

using namespace fixtures;
using test::SimDisplay;

TEST(EncodeHex, TwoLowercaseDigitsPerByteInMemoryOrder) {
  const uint8_t bytes[] = {0x00, 0x1A, 0xFF};
  // A count of zero gives the empty text although the pointer is valid. 0x00 keeps both its
  // digits, so the text length is twice the byte count.
  EXPECT_EQ(encode_hex(bytes, 0), "");
  EXPECT_EQ(encode_hex(bytes, 3), "001aff");
}

TEST(CaptureLayout, OneMonitorKeepsTheQueriedArraysByteForByte) {
  SimDisplay sim;
  sim.add_monitor(kGpu, 0, u"\\\\?\\DISPLAY#Solo#1", u"Solo", 2560, 1440, 0, 0);
  sim.surplus_in_sizes = 2;  // only the records QueryDisplayConfig writes are kept
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  EXPECT_EQ(layout->mode, "モニター 1 台");
  ASSERT_EQ(layout->monitor.size(), 1u);
  // The values run number, name, path, group, width, height, x, y.
  EXPECT_EQ(layout->monitor[0], (LayoutMonitor{1, "Solo", "\\\\?\\DISPLAY#Solo#1", 1, 2560, 1440, 0, 0}));
  EXPECT_EQ(layout->ccd.targets, std::vector<std::string>{"\\\\?\\DISPLAY#Solo#1"});
  const DisplayConfig active = sim.config(kQdcOnlyActivePaths);
  // A path record is 72 bytes, so 144 digits. A surplus record that was kept would make the text
  // longer.
  EXPECT_EQ(layout->ccd.paths.size(), 144u);
  EXPECT_EQ(layout->ccd.paths, hex_of(active.paths));
  EXPECT_EQ(layout->ccd.modes.size(), 2 * 128u);  // the source mode and the target mode
  EXPECT_EQ(layout->ccd.modes, hex_of(active.modes));
}

TEST(CaptureLayout, NumbersOfMonitorsNotInUseLeaveGaps) {
  SimDisplay sim;
  sim.add_monitor(kGpu, 0, u"P0", u"", 1920, 1080, 0, 0);
  sim.add_monitor(kGpu, 1, u"P1", u"Idle", 1920, 1080, 1920, 0);
  sim.add_monitor(kGpu, 2, u"P2", u"Third", 1280, 1024, -1280, 0);
  // Only the active path goes; target 1 stays connected and still takes number 2.
  sim.active.erase(sim.active.begin() + 1);
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  EXPECT_EQ(layout->mode, "表示画面を拡張");
  // Numbers count connected monitors, hence 1 and 3, while groups count only pictures in use,
  // hence 1 and 2. The empty name is replaced by the substitute text, and the path is left as it
  // was.
  EXPECT_EQ(layout->monitor, (std::vector<LayoutMonitor>{
                                 {1, "内蔵ディスプレイ / 名称不明", "P0", 1, 1920, 1080, 0, 0},
                                 {3, "Third", "P2", 2, 1280, 1024, -1280, 0},
                             }));
  EXPECT_EQ(layout->ccd.targets, (std::vector<std::string>{"P0", "P2"}));
}

TEST(CaptureLayout, DuplicatedMonitorsShareAGroupAndTheirPathsOneSource) {
  SimDisplay sim;
  two_side_by_side(sim);
  // Naming source 0 makes both targets one picture. Size and position must follow the first
  // monitor, because one source has one mode.
  sim.active[1].source = 0;
  sim.active[1].width = 1920, sim.active[1].height = 1080, sim.active[1].x = 0;
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  EXPECT_EQ(layout->mode, "表示画面を複製 (1|2)");
  ASSERT_EQ(layout->monitor.size(), 2u);
  EXPECT_EQ(layout->monitor[0].group, 1u);
  EXPECT_EQ(layout->monitor[1].group, 1u);
  EXPECT_EQ(layout->monitor[0].number, 1u);
  EXPECT_EQ(layout->monitor[1].number, 2u);
  EXPECT_EQ(layout->ccd.targets.size(), 2u);
  // Decoding the saved text covers the way back from hex too. Equal source keys show that the
  // paths still share a source after saving.
  const auto paths = paths_from_bytes(*decode_hex(layout->ccd.paths));
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(saved_source_keys(paths)[0], saved_source_keys(paths)[1]);
}

TEST(CaptureLayout, MissingSourceModeGivesZeroSizeAndPosition) {
  SimDisplay sim;
  two_side_by_side(sim);
  // The path stays active, so the monitor keeps its number and group and only the four values read
  // from the source mode become zero.
  sim.active[1].has_source_mode = false;
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  ASSERT_EQ(layout->monitor.size(), 2u);
  EXPECT_EQ(layout->monitor[1], (LayoutMonitor{2, "Right", "\\\\?\\DISPLAY#B#2", 2, 0, 0, 0, 0}));
}

TEST(CaptureLayout, NoModeRecordsGiveEmptyModesText) {
  SimDisplay sim;
  two_side_by_side(sim);
  // Both kinds of mode record have to go, the target modes by the switch and the source modes path
  // by path. A layout without modes is still captured and not refused.
  sim.target_modes = false;
  for (auto& a : sim.active) a.has_source_mode = false;
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  EXPECT_EQ(layout->ccd.modes, "");
  EXPECT_EQ(layout->ccd.paths.size(), 2 * 144u);
}

TEST(CaptureLayout, Failures) {
  // Each row spoils a machine that would otherwise be captured. The query results are used up one
  // per QueryDisplayConfig call: {0, 0, 87} lets the two calls of the enumeration succeed and
  // fails the third, which capture_layout makes itself.
  struct Case {
    const char* what;
    std::function<void(SimDisplay&)> setup;
    const char* text;
  } cases[] = {
      {"no active path", [](SimDisplay& s) { s.active.clear(); }, "使用中のモニターがありません"},
      {"an active target without device path",
       [](SimDisplay& s) { s.add_monitor(kGpu, 5, u"", u"Nameless", 800, 600, 3200, 0); },
       "識別できないモニター (デバイスパスのないもの) が使われているため、保存できません"},
      {"an active target whose name request fails",
       [](SimDisplay& s) { s.targets[0].name_fails = true; },
       "識別できないモニター (デバイスパスのないもの) が使われているため、保存できません"},
      {"enumeration fails", [](SimDisplay& s) { s.query_results = {31}; }, "QueryDisplayConfig 失敗 (31)"},
      {"size request fails", [](SimDisplay& s) { s.buffer_size_results = {5}; },
       "GetDisplayConfigBufferSizes 失敗 (5)"},
      {"own active query fails after enumeration", [](SimDisplay& s) { s.query_results = {0, 0, 87}; },
       "QueryDisplayConfig 失敗 (87)"},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;
    two_side_by_side(sim);
    c.setup(sim);
    const auto layout = capture_layout(sim);
    ASSERT_FALSE(layout.ok());
    EXPECT_EQ(layout.error(), c.text);
  });
}

TEST(MatchesCurrentMonitors, Table) {
  using Stored = std::vector<LayoutMonitor>;
  // Numbers, names, letter case of paths and the group values themselves do not count; the set of
  // paths, size, position and the split into groups do. Groups {9, 4} still say "apart" as {1, 2}
  // did, but {1, 1} does not. Storing one monitor twice keeps the count at 2, so comparing counts
  // is not enough.
  struct Case {
    const char* what;
    std::function<void(Stored&)> edit_stored;
    std::function<void(SimDisplay&)> edit_machine;
    bool expected;
  } cases[] = {
      {"as captured", [](Stored&) {}, [](SimDisplay&) {}, true},
      {"both empty", [](Stored& s) { s.clear(); }, [](SimDisplay& m) { m.active.clear(); }, true},
      {"fewer stored than in use", [](Stored& s) { s.pop_back(); }, [](SimDisplay&) {}, false},
      {"a third monitor in use now", [](Stored&) {},
       [](SimDisplay& m) { m.add_monitor(kGpu, 2, u"P3", u"Third", 800, 600, 3200, 0); }, false},
      {"stored paths in other letter case", [](Stored& s) { for (auto& m : s) m.path = ascii_lower(m.path); },
       [](SimDisplay&) {}, true},
      {"numbers and names differ", [](Stored& s) { s[0].number = 7, s[1].name = "Renamed"; },
       [](SimDisplay&) {}, true},
      {"group values swapped", [](Stored& s) { s[0].group = 2, s[1].group = 1; }, [](SimDisplay&) {}, true},
      {"group values relabelled", [](Stored& s) { s[0].group = 9, s[1].group = 4; }, [](SimDisplay&) {}, true},
      {"stored duplicated, shown apart now",
       [](Stored& s) { s[1].group = 1, s[1].width = 1920, s[1].height = 1080, s[1].x = 0; },
       [](SimDisplay& m) { m.active[1].width = 1920, m.active[1].height = 1080, m.active[1].x = 0; }, false},
      {"stored apart, duplicated now",
       [](Stored& s) { s[1].width = 1920, s[1].height = 1080, s[1].x = 0; },
       [](SimDisplay& m) { m.active[1].source = 0, m.active[1].width = 1920, m.active[1].height = 1080, m.active[1].x = 0; },
       false},
      {"moved by one pixel", [](Stored& s) { s[1].x += 1; }, [](SimDisplay&) {}, false},
      {"other height", [](Stored& s) { s[0].height = 1200; }, [](SimDisplay&) {}, false},
      {"unknown path", [](Stored& s) { s[1].path = "\\\\?\\DISPLAY#C#3"; }, [](SimDisplay&) {}, false},
      {"one path one byte longer", [](Stored& s) { s[1].path += "x"; }, [](SimDisplay&) {}, false},
      {"one monitor stored twice", [](Stored& s) { s[1] = s[0]; }, [](SimDisplay&) {}, false},
      {"enumeration fails", [](Stored&) {}, [](SimDisplay& m) { m.query_results = {31}; }, false},
      {"enumeration fails with both empty", [](Stored& s) { s.clear(); },
       [](SimDisplay& m) { m.active.clear(), m.buffer_size_results = {31}; }, false},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;
    two_side_by_side(sim);
    const auto captured = capture_layout(sim);
    ASSERT_TRUE(captured.ok()) << captured.error();
    // A copy, because a row edits it. The machine is edited only after the capture, or the stored
    // list would already contain the change.
    Stored stored = captured->monitor;
    c.edit_stored(stored);
    c.edit_machine(sim);
    EXPECT_EQ(matches_current_monitors(sim, stored), c.expected);
  });
}

TEST(MatchesCurrentMonitors, ThreeMonitorsSplitTheSameWayUnderOtherGroupValues) {
  SimDisplay sim;
  two_side_by_side(sim);
  sim.add_monitor(kGpu, 2, u"P3", u"Third", 1920, 1080, 0, 0);
  sim.active[2].source = 0;  // monitors 1 and 3 duplicated, monitor 2 apart
  std::vector<LayoutMonitor> stored = layout_monitors(*enumerate_monitors(sim));
  ASSERT_EQ(stored.size(), 3u);
  // The list is ordered by group, so monitors 1 and 3 come first and monitor 2 last. Relabelling
  // turns the groups 1, 1, 2 into 7, 7, 3: other values, same split.
  ASSERT_EQ(stored[0].group, stored[1].group);  // groups [1, 3] then [2]
  for (LayoutMonitor& m : stored) m.group = m.group == 1 ? 7 : 3;
  EXPECT_TRUE(matches_current_monitors(sim, stored));
  // Paths, sizes and positions still match, so the split alone has to give false.
  stored[2].group = 7;  // all three as one picture
  EXPECT_FALSE(matches_current_monitors(sim, stored));
}

}  // namespace
}  // namespace zel::display
