// The number windows once the label lock carries its failure mark. A program of its own:
// the mark is process-wide and never cleared.
#include <gtest/gtest.h>

#include <stdexcept>

#include "identify_win_fixtures.h"

namespace zel::gui {
namespace {

using test::Worker;
using test::wait_until;

TEST(IdentifyWindowsAfterAFailure, WindowsShowNoTextAndTheFirstCloseEndsTheWorker) {
  try {
    auto held = identify_labels().lock();
    throw std::runtime_error("failure while holding the lock");
  } catch (const std::runtime_error&) {
  }
  ASSERT_TRUE(identify_labels().lock().failed());

  Worker worker(std::vector<IdentifyItem>{{"\\\\.\\DISPLAY1", "1"}, {"\\\\.\\DISPLAY2", "2"}});
  const std::vector<HWND> windows = worker.wait_for_windows(2, test::Labels::NotNeeded);
  ASSERT_EQ(windows.size(), 2u);
  for (HWND w : windows) {
    EXPECT_EQ(test::label_of(w), "");
    // The whole client area is background: no label is drawn.
    test::PixelCounts pixels;
    EXPECT_TRUE(wait_until([&] {
      pixels = test::count_pixels(w);
      return pixels.area > 0 && pixels.background == pixels.area;
    })) << pixels.background << " of " << pixels.area << " background, " << pixels.white << " white";
  }

  PostMessageW(windows[0], WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ASSERT_TRUE(worker.ended());
  // The worker takes its other window with it.
  EXPECT_FALSE(IsWindow(windows[0]));
  EXPECT_FALSE(IsWindow(windows[1]));
  EXPECT_EQ(identify_labels().lock().size(), 0u);
}

}  // namespace
}  // namespace zel::gui
