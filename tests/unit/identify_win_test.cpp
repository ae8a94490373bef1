// The monitor-number windows on the Wine harness's two monitors (1920x1080 at 0,0 and
// 1280x1024 at 1920,0).
#include <gtest/gtest.h>

#include "display/monitors.h"
#include "display/win_display_api.h"
#include "identify_win_fixtures.h"
#include "table_rows.h"

namespace zel::gui {
namespace {

using test::Worker;
using test::wait_until;

std::vector<IdentifyItem> items_of_this_machine() {
  display::WinDisplayApi api;
  const auto monitors = display::enumerate_monitors(api);
  if (!monitors.ok()) {
    // ASSERT macros return without a value and can't be used in a function that returns a vector,
    // so the failure is recorded and an empty list handed back.
    ADD_FAILURE() << monitors.error();
    return {};
  }
  std::vector<IdentifyItem> items;
  // Rows that give no item are skipped, so there can be fewer items than rows.
  for (const display::MonitorGroup& row : display::group_monitors(*monitors))
    if (auto item = identify_item(*monitors, row)) items.push_back(std::move(*item));
  return items;
}

// Posted, not sent: the worker handles the click in its own message loop after this call has
// returned, so callers have to wait for the effect.
void click(HWND window) { PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); }

TEST(IdentifyWindows, OnePerPictureClickClosesOneTimerTheOther) {
  const std::vector<IdentifyItem> items = items_of_this_machine();
  ASSERT_EQ(items, (std::vector<IdentifyItem>{{"\\\\.\\DISPLAY1", "1"}, {"\\\\.\\DISPLAY2", "2"}}));

  Worker worker(items);
  // Also waits for the labels, which the checks below read from the shared registry.
  const std::vector<HWND> windows = worker.wait_for_windows(2);
  ASSERT_TRUE(worker.hooked());
  ASSERT_EQ(windows.size(), 2u);

  struct Expected {
    HWND window;
    RECT rect;
    const char* label;
  };
  // RECT holds edges, so the sizes are added to the corner: 40 + 480 = 520 and 40 + 270 = 310 for
  // the first monitor, 1960 + 320 = 2280 and 40 + 256 = 296 for the second.
  const Expected expected[] = {{windows[0], {40, 40, 520, 310}, "1"}, {windows[1], {1960, 40, 2280, 296}, "2"}};
  for_each_row(expected, [&](const Expected& e) {
    SCOPED_TRACE(e.label);
    HWND w = e.window;
    EXPECT_EQ(test::class_name(w), L"ZelIconIdentify");
    EXPECT_EQ(GetWindowTextLengthW(w), 0);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, e.rect.left);
    EXPECT_EQ(r.top, e.rect.top);
    EXPECT_EQ(r.right, e.rect.right);
    EXPECT_EQ(r.bottom, e.rect.bottom);
    // Windows adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE) & ~LONG_PTR{WS_CLIPSIBLINGS}, 0x90000000);
    // No activation (0x08000000), tool window (0x80) and topmost (0x8).
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE), 0x08000088);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(test::label_of(w), e.label);
    // Dark blue with the label in white.
    test::PixelCounts pixels;
    // The window is painted on the worker's thread, so an early read may find it still blank; the
    // pixels are read again until both colours appear.
    EXPECT_TRUE(wait_until([&] {
      pixels = test::count_pixels(w);
      return pixels.background > 0 && pixels.white > 0;
    })) << pixels.background << " background, " << pixels.white << " white";
  });

  click(windows[0]);
  ASSERT_TRUE(wait_until([&] { return !IsWindow(windows[0]); }));
  EXPECT_TRUE(IsWindow(windows[1]));
  // One window closed by a click must not end the worker while its other window is open.
  EXPECT_TRUE(worker.running());
  EXPECT_EQ(test::label_of(windows[0]), "");
  EXPECT_EQ(test::label_of(windows[1]), "2");

  // The other window goes with its 3-second timer, and the worker with it.
  ASSERT_TRUE(worker.ended());
  EXPECT_FALSE(IsWindow(windows[1]));
  EXPECT_EQ(identify_labels().lock().size(), 0u);
}

TEST(IdentifyWindows, NothingToShowMakesNoWindowAndEnds) {
  struct Row {
    const char* name;
    std::vector<IdentifyItem> items;
  };
  // Device names must match in full: a missing prefix, an empty name or a trailing space finds no
  // monitor.
  const Row rows[] = {
      {"no items", {}},
      {"unknown device", {{"\\\\.\\DISPLAY9", "9"}}},
      {"name without its prefix", {{"DISPLAY1", "1"}}},
      {"two unknown devices", {{"", "1"}, {"\\\\.\\DISPLAY1 ", "2"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Worker worker(row.items);
    EXPECT_TRUE(worker.ended());
    // Without the hook the list of created windows would be empty in any case, so this check gives
    // the next one its meaning.
    EXPECT_TRUE(worker.hooked());
    EXPECT_TRUE(worker.created().empty());
    EXPECT_EQ(identify_labels().lock().size(), 0u);
  }
}

TEST(IdentifyWindows, OverlappingWorkersEachEndWithTheirOwnWindows) {
  Worker first(std::vector<IdentifyItem>{{"\\\\.\\DISPLAY1", "1"}});
  const std::vector<HWND> first_windows = first.wait_for_windows(1);
  ASSERT_EQ(first_windows.size(), 1u);
  // A second click while the first window is open; the name differs in case only.
  Worker second(std::vector<IdentifyItem>{{"\\\\.\\display2", "2"}});
  const std::vector<HWND> second_windows = second.wait_for_windows(1);
  ASSERT_EQ(second_windows.size(), 1u);
  // Both workers store into the same process-wide registry, one label each.
  EXPECT_EQ(identify_labels().lock().size(), 2u);
  RECT r{};
  ASSERT_TRUE(GetWindowRect(second_windows[0], &r));
  // 1920 + 40: the lower-case name was matched to the second monitor.
  EXPECT_EQ(r.left, 1960);

  // The first worker ends although the second one's label is still in the map.
  click(first_windows[0]);
  ASSERT_TRUE(first.ended());
  EXPECT_TRUE(IsWindow(second_windows[0]));
  EXPECT_TRUE(second.running());
  EXPECT_EQ(test::label_of(second_windows[0]), "2");

  click(second_windows[0]);
  ASSERT_TRUE(second.ended());
  EXPECT_FALSE(IsWindow(second_windows[0]));
  EXPECT_EQ(identify_labels().lock().size(), 0u);
}

// This thread isn't wrapped in a Worker, so its window is found by class name and its end is seen
// through a thread handle.
TEST(IdentifyWindows, StartedThreadShowsTheWindowOnItsOwn) {
  start_identify_thread({{"\\\\.\\DISPLAY2", "2"}});
  HWND window = nullptr;
  ASSERT_TRUE(wait_until([&] {
    window = FindWindowW(kIdentifyClass, nullptr);
    // The window can be found before its label is stored, so both are awaited.
    return window && test::label_of(window) == "2";
  }));
  // The detached thread must be gone before the process ends: Wine can crash on exit otherwise.
  const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(window, nullptr));
  ASSERT_NE(thread, nullptr);
  // The click comes after the handle is opened, because the thread id is taken from the window and
  // can't be asked for once the window is gone.
  click(window);
  EXPECT_TRUE(wait_until([] { return FindWindowW(kIdentifyClass, nullptr) == nullptr; }));
  // The window disappears before its thread has finished, so the handle is waited for as well.
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(identify_labels().lock().size(), 0u);
}

}  // namespace
}  // namespace zel::gui
