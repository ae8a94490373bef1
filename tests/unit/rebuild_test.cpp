/*
 * Exercises turning a stored display layout back into a configuration for the monitors connected
 * now, from decoding the stored hex up to the error text shown to the user. The small steps are
 * tested on their own with tables: hex decoding, listing current targets, choosing sources and
 * formatting errors. The full rebuild runs against a simulated display whose ids, reachable
 * sources and queued API results a test changes before the call. Stored paths, stored targets and
 * assigned sources are matched by position, so many expectations depend on order.
 */
#include "display/rebuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "display/restore.h"
#include "engine_fixtures.h"
#include "support/text.h"
#include "table_rows.h"

namespace zel::display {
namespace {

using namespace fixtures;
using test::SimDisplay;

const std::string kCorrupt = "アイコンの表示構成データが壊れています。アイコンを作成し直してください。";
const std::string kNoAssignment = "今のモニターの接続では、アイコン作成時の表示構成にできません";

// Getting missing monitors here gives a marker that equals none of the expected messages, so the
// wrong kind of error fails the comparison instead of throwing from std::get.
std::string message_of(const DisplayError& e) {
  return std::holds_alternative<Message>(e) ? std::get<Message>(e).text : "(missing monitors)";
}

// Blanks are dropped first and the rest is cut into pairs, so "00 1A\tff\r\n0\f1" becomes 001Aff01
// and gives four bytes even though a line break and a form feed split the text. Text of blanks
// alone is valid and gives no bytes, which is a different result from nullopt.
TEST(DecodeHex, Table) {
  using Bytes = std::vector<uint8_t>;
  struct Case {
    const char* text;
    std::optional<Bytes> bytes;
  } cases[] = {
      {"", Bytes{}},
      {" \t\n", Bytes{}},
      {"001aff", Bytes{0x00, 0x1a, 0xff}},
      {"00 1A\tff\r\n0\f1", Bytes{0x00, 0x1a, 0xff, 0x01}},
      {"ABCDEF", Bytes{0xab, 0xcd, 0xef}},
      {"aBcD", Bytes{0xab, 0xcd}},
      {"+a", Bytes{0x0a}},
      {"+a0F", Bytes{0x0a, 0x0f}},
      {"0", std::nullopt},
      {"00 0", std::nullopt},
      {"a+", std::nullopt},
      {"++", std::nullopt},
      {"+ a", Bytes{0x0a}},  // blanks go before the pairs are cut
      {"-1", std::nullopt},
      {"0-", std::nullopt},
      {"0g", std::nullopt},
      {"0x", std::nullopt},
      {"\v000", std::nullopt},          // vertical tab is not skipped
      {"\xc3\xa9", std::nullopt},       // one two-byte character
      {"0\xc3\xa9" "0", std::nullopt},  // a pair that splits a character
      {"\xe3\x80\x80" "000", std::nullopt},  // the ideographic space is not ASCII whitespace
  };
  for (const Case& c : cases) {
    // PrintToString escapes control characters and non-ASCII bytes, so a failing row can be
    // identified in the output.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(decode_hex(c.text), c.bytes);
  }
  // The plus sign takes up a digit's place: the pairs are "+a" and "b0", not "ab" with a stray 0.
  EXPECT_EQ(decode_hex("+ab0"), (Bytes{0x0a, 0xb0}));
}

// A plus is accepted only as the first character and adds nothing to the value, so '+' and '7'
// give 7. A minus is refused, as is a plus in second place.
TEST(ParseHexPair, SignAndDigits) {
  EXPECT_EQ(parse_hex_pair('f', 'F'), 0xff);
  EXPECT_EQ(parse_hex_pair('+', '7'), 7);
  EXPECT_EQ(parse_hex_pair('-', '7'), std::nullopt);
  EXPECT_EQ(parse_hex_pair('7', '+'), std::nullopt);
  EXPECT_EQ(parse_hex_pair('G', '0'), std::nullopt);
}

TEST(ModesFromBytes, ConsecutiveRecords) {
  // The two records differ in type, adapter, id and last argument, so swapped or misaligned
  // records can't pass the byte comparison below.
  const std::vector<ModeInfo> modes = {mode_of(kModeInfoTypeSource, kGpu, 3, 0x11),
                                       mode_of(kModeInfoTypeTarget, kOtherGpu, 9, 0x22)};
  const auto decoded = modes_from_bytes(*decode_hex(hex_of(modes)));
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(std::memcmp(decoded.data(), modes.data(), sizeof(ModeInfo) * 2), 0);
  EXPECT_TRUE(modes_from_bytes({}).empty());
}

// The identifiers of a record replaced by those of another, to compare everything else.
PathInfo with_ids_of(PathInfo p, const PathInfo& ids) {
  // Mode indexes and the remaining fields stay those of p, so a memcmp after this call still
  // checks them. Only the four identifier fields are excused.
  p.source_info.adapter_id = ids.source_info.adapter_id;
  p.source_info.id = ids.source_info.id;
  p.target_info.adapter_id = ids.target_info.adapter_id;
  p.target_info.id = ids.target_info.id;
  return p;
}
// A mode record has a single adapter and id, whichever kind of mode it holds, so two assignments
// are enough.
ModeInfo with_ids_of(ModeInfo m, const ModeInfo& ids) {
  m.adapter_id = ids.adapter_id;
  m.id = ids.id;
  return m;
}

// Captures a layout, changes the identifiers in the simulator, rebuilds, then puts the stored
// identifiers back into the result. If the bytes then equal the stored ones, nothing but
// identifiers was rewritten.
TEST(RebuildDisplayConfig, WritesTodaysIdentifiersAndKeepsEveryOtherByte) {
  SimDisplay sim;
  two_side_by_side(sim);
  // 144000/1001 is about 143.86 Hz, a fraction that rounding to whole hertz would lose.
  sim.active[1].refresh_numerator = 144000, sim.active[1].refresh_denominator = 1001;
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  // The baseline is decoded from the layout's own hex text, so the later changes to the simulator
  // can't affect it.
  const auto stored_paths = paths_from_bytes(*decode_hex(layout->ccd.paths));
  const auto stored_modes = modes_from_bytes(*decode_hex(layout->ccd.modes));

  // After a driver update: a new adapter LUID, other source and target ids, one monitor off.
  sim.change_adapter_luid(kGpu, kOtherGpu);
  // The new ids differ from the old ones and sources differ from targets, so a stale id or a
  // source and target mix-up shows in the checks below.
  sim.sources[0].id = 3, sim.sources[1].id = 4;
  sim.targets[0].id = 0x1100, sim.targets[1].id = 0x1101;
  // Switching a monitor off leaves it connected. Both stored paths must still be rebuilt, so the
  // lookup can't rely on active paths alone.
  sim.active.pop_back();

  const auto rebuilt = rebuild_display_config(sim, *layout);
  ASSERT_TRUE(rebuilt.ok()) << display_error_text(rebuilt.error());
  ASSERT_EQ(rebuilt->paths.size(), stored_paths.size());
  ASSERT_EQ(rebuilt->modes.size(), stored_modes.size());
  const uint32_t target_ids[] = {0x1100, 0x1101}, source_ids[] = {3, 4};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const PathInfo& p = rebuilt->paths[i];
    EXPECT_EQ(p.target_info.adapter_id, kOtherGpu);
    EXPECT_EQ(p.target_info.id, target_ids[i]);
    EXPECT_EQ(p.source_info.adapter_id, kOtherGpu);
    EXPECT_EQ(p.source_info.id, source_ids[i]);
    const PathInfo restored = with_ids_of(p, stored_paths[i]);
    EXPECT_EQ(std::memcmp(&restored, &stored_paths[i], sizeof(PathInfo)), 0);

    // The index comes from the rebuilt path, and at() throws if it is out of range instead of
    // reading past the list. The record found must carry the same identity as the path side that
    // points to it.
    const ModeInfo& source_mode = rebuilt->modes.at(p.source_info.mode_info_idx);
    EXPECT_EQ(source_mode.adapter_id, kOtherGpu);
    EXPECT_EQ(source_mode.id, source_ids[i]);
    const ModeInfo& target_mode = rebuilt->modes.at(p.target_info.mode_info_idx);
    EXPECT_EQ(target_mode.adapter_id, kOtherGpu);
    EXPECT_EQ(target_mode.id, target_ids[i]);
  }
  // Goes over the mode list itself rather than through the paths, so a record that no path points
  // to is compared too.
  for (std::size_t m = 0; m < stored_modes.size(); ++m) {
    const ModeInfo restored = with_ids_of(rebuilt->modes[m], stored_modes[m]);
    EXPECT_EQ(std::memcmp(&restored, &stored_modes[m], sizeof(ModeInfo)), 0) << "mode " << m;
  }

  // Windows (the simulated one) takes it, and the stored arrangement is back.
  ASSERT_TRUE(set_display_config(sim, *rebuilt, kSdcApplyFlags).ok());
  // Applying has to come first: the second monitor was switched off above, so this check depends
  // on the rebuilt configuration having taken effect.
  EXPECT_TRUE(matches_current_monitors(sim, layout->monitor));
}

TEST(RebuildDisplayConfig, InvalidSourceIndexEmptyModesAndSharedModeRecords) {
  SimDisplay sim;
  two_side_by_side(sim);
  // Path 0 has no source mode and its target mode in record 1; path 1 has its source mode in
  // record 0 and no target mode; no path references record 2.
  std::vector<PathInfo> paths = {path_between({7, 0}, 5, 50, kInvalidModeIndex, 1),
                                 path_between({7, 0}, 6, 51, 0, kInvalidModeIndex)};
  // The stored adapter {7, 0} is not the simulator's, so a record that still has it afterwards was
  // left alone.
  const std::vector<ModeInfo> modes = {mode_of(kModeInfoTypeSource, {7, 0}, 6, 0xA0),
                                       mode_of(kModeInfoTypeTarget, {7, 0}, 50, 0xB0),
                                       mode_of(kModeInfoTypeSource, {7, 0}, 99, 0xC0)};
  // Entry i names the monitor of path i; this pairing is what sends path 0 to target 0 and path 1
  // to target 1.
  const std::vector<std::string> targets = {"\\\\?\\DISPLAY#A#1", "\\\\?\\DISPLAY#B#2"};

  const auto rebuilt = rebuild_display_config(sim, layout_of(paths, modes, targets));
  ASSERT_TRUE(rebuilt.ok()) << display_error_text(rebuilt.error());
  // The invalid index is kept as it is, yet the path's source id is still rewritten, from 5 to 0.
  EXPECT_EQ(rebuilt->paths[0].source_info.mode_info_idx, kInvalidModeIndex);
  EXPECT_EQ(rebuilt->paths[0].source_info.id, 0u);
  EXPECT_EQ(rebuilt->modes[1].adapter_id, kGpu);
  EXPECT_EQ(rebuilt->modes[1].id, 0u);  // target 0
  EXPECT_EQ(rebuilt->modes[0].id, 1u);  // source 1
  // Record 2 keeps both its stored adapter and id 99, because records are reached only through the
  // paths' indexes.
  EXPECT_EQ(rebuilt->modes[2].adapter_id, (Luid{7, 0}));
  EXPECT_EQ(rebuilt->modes[2].id, 99u);

  // Without modes the paths are still rewritten.
  for (PathInfo& p : paths) p.source_info.mode_info_idx = p.target_info.mode_info_idx = 0;
  // Index 0 now points past the end of an empty mode list. This is not an error: no record is
  // written and the index stays 0.
  const auto bare = rebuild_display_config(sim, layout_of(paths, {}, targets));
  ASSERT_TRUE(bare.ok()) << display_error_text(bare.error());
  EXPECT_TRUE(bare->modes.empty());
  EXPECT_EQ(bare->paths[1].target_info.adapter_id, kGpu);
  EXPECT_EQ(bare->paths[1].target_info.id, 1u);
  EXPECT_EQ(bare->paths[1].source_info.mode_info_idx, 0u);

  // Two paths naming one mode record: each writes it and the last write stands.
  paths[0].target_info.mode_info_idx = paths[1].target_info.mode_info_idx = kInvalidModeIndex;
  // Both source indexes are still 0 from the loop above. Path 0 writes source 0 into the record,
  // then path 1 writes source 1, so the id ends as 1.
  const auto shared = rebuild_display_config(sim, layout_of(paths, {modes[0]}, targets));
  ASSERT_TRUE(shared.ok()) << display_error_text(shared.error());
  EXPECT_EQ(shared->modes[0].id, 1u);

  // One path whose source and target indexes name one record: the target's identity is
  // written last and stands (target 0x100 driven by source 0).
  sim.targets[0].id = 0x100;
  paths[0].source_info.mode_info_idx = paths[0].target_info.mode_info_idx = 0;
  // With target id 0x100 and source id 0, the id left in the record shows which of the two writes
  // came last.
  const auto one_record = rebuild_display_config(sim, layout_of({paths[0]}, {modes[0]}, {targets[0]}));
  ASSERT_TRUE(one_record.ok()) << display_error_text(one_record.error());
  EXPECT_EQ(one_record->paths[0].source_info.id, 0u);
  EXPECT_EQ(one_record->modes[0].id, 0x100u);
}

// The paths run source 0 to target 0, 1 to 0, 0 to 0 again, 2 to 9 and 1 to 1. Target 0 therefore
// collects sources 0 and 1, and the repeated path adds nothing.
TEST(CurrentTargets, OneEntryPerTargetWithEachSourceOnceInFirstSeenOrder) {
  SimDisplay sim;
  two_side_by_side(sim);
  sim.targets.push_back({kGpu, 9, u"OFF", u"Off", kTechHdmi, 0, false, false, {}});
  DisplayConfig config;
  config.paths = {path_between(kGpu, 0, 0), path_between(kGpu, 1, 0), path_between(kGpu, 0, 0),
                  path_between(kGpu, 2, 9), path_between(kGpu, 1, 1)};
  // Target 9 is marked unavailable, so its path gives no entry and two targets remain.
  config.paths[3].target_info.target_available = 0;

  const auto targets = current_targets(sim, config);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].device_path, "\\\\?\\DISPLAY#A#1");
  EXPECT_EQ(targets[0].sources, (std::vector<SourceKey>{{kGpu, 0}, {kGpu, 1}}));
  EXPECT_EQ(targets[1].target_id, 1u);
  EXPECT_EQ(targets[1].sources, (std::vector<SourceKey>{{kGpu, 1}}));

  // The name request fails on the first path only: the later path's source comes first.
  sim.target_name_failures[0] = 1;
  const auto retried = current_targets(sim, config);
  ASSERT_EQ(retried.size(), 2u);
  EXPECT_EQ(retried[0].sources, (std::vector<SourceKey>{{kGpu, 1}, {kGpu, 0}}));
}

// Two adapters that both have a target 0 keep two current targets, and each stored path goes
// back to its own adapter's target.
TEST(RebuildDisplayConfig, TwoAdaptersWithOneTargetId) {
  // Target id 0 exists on both adapters, so targets have to be told apart by adapter and id
  // together; by id alone the two would merge into one entry.
  SimDisplay sim;
  test::two_adapters_sharing_a_target_id(sim);
  const auto layout = capture_layout(sim);
  ASSERT_TRUE(layout.ok()) << layout.error();
  ASSERT_EQ(layout->ccd.targets.size(), 2u);

  const auto current = current_targets(sim, sim.config(kQdcAllPaths));
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[1].device_path, "\\\\?\\DISPLAY#OUTER#0");
  EXPECT_EQ(current[1].adapter_id, kOtherGpu);
  // A target may list a source on another adapter, which is why a source key carries its own
  // adapter instead of taking the target's.
  EXPECT_EQ(current[1].sources, (std::vector<SourceKey>{{kGpu, 1}, {kOtherGpu, 0}}));

  const auto rebuilt = rebuild_display_config(sim, *layout);
  ASSERT_TRUE(rebuilt.ok()) << display_error_text(rebuilt.error());
  EXPECT_EQ(rebuilt->paths[0].target_info.adapter_id, kGpu);
  EXPECT_EQ(rebuilt->paths[1].target_info.adapter_id, kOtherGpu);
  EXPECT_EQ(rebuilt->paths[1].target_info.id, 0u);
  EXPECT_TRUE(set_display_config(sim, *rebuilt, kSdcValidateFlags).ok());
}

// The upper and lower case é differ in their second UTF-8 byte, 89 against a9. Folding touches
// ASCII letters only, so these stay different while DISPLAY and display match. The whole path must
// agree: a trailing space or a missing last character is no match.
TEST(RebuildDisplayConfig, DevicePathsMatchWithAsciiCaseFoldedOnly) {
  struct Case {
    const char* stored;
    bool found;
  } cases[] = {
      {"\\\\?\\DISPLAY#MON\xc3\x89#1", true},
      {"\\\\?\\display#mon\xc3\x89#1", true},
      {"\\\\?\\display#mon\xc3\xa9#1", false},  // É and é differ outside ASCII
      {"\\\\?\\DISPLAY#MON\xc3\x89#1 ", false},
      {"\\\\?\\DISPLAY#MON\xc3\x89#", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SimDisplay sim;
    sim.add_monitor(kGpu, 0, utf8_to_utf16("\\\\?\\DISPLAY#MON\xc3\x89#1"), u"Mon", 800, 600, 0, 0);
    const auto rebuilt = rebuild_display_config(sim, layout_of({path_between(kGpu, 0, 0)}, {}, {c.stored}));
    EXPECT_EQ(rebuilt.ok(), c.found);
    if (!c.found) {
      // No stored monitor supplies a name for this path, so the path text itself is reported, in
      // its stored spelling.
      EXPECT_EQ(rebuilt.error(), DisplayError{MissingMonitors{{c.stored}}});
    }
  }
}

// Missing paths are turned into stored monitor names, and neighbouring equal names are merged.
// Found monitors drop out before neighbours are compared, so gone-x, a found path and gone-y give
// one "Dell", while gone-x, gone-z and gone-y keep "Dell" twice with "Acer" between. GONE-Z finds
// its name because this lookup folds case too.
TEST(RebuildDisplayConfig, MissingMonitorNames) {
  const std::vector<LayoutMonitor> monitors = {{1, "Dell", "gone-x", 1, 0, 0, 0, 0},
                                               {2, "Acer", "gone-z", 2, 0, 0, 0, 0},
                                               {3, "Dell", "gone-y", 3, 0, 0, 0, 0},
                                               {4, "Found", "\\\\?\\DISPLAY#A#1", 4, 0, 0, 0, 0}};
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::vector<std::string> targets;
    Names names;
  } cases[] = {
      {"equal names with a found monitor between", {"gone-x", "\\\\?\\DISPLAY#A#1", "gone-y"}, {"Dell"}},
      {"equal names with another missing name between", {"gone-x", "gone-z", "gone-y"}, {"Dell", "Acer", "Dell"}},
      {"one monitor in two paths", {"gone-z", "GONE-Z"}, {"Acer"}},
      {"no stored monitor of that path", {"\\\\?\\NOWHERE", "gone-x"}, {"\\\\?\\NOWHERE", "Dell"}},
      {"unnamed paths merge too", {"\\\\?\\NOWHERE", "\\\\?\\NOWHERE"}, {"\\\\?\\NOWHERE"}},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;
    two_side_by_side(sim);
    // There is one path for each target, since a differing count would be reported as corrupt data
    // before any monitor is looked up.
    const std::vector<PathInfo> paths(c.targets.size(), path_between(kGpu, 0, 0));
    const auto rebuilt = rebuild_display_config(sim, layout_of(paths, {}, c.targets, monitors));
    // ASSERT returns from the lambda only, so it ends this row before error() is called on a
    // result that has none.
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_EQ(rebuilt.error(), DisplayError{MissingMonitors{c.names}});
  });
}

// The text with its first `count` bytes replaced by `head`.
std::string spoilt(std::string_view head, const std::string& text, std::size_t count) {
  std::string out(head);
  // For a std::string argument the second parameter is a start position, not a length: this
  // appends the text from byte `count` to the end. A head of `count` bytes therefore keeps the
  // total length, and the digit count stays even.
  out.append(text, count);
  return out;
}

// Each row breaks one rule of the stored data and expects the same message. The row with empty
// paths also has zero targets, so the counts agree and the emptiness itself is what gets rejected.
TEST(RebuildDisplayConfig, CorruptStoredData) {
  const std::string one_path = hex_of(std::vector<PathInfo>{path_between(kGpu, 0, 0)});
  const std::string one_mode = hex_of(std::vector<ModeInfo>{mode_of(kModeInfoTypeSource, kGpu, 0, 0)});
  struct Case {
    const char* what;
    std::string paths, modes;
    std::size_t targets;
  } cases[] = {
      {"empty paths", "", one_mode, 0},
      {"odd digit count", one_path + "0", "", 1},
      {"a letter beyond f", spoilt("g", one_path, 1), "", 1},
      {"a non-ASCII character", spoilt("\xc3\xa9", one_path, 2), "", 1},
      {"paths not a multiple of 72 bytes", one_path + "00", "", 1},
      {"modes not a multiple of 64 bytes", one_path, one_mode.substr(2), 1},
      {"corrupt modes", one_path, spoilt("-", one_mode, 1), 1},
      {"one target fewer than paths", one_path + one_path, "", 1},
      {"one target more than paths", one_path, "", 2},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;
    two_side_by_side(sim);
    sim.query_results = {31};  // corrupt data is found before the query is made
    Layout layout;
    // The initializer order is targets, paths, modes. All targets name a connected monitor, so a
    // missing monitor can't be the reason for the failure.
    layout.ccd = {std::vector<std::string>(c.targets, "\\\\?\\DISPLAY#A#1"), c.paths, c.modes};
    const auto rebuilt = rebuild_display_config(sim, layout);
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_EQ(message_of(rebuilt.error()), kCorrupt);
    // A query would have taken the queued 31, so finding it still there shows that none was made.
    EXPECT_EQ(sim.query_results.size(), 1u);
  });
}

// Sets up several failures at once to fix which one is reported: the query error first, then
// missing monitors, then the lack of an assignment.
TEST(RebuildDisplayConfig, QueryFailureBeforeMissingBeforeAssignment) {
  // A stored clone group on one target that is missing, plus one that can not be assigned.
  const std::vector<PathInfo> paths = {path_between(kGpu, 0, 0), path_between(kGpu, 0, 1)};
  const Layout missing = layout_of(paths, {}, {"\\\\?\\DISPLAY#A#1", "gone"});
  {
    SimDisplay sim;
    two_side_by_side(sim);
    sim.query_results = {31};
    const auto rebuilt = rebuild_display_config(sim, missing);
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_EQ(message_of(rebuilt.error()), "QueryDisplayConfig 失敗 (31)");
    // The buffer sizes are asked for before the query, so this failure is the one reported, with
    // its own function name and code.
    sim.buffer_size_results = {87};
    EXPECT_EQ(message_of(rebuild_display_config(sim, missing).error()), "GetDisplayConfigBufferSizes 失敗 (87)");
  }
  {
    SimDisplay sim;
    two_side_by_side(sim);
    sim.targets[0].reachable_sources = {0};
    sim.targets[1].reachable_sources = {1};  // no source reaches both
    const auto rebuilt = rebuild_display_config(sim, missing);
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_EQ(rebuilt.error(), DisplayError{MissingMonitors{{"gone"}}});
    // The same paths and reachable sources with both monitors present: only now does the lack of a
    // common source come to light.
    const auto unassigned =
        rebuild_display_config(sim, layout_of(paths, {}, {"\\\\?\\DISPLAY#A#1", "\\\\?\\DISPLAY#B#2"}));
    ASSERT_FALSE(unassigned.ok());
    EXPECT_EQ(message_of(unassigned.error()), kNoAssignment);
  }
}

// Both stored paths use source 0, which makes them a clone group. Target 0 reaches sources 0 and
// 2, target 1 reaches 1 and 2, so 2 is the only common one. It wins although target 0 could have
// kept its stored source 0.
TEST(RebuildDisplayConfig, StoredCloneGroupGetsOneSourceThatReachesBothTargets) {
  SimDisplay sim;
  two_side_by_side(sim);
  sim.sources.push_back({kGpu, 2, u"\\\\.\\DISPLAY3", false});
  sim.targets[0].reachable_sources = {0, 2};
  sim.targets[1].reachable_sources = {1, 2};
  const std::vector<PathInfo> paths = {path_between(kGpu, 0, 0), path_between(kGpu, 0, 1)};
  const auto rebuilt = rebuild_display_config(sim, layout_of(paths, {}, {"\\\\?\\DISPLAY#A#1", "\\\\?\\DISPLAY#B#2"}));
  ASSERT_TRUE(rebuilt.ok()) << display_error_text(rebuilt.error());
  EXPECT_EQ(rebuilt->paths[0].source_info.id, 2u);
  EXPECT_EQ(rebuilt->paths[1].source_info.id, 2u);
}

// Members of one group share a source, but two groups may not. Both groups here can reach source 3
// only, so whichever gets it leaves nothing for the other and the whole rebuild fails.
TEST(RebuildDisplayConfig, TwoCloneGroupsAndOneSharedSource) {
  SimDisplay sim;
  two_side_by_side(sim);
  sim.add_monitor(kGpu, 2, u"P3", u"Third", 800, 600, 0, 0);
  sim.add_monitor(kGpu, 3, u"P4", u"Fourth", 800, 600, 0, 0);
  sim.active.clear();
  for (test::SimTarget& t : sim.targets) t.reachable_sources = {3};  // only the last source clones
  const std::vector<PathInfo> paths = {path_between(kGpu, 0, 0), path_between(kGpu, 0, 1),
                                       path_between(kGpu, 1, 2), path_between(kGpu, 1, 3)};
  const std::vector<std::string> targets = {"\\\\?\\DISPLAY#A#1", "\\\\?\\DISPLAY#B#2", "P3", "P4"};
  const auto rebuilt = rebuild_display_config(sim, layout_of(paths, {}, targets));
  ASSERT_FALSE(rebuilt.ok());
  EXPECT_EQ(message_of(rebuilt.error()), kNoAssignment);
  // One group alone gets it.
  const auto first_group = rebuild_display_config(
      sim, layout_of({paths[0], paths[1]}, {}, {targets[0], targets[1]}));
  ASSERT_TRUE(first_group.ok());
  EXPECT_EQ(first_group->paths[1].source_info.id, 3u);
}

const Luid kA{1, 0}, kB{2, 0};

// Position i in the saved keys, the candidates and the result is the same path. Paths with equal
// saved keys form a group and get one source, and no source goes to two groups. In the first clone
// row, paths 0 and 2 can't share {kA, 0}, so they take {kA, 1}; path 1 finds its first candidate
// {kA, 1} taken and gets {kA, 0}.
TEST(AssignSources, Preferences) {
  using Keys = std::vector<SourceKey>;
  struct Case {
    const char* what;
    // The saved adapter serves to tell groups apart. For the preferred match the target's current
    // adapter is used with the saved id: saved {kB, 2} on a target of kA picks {kA, 2}, not the
    // {kB, 2} listed first.
    Keys saved;
    std::vector<SourceCandidates> candidates;
    // nullopt means some path or group could not be served; an empty list is the successful result
    // for no paths.
    std::optional<Keys> expected;
  } cases[] = {
      {"no paths", {}, {}, Keys{}},
      {"same adapter and stored id, though listed last",
       {{kB, 2}}, {{kA, {{kB, 2}, {kA, 1}, {kA, 2}}}}, Keys{{kA, 2}}},
      {"else the first on the target's adapter", {{kA, 7}}, {{kA, {{kB, 7}, {kA, 1}, {kA, 2}}}}, Keys{{kA, 1}}},
      {"else the first usable", {{kA, 7}}, {{kA, {{kB, 3}, {kB, 7}}}}, Keys{{kB, 3}}},
      {"taken sources are skipped", {{kA, 5}, {kA, 6}},
       {{kA, {{kA, 0}, {kA, 1}}}, {kA, {{kA, 0}, {kA, 1}}}}, Keys{{kA, 0}, {kA, 1}}},
      {"a stored id taken by an earlier path", {{kA, 9}, {kA, 0}},
       {{kA, {{kA, 0}, {kA, 1}}}, {kA, {{kA, 0}, {kA, 1}}}}, Keys{{kA, 0}, {kA, 1}}},
      {"nothing left for the second path", {{kA, 0}, {kA, 1}}, {{kA, {{kA, 0}}}, {kA, {{kA, 0}}}}, std::nullopt},
      {"a clone group takes a source common to all members", {{kA, 0}, {kB, 1}, {kA, 0}},
       {{kA, {{kA, 0}, {kA, 1}, {kA, 2}}}, {kA, {{kA, 1}, {kA, 0}}}, {kA, {{kA, 2}, {kA, 1}}}},
       Keys{{kA, 1}, {kA, 0}, {kA, 1}}},
      {"a clone group without a common source", {{kA, 0}, {kA, 0}}, {{kA, {{kA, 0}}}, {kA, {{kA, 1}}}},
       std::nullopt},
      {"two clone groups, one source", {{kA, 0}, {kA, 0}, {kA, 1}, {kA, 1}},
       {{kA, {{kA, 3}}}, {kA, {{kA, 3}}}, {kA, {{kA, 3}}}, {kA, {{kA, 3}}}}, std::nullopt},
      {"equal ids on other stored adapters are other sources", {{kA, 0}, {kB, 0}},
       {{kA, {{kA, 0}, {kA, 1}}}, {kA, {{kA, 0}, {kA, 1}}}}, Keys{{kA, 0}, {kA, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(assign_sources(c.saved, c.candidates), c.expected);
  }
}

// Tests the helpers behind the assignment one at a time, so a failure in the table above can be
// traced to its step.
TEST(AssignSources, Steps) {
  const std::vector<SourceKey> saved = {{kA, 0}, {kB, 0}, {kA, 0}};
  EXPECT_TRUE(same_saved_source(saved, 0, 2));
  EXPECT_FALSE(same_saved_source(saved, 0, 1));

  // The empty middle entry belongs to a path outside the group, so it must not influence the
  // search.
  const std::vector<SourceCandidates> candidates = {{kA, {{kA, 0}, {kA, 1}, {kA, 2}}}, {kA, {}},
                                                    {kA, {{kA, 2}, {kA, 0}}}};
  const std::vector<std::size_t> group = {0, 2};
  // The last argument is where the search starts in the first member's list, and the result is a
  // position in that list. From 0, {kA, 0} is in both lists. From 1, {kA, 1} is missing in the
  // second list, so the answer is 2. The same happens from 0 once {kA, 0} is taken, and starting
  // at 3 is past the end.
  EXPECT_EQ(next_shared_source(candidates, group, {}, 0), 0u);
  EXPECT_EQ(next_shared_source(candidates, group, {}, 1), 2u);
  EXPECT_EQ(next_shared_source(candidates, group, {{kA, 0}}, 0), 2u);
  EXPECT_EQ(next_shared_source(candidates, group, {}, 3), std::nullopt);

  CurrentTarget t{"p", kB, 4, {{kB, 1}, {kA, 0}}};
  // Passing one target twice, as for two paths to one monitor, must give two entries; merging them
  // would break the match by position.
  const auto collected = collect_source_candidates({&t, &t});
  ASSERT_EQ(collected.size(), 2u);
  EXPECT_EQ(collected[1].adapter_id, kB);
  EXPECT_EQ(collected[1].sources, t.sources);

  // A missing assignment becomes the user message here, and a present one passes through
  // unchanged.
  EXPECT_EQ(require_assignment(std::nullopt).error(), DisplayError{Message{kNoAssignment}});
  EXPECT_EQ(require_assignment(std::vector<SourceKey>{{kA, 1}}).value(), (std::vector<SourceKey>{{kA, 1}}));
}

// A plain message is returned as it stands, while missing names follow a fixed prefix, joined by
// 、. An empty name is not dropped, which leaves two separators side by side.
TEST(DisplayErrorText, MessagesAndMissingNames) {
  EXPECT_EQ(display_error_text(Message{"そのまま"}), "そのまま");
  EXPECT_EQ(display_error_text(MissingMonitors{{"Dell"}}), "アイコン作成時のモニターが見つかりません: Dell");
  EXPECT_EQ(display_error_text(MissingMonitors{{"Dell", "", "Acer"}}),
            "アイコン作成時のモニターが見つかりません: Dell、、Acer");
}

}  // namespace
}  // namespace zel::display
