/*
 * Checks how the display configuration is read into a numbered monitor list and how that list is
 * grouped and worded. Data runs from the adapters, sources, targets and active paths of a
 * SimDisplay through query_display_config to enumerate_monitors, which sorts the targets and
 * numbers them from 1; group_monitors and describe_display_form then work on such a list. Failures
 * are queued in the sim as result codes or set as flags. The tables for ordering, grouping and
 * wording skip the sim and build MonitorInfo values by hand.
 */
#include "display/monitors.h"

#include <gtest/gtest.h>

#include "fakes/sim_display.h"

namespace zel::display {
namespace {

using test::SimDisplay;

// Has to equal the adapter id that two_side_by_side uses, since sources and targets added under it
// are meant to join that adapter.
constexpr Luid kGpu{0x3f0, 0};

TEST(QueryDisplayConfig, RetriesOnInsufficientBufferAndCutsToWrittenCounts) {
  SimDisplay sim;
  two_side_by_side(sim);
  // 122 is ERROR_INSUFFICIENT_BUFFER, which Windows returns when the configuration grew between
  // the size request and the query. The queue is empty after this one result, so the next attempt
  // succeeds.
  sim.query_results = {122};
  const auto config = query_display_config(sim, kQdcOnlyActivePaths);
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->paths.size(), 2u);
  EXPECT_EQ(config->modes.size(), 4u);  // two source modes and two target modes

  // Windows may report more records in the sizes than the query then writes.
  sim.surplus_in_sizes = 3;
  // The arrays are sized for three records too many and must shrink to the written counts, or
  // blank records would pass for paths and modes.
  const auto cut = query_display_config(sim, kQdcOnlyActivePaths);
  ASSERT_TRUE(cut.ok());
  EXPECT_EQ(cut->paths.size(), 2u);
  EXPECT_EQ(cut->modes.size(), 4u);
}

TEST(QueryDisplayConfig, ReportsFailuresAsUnsignedCodes) {
  SimDisplay sim;
  two_side_by_side(sim);
  // The result is signed, but the text shows it as unsigned: -1 becomes 2^32 - 1 = 4294967295.
  sim.buffer_size_results = {-1};
  EXPECT_EQ(query_display_config(sim, kQdcAllPaths).error(), "GetDisplayConfigBufferSizes 失敗 (4294967295)");
  // The queued size failure is used up by now, so this call gets as far as the query.
  sim.query_results = {87};
  EXPECT_EQ(query_display_config(sim, kQdcAllPaths).error(), "QueryDisplayConfig 失敗 (87)");
  sim.query_results = {31};
  EXPECT_EQ(enumerate_monitors(sim).error(), "QueryDisplayConfig 失敗 (31)");
}

TEST(EnumerateMonitors, ReadsNamesSourcesModesAndRefresh) {
  SimDisplay sim;
  two_side_by_side(sim);
  // 120 / 2 must come out as 60.0, so both parts of the fraction have to be read.
  sim.active[1].refresh_numerator = 120;
  sim.active[1].refresh_denominator = 2;
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  ASSERT_EQ(monitors->size(), 2u);
  const MonitorInfo& left = (*monitors)[0];
  EXPECT_EQ(left.number, 1u);
  EXPECT_EQ(left.device_path, "\\\\?\\DISPLAY#A#1");
  EXPECT_EQ(left.friendly_name, "Left");
  EXPECT_EQ(left.adapter_path, "\\\\?\\PCI#VEN_1234");
  EXPECT_EQ(left.gdi_name, "\\\\.\\DISPLAY1");
  EXPECT_EQ(left.resolution, (std::pair<uint32_t, uint32_t>{1920, 1080}));
  EXPECT_EQ(left.position, (std::pair<int32_t, int32_t>{0, 0}));
  EXPECT_TRUE(is_main_monitor(left));
  const MonitorInfo& right = (*monitors)[1];
  EXPECT_EQ(right.number, 2u);
  EXPECT_EQ(right.position, (std::pair<int32_t, int32_t>{1920, 0}));
  EXPECT_EQ(right.refresh_rate, 60.0);
  EXPECT_FALSE(is_main_monitor(right));
}

TEST(EnumerateMonitors, TargetsWithoutActivePathAreNumberedButNotInUse) {
  SimDisplay sim;
  two_side_by_side(sim);
  // The targets stay connected and keep their numbers. What comes from an active path must then be
  // absent and not zero, because zero would read as a real position.
  sim.active.clear();
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  ASSERT_EQ(monitors->size(), 2u);
  for (const MonitorInfo& m : *monitors) {
    EXPECT_FALSE(m.gdi_name);
    EXPECT_FALSE(m.resolution);
    EXPECT_FALSE(m.position);
    EXPECT_FALSE(m.refresh_rate);
  }
  EXPECT_EQ((*monitors)[1].number, 2u);
}

// Targets are told apart by adapter and id together: two adapters may both have a target 0,
// and a path's source may sit on another adapter than its target.
TEST(EnumerateMonitors, TwoAdaptersWithOneTargetIdStayTwoMonitors) {
  SimDisplay sim;
  two_adapters_sharing_a_target_id(sim);
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  ASSERT_EQ(monitors->size(), 2u);
  const MonitorInfo& outer = (*monitors)[0];  // "\\?\pci#ven_10de" sorts first
  EXPECT_EQ(outer.friendly_name, "Outer");
  EXPECT_EQ(outer.target_id, 0u);
  EXPECT_EQ(outer.adapter_id, (Luid{0x5a1, 1}));
  EXPECT_EQ(outer.adapter_path, "\\\\?\\PCI#VEN_10DE");
  EXPECT_EQ(outer.gdi_name, "\\\\.\\DISPLAY2");  // the source of the other adapter
  EXPECT_EQ(outer.resolution, (std::pair<uint32_t, uint32_t>{1280, 1024}));
  EXPECT_EQ(outer.position, (std::pair<int32_t, int32_t>{1920, 0}));
  const MonitorInfo& inner = (*monitors)[1];
  EXPECT_EQ(inner.friendly_name, "Inner");
  EXPECT_EQ(inner.gdi_name, "\\\\.\\DISPLAY1");
  EXPECT_EQ(inner.position, (std::pair<int32_t, int32_t>{0, 0}));
}

TEST(EnumerateMonitors, SkipsUnavailableAndNamelessTargetsAndMergesSources) {
  SimDisplay sim;
  two_side_by_side(sim);
  // A target is reached by one path per source, so the full query lists each target several times
  // and the enumeration has to merge them.
  sim.sources.push_back({kGpu, 2, u"\\\\.\\DISPLAY3", false});  // a third source reaches both
  // Target 7 is not available and target 8 has no device path, so neither may get an entry.
  sim.targets.push_back({kGpu, 7, u"\\\\?\\GONE", u"Gone", kTechHdmi, 0, false, false, {}});
  sim.targets.push_back({kGpu, 8, u"", u"NoPath", kTechHdmi, 0, true, false, {}});
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  ASSERT_EQ(monitors->size(), 2u);  // one entry per target despite three sources each
  EXPECT_EQ((*monitors)[0].friendly_name, "Left");
  EXPECT_EQ((*monitors)[1].friendly_name, "Right");
}

TEST(EnumerateMonitors, LaterPathAsksAgainWhenFirstNameRequestFails) {
  SimDisplay sim;
  sim.adapters.push_back({kGpu, u"gpu"});
  sim.add_monitor(kGpu, 0, u"P0", u"Zero", 800, 600, 0, 0);
  // Gives target 0 a second path. Without it there would be no later request that could supply the
  // name.
  sim.sources.push_back({kGpu, 1, u"\\\\.\\DISPLAY2", false});
  sim.target_name_failures[0] = 1;  // the first path to target 0 gets no name
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  ASSERT_EQ(monitors->size(), 1u);
  EXPECT_EQ((*monitors)[0].device_path, "P0");
  EXPECT_TRUE((*monitors)[0].gdi_name);  // the active path still gives its source
}

TEST(EnumerateMonitors, MissingSourceModeOrSourceNameOrDenominator) {
  SimDisplay sim;
  two_side_by_side(sim);
  // Each gap below must empty only the values that depend on it and leave the monitor in the list.
  sim.active[0].has_source_mode = false;
  // Dividing by this would give no usable rate, so the rate has to be absent.
  sim.active[1].refresh_denominator = 0;
  sim.sources[1].name_fails = true;
  // Without adapters the adapter path stays empty, and the enumeration must still succeed.
  sim.adapters.clear();
  sim.add_monitor(kGpu, 2, u"P3", u"Third", 800, 600, 3200, 0);
  // Mode records are a union of source and target data, so reading a target record as a source
  // mode would give a false size and position.
  sim.active[2].source_index_at_target_mode = true;
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  const MonitorInfo& a = (*monitors)[0];
  EXPECT_TRUE(a.gdi_name);
  EXPECT_FALSE(a.resolution);
  EXPECT_FALSE(a.position);
  EXPECT_EQ(a.adapter_path, "");
  const MonitorInfo& b = (*monitors)[1];
  EXPECT_FALSE(b.gdi_name);     // counts as not in use ...
  EXPECT_TRUE(b.resolution);    // ... although its mode is known
  EXPECT_FALSE(b.refresh_rate);
  const MonitorInfo& c = (*monitors)[2];
  EXPECT_TRUE(c.gdi_name);
  EXPECT_FALSE(c.resolution);  // a source index that names a target mode gives no mode
  EXPECT_FALSE(c.position);
}

// Sets the adapter path, technology, connector instance and target id, which are the inputs of the
// sort. The tag goes into the friendly name, and the other fields keep their defaults.
MonitorInfo keyed(std::string adapter, uint32_t tech, uint32_t instance, uint32_t target, std::string tag) {
  MonitorInfo m;
  m.adapter_path = std::move(adapter);
  m.output_technology = tech;
  m.connector_instance = instance;
  m.target_id = target;
  m.friendly_name = std::move(tag);
  return m;
}

TEST(CompareMonitors, OrdersByFoldedAdapterThenRankThenTarget) {
  // First must sort before second. Where an early key decides, later keys often point the other
  // way: the monitor without an adapter name has target 9 and still precedes target 0. In the
  // second row raw bytes would put 'A' (0x41) before '_' (0x5F), while the folded 'a' (0x61) comes
  // after it.
  struct Case {
    const char* what;
    MonitorInfo first, second;
  } cases[] = {
      {"no adapter name sorts first", keyed("", kTechHdmi, 0, 9, ""), keyed("a", kTechInternal, 0, 0, "")},
      {"upper-case A sorts as a, after _", keyed("x_", kTechHdmi, 0, 0, ""), keyed("xA", kTechInternal, 0, 0, "")},
      {"case-only difference: rank decides", keyed("GPU", kTechInternal, 0, 5, ""), keyed("gpu", kTechHdmi, 0, 1, "")},
      {"internal before HDMI", keyed("g", kTechInternal, 0, 3, ""), keyed("g", kTechHdmi, 0, 1, "")},
      {"DP external 0 before DVI 60", keyed("g", kTechDisplayPortExternal, 0, 9, ""), keyed("g", kTechDvi, 60, 0, "")},
      {"instance 0 before 1", keyed("g", kTechHdmi, 0, 9, ""), keyed("g", kTechHdmi, 1, 0, "")},
      {"equal rank: lower target id", keyed("g", kTechHdmi, 0, 1, ""), keyed("g", kTechHdmi, 0, 2, "")},
      {"shorter prefix first", keyed("g", 0x12345, 0, 0, ""), keyed("g2", kTechInternal, 0, 0, "")},
      {"non-ASCII bytes compare unsigned", keyed("z", kTechHdmi, 0, 0, ""), keyed("\xC3\xA9", kTechHdmi, 0, 0, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(compare_monitors(c.first, c.second));
    // The reverse must be false as well, since std::sort and its relatives need a strict order.
    EXPECT_FALSE(compare_monitors(c.second, c.first));
  }
  // The rank is the connector's priority plus the instance, so DVI at instance 60 gives 150 + 60 =
  // 210. The sum is kept in 32 bits: 300 + 4294967295 wraps to 299 in the last check.
  EXPECT_EQ(monitor_sort_key(keyed("GpU", kTechDvi, 60, 0, "")).connector_rank, 210u);
  EXPECT_EQ(monitor_sort_key(keyed("GpU", kTechDvi, 60, 0, "")).adapter_path, "gpu");
  EXPECT_EQ(monitor_sort_key(keyed("", 0xFFFFFFFF, 0xFFFFFFFF, 0, "")).connector_rank, 299u);  // modulo 2^32
}

TEST(EnumerateMonitors, NumbersFollowSortAndEqualKeysKeepWalkOrder) {
  SimDisplay sim;
  constexpr Luid kOther{0x500, 0};
  // Raw bytes would put 'B' (0x42) before 'a' (0x61). Folding to lower case puts kOther first,
  // although its id is the higher one.
  sim.adapters = {{kGpu, u"\\\\?\\PCI#B"}, {kOther, u"\\\\?\\PCI#a"}};
  sim.add_monitor(kGpu, 4, u"hdmi-b", u"", 800, 600, 0, 0);
  sim.add_monitor(kOther, 9, u"hdmi-a", u"", 800, 600, 800, 0);
  sim.add_monitor(kGpu, 2, u"internal-b", u"", 800, 600, 1600, 0);
  sim.targets[2].output_technology = kTechInternal;
  const auto monitors = enumerate_monitors(sim);
  ASSERT_TRUE(monitors.ok());
  ASSERT_EQ(monitors->size(), 3u);
  EXPECT_EQ((*monitors)[0].device_path, "hdmi-a");      // "\\?\pci#a" < "\\?\pci#b"
  EXPECT_EQ((*monitors)[1].device_path, "internal-b");  // rank 50 before 250
  EXPECT_EQ((*monitors)[2].device_path, "hdmi-b");
  EXPECT_EQ((*monitors)[2].number, 3u);

  // Equal keys (adapters without names, target 0, one connector kind each): numbered in the
  // order the query walks them, enough of them for an unstable sort to show.
  SimDisplay same;
  for (uint32_t i = 0; i < 40; ++i) {
    const Luid adapter{0x1000 + i, 0};
    // The paths run backwards, from "mz" down to "mS", so a sort that fell back on the device path
    // would reverse the list and fail.
    same.add_monitor(adapter, 0, u"m" + std::u16string(1, static_cast<char16_t>(u'z' - i)), u"", 800, 600, 0, 0);
  }
  const auto walked = enumerate_monitors(same);
  ASSERT_TRUE(walked.ok());
  ASSERT_EQ(walked->size(), 40u);
  for (uint32_t i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*walked)[i].adapter_id, (Luid{0x1000 + i, 0}));
    EXPECT_EQ((*walked)[i].number, i + 1);
  }
}

TEST(ConnectorText, Table) {
  // The codes are written as plain numbers, so a changed constant would show. Codes without a text
  // of their own, such as 1 and 6, take the fallback.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "VGA"}, {4, "DVI"}, {5, "HDMI"}, {10, "DisplayPort"}, {11, "DisplayPort (内蔵)"},
      {16, "USB など"}, {0x80000000, "内蔵"}, {1, "その他"}, {6, "その他"}, {0xFFFFFFFF, "その他"}};
  for (const auto& [tech, text] : cases) EXPECT_STREQ(connector_text(tech), text) << tech;
  // The two share one priority, so between them the instance and then the target id decide.
  EXPECT_EQ(connector_priority(kTechHd15), 300u);
  EXPECT_EQ(connector_priority(kTechIndirectWired), 300u);
}

// Monitors numbered 1..n; gdi names given per monitor, "" meaning not in use.
std::vector<MonitorInfo> with_gdi(std::vector<std::string> gdi) {
  std::vector<MonitorInfo> list;
  for (std::size_t i = 0; i < gdi.size(); ++i) {
    MonitorInfo m;
    m.number = i + 1;
    // An absent name marks a monitor as not in use, so the empty text is never stored.
    if (!gdi[i].empty()) m.gdi_name = gdi[i];
    list.push_back(m);
  }
  return list;
}

TEST(GroupsAndPhrase, Table) {
  // The phrase depends on the groups and on how many monitors are connected. One group of one
  // reads "モニター 1 台" when nothing else is connected, but "2 のみに表示" when another monitor is idle.
  // One group of several is plain duplication even beside an idle monitor. Several groups are an
  // extension, with the duplicated ones listed in brackets.
  struct Case {
    std::vector<std::string> gdi;
    std::vector<std::string> labels;
    const char* phrase;
  } cases[] = {
      {{}, {}, "使用中のモニターなし"},
      {{"", ""}, {}, "使用中のモニターなし"},
      {{"D1"}, {"1"}, "モニター 1 台"},
      {{"", "D2"}, {"2"}, "2 のみに表示"},
      {{"D1", "D1", "D1"}, {"1|2|3"}, "表示画面を複製 (1|2|3)"},
      {{"D1", "D1", "D3"}, {"1|2", "3"}, "表示画面を拡張 + 複製 (1|2)"},
      {{"D1", "D2", "D1"}, {"1|3", "2"}, "表示画面を拡張 + 複製 (1|3)"},
      {{"D1", "D1", "D3", "D3"}, {"1|2", "3|4"}, "表示画面を拡張 + 複製 (1|2、3|4)"},
      {{"D1", "D2", "D3"}, {"1", "2", "3"}, "表示画面を拡張"},
      {{"D1", "d1"}, {"1", "2"}, "表示画面を拡張"},  // letter case is significant
      {{"D1", "", "D1"}, {"1|3"}, "表示画面を複製 (1|3)"},
  };
  for (const Case& c : cases) {
    const auto monitors = with_gdi(c.gdi);
    const auto groups = group_monitors(monitors);
    std::vector<std::string> labels;
    // A group holds indexes into the list, so the label has to be made from the same list that was
    // grouped.
    for (const auto& g : groups) labels.push_back(group_label(monitors, g));
    EXPECT_EQ(labels, c.labels) << c.phrase;
    EXPECT_EQ(describe_display_form(monitors, groups), c.phrase);
  }
}

TEST(GroupMonitors, SortsByNumberWhateverTheListOrder) {
  auto monitors = with_gdi({"D1", "D2", "D1"});
  std::swap(monitors[0], monitors[2]);  // numbers 3, 2, 1 in list order
  const auto groups = group_monitors(monitors);
  ASSERT_EQ(groups.size(), 2u);
  // Index 2 now holds number 1 and index 0 number 3. Members are sorted by number, and the group
  // with the lowest number comes first.
  EXPECT_EQ(groups[0], (MonitorGroup{2, 0}));  // numbers 1 and 3
  EXPECT_EQ(groups[1], (MonitorGroup{1}));
}

TEST(MonitorDisplayName, EmptyGetsSubstituteOnly) {
  EXPECT_EQ(monitor_display_name(""), "内蔵ディスプレイ / 名称不明");
  // Names are not trimmed, so a single space counts as a name.
  EXPECT_EQ(monitor_display_name(" "), " ");
  EXPECT_EQ(monitor_display_name("DELL U2720Q"), "DELL U2720Q");
}

}  // namespace
}  // namespace zel::display
