/*
 * Drives the restoring of a stored monitor layout against a simulated display and checks the
 * outcome, the configuration calls, the pauses and the arrangement left behind. The simulator
 * holds the shared state: a test sets up monitors, captures a layout, alters the machine, queues
 * results or effects for the coming calls and then reads what was recorded. In Apply mode the road
 * is compare, snapshot, attempt, then two topology switches with an attempt after each, and a
 * rollback where these fail. Capturing a layout also leaves queries in the timeline, so tests that
 * check it clear it first.
 */
#include "display/restore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "display/rebuild.h"
#include "engine_fixtures.h"
#include "table_rows.h"

namespace zel::display {
namespace {

using namespace fixtures;
using std::chrono::milliseconds;
using test::SimDisplay;

constexpr uint32_t kApply = kSdcApplyFlags, kValidate = kSdcValidateFlags, kClone = kSdcCloneFlags,
                   kExtend = kSdcExtendFlags;
const std::string k87 = "指定された解像度または組み合わせはサポートされていません (エラーコード 87)";
const std::string kCorrupt = "アイコンの表示構成データが壊れています。アイコンを作成し直してください。";
const std::string kDidNotComeAbout = "アイコン作成時の表示構成にできませんでした";

// Keeps the order of the calls and counts refused ones too, so a refused attempt with its reduced
// retry shows up as two equal flags.
std::vector<uint32_t> flags_of(const SimDisplay& sim) {
  std::vector<uint32_t> flags;
  for (const auto& call : sim.set_calls) flags.push_back(call.flags);
  return flags;
}

std::vector<milliseconds> ms(std::initializer_list<int> values) {
  std::vector<milliseconds> out;
  for (const int v : values) out.emplace_back(v);
  return out;
}

// The outcome in one comparable text: "changed", "unchanged" or the error's text.
std::string outcome(const RestoreResult& r) {
  // The error has to be handled first, since the next line dereferences the result.
  if (!r) return display_error_text(r.error());
  return r->changed ? "changed" : "unchanged";
}

// The layout of two monitors side by side; then the right monitor is moved to the left.
Layout capture_then_move(SimDisplay& sim) {
  two_side_by_side(sim);
  // Captured before the move below, so the layout holds x 1920 for the right monitor while the
  // machine has -1280. That difference is what gives a restore something to do.
  auto layout = capture_layout(sim);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that returns a Layout.
  EXPECT_TRUE(layout.ok());
  sim.active[1].x = -1280;
  return std::move(layout).value();
}

// The machine's timeline written in steps: "compare" is matches_current_monitors (a query of
// all paths and one of the active ones), "capture" the snapshot (the same and one more active
// query), "rebuild" the query of all paths behind a rebuilt configuration; other words are
// SetDisplayConfig calls and numbers are pauses in milliseconds.
std::vector<std::string> timeline_of(std::string_view steps) {
  std::vector<std::string> out;
  std::istringstream words{std::string(steps)};
  for (std::string step; words >> step;) {
    // One word may stand for several entries: "compare capture rebuild" becomes all, active, all,
    // active, active, all. Changing which queries the restore code makes means changing these
    // expansions, not every row.
    if (step == "compare") out.insert(out.end(), {"all", "active"});
    else if (step == "capture") out.insert(out.end(), {"all", "active", "active"});
    else if (step == "rebuild") out.push_back("all");
    else out.push_back(step);
  }
  return out;
}

// Walks each road through Apply mode on a fresh simulator. The error reported depends on the first
// attempt: if that was refused, its text is returned even when later attempts were accepted
// without a match; if it was accepted, the general "did not come about" text is returned.
TEST(RestoreLayout, RoadsOfApplyMode) {
  struct Case {
    const char* what;
    std::function<void(SimDisplay&, Layout&)> setup;
    // An attempt is one call, or two when the full configuration is refused and the reduced one is
    // tried. The fourth attempt is made only where the first was accepted; after a refused first
    // attempt the calls following the third attempt are the rollback.
    std::vector<uint32_t> flags;
    // An accepted attempt waits 500 ms before it is compared, and each switch is followed by 1500
    // ms. A failed first attempt also waits 500 ms before the first switch, while later refused
    // attempts move on at once. The fourth attempt and the rollback have no pause.
    std::vector<milliseconds> sleeps;
    std::string outcome;
    std::string_view timeline;
  } cases[] = {
      {"the monitors already match", [](SimDisplay& s, Layout&) { s.active[1].x = 1920; }, {}, {}, "unchanged",
       "compare"},
      {"a stored monitor is not connected",
       [](SimDisplay& s, Layout&) { s.targets[1].available = false, s.active.pop_back(); }, {}, {},
       "アイコン作成時のモニターが見つかりません: Right", "compare capture rebuild"},
      {"first attempt accepted and matching", [](SimDisplay&, Layout&) {}, {kApply}, ms({500}), "changed",
       "compare capture rebuild apply 500 compare"},
      {"accepted after the first switch, the first attempt without effect",
       [](SimDisplay& s, Layout&) { s.set_config_effects = {false, false}; }, {kApply, kExtend, kApply},
       ms({500, 1500, 500}), "changed",
       "compare capture rebuild apply 500 compare extend 1500 rebuild apply 500 compare"},
      {"accepted after the first switch, the first attempt refused twice",
       [](SimDisplay& s, Layout&) { s.set_config_results = {87, 87}, s.set_config_effects = {false}; },
       {kApply, kApply, kExtend, kApply}, ms({500, 1500, 500}), "changed",
       "compare capture rebuild apply apply 500 extend 1500 rebuild apply 500 compare"},
      {"accepted after the second switch",
       [](SimDisplay& s, Layout&) { s.set_config_effects = {false, false, false, false}; },
       {kApply, kExtend, kApply, kClone, kApply}, ms({500, 1500, 500, 1500, 500}), "changed",
       "compare capture rebuild apply 500 compare extend 1500 rebuild apply 500 compare "
       "clone 1500 rebuild apply 500 compare"},
      {"no switch led to a match, the fourth attempt accepted",
       [](SimDisplay& s, Layout&) { s.set_config_effects = {false, false, false, false, false, false}; },
       {kApply, kExtend, kApply, kClone, kApply, kApply}, ms({500, 1500, 500, 1500, 500}), "changed",
       "compare capture rebuild apply 500 compare extend 1500 rebuild apply 500 compare "
       "clone 1500 rebuild apply 500 compare rebuild apply"},
      {"no switch led to a match, the fourth attempt refused",
       [](SimDisplay& s, Layout&) {
         // Effects are used up by accepted calls, in order: apply, extend, apply, clone, apply. A
         // false entry means the call is accepted but leaves the monitors as they were.
         s.set_config_effects = {false, false, false, true, false};  // only the clone switch acts
         // The five zeros accept the calls up to the third attempt, and the two 31s refuse the
         // fourth attempt and its reduced retry. The list is then used up, so the eighth call, the
         // rollback, is accepted.
         s.set_config_results = {0, 0, 0, 0, 0, 31, 31};
       },
       {kApply, kExtend, kApply, kClone, kApply, kApply, kApply, kApply}, ms({500, 1500, 500, 1500, 500}),
       kDidNotComeAbout,
       "compare capture rebuild apply 500 compare extend 1500 rebuild apply 500 compare "
       "clone 1500 rebuild apply 500 compare rebuild apply apply rebuild apply"},
      {"first attempt refused, every attempt refused", [](SimDisplay& s, Layout&) { s.refuse_supplied = 87; },
       {kApply, kApply, kExtend, kApply, kApply, kClone, kApply, kApply, kApply, kApply}, ms({500, 1500, 1500}),
       k87,
       "compare capture rebuild apply apply 500 extend 1500 rebuild apply apply clone 1500 rebuild apply apply "
       "rebuild apply apply"},
      {"first attempt refused, later attempts accepted without a match",
       [](SimDisplay& s, Layout&) {
         // Only the first attempt and its reduced retry are refused, and 87 stays the reported
         // error although everything after them is accepted.
         s.set_config_results = {87, 87};
         // The two refused calls use up no effect, so the four entries fall on extend, apply,
         // clone and apply. The seventh call is the first one to act.
         s.set_config_effects = {false, false, false, false};  // the rollback acts
       },
       {kApply, kApply, kExtend, kApply, kClone, kApply, kApply}, ms({500, 1500, 500, 1500, 500}), k87,
       "compare capture rebuild apply apply 500 extend 1500 rebuild apply 500 compare "
       "clone 1500 rebuild apply 500 compare rebuild apply"},
      {"corrupt stored data", [](SimDisplay&, Layout& l) { l.ccd.paths = "zz"; }, {kExtend, kClone, kApply},
       ms({500, 1500, 1500}), kCorrupt, "compare capture 500 extend 1500 clone 1500 rebuild apply"},
      {"no source assignment",
       [](SimDisplay& s, Layout&) {
         s.active[1].source = 0;  // only source 0 drives either monitor now
         // The stored layout needs two sources, so each rebuild queries the paths and then fails
         // without an apply. The snapshot was taken with both monitors on source 0, which is why
         // the rollback can still be rebuilt and applied at the end.
         for (auto& t : s.targets) t.reachable_sources = {0};
       },
       {kExtend, kClone, kApply},
       ms({500, 1500, 1500}), "今のモニターの接続では、アイコン作成時の表示構成にできません",
       "compare capture rebuild 500 extend 1500 rebuild clone 1500 rebuild rebuild apply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;
    Layout layout = capture_then_move(sim);
    // Drops the queries made while capturing the layout; the expected timelines begin with the
    // restore itself.
    sim.timeline.clear();
    c.setup(sim, layout);
    const RestoreResult result = restore_layout(sim, layout, Restore::Apply);
    EXPECT_EQ(outcome(result), c.outcome);
    EXPECT_EQ(flags_of(sim), c.flags);
    EXPECT_EQ(sim.sleeps, c.sleeps);
    EXPECT_EQ(sim.timeline, timeline_of(c.timeline));
    // The longest road has three attempts and two switches: 3 x 500 + 2 x 1500 = 4500 ms.
    EXPECT_LE(sim.total_sleep(), milliseconds(4500));
    for (const auto& call : sim.set_calls)
      if (call.flags == kClone || call.flags == kExtend) {
        // A switch names a topology and hands over no configuration. The two had_ flags tell a
        // missing array from one that was passed with no elements.
        EXPECT_TRUE(call.paths.empty() && call.modes.empty() && !call.had_path_array && !call.had_mode_array);
      }
  }
}

TEST(RestoreLayout, AcceptedAttemptLeavesTheStoredArrangement) {
  SimDisplay sim;
  const Layout layout = capture_then_move(sim);
  ASSERT_EQ(outcome(restore_layout(sim, layout, Restore::Apply)), "changed");
  // Looks at the machine itself and not only at the reported outcome: the right monitor has gone
  // from -1280 back to the captured 1920.
  EXPECT_EQ(sim.active[1].x, 1920);
  EXPECT_TRUE(matches_current_monitors(sim, layout.monitor));
}

TEST(RestoreLayout, RollbackBringsBackTheArrangementFound) {
  const struct {
    const char* what;
    std::function<void(SimDisplay&, Layout&)> setup;
  } cases[] = {
      {"corrupt data", [](SimDisplay&, Layout& l) { l.ccd.paths = "zz"; }},
      {"layout does not come about",
       [](SimDisplay& s, Layout&) {
         s.set_config_effects = {false, false, false, true, false};
         s.set_config_results = {0, 0, 0, 0, 0, 31, 31};
       }},
      // The first attempt moves the right monitor back to x 1920, but the stored list wants it
      // lower, so nothing ever matches: the rollback must go to what was found before it.
      {"the first attempt changes the machine",
       [](SimDisplay& s, Layout& l) {
         // Only the list used for comparing is changed; the stored paths and modes still describe
         // y 0. So an attempt can be accepted and take effect without ever matching.
         l.monitor[1].y = 8;
         s.set_config_results = {0, 0, 0, 0, 0, 31, 31};
       }},
  };
  for_each_row(cases, [&](const auto& c) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;
    Layout layout = capture_then_move(sim);
    c.setup(sim, layout);
    (void)restore_layout(sim, layout, Restore::Apply);
    // Guards the indexing of the second monitor below.
    ASSERT_EQ(sim.active.size(), 2u);
    EXPECT_EQ(sim.active[1].source, 1u);  // the clone switch had put both on source 0
    EXPECT_EQ(sim.active[1].x, -1280);
    // The last call supplies a configuration, so the road ends in the rollback and not in a
    // switch.
    EXPECT_EQ(sim.set_calls.back().flags, kApply);
  });
}

TEST(RestoreLayout, NoSnapshotMeansNoRollback) {
  SimDisplay sim;
  const Layout layout = capture_then_move(sim);
  // Done after the layout was captured, so the layout stays good and only the snapshot inside the
  // restore fails.
  sim.active.clear();  // nothing in use: the snapshot cannot be captured
  sim.refuse_supplied = 87;
  EXPECT_EQ(outcome(restore_layout(sim, layout, Restore::Apply)), k87);
  // Three attempts of two calls each and two switches make eight calls. With a snapshot, two more
  // for the refused rollback would follow, as in the table above.
  EXPECT_EQ(flags_of(sim), (std::vector<uint32_t>{kApply, kApply, kExtend, kApply, kApply, kClone, kApply, kApply}));
  // 500 after the refused first attempt and 1500 after each of the two switches.
  EXPECT_EQ(sim.total_sleep(), milliseconds(3500));
}

// A group number that occurs twice marks duplicated monitors and puts the clone switch before the
// extend switch. The equal numbers need not be neighbours, as {1, 2, 1} shows, and an empty list
// counts as having no duplicates.
TEST(RestoreLayout, DuplicatedGroupsTryCloneFirst) {
  struct Case {
    std::vector<uint64_t> groups;
    std::vector<uint32_t> switches;
  } cases[] = {
      {{1, 1, 2}, {kClone, kExtend}},
      {{1, 2, 1}, {kClone, kExtend}},
      {{1, 2, 3}, {kExtend, kClone}},
      {{}, {kExtend, kClone}},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(testing::PrintToString(c.groups));
    SimDisplay sim;
    two_side_by_side(sim);
    sim.add_monitor(kGpu, 2, u"P3", u"Third", 800, 600, 3200, 0);
    Layout layout = *capture_layout(sim);
    ASSERT_EQ(layout.monitor.size(), 3u);
    // Cuts the list to the row's length, so the last row restores a layout whose monitor list is
    // empty.
    layout.monitor.resize(c.groups.size());
    for (std::size_t i = 0; i < c.groups.size(); ++i) layout.monitor[i].group = c.groups[i];
    sim.active[1].x = -1280;
    // With the moved monitor ruling out an early "unchanged" and every attempt refused, the
    // restore has to go through both switches, which makes their order visible.
    sim.refuse_supplied = 87;
    (void)restore_layout(sim, layout, Restore::Apply);
    std::vector<uint32_t> switches;
    for (const uint32_t f : flags_of(sim))
      if (f == kClone || f == kExtend) switches.push_back(f);
    EXPECT_EQ(switches, c.switches);
  });
}

// Covers the three ends of ValidateOnly on one simulator: accepted, refused twice, and stopped by
// a rebuild error. Here "changed" only means that the configuration was accepted.
TEST(RestoreLayout, ValidateOnlyAlwaysAsksWindowsAndNeverWaits) {
  SimDisplay sim;
  two_side_by_side(sim);
  const Layout layout = *capture_layout(sim);
  sim.timeline.clear();
  // The monitors match already; the layout is validated all the same, with nothing compared
  // or captured.
  EXPECT_EQ(outcome(restore_layout(sim, layout, Restore::ValidateOnly)), "changed");
  EXPECT_EQ(flags_of(sim), std::vector<uint32_t>{kValidate});
  EXPECT_TRUE(sim.sleeps.empty());
  EXPECT_EQ(sim.timeline, timeline_of("rebuild validate"));
  // Rebuilds the same layout a second time to learn what should have been passed. This comes after
  // the timeline check because it adds queries of its own.
  const auto rebuilt = rebuild_display_config(sim, layout);
  ASSERT_TRUE(rebuilt.ok());
  EXPECT_EQ(sim.set_calls[0].paths.size(), rebuilt->paths.size());
  EXPECT_EQ(std::memcmp(sim.set_calls[0].paths.data(), rebuilt->paths.data(), sizeof(PathInfo) * 2), 0);

  // Refused twice, first with 87 and then with 31: the first refusal is reported.
  sim.set_calls.clear();
  // The first result answers the full configuration, the second the reduced retry.
  sim.set_config_results = {87, 31};
  EXPECT_EQ(outcome(restore_layout(sim, layout, Restore::ValidateOnly)), k87);
  EXPECT_EQ(flags_of(sim), (std::vector<uint32_t>{kValidate, kValidate}));

  // A rebuild error reaches no SetDisplayConfig.
  sim.set_calls.clear();
  // The rebuild now fails on the missing monitor, so the call list cleared above must stay empty.
  sim.targets[1].available = false;
  EXPECT_EQ(outcome(restore_layout(sim, layout, Restore::ValidateOnly)),
            "アイコン作成時のモニターが見つかりません: Right");
  EXPECT_TRUE(sim.set_calls.empty());
  EXPECT_TRUE(sim.sleeps.empty());
}

TEST(ApplyLayout, RefusalThenAcceptedReducedRetryCountsAsAccepted) {
  SimDisplay sim;
  const Layout layout = capture_then_move(sim);
  // One queued refusal meets the full configuration; the reduced retry finds the queue empty and
  // is accepted. The single 500 ms pause shows that the pair counts as one attempt.
  sim.set_config_results = {87};
  EXPECT_EQ(outcome(restore_layout(sim, layout, Restore::Apply)), "changed");
  ASSERT_EQ(flags_of(sim), (std::vector<uint32_t>{kApply, kApply}));
  EXPECT_EQ(sim.sleeps, ms({500}));
  const test::SetConfigCall& retry = sim.set_calls[1];
  ASSERT_EQ(retry.paths.size(), 2u);
  EXPECT_EQ(retry.modes.size(), 2u);  // the two source modes; the target modes are left to Windows
  for (const PathInfo& p : retry.paths) {
    EXPECT_EQ(p.target_info.mode_info_idx, kInvalidModeIndex);
    // The modes were renumbered for the shorter list, so each path must still point at a source
    // mode. An index past the end makes at() throw, which fails the test.
    EXPECT_EQ(retry.modes.at(p.source_info.mode_info_idx).info_type, kModeInfoTypeSource);
  }
}

TEST(ReducedDisplayConfig, KeepsEachReferencedSourceModeOnceAndDropsTargetModes) {
  DisplayConfig full;
  // The last argument marks each record's body so that it can be recognised after the copy.
  // Records 3 and 4 share id 1 but belong to different adapters, so they must not be merged.
  full.modes = {mode_of(kModeInfoTypeSource, kGpu, 0, 0xA0), mode_of(kModeInfoTypeTarget, kGpu, 0, 0xB0),
                mode_of(kModeInfoTypeSource, kGpu, 0, 0xC0),  // same identity as record 0, other body
                mode_of(kModeInfoTypeSource, kGpu, 1, 0xD0), mode_of(kModeInfoTypeSource, kOtherGpu, 1, 0xE0)};
  // Record 3 is used first on purpose: the reduced list follows the order of first use, not the
  // order in the full list.
  const uint32_t source_indexes[] = {3, 0, 2, kInvalidModeIndex, 99, 4, 0};
  for (const uint32_t idx : source_indexes) full.paths.push_back(path_between(kGpu, 0, 0, idx, 1));

  const DisplayConfig reduced = reduced_display_config(full);
  ASSERT_EQ(reduced.paths.size(), full.paths.size());
  ASSERT_EQ(reduced.modes.size(), 3u);
  EXPECT_EQ(reduced.modes[0].body[0], 0xD0);
  EXPECT_EQ(reduced.modes[1].body[0], 0xA0);  // record 2 collapsed into record 0
  EXPECT_EQ(reduced.modes[2].body[0], 0xE0);
  // Old record 3 becomes 0, records 0 and 2 both become 1, and record 4 becomes 2. The invalid
  // index and 99, which lies past the five records, refer to nothing and are passed through
  // unchanged.
  const uint32_t expected[] = {0, 1, 1, kInvalidModeIndex, 99, 2, 1};
  for (std::size_t i = 0; i < reduced.paths.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reduced.paths[i].source_info.mode_info_idx, expected[i]);
    EXPECT_EQ(reduced.paths[i].target_info.mode_info_idx, kInvalidModeIndex);
    // Puts the two mode indexes back in a copy, so that the byte comparison proves nothing else in
    // the path was touched.
    PathInfo same = reduced.paths[i];
    same.source_info.mode_info_idx = full.paths[i].source_info.mode_info_idx;
    same.target_info.mode_info_idx = full.paths[i].target_info.mode_info_idx;
    EXPECT_EQ(std::memcmp(&same, &full.paths[i], sizeof(PathInfo)), 0);
  }
}

// The five codes with a text of their own come first. The last two rows show the general text used
// for other codes, with the number printed in decimal and its sign kept.
TEST(SetDisplayConfig, RefusalTexts) {
  struct Case {
    int32_t code;
    const char* text;
  } cases[] = {
      {5, "アクセスが拒否されました (ロック画面・リモートデスクトップ中は変更できません) (エラーコード 5)"},
      {31, "グラフィックドライバーが変更に失敗しました (エラーコード 31)"},
      {50, "この表示構成はサポートされていません (エラーコード 50)"},
      {87, "指定された解像度または組み合わせはサポートされていません (エラーコード 87)"},
      {1610, "この組み合わせの表示構成は作成できません (エラーコード 1610)"},
      {1, "表示構成の変更に失敗しました (エラーコード 1)"},
      {-2147024809, "表示構成の変更に失敗しました (エラーコード -2147024809)"},
  };
  DisplayConfig config;
  config.paths = {path_between(kGpu, 0, 0)};
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(c.code);
    SimDisplay sim;
    two_side_by_side(sim);
    sim.set_config_results = {c.code};
    const auto result = set_display_config(sim, config, kValidate);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.text);
  });
}

TEST(SetDisplayConfig, PassesArraysAsHeldAndNoModeArrayWhenThereAreNoModes) {
  SimDisplay sim;
  two_side_by_side(sim);
  DisplayConfig config;
  // Neither path comes with a mode, so the mode list stays empty.
  config.paths = {path_between(kGpu, 0, 0), path_between(kGpu, 1, 1)};
  ASSERT_TRUE(set_display_config(sim, config, kApply).ok());
  ASSERT_EQ(sim.set_calls.size(), 1u);
  EXPECT_EQ(sim.set_calls[0].flags, kApply);
  EXPECT_TRUE(sim.set_calls[0].had_path_array);
  EXPECT_EQ(sim.set_calls[0].paths.size(), 2u);
  // An empty mode list must arrive as no array at all; checking the element count alone would not
  // notice a pointer to an empty one.
  EXPECT_FALSE(sim.set_calls[0].had_mode_array);
  EXPECT_TRUE(sim.set_calls[0].modes.empty());
}

}  // namespace
}  // namespace zel::display
