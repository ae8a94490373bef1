/*
 * Runs run_icon against a scripted environment and a simulated display, and compares the whole
 * ordered list of events with the expected one. A typical test saves a record of the simulated
 * arrangement, may then move a monitor, and runs the saved path; the simulator's call list and
 * monitor positions show whether a layout was applied. Events pile up in the fixture's
 * environment, so a test with several runs clears them before each one. The plain tests at the end
 * cover the splitting of long sleeps and the reading of a message box answer.
 */
#include "app/run_mode.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/layout.h"
#include "fakes/sim_display.h"
#include "record/icon_settings.h"
#include "support/message_box.h"
#include "support/paths.h"
#include "table_rows.h"

namespace zel::app {
namespace {

namespace fs = std::filesystem;
using display::Luid;
using record::IconSettings;
using test::SimDisplay;
using Events = std::vector<std::string>;

constexpr Luid kGpu{0x3f0, 0};

// Every call is one event, so a test sees the order of logs, boxes, waits and starts at once.
class ScriptedEnvironment final : public RunEnvironment {
 public:
  // The defaults describe a run without trouble: the lock is free and, as a default Result<void>
  // is a success, the start works. Only a question is answered with No unless a test says
  // otherwise.
  bool lock_free = true;
  bool answer_yes = false;
  Result<void> start_result;
  Events events;

  bool acquire_run_lock() override {
    events.push_back("lock");
    return lock_free;
  }
  void write_log(const std::string& message) override { events.push_back("log: " + message); }
  void show_error(const std::string& message) override { events.push_back("error: " + message); }
  bool ask_yes_no(const std::string& question) override {
    events.push_back("ask: " + question);
    return answer_yes;
  }
  Result<void> start_program(const std::string& program) override {
    events.push_back("start: " + program);
    return start_result;
  }
  void sleep_seconds(uint32_t seconds) override { events.push_back(fmt::format("sleep: {}", seconds)); }
};

class RunMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests do not share files. Leftovers of an aborted run
    // are removed first; the error_code overload keeps a missing folder from throwing.
    folder_ = fs::temp_directory_path() /
              ("zel-run-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::create_directories(folder_);
    two_side_by_side(sim_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // A record of the arrangement that `machine` shows now.
  static IconSettings icon_of(SimDisplay& machine, const std::string& program, uint32_t wait_secs) {
    auto layout = display::capture_layout(machine);
    // EXPECT instead of ASSERT, because an ASSERT_ macro returns without a value and does not
    // compile in a function that returns one. A failed capture leaves the layout empty.
    EXPECT_TRUE(layout.ok()) << (layout.ok() ? "" : layout.error());
    IconSettings icon;
    icon.name = "ZELランチャー";
    icon.program = program;
    icon.wait_secs = wait_secs;
    icon.created = "2025-01-31 09:05:00";
    if (layout.ok()) icon.layout = *layout;
    return icon;
  }

  // Writes the record into the test's folder and returns the path to run. A failed save is
  // reported and gives an empty path.
  std::string save(const IconSettings& icon) {
    auto path = record::save_icon_settings(icon, folder_);
    EXPECT_TRUE(path.ok()) << (path.ok() ? "" : path.error());
    return path.ok() ? *path : std::string();
  }

  // Returns a copy of all events since the last clear, not just those of this run.
  Events run(const std::string& record_path) {
    run_icon(record_path, env_, sim_);
    return env_.events;
  }

  // The right monitor moved to the left side: a stored side-by-side record no longer matches.
  void move_right_monitor_to_the_left() { sim_.active[1].x = -1280; }

  fs::path folder_;
  SimDisplay sim_;
  ScriptedEnvironment env_;
};

TEST_F(RunMode, BusyLockShowsTheBusyBoxAndTouchesNothingElse) {
  const std::string path = save(icon_of(sim_, "C:\\a.exe", 3));
  // The display must differ from the record here: with a matching layout, an untouched display
  // would prove nothing about the lock.
  move_right_monitor_to_the_left();
  env_.lock_free = false;
  EXPECT_EQ(run(path), (Events{"lock", "error: 既に起動処理中です。"}));
  EXPECT_TRUE(sim_.set_calls.empty());
  EXPECT_EQ(sim_.active[1].x, -1280);
}

TEST_F(RunMode, UnreadableRecordIsLoggedUnchangedAndShownWithTheAdvice) {
  struct Row {
    const char* file;
    const char* content;  // null: the file does not exist
  } rows[] = {
      {"missing.zelicon", nullptr},
      {"broken.zelicon", "name = \n"},
      {"no-layout.zelicon", "name = \"a\"\nprogram = \"b\"\nwait_secs = 1\n"},
  };
  for_each_row(rows, [&](const Row& r) {
    SCOPED_TRACE(r.file);
    // The environment outlives the row, so without this the events of the row before would come
    // first.
    env_.events.clear();
    const fs::path file = folder_ / r.file;
    if (r.content) std::ofstream(file, std::ios::binary) << r.content;
    const std::string path = path_to_utf8(file);
    // The expected text comes from the loader itself. The test thus fixes that run_icon passes the
    // text on whole, and that it names the file, but not its exact wording.
    const auto expected = record::load_icon_settings(path);
    ASSERT_FALSE(expected.ok());
    const std::string& text = expected.error();
    EXPECT_NE(text.find(path), std::string::npos);
    EXPECT_EQ(run(path), (Events{"lock", "log: " + text,
                                 "error: " + text + "\n\nZELアイコン作成でアイコンを作成し直してください。"}));
  });
  EXPECT_TRUE(sim_.set_calls.empty());
}

TEST_F(RunMode, MatchingMonitorsNeedNoChangeAndNoWait) {
  // The stored launcher keeps its quotes: cleaning it is the shell start's job, and the log
  // shows it as stored.
  const std::string program = "\"C:\\Program Files\\ZEL\\Launcher.exe\"";
  const std::string path = save(icon_of(sim_, program, 5));
  EXPECT_EQ(run(path), (Events{"lock", "log: [ZELランチャー] 表示構成はアイコン作成時と同じため変更なし",
                               "start: " + program,
                               "log: [ZELランチャー] 起動しました: " + program + " (ZELアイコン作成 1.0.0)"}));
  EXPECT_TRUE(sim_.set_calls.empty());
  EXPECT_TRUE(sim_.sleeps.empty());
}

TEST_F(RunMode, ChangedLayoutWaitsTheStoredSecondsBeforeTheStart) {
  // The largest value shows that the environment gets the seconds as stored; cutting them into
  // pieces is not run_icon's job.
  const uint32_t waits[] = {7, 0, 4294967295u};
  for (const uint32_t wait : waits) {
    SCOPED_TRACE(wait);
    env_.events.clear();
    sim_.set_calls.clear();
    // Each round records the right monitor at 1920 and only then moves it, so the record and the
    // display differ again even if the round before failed to restore the position.
    sim_.active[1].x = 1920;
    const std::string path = save(icon_of(sim_, "C:\\tools\\go.exe", wait));
    move_right_monitor_to_the_left();

    Events expected{"lock", "log: [ZELランチャー] 表示構成を変更しました"};
    // A stored wait of 0 makes no sleep call at all, rather than one of 0 seconds.
    if (wait != 0) expected.push_back(fmt::format("sleep: {}", wait));
    expected.push_back("start: C:\\tools\\go.exe");
    expected.push_back("log: [ZELランチャー] 起動しました: C:\\tools\\go.exe (ZELアイコン作成 1.0.0)");
    EXPECT_EQ(run(path), expected);
    EXPECT_FALSE(sim_.set_calls.empty());
    EXPECT_EQ(sim_.active[1].x, 1920);  // the stored arrangement is back
  }
}

TEST_F(RunMode, ChangeThatStillDiffersIsLoggedAndTheRunGoesOn) {
  const std::string path = save(icon_of(sim_, "C:\\a.exe", 3));
  move_right_monitor_to_the_left();
  // Windows accepts every configuration but nothing changes (Wine 8 does this).
  sim_.set_config_effects.assign(20, false);
  // The difference is only logged, not asked about, and the stored wait still takes place because
  // the change itself was accepted.
  EXPECT_EQ(run(path), (Events{"lock", "log: [ZELランチャー] 表示構成を変更しました",
                               "log: [ZELランチャー] 変更後の表示構成がアイコン作成時と一部異なります", "sleep: 3",
                               "start: C:\\a.exe", "log: [ZELランチャー] 起動しました: C:\\a.exe (ZELアイコン作成 1.0.0)"}));
  EXPECT_EQ(sim_.active[1].x, -1280);
}

TEST_F(RunMode, MissingMonitorsAreListedOnePerLineAndAskedAbout) {
  // A record made on another desk, whose monitors are not connected here.
  SimDisplay desk;
  desk.adapters.push_back({kGpu, u"\\\\?\\PCI#VEN_1234"});
  desk.add_monitor(kGpu, 0, u"\\\\?\\DISPLAY#X#7", u"X", 1920, 1080, 0, 0);
  desk.add_monitor(kGpu, 1, u"\\\\?\\DISPLAY#Y#8", u"Y", 1920, 1080, 1920, 0);
  // The layout is captured from the other desk, while the run below works on the fixture's own
  // display.
  IconSettings icon = icon_of(desk, "C:\\a.exe", 9);
  // ASSERT, because the next lines index both entries.
  ASSERT_EQ(icon.layout.monitor.size(), 2u);
  icon.layout.monitor[0].name = "会議室 左";
  icon.layout.monitor[1].name = "会議室 右";
  const std::string path = save(icon);

  const std::string message = "アイコン作成時のモニターが見つかりません:\n  会議室 左\n  会議室 右";
  // In the log each line break becomes a blank. Together with the two blanks of the indent, that
  // makes the three blanks before each monitor name; the question keeps the breaks.
  const Events asked{"lock", "log: [ZELランチャー] アイコン作成時のモニターが見つかりません:   会議室 左   会議室 右",
                     "ask: " + message + "\n\n表示構成を変更せずに起動しますか？"};
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    env_.events.clear();
    env_.answer_yes = yes;
    // After No the list ends with the question: no start and no further log line.
    Events expected = asked;
    if (yes) {  // started at once, without the wait
      expected.push_back("start: C:\\a.exe");
      expected.push_back("log: [ZELランチャー] 起動しました: C:\\a.exe (ZELアイコン作成 1.0.0)");
    }
    EXPECT_EQ(run(path), expected);
  }
  EXPECT_TRUE(sim_.set_calls.empty());
}

TEST_F(RunMode, RefusedLayoutIsWordedAsAMessageAndAskedAbout) {
  const std::string path = save(icon_of(sim_, "C:\\a.exe", 4));
  move_right_monitor_to_the_left();
  sim_.refuse_supplied = 31;
  env_.answer_yes = true;
  const std::string reason = "グラフィックドライバーが変更に失敗しました (エラーコード 31)";
  // Code 31 from the simulated refusal ends up in the reason. The stored wait of 4 seconds is left
  // out, as no layout was changed.
  EXPECT_EQ(run(path), (Events{"lock", "log: [ZELランチャー] 表示構成を変更できませんでした: " + reason,
                               "ask: 表示構成を変更できませんでした:\n" + reason + "\n\n表示構成を変更せずに起動しますか？",
                               "start: C:\\a.exe", "log: [ZELランチャー] 起動しました: C:\\a.exe (ZELアイコン作成 1.0.0)"}));
}

TEST_F(RunMode, FailedStartIsLoggedOnOneLineWithoutTagAndShownWhole) {
  const std::string path = save(icon_of(sim_, "C:\\gone.exe", 2));
  const std::string error = "プログラムを起動できません: C:\\gone.exe\nFile not found.";
  env_.start_result = err(error);
  // The log gets the error with its line break turned into a blank, while the box shows it
  // unchanged. A failed start gives no line about a started program.
  EXPECT_EQ(run(path), (Events{"lock", "log: [ZELランチャー] 表示構成はアイコン作成時と同じため変更なし",
                               "start: C:\\gone.exe", "log: プログラムを起動できません: C:\\gone.exe File not found.",
                               "error: " + error}));
}

TEST(SleepInPieces, EveryWaitGoesInPiecesThatSleepCanTake) {
  const struct {
    uint32_t seconds;
    std::size_t pieces;
    // A piece is at most 1,000,000,000 ms, which is 1,000,000 s. For 4294967295 s that makes 4294
    // full pieces and a rest of 967,295 s, so 4295 pieces with a last one of 967,295,000 ms.
    uint32_t last;
  } cases[] = {
      {0, 0, 0}, {7, 1, 7000}, {1'000'000, 1, 1'000'000'000}, {1'000'001, 2, 1000}, {4294967295u, 4295, 967'295'000},
  };
  for_each_row(cases, [&](const auto& c) {
    SCOPED_TRACE(c.seconds);
    std::vector<uint32_t> pieces;
    sleep_in_pieces(c.seconds, [&](uint32_t milliseconds) { pieces.push_back(milliseconds); });
    ASSERT_EQ(pieces.size(), c.pieces);
    // 64 bits are needed: 4294967295 s are 4,294,967,295,000 ms, far beyond a uint32_t.
    uint64_t total = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      total += pieces[i];
      // 0xFFFFFFFF would be an endless sleep.
      EXPECT_EQ(pieces[i], i + 1 < pieces.size() ? 1'000'000'000u : c.last);
    }
    EXPECT_EQ(total, uint64_t{c.seconds} * 1000);
  });
}

TEST(QuestionBox, OnlyYesGoesAheadAndABoxThatFailedIsNo) {
  EXPECT_TRUE(answered_yes(6));   // IDYES
  EXPECT_FALSE(answered_yes(7));  // IDNO
  EXPECT_FALSE(answered_yes(0));  // MessageBoxW could not show the box
}

}  // namespace
}  // namespace zel::app
