/*
 * Runs create_icon against a simulated display and a scripted set of creation services, then
 * compares the calls, the status line and the saved record with what is expected. ScriptedCreation
 * turns a call into a text event, so one list shows both which steps ran and in what order. Bench
 * wires the display, the services and a fixed clock into an IconApp that succeeds as it stands; a
 * test spoils one part before the call. The order checked is refresh, capture, timestamp, name and
 * launcher, validation, desktop path, overwrite question, record, shortcut, log, message box. The
 * last tests cover the helpers that format and trim the monitor lines.
 */
#include "gui/create_icon.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display/layout.h"
#include "display/restore.h"
#include "fakes/sim_display.h"
#include "gui/icon_app.h"
#include "table_rows.h"

namespace zel::gui {
namespace {

using display::LayoutMonitor;
using display::Luid;
using test::SimDisplay;
using Events = std::vector<std::string>;

constexpr Luid kGpu{0x3f0, 0};
constexpr const char* kLauncher = "C:\\Tools\\Launcher.exe";

// A clock that stands still, so last_refresh can be compared exactly. It stands at 1000 seconds,
// not at the epoch, so a time left at zero would not match.
std::chrono::steady_clock::time_point fixed_now() {
  return std::chrono::steady_clock::time_point{std::chrono::seconds(1000)};
}

// The fake returns these paths and the expected events are built from them. The log and info texts
// of the success tests spell out the record path as a literal, so a change here must be made there
// too.
std::string desktop_of(const std::string& name) { return "C:\\Users\\op\\Desktop\\" + name + ".lnk"; }
std::string record_of(const std::string& name) { return "C:\\zel\\icons\\" + name + ".zelicon"; }

// Every call is one event, so a test sees at once what was asked, written and shown, in order.
class ScriptedCreation final : public IconCreation {
 public:
  // Paths are compared as exact strings, so one blank or quote left on a launcher makes it count
  // as missing.
  std::set<std::string> existing;
  // While an error is unset its step succeeds. When it is set, the step still records its event
  // first and then fails with this text, so a failed step is the last event in the list.
  std::optional<std::string> desktop_error;
  std::optional<std::string> save_error;
  std::optional<std::string> shortcut_error;
  bool answer_yes = true;
  const IconApp* app = nullptr;  // to see the status at the moment the box opens

  Events events;
  // Holds the settings of successful saves; a save that fails leaves its event but adds nothing
  // here.
  std::vector<record::IconSettings> saved;
  std::optional<StatusLine> status_at_info;
  std::optional<StatusLine> status_at_timestamp;

  // This is the first service call after the refresh and the capture, so the status copied here is
  // the one the refresh left behind.
  std::string local_timestamp() override {
    events.push_back("timestamp");
    if (app) status_at_timestamp = app->status;
    return "2025-03-07 09:05:02";
  }
  // Saving a record or creating a shortcut adds nothing to existing, so a shortcut is found on the
  // desktop only if the test put its path there.
  bool path_exists(const std::string& path) override {
    events.push_back("exists: " + path);
    return existing.count(path) > 0;
  }
  Result<std::string> desktop_shortcut_path(const std::string& name) override {
    events.push_back("desktop: " + name);
    if (desktop_error) return err(*desktop_error);
    return desktop_of(name);
  }
  bool ask_yes_no(const std::string& question) override {
    events.push_back("ask: " + question);
    return answer_yes;
  }
  Result<std::string> save_icon_settings(const record::IconSettings& settings) override {
    events.push_back("save: " + settings.name);
    if (save_error) return err(*save_error);
    saved.push_back(settings);
    return record_of(settings.name);
  }
  // Joins the four arguments with " | " into one event, so a swapped or altered argument shows up
  // as a different string.
  Result<void> create_shortcut(const std::string& shortcut_path, const std::string& record_path,
                               const std::string& program, const std::string& mode) override {
    events.push_back(fmt::format("shortcut: {} | {} | {} | {}", shortcut_path, record_path, program, mode));
    if (shortcut_error) return err(*shortcut_error);
    return {};
  }
  void write_log(const std::string& message) override { events.push_back("log: " + message); }
  // The status is copied during the call. Looking at it after create_icon returns could not tell
  // whether it was set before or after the box opened.
  void show_info(const std::string& message) override {
    events.push_back("info: " + message);
    if (app) status_at_info = app->status;
  }
};

// One machine with one monitor (the example icon "Lobby"), a launcher that exists and an
// earlier status that every outcome but No must replace.
struct Bench {
  // The app points at sim and creation, and creation points back at the app, so a Bench has to be
  // used where it was built and not copied.
  SimDisplay sim;
  ScriptedCreation creation;
  IconApp app;

  Bench() {
    sim.adapters.push_back({kGpu, u"\\\\?\\PCI#VEN_1234"});
    sim.add_monitor(kGpu, 0, u"\\\\?\\DISPLAY#A#1", u"Display A", 1920, 1080, 0, 0);
    app.services.display = &sim;
    app.services.creation = &creation;
    app.services.now = fixed_now;
    app.launcher = kLauncher;
    app.icon_name = "Lobby";
    app.wait_secs = 5;
    app.status = StatusLine{false, "earlier"};
    creation.existing.insert(kLauncher);
    creation.app = &app;
  }

  // Starts at x = 1920, the right edge of the first monitor, so the two lie side by side and the
  // mode text becomes 表示画面を拡張 instead of モニター 1 台.
  void second_monitor() { sim.add_monitor(kGpu, 1, u"\\\\?\\DISPLAY#B#2", u"Right", 1280, 1024, 1920, 0); }
};

// The question names the shortcut without folder or extension. It belongs to the Bench's own icon
// name, as does the shortcut event below it.
const std::string kAsked = "ask: 「Lobby」はデスクトップに既にあります。上書きしますか？";
const std::string kShortcutCall = fmt::format("shortcut: {} | {} | {} | モニター 1 台", desktop_of("Lobby"),
                                              record_of("Lobby"), kLauncher);

// [SECTION] Failures: each ends with its text in red and touches nothing after its step.

struct FailureRow {
  const char* label;
  // Runs on a finished Bench, so a row states just what differs from the working case.
  std::function<void(Bench&)> arrange;
  std::string status;
  // The complete list, compared as a whole: an extra call after the failing step fails the row as
  // much as a missing one.
  Events events;
};

// The name and the launcher are judged together and their errors joined with " / ", while a
// failure at another step ends the run at once. That is why a bad name still shows the launcher's
// existence test, and why a refused configuration never gets as far as the desktop folder.
TEST(CreateIconFailures, EachEndsWithItsTextAndGoesNoFurther) {
  const std::vector<FailureRow> rows = {
      {"nothing in use: the capture text, the bad entries are not looked at",
       [](Bench& b) {
         // The monitor stays connected but no path is active. Name and launcher are spoiled as
         // well, to show that the capture fails before either is looked at; not even the timestamp
         // is asked for.
         b.sim.active.clear();
         b.app.launcher = "   ";
         b.app.icon_name = ". .";
       },
       "使用中のモニターがありません",
       {}},
      {"a monitor in use without a device path",
       [](Bench& b) {
         // The missing launcher must not appear in the status or the events, because the capture
         // error comes first.
         b.sim.targets[0].device_path.clear();
         b.app.launcher = "C:\\Missing\\x.exe";
       },
       "識別できないモニター (デバイスパスのないもの) が使われているため、保存できません",
       {}},
      {"name cleans to '.', which cleans to nothing",
       [](Bench& b) { b.app.icon_name = ". ."; },
       "アイコン名を入力してください",
       {"timestamp", fmt::format("exists: {}", kLauncher)}},
      {"name and blank launcher: both, the name first",
       [](Bench& b) {
         b.app.icon_name = ". .";
         // The ideographic space U+3000 counts as a blank too. A launcher that is empty after
         // cleaning is not tested for existence, so no "exists" event follows the timestamp.
         b.app.launcher = " \t\u3000 ";
       },
       "アイコン名を入力してください / ランチャーが設定されていません",
       {"timestamp"}},
      {"launcher of quotes only",
       [](Bench& b) { b.app.launcher = " \"\" "; },
       "ランチャーが設定されていません",
       {"timestamp"}},
      {"launcher not found",
       [](Bench& b) { b.app.launcher = "C:\\Missing\\x.exe"; },
       "ランチャーが見つかりません: C:\\Missing\\x.exe",
       {"timestamp", "exists: C:\\Missing\\x.exe"}},
      {"name and missing launcher",
       [](Bench& b) {
         // Dots alone clean to nothing. The launcher is still tested, so the user sees both
         // mistakes in one message.
         b.app.icon_name = "...";
         b.app.launcher = "C:\\Missing\\x.exe";
       },
       "アイコン名を入力してください / ランチャーが見つかりません: C:\\Missing\\x.exe",
       {"timestamp", "exists: C:\\Missing\\x.exe"}},
      {"blanks inside the quotes: tested trimmed, reported as stored",
       [](Bench& b) { b.app.launcher = "\" C:\\Missing\\x.exe \""; },
       "ランチャーが見つかりません:  C:\\Missing\\x.exe ",
       {"timestamp", "exists: C:\\Missing\\x.exe"}},
      {"Windows refuses the captured configuration",
       [](Bench& b) { b.sim.refuse_supplied = 87; },
       "この表示構成は保存できません: 指定された解像度または組み合わせはサポートされていません (エラーコード 87)",
       {"timestamp", fmt::format("exists: {}", kLauncher)}},
      {"desktop folder not found",
       [](Bench& b) { b.creation.desktop_error = "デスクトップのフォルダーを取得できません: Not found."; },
       "デスクトップのフォルダーを取得できません: Not found.",
       {"timestamp", fmt::format("exists: {}", kLauncher), "desktop: Lobby"}},
      {"record cannot be written",
       [](Bench& b) { b.creation.save_error = "アイコンの設定を保存できません (x): Access is denied. (os error 5)"; },
       "アイコンの設定を保存できません (x): Access is denied. (os error 5)",
       {"timestamp", fmt::format("exists: {}", kLauncher), "desktop: Lobby", "exists: " + desktop_of("Lobby"),
        "save: Lobby"}},
      {"shortcut cannot be created: the record stays",
       [](Bench& b) { b.creation.shortcut_error = "ショートカットを作成できません (y): Path not found."; },
       "ショートカットを作成できません (y): Path not found.",
       {"timestamp", fmt::format("exists: {}", kLauncher), "desktop: Lobby", "exists: " + desktop_of("Lobby"),
        "save: Lobby", kShortcutCall}},
  };

  // A new Bench per row keeps events, scripted errors and status from carrying over into the next
  // one.
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.label);
    Bench b;
    row.arrange(b);
    // Copied before the call, because cleaning must work on copies and leave the user's entries as
    // typed.
    const std::string launcher = b.app.launcher;
    const std::string name = b.app.icon_name;

    create_icon(b.app);

    EXPECT_EQ(b.app.status, (StatusLine{true, row.status}));
    EXPECT_EQ(b.creation.events, row.events);
    EXPECT_EQ(b.app.last_refresh, fixed_now()) << "the monitors are refreshed whatever the outcome";
    EXPECT_EQ(b.app.launcher, launcher);
    EXPECT_EQ(b.app.icon_name, name);
    EXPECT_EQ(b.app.wait_secs, 5u);
    // Only validations ever reach the display; nothing is applied.
    for (const auto& call : b.sim.set_calls) EXPECT_EQ(call.flags, display::kSdcValidateFlags);
  }
}

TEST(CreateIconFailures, AnEnumerationErrorOfTheRefreshIsReplacedByTheOutcome) {
  Bench b;
  b.sim.buffer_size_results.push_back(31);  // only the refresh's query fails; the capture reads fine
  b.creation.desktop_error = "デスクトップのフォルダーを取得できません: x";

  create_icon(b.app);

  ASSERT_TRUE(b.creation.status_at_timestamp.has_value());
  EXPECT_TRUE(b.creation.status_at_timestamp->is_error);
  // rfind with position 0 is a starts-with test; the detail after the prefix is not fixed here.
  EXPECT_EQ(b.creation.status_at_timestamp->text.rfind("モニターを取得できません: ", 0), 0u)
      << b.creation.status_at_timestamp->text;
  EXPECT_EQ(b.app.status, (StatusLine{true, "デスクトップのフォルダーを取得できません: x"}));
}

// [SECTION] The overwrite question

TEST(CreateIconOverwrite, NoKeepsTheStatusAndWritesNothing) {
  // With no status at all, a success and an error, "unchanged" is told apart from "cleared" and
  // from "reset to some fixed text".
  const std::vector<std::optional<StatusLine>> earlier = {
      std::nullopt, StatusLine{false, "アイコンがデスクトップに作成されました。"}, StatusLine{true, "前のエラー"}};
  for (const auto& status : earlier) {
    SCOPED_TRACE(status ? status->text : "no status");
    Bench b;
    b.app.status = status;
    // The existing shortcut is what triggers the question; the success example has no such path
    // and therefore no "ask" event.
    b.creation.existing.insert(desktop_of("Lobby"));
    b.creation.answer_yes = false;

    create_icon(b.app);

    EXPECT_EQ(b.app.status, status);
    const Events expected = {"timestamp", fmt::format("exists: {}", kLauncher), "desktop: Lobby",
                             "exists: " + desktop_of("Lobby"), kAsked};
    EXPECT_EQ(b.creation.events, expected);
    EXPECT_TRUE(b.creation.saved.empty());
  }
}

TEST(CreateIconOverwrite, YesWritesRecordAndShortcut) {
  Bench b;
  b.creation.existing.insert(desktop_of("Lobby"));

  create_icon(b.app);

  // Guards the indexing below. Events 0 to 3 are the timestamp, the launcher test, the desktop
  // path and the shortcut test, so the question is number 4.
  ASSERT_GE(b.creation.events.size(), 7u);
  EXPECT_EQ(b.creation.events[4], kAsked);
  EXPECT_EQ(b.creation.events[5], "save: Lobby");
  EXPECT_EQ(b.creation.events[6], kShortcutCall);
  EXPECT_EQ(b.app.status, (StatusLine{false, "アイコンがデスクトップに作成されました。"}));
}

// [SECTION] Success

TEST(CreateIconSuccess, TheLobbyExample) {
  Bench b;
  // Captured before create_icon runs, so the expected layout comes from a display that nothing has
  // touched yet.
  const auto expected_layout = display::capture_layout(b.sim);
  ASSERT_TRUE(expected_layout.ok());

  create_icon(b.app);

  // The log puts the monitors on one line without their indent, while the info text below keeps
  // the two leading blanks of a summary line.
  const std::string log =
      "log: アイコンを作成しました: Lobby (モニター 1 台 / 1: 1920×1080  Display A) → C:\\zel\\icons\\Lobby.zelicon";
  const std::string info =
      "info: アイコンがデスクトップに作成されました。\n\n"
      "アイコン名: Lobby\n"
      "表示形式: モニター 1 台\n"
      "  1: 1920\u00D71080  Display A\n"
      "待機時間: 5 秒\n"
      "ランチャー: C:\\Tools\\Launcher.exe\n"
      "設定ファイル: C:\\zel\\icons\\Lobby.zelicon";
  const Events expected = {"timestamp",      fmt::format("exists: {}", kLauncher), "desktop: Lobby",
                           "exists: " + desktop_of("Lobby"), "save: Lobby",   kShortcutCall, log, info};
  EXPECT_EQ(b.creation.events, expected);

  const StatusLine success{false, "アイコンがデスクトップに作成されました。"};
  EXPECT_EQ(b.app.status, success);
  EXPECT_EQ(b.creation.status_at_info, success) << "the status is set before the box opens";

  ASSERT_EQ(b.creation.saved.size(), 1u);
  const record::IconSettings& saved = b.creation.saved.front();
  EXPECT_EQ(saved.name, "Lobby");
  EXPECT_EQ(saved.program, kLauncher);
  EXPECT_EQ(saved.wait_secs, 5u);
  EXPECT_EQ(saved.created, "2025-03-07 09:05:02");
  EXPECT_EQ(saved.layout, expected_layout.value());

  // The loop below would pass on an empty list, so this makes sure a validation took place.
  ASSERT_FALSE(b.sim.set_calls.empty()) << "the configuration is validated";
  for (const auto& call : b.sim.set_calls) EXPECT_EQ(call.flags, display::kSdcValidateFlags);
}

TEST(CreateIconSuccess, TwoMonitorsGiveOneLinePerMonitor) {
  Bench b;
  b.second_monitor();
  // Zero is a valid wait and must be printed as "0 秒", not left out.
  b.app.wait_secs = 0;

  create_icon(b.app);

  ASSERT_EQ(b.creation.events.size(), 8u);
  EXPECT_EQ(b.creation.events[6],
            "log: アイコンを作成しました: Lobby (表示画面を拡張 / 1: 1920×1080  Display A, 2: 1280×1024  Right) → "
            "C:\\zel\\icons\\Lobby.zelicon");
  EXPECT_EQ(b.creation.events[7],
            "info: アイコンがデスクトップに作成されました。\n\nアイコン名: Lobby\n表示形式: 表示画面を拡張\n"
            "  1: 1920×1080  Display A\n  2: 1280×1024  Right\n待機時間: 0 秒\n"
            "ランチャー: C:\\Tools\\Launcher.exe\n設定ファイル: C:\\zel\\icons\\Lobby.zelicon");
}

// [SECTION] Cleaning the entries

TEST(CreateIconEntries, NamesAreCleanedBeforeUse) {
  // Characters inside the name are removed, not replaced, so "a:b?c" becomes "abc"; in "  Lobby.
  // " the outer blanks go and then the trailing dot.
  const struct {
    const char* typed;
    const char* stored;
  } rows[] = {
      {"a:b?c", "abc"},
      {"  Lobby.  ", "Lobby"},
      {"ロビー", "ロビー"},
  };
  for_each_row(rows, [&](const auto& row) {
    SCOPED_TRACE(row.typed);
    Bench b;
    b.app.icon_name = row.typed;

    create_icon(b.app);

    // A saved record means the run got past the desktop step, so event 2 exists when it is read
    // below.
    ASSERT_EQ(b.creation.saved.size(), 1u);
    EXPECT_EQ(b.creation.saved[0].name, row.stored);
    EXPECT_EQ(b.creation.events[2], std::string("desktop: ") + row.stored);
    EXPECT_EQ(b.app.icon_name, row.typed) << "the entry stays as typed";
  });
}

TEST(CreateIconEntries, LauncherLosesBlanksAndQuotesAroundIt) {
  // The stored program and the tested path differ when blanks lie inside the quotes: the record
  // keeps " C:\Tools\Launcher.exe " with its blanks, and the existence test gets it without them.
  const struct {
    const char* typed;
    const char* program;  // in the record, the shortcut and the texts
    const char* tested;   // what the existence test is asked
  } rows[] = {
      {"  \"C:\\Tools\\Launcher.exe\"  ", "C:\\Tools\\Launcher.exe", "C:\\Tools\\Launcher.exe"},
      {"\t\"\"C:\\Tools\\Launcher.exe\"\u3000", "C:\\Tools\\Launcher.exe", "C:\\Tools\\Launcher.exe"},
      {"\" C:\\Tools\\Launcher.exe \"", " C:\\Tools\\Launcher.exe ", "C:\\Tools\\Launcher.exe"},
      {"C:\\Tools", "C:\\Tools", "C:\\Tools"},  // an existing folder passes
  };
  for_each_row(rows, [&](const auto& row) {
    SCOPED_TRACE(row.typed);
    Bench b;
    b.creation.existing.insert("C:\\Tools");
    b.app.launcher = row.typed;

    create_icon(b.app);

    ASSERT_EQ(b.creation.saved.size(), 1u);
    EXPECT_EQ(b.creation.saved[0].program, row.program);
    EXPECT_EQ(b.creation.events[1], std::string("exists: ") + row.tested);
    EXPECT_EQ(b.creation.events[5], fmt::format("shortcut: {} | {} | {} | モニター 1 台", desktop_of("Lobby"),
                                                record_of("Lobby"), row.program));
    // The line breaks on both sides make the program fill the rest of its line, so inner blanks
    // that were lost would be noticed.
    EXPECT_NE(b.creation.events[7].find(std::string("\nランチャー: ") + row.program + "\n"), std::string::npos);
    EXPECT_EQ(b.app.launcher, row.typed);
  });
}

// [SECTION] Summary lines

TEST(MonitorSummaryLines, OneLinePerMonitorInOrder) {
  EXPECT_TRUE(monitor_summary_lines({}).empty());

  LayoutMonitor a;
  a.number = 1, a.width = 1920, a.height = 1080, a.name = "Display A";
  LayoutMonitor b;
  // The largest 32-bit value would print as -1 if it were treated as signed. The empty name leaves
  // the two separating blanks at the end of the line.
  b.number = 12, b.width = 4294967295u, b.height = 0, b.name = "";
  LayoutMonitor c;
  c.number = 3, c.width = 800, c.height = 600, c.name = "左 モニター";
  // The order is that of the input, 1, 12, 3, not sorted by number, and the numbers are not padded
  // to one width.
  const std::vector<std::string> expected = {"  1: 1920×1080  Display A", "  12: 4294967295×0  ", "  3: 800×600  左 モニター"};
  EXPECT_EQ(monitor_summary_lines({a, b, c}), expected);
}

// White space includes U+3000 and U+00A0, which take several bytes in UTF-8, so trimming has to
// remove whole characters. Blanks between words stay.
TEST(TrimmedLines, ViewsIntoTheInputWithoutWhiteSpaceAtTheEnds) {
  EXPECT_TRUE(trimmed_lines({}).empty());

  const std::vector<std::string> lines = {
      "",
      "   ",
      "\u3000\u00A0\t\r\n",
      "  1: 1920×1080  Display A",
      "x",
      "\u3000左  右\u00A0",
      "  a  b  ",
  };
  const std::vector<std::string_view> expected = {"", "", "", "1: 1920×1080  Display A", "x", "左  右", "a  b"};
  // The views point into lines, so lines must outlive them; a temporary passed here would leave
  // them dangling.
  const auto trimmed = trimmed_lines(lines);
  ASSERT_EQ(trimmed.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trimmed[i], expected[i]);
    const char* begin = lines[i].data();
    // An empty result must lie inside its line as well. A default view with a null pointer would
    // fail here, even though it equals "" in the comparison above.
    EXPECT_GE(trimmed[i].data(), begin);
    EXPECT_LE(trimmed[i].data() + trimmed[i].size(), begin + lines[i].size()) << "a view into the input";
  }
}

}  // namespace
}  // namespace zel::gui
