// The layout engine through the real user32 calls, on the Wine harness's two monitors
// (1920x1080 at 0,0, primary; 1280x1024 at 1920,0). Wine's SetDisplayConfig accepts every
// call and changes nothing, so these tests only validate.
#include <gtest/gtest.h>

#include "display/rebuild.h"
#include "display/restore.h"
#include "display/win_display_api.h"
#include "table_rows.h"

namespace zel::display {
namespace {

// Reads the live layout once and checks it from three sides: the monitor list, the stored path and
// mode data, and a fresh comparison with the machine. The size of the path data is fixed at two
// entries of 144, but the mode data only has to be a whole multiple of 128, so the number of modes
// is left open.
TEST(EngineOnWindows, CaptureGivesTwoMonitorsAndTwoTargets) {
  WinDisplayApi api;
  const auto layout = capture_layout(api);
  ASSERT_TRUE(layout.ok()) << layout.error();
  EXPECT_EQ(layout->mode, "表示画面を拡張");
  ASSERT_EQ(layout->monitor.size(), 2u);
  EXPECT_EQ(layout->monitor[0].number, 1u);
  EXPECT_EQ(layout->monitor[0].group, 1u);
  EXPECT_EQ(layout->monitor[0].width, 1920u);
  EXPECT_EQ(layout->monitor[0].height, 1080u);
  EXPECT_EQ(layout->monitor[0].x, 0);
  EXPECT_EQ(layout->monitor[1].group, 2u);
  EXPECT_EQ(layout->monitor[1].width, 1280u);
  EXPECT_EQ(layout->monitor[1].x, 1920);
  ASSERT_EQ(layout->ccd.targets.size(), 2u);
  // The target list and the monitor list run in parallel: index 0 means the same monitor in both.
  EXPECT_EQ(layout->ccd.targets[0], layout->monitor[0].path);
  EXPECT_EQ(layout->ccd.paths.size(), 2 * 144u);
  EXPECT_EQ(layout->ccd.modes.size() % 128, 0u);
  EXPECT_TRUE(matches_current_monitors(api, layout->monitor));
}

// ValidateOnly reports changed even though the machine already has this layout, while Apply on the
// same layout reports no change. A caller can't read the flag the same way in both modes.
TEST(EngineOnWindows, ValidateOnlyRestoreOfTheCaptureSucceeds) {
  WinDisplayApi api;
  const auto layout = capture_layout(api);
  ASSERT_TRUE(layout.ok()) << layout.error();
  const auto rebuilt = rebuild_display_config(api, *layout);
  ASSERT_TRUE(rebuilt.ok()) << display_error_text(rebuilt.error());
  EXPECT_EQ(rebuilt->paths.size(), 2u);
  const RestoreResult result = restore_layout(api, *layout, Restore::ValidateOnly);
  ASSERT_TRUE(result.ok()) << display_error_text(result.error());
  EXPECT_TRUE(result->changed);
  // Already matching: apply mode does nothing.
  const RestoreResult applied = restore_layout(api, *layout, Restore::Apply);
  ASSERT_TRUE(applied.ok()) << display_error_text(applied.error());
  EXPECT_FALSE(applied->changed);
}

TEST(EngineOnWindows, MonitorNotConnectedIsNamed) {
  WinDisplayApi api;
  auto layout = capture_layout(api);
  ASSERT_TRUE(layout.ok()) << layout.error();
  const std::string nowhere = "\\\\?\\DISPLAY#Nowhere#0009&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
  // The path is stored twice, so both copies are replaced to keep the lists in step. Monitor 0
  // stays real, which is why exactly one name is expected in the error.
  layout->ccd.targets[1] = nowhere;
  layout->monitor[1].path = nowhere;
  layout->monitor[1].name = "Nowhere 27";
  for_each_row({Restore::ValidateOnly, Restore::Apply}, [&](const Restore mode) {
    SCOPED_TRACE(mode == Restore::Apply ? "apply" : "validate only");
    const RestoreResult result = restore_layout(api, *layout, mode);
    ASSERT_FALSE(result.ok());
    // The error carries the stored monitor name and not the device path, and both modes fail in
    // the same way.
    EXPECT_EQ(result.error(), DisplayError{MissingMonitors{{"Nowhere 27"}}});
    EXPECT_EQ(display_error_text(result.error()), "アイコン作成時のモニターが見つかりません: Nowhere 27");
  });
}

}  // namespace
}  // namespace zel::display
