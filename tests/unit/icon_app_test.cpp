/*
 * Drives the window's monitor list against a simulated display and a clock that moves only when a
 * test sets it. make_icon_app takes a first reading, and each refresh_monitors call reads again,
 * replaces the list and raises rows_changed when the monitor keys differ from the previous ones. A
 * refresh doesn't lower the flag, so the tests lower it themselves before they look for a change.
 * The clock is shared by the whole program and isn't reset, so times are compared with
 * last_refresh or g_now and not with a fixed value.
 */
#include "gui/icon_app.h"

#include <gtest/gtest.h>

#include <functional>

#include "fakes/sim_display.h"
#include "table_rows.h"

namespace zel::gui {
namespace {

using namespace std::chrono_literals;
using test::SimDisplay;

constexpr display::Luid kGpu{0x3f0, 0};

// The clock of the window in these tests; only the tests move it.
std::chrono::steady_clock::time_point g_now{std::chrono::hours(1000)};
// Handed over as a function, so an app that already exists sees each later change of g_now.
std::chrono::steady_clock::time_point fake_now() { return g_now; }

class IconAppTest : public ::testing::Test {
 protected:
  // The simulated machine must be filled before the app is made, because make_icon_app already
  // reads it.
  void SetUp() override {
    two_side_by_side(sim);
    app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
  }

  // A refresh after the first one, starting from a cleared flag.
  void refresh_again() {
    app.rows_changed = false;
    refresh_monitors(app);
  }

  // Declared before app, so it is destroyed after it; the app was given its address.
  SimDisplay sim;
  IconApp app;
};

TEST(MonitorKeys, EmptyListGivesNoKeys) { EXPECT_TRUE(monitor_keys({}).empty()); }

// Friendly name and refresh rate don't enter the key, and values that are absent stay absent
// instead of turning into zeros.
TEST(MonitorKeys, CopiesTheFourFieldsInListOrder) {
  display::MonitorInfo first;
  first.device_path = "A";
  first.gdi_name = "\\\\.\\DISPLAY1";
  first.resolution = std::pair<uint32_t, uint32_t>{1920, 1080};
  first.position = std::pair<int32_t, int32_t>{-1920, 0};
  first.friendly_name = "ignored";
  first.refresh_rate = 59.94;
  display::MonitorInfo second;
  second.device_path = "B";  // not in use: no name, no mode
  const auto keys = monitor_keys({first, second});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (MonitorKey{"A", "\\\\.\\DISPLAY1", std::pair<uint32_t, uint32_t>{1920, 1080},
                                 std::pair<int32_t, int32_t>{-1920, 0}}));
  EXPECT_EQ(keys[1], (MonitorKey{"B", std::nullopt, std::nullopt, std::nullopt}));
}

TEST_F(IconAppTest, StartsWithDefaultsAndTheFirstReading) {
  EXPECT_EQ(app.launcher, "C:\\Program Files\\ZEL4_QMA\\TarvaneLauncher\\Launcher.exe");
  EXPECT_EQ(app.icon_name, "ZELランチャー");
  EXPECT_EQ(app.wait_secs, 3u);
  EXPECT_FALSE(app.status);
  EXPECT_TRUE(app.rows_changed);
  EXPECT_EQ(app.last_refresh, g_now);
  ASSERT_EQ(app.monitors.size(), 2u);
  // Rows hold zero-based indexes into app.monitors, one row for each picture.
  EXPECT_EQ(app.rows, (std::vector<display::MonitorGroup>{{0}, {1}}));
}

TEST_F(IconAppTest, ChangesOutsideTheKeyReplaceTheListButLeaveTheFlag) {
  struct Case {
    const char* what;
    std::function<void(SimDisplay&)> change;
    std::function<void(const IconApp&)> expect;
  };
  // The cases share one machine, so changes pile up: the last case still runs with the new rate
  // and the new name.
  const Case cases[] = {
      {"refresh rate", [](SimDisplay& s) { s.active[1].refresh_numerator = 144; },
       [](const IconApp& a) { EXPECT_EQ(a.monitors[1].refresh_rate, 144.0); }},
      {"friendly name", [](SimDisplay& s) { s.targets[0].friendly_name = u"Renamed"; },
       [](const IconApp& a) { EXPECT_EQ(a.monitors[0].friendly_name, "Renamed"); }},
      {"nothing", [](SimDisplay&) {}, [](const IconApp& a) { EXPECT_EQ(a.monitors.size(), 2u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(sim);
    refresh_again();
    EXPECT_FALSE(app.rows_changed);
    c.expect(app);
  }
}

TEST(IconAppRefresh, ChangesOfTheKeySetTheFlag) {
  struct Case {
    const char* what;
    std::function<void(SimDisplay&)> change;
  };
  // The last two cases differ in what remains: a monitor switched off keeps its target and loses
  // only its mode, while an unplugged one loses both.
  const Case cases[] = {
      {"gdi name", [](SimDisplay& s) { s.sources[1].gdi_name = u"\\\\.\\DISPLAY7"; }},
      {"resolution", [](SimDisplay& s) { s.active[1].width = 1600; }},
      {"position", [](SimDisplay& s) { s.active[1].x = -1280; }},
      {"switched off (no gdi name, no mode)", [](SimDisplay& s) { s.active.pop_back(); }},
      {"unplugged", [](SimDisplay& s) { s.active.pop_back(), s.targets.pop_back(); }},
  };
  for_each_row(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    SimDisplay sim;  // a fresh machine and window for each change
    two_side_by_side(sim);
    IconApp app = make_icon_app(GuiServices{&sim, fake_now, nullptr});
    app.rows_changed = false;
    refresh_monitors(app);
    // Reading an unchanged machine must leave the flag down, otherwise the check after the change
    // would prove nothing.
    ASSERT_FALSE(app.rows_changed);
    c.change(sim);
    refresh_monitors(app);
    EXPECT_TRUE(app.rows_changed);
  });
}

TEST_F(IconAppTest, RefreshNeverClearsTheFlag) {
  ASSERT_TRUE(app.rows_changed);
  refresh_monitors(app);
  EXPECT_TRUE(app.rows_changed);
}

TEST_F(IconAppTest, FailedEnumerationEmptiesTheListsAndTheRedTextOutlivesTheNextSuccess) {
  refresh_again();
  // The queued result is used up by one query, so the refresh after it succeeds again unless a new
  // one is set.
  sim.query_results = {31};
  refresh_again();
  // Going from two keys to none counts as a change like any other.
  EXPECT_TRUE(app.rows_changed);
  EXPECT_TRUE(app.monitors.empty());
  EXPECT_TRUE(app.rows.empty());
  const StatusLine red{true, "モニターを取得できません: QueryDisplayConfig 失敗 (31)"};
  EXPECT_EQ(app.status, red);

  // A second failure keeps the (empty) list: nothing changed.
  sim.query_results = {31};
  refresh_again();
  EXPECT_FALSE(app.rows_changed);

  refresh_again();
  // From no keys back to two is a change again, but the success leaves the old error text in
  // place.
  EXPECT_TRUE(app.rows_changed);
  EXPECT_EQ(app.monitors.size(), 2u);
  EXPECT_EQ(app.rows.size(), 2u);
  EXPECT_EQ(app.status, red);
}

TEST_F(IconAppTest, FailedFirstReadingShowsTheStatusAtStart) {
  SimDisplay failing;
  failing.buffer_size_results = {5};
  const IconApp started = make_icon_app(GuiServices{&failing, fake_now, nullptr});
  ASSERT_TRUE(started.status);
  EXPECT_TRUE(started.status->is_error);
  EXPECT_EQ(started.status->text, "モニターを取得できません: GetDisplayConfigBufferSizes 失敗 (5)");
  EXPECT_TRUE(started.monitors.empty());
  // The flag is up even though the list is empty before and after the reading, unlike a repeated
  // failure later on.
  EXPECT_TRUE(started.rows_changed);
}

TEST_F(IconAppTest, RefreshIsDueAtTwoWholeSeconds) {
  const auto start = app.last_refresh;
  const struct {
    std::chrono::milliseconds elapsed;
    // The limit is inclusive: 1999 ms is not due, 2000 ms is.
    bool due;
  } cases[] = {{0ms, false}, {1900ms, false}, {1999ms, false}, {2000ms, true}, {2500ms, true}, {60000ms, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed.count());
    g_now = start + c.elapsed;
    EXPECT_EQ(refresh_due(app), c.due);
  }
  // The clock stands 60 seconds past the start here. The refresh moves last_refresh up to it, so
  // the elapsed time is zero again.
  refresh_monitors(app);
  EXPECT_EQ(app.last_refresh, g_now);
  EXPECT_FALSE(refresh_due(app));
}

}  // namespace
}  // namespace zel::gui
