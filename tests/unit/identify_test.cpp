// The monitor-number windows' pure parts: items, placement, name matching, the label registry.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "gui/identify.h"
#include "gui/identify_labels.h"
#include "gui/identify_layout.h"

namespace zel::gui {
namespace {

// [SECTION] Placement

TEST(IdentifyPlacement, QuarterOfTheMonitorInsetBy40WithAMinimum) {
  // The monitor is given by its edges (left, top, right, bottom), the placement by position and
  // size.
  struct Row {
    const char* name;
    ScreenRect monitor;
    WindowPlacement expected;
  };
  // Position is the top left corner plus 40, size is a quarter of each side, cut to whole pixels
  // and at least 240x160. For {1920, 0, 3200, 1024} that gives 1920 + 40 = 1960 and 40, then 1280
  // / 4 = 320 and 1024 / 4 = 256. The minimum applies to each side alone: the last row has a width
  // of 10, raised to 240, next to a height of 270. The whole 32-bit range is 4294967295 wide, so
  // the subtraction doesn't fit in 32 signed bits.
  const Row rows[] = {
      {"empty rectangle", {0, 0, 0, 0}, {40, 40, 240, 160}},
      {"inverted rectangle", {100, 100, 0, 0}, {140, 140, 240, 160}},
      {"1920x1080 at 0,0", {0, 0, 1920, 1080}, {40, 40, 480, 270}},
      {"1280x720 at 1920,0", {1920, 0, 3200, 720}, {1960, 40, 320, 180}},
      {"1280x1024 at 1920,0", {1920, 0, 3200, 1024}, {1960, 40, 320, 256}},
      {"800x600 gives the minimum", {0, 0, 800, 600}, {40, 40, 240, 160}},
      {"just above the minimum", {0, 0, 964, 644}, {40, 40, 241, 161}},
      {"quarter truncated", {0, 0, 1367, 767}, {40, 40, 341, 191}},
      {"left of the main monitor", {-1920, 0, 0, 1080}, {-1880, 40, 480, 270}},
      {"above the main monitor", {0, -1200, 1600, 0}, {40, -1160, 400, 300}},
      {"whole 32-bit range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
       {INT32_MIN + 40, INT32_MIN + 40, 1073741823, 1073741823}},
      {"at the far edge the inset saturates", {INT32_MAX - 10, 0, INT32_MAX, 1080},
       {INT32_MAX, 40, 240, 270}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(identify_window_placement(row.monitor), row.expected);
  }
}

TEST(IdentifyPlacement, FontIsHalfTheClientHeight) {
  EXPECT_EQ(identify_font_height({0, 0, 0, 0}), 0);
  EXPECT_EQ(identify_font_height({0, 0, 480, 270}), 135);
  EXPECT_EQ(identify_font_height({0, 0, 240, 160}), 80);
  // An odd height is rounded down: 257 / 2 gives 128.
  EXPECT_EQ(identify_font_height({0, 0, 320, 257}), 128);
}

// [SECTION] Device names

TEST(IdentifyMonitorMatch, FoldsOnlyAsciiLetters) {
  struct Row {
    const char* a;
    const char* b;
    bool same;
  };
  // Names are compared byte by byte over their full length, so a trailing space or an extra digit
  // makes them differ. The last rows guard against folding by simply setting bit 0x20: that would
  // turn 0x5B into 0x7B and the second byte of É, 0x89, into 0xA9, and both pairs would match
  // wrongly.
  const Row rows[] = {
      {"", "", true},
      {"", "\\\\.\\DISPLAY1", false},
      {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1", true},
      {"\\\\.\\display1", "\\\\.\\DISPLAY1", true},
      {"\\\\.\\DiSpLaY2", "\\\\.\\dIsPlAy2", true},
      {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", false},
      {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY10", false},
      {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1 ", false},
      {"\xC3\x89", "\xC3\xA9", false},          // É / é: no Unicode folding
      {"\xEF\xBC\xA1", "\xEF\xBD\x81", false},  // fullwidth Ａ / ａ
      {"[", "{", false},                        // 0x5B is not a letter
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " / " + row.b);
    EXPECT_EQ(device_names_match(row.a, row.b), row.same);
    // The result must not depend on which side is the lower-case one.
    EXPECT_EQ(device_names_match(row.b, row.a), row.same);
  }
}

// The second and third entries are equal once case is ignored, so the order of the list decides.
TEST(IdentifyMonitorMatch, TakesTheFirstMatchingMonitor) {
  const std::vector<IdentifyMonitor> monitors = {
      {"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}},
      {"\\\\.\\DISPLAY2", {1920, 0, 3200, 1024}},
      {"\\\\.\\display2", {-800, 0, 0, 600}},
  };
  EXPECT_EQ(find_identify_monitor({}, "\\\\.\\DISPLAY1"), nullptr);
  EXPECT_EQ(find_identify_monitor(monitors, "\\\\.\\DISPLAY3"), nullptr);
  EXPECT_EQ(find_identify_monitor(monitors, ""), nullptr);
  // The result points into the caller's vector and is valid only as long as that vector is left
  // alone.
  EXPECT_EQ(find_identify_monitor(monitors, "\\\\.\\Display1"), &monitors[0]);
  EXPECT_EQ(find_identify_monitor(monitors, "\\\\.\\DISPLAY2"), &monitors[1]);
  // An entry spelled exactly like the name doesn't win over an earlier one that differs in case.
  EXPECT_EQ(find_identify_monitor(monitors, "\\\\.\\display2"), &monitors[1]);
}

// [SECTION] Items

display::MonitorInfo monitor(uint64_t number, std::optional<std::string> gdi_name) {
  display::MonitorInfo m;
  m.number = number;
  m.gdi_name = std::move(gdi_name);
  return m;
}

TEST(IdentifyItems, FirstMemberGivesTheNameAndTheRowItsLabel) {
  // Monitors 1 and 2 show one duplicated picture, 3 is not in use, 4 stands alone.
  const std::vector<display::MonitorInfo> monitors = {
      monitor(1, "\\\\.\\DISPLAY1"), monitor(2, "\\\\.\\DISPLAY1"), monitor(3, std::nullopt),
      monitor(4, "\\\\.\\DISPLAY4")};
  // The row holds zero-based indexes, the label the monitors' own numbers: index 3 gives the label
  // "4".
  struct Row {
    const char* name;
    display::MonitorGroup row;
    std::optional<IdentifyItem> expected;
  };
  // Only the first member decides whether there is an item. Row {2, 3} gives nothing although
  // index 3 has a name, and an index past the end gives nothing instead of reading outside the
  // list. The numbers of a shared picture are joined with | in row order.
  const Row rows[] = {
      {"empty row", {}, std::nullopt},
      {"index outside the list", {9}, std::nullopt},
      {"first member not in use", {2}, std::nullopt},
      {"first member not in use, second in use", {2, 3}, std::nullopt},
      {"single monitor", {3}, IdentifyItem{"\\\\.\\DISPLAY4", "4"}},
      {"duplicated pair", {0, 1}, IdentifyItem{"\\\\.\\DISPLAY1", "1|2"}},
      {"order of the row kept", {1, 0}, IdentifyItem{"\\\\.\\DISPLAY1", "2|1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(identify_item(monitors, row.row), row.expected);
  }
}

// [SECTION] Label registry

constexpr WorkerId kWorkerA = 11;
// The two ids only have to differ; the registry counts the labels of each worker separately.
constexpr WorkerId kWorkerB = 22;

TEST(IdentifyLabels, MapIsMadeByTheFirstChange) {
  LabelRegistry registry;
  {
    auto held = registry.lock();
    EXPECT_FALSE(held.failed());
    EXPECT_FALSE(held.map_exists());
    EXPECT_EQ(held.lookup(1), "");
    EXPECT_EQ(held.size(), 0u);
    EXPECT_FALSE(held.map_exists());  // a lookup makes nothing
    // Removing counts as a change even when there is nothing to remove, so this call makes the
    // map.
    EXPECT_EQ(held.remove(1, kWorkerA), 0u);
    EXPECT_TRUE(held.map_exists());
  }
  LabelRegistry other;
  // The unnamed lock is released at the end of the statement, so the next line can take it again.
  other.lock().insert(5, "1", kWorkerA);
  EXPECT_TRUE(other.lock().map_exists());
}

// remove returns how many labels the given worker still has, not how many it removed. Zero
// therefore tells a worker that its last window is gone.
TEST(IdentifyLabels, InsertReplacesLookupCopiesRemoveCountsTheWorkersOwn) {
  LabelRegistry registry;
  auto held = registry.lock();
  held.insert(1, "1", kWorkerA);
  held.insert(2, "2", kWorkerA);
  held.insert(3, "1|2", kWorkerB);
  held.insert(2, "3", kWorkerA);  // replaced
  // Four inserts leave three labels, since window 2 was stored twice.
  EXPECT_EQ(held.size(), 3u);
  EXPECT_EQ(held.lookup(1), "1");
  EXPECT_EQ(held.lookup(2), "3");
  EXPECT_EQ(held.lookup(3), "1|2");
  EXPECT_EQ(held.lookup(4), "");

  EXPECT_EQ(held.remove(4, kWorkerA), 2u);  // unknown window: nothing changes
  EXPECT_EQ(held.remove(1, kWorkerA), 1u);
  EXPECT_EQ(held.lookup(1), "");
  // B's only window goes while A's is still open: B is done, A is not.
  EXPECT_EQ(held.remove(3, kWorkerB), 0u);
  // What remains is window 2, which belongs to A.
  EXPECT_EQ(held.size(), 1u);
  EXPECT_EQ(held.remove(2, kWorkerA), 0u);
  EXPECT_EQ(held.size(), 0u);
}

// forget_identify_label returns true once the calling worker has no labels left, whatever other
// workers still hold. If it looked at the whole map, A would have to wait for B's windows.
TEST(IdentifyLabels, OverlappingWorkersEachEndWithTheirOwnLastWindow) {
  LabelRegistry registry;
  ASSERT_TRUE(store_identify_label(registry, 1, "1", kWorkerA));
  ASSERT_TRUE(store_identify_label(registry, 2, "2", kWorkerA));
  ASSERT_TRUE(store_identify_label(registry, 3, "1", kWorkerB));  // a second click meanwhile
  EXPECT_EQ(identify_label_to_paint(registry, 2), "2");
  EXPECT_EQ(identify_label_to_paint(registry, 3), "1");
  EXPECT_EQ(identify_label_to_paint(registry, 9), "");

  // Window 2 of the same worker is still open, so this isn't the end for A.
  EXPECT_FALSE(forget_identify_label(registry, 1, kWorkerA));
  EXPECT_TRUE(forget_identify_label(registry, 2, kWorkerA));  // B's label is still there
  EXPECT_EQ(identify_label_to_paint(registry, 3), "1");
  EXPECT_TRUE(forget_identify_label(registry, 3, kWorkerB));
  EXPECT_EQ(registry.lock().size(), 0u);
}

TEST(IdentifyLabels, ExceptionWhileHoldingTheLockSetsTheMarkForGood) {
  LabelRegistry registry;
  ASSERT_TRUE(store_identify_label(registry, 1, "1", kWorkerA));
  // The exception is caught inside the thread, because one that leaves a thread function ends the
  // program.
  std::thread worker([&registry] {
    try {
      // The lock has to be taken inside the try block: it is the unwinding past held that releases
      // the lock and sets the mark.
      auto held = registry.lock();
      held.insert(2, "2", kWorkerA);
      throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
  });
  worker.join();

  EXPECT_TRUE(registry.lock().failed());
  // A store after the failure is refused and adds nothing, as the lookup of window 3 below
  // confirms.
  EXPECT_FALSE(store_identify_label(registry, 3, "3", kWorkerA));
  EXPECT_EQ(identify_label_to_paint(registry, 1), "");  // painting shows no text
  // True even for a window and a worker the map has never seen, so no worker stays behind waiting
  // for a count.
  EXPECT_TRUE(forget_identify_label(registry, 9, kWorkerB));  // quit at once
  {
    auto held = registry.lock();
    EXPECT_TRUE(held.failed());  // never cleared
    EXPECT_EQ(held.lookup(3), "");
    // Windows 1 and 2, both stored before the throw, are still in the map.
    EXPECT_EQ(held.size(), 2u);  // the forget above touched nothing
  }
}

// The mark is for an exception that begins while the lock is held. Here the exception is already
// under way when the lock is taken, so a check that only asks whether one is in flight would set
// the mark wrongly.
TEST(IdentifyLabels, NormalReleaseAndAnUnwindThatBeganEarlierLeaveTheMarkClear) {
  LabelRegistry registry;
  // A destructor that runs during an unwind takes and releases the lock normally.
  struct TakesLockOnUnwind {
    LabelRegistry& registry;
    ~TakesLockOnUnwind() { registry.lock().insert(7, "7", kWorkerA); }
  };
  try {
    // The throw below destroys this object, and its destructor takes the lock in the middle of the
    // unwind.
    TakesLockOnUnwind during_unwind{registry};
    throw std::runtime_error("earlier failure");
  } catch (const std::runtime_error&) {
  }
  { auto held = registry.lock(); }
  auto held = registry.lock();
  EXPECT_FALSE(held.failed());
  // The insert made during the unwind took effect.
  EXPECT_EQ(held.lookup(7), "7");
}

TEST(IdentifyLabels, WorkersChangingTheMapTogetherLoseNothing) {
  LabelRegistry registry;
  constexpr int kPerWorker = 400;
  std::vector<std::thread> workers;
  // Each worker uses its own block of window keys, 1000 to 1399 for the first, so no two of them
  // replace each other's labels.
  for (WorkerId w = 1; w <= 4; ++w) {
    workers.emplace_back([&registry, w] {
      for (int i = 0; i < kPerWorker; ++i)
        store_identify_label(registry, w * 1000 + i, std::to_string(i), w);
      // Every second window closes again.
      for (int i = 0; i < kPerWorker; i += 2) forget_identify_label(registry, w * 1000 + i, w);
    });
  }
  // Counting is only meaningful once all workers have finished.
  for (std::thread& t : workers) t.join();
  auto held = registry.lock();
  EXPECT_FALSE(held.failed());
  // Each worker stores 400 labels and removes the 200 with an even i, which leaves 4 * 200 = 800.
  EXPECT_EQ(held.size(), 4u * kPerWorker / 2);
  for (WorkerId w = 1; w <= 4; ++w) {
    EXPECT_EQ(held.lookup(w * 1000 + 1), "1");
    EXPECT_EQ(held.lookup(w * 1000 + 2), "");
  }
  // Key 0 was never stored, so this removes nothing and just reads worker 3's count, 200.
  EXPECT_EQ(held.remove(0, 3), kPerWorker / 2u);
}

}  // namespace
}  // namespace zel::gui
