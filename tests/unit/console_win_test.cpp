// The standard output of the diagnostics on Windows, without a console: a redirected output
// takes UTF-8 bytes, and with no output at all the text is dropped while the check runs on.
// (The console branch, UTF-16 writes, is seen end to end from cmd.exe: tests/e2e/console.sh.)
#include "app/console_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "display/layout.h"
#include "fakes/sim_display.h"
#include "record/icon_settings.h"
#include "support/paths.h"

namespace zel::app {
namespace {

namespace fs = std::filesystem;

// Sets the process's standard output for one test and puts the old one back.
class StandardOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
    folder_ = fs::temp_directory_path() / "zel-console-test";
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  HANDLE saved_ = nullptr;
  fs::path folder_;
};

TEST_F(StandardOutput, RedirectedOutputTakesUtf8Bytes) {
  const fs::path file = folder_ / "out.txt";
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_OUTPUT_HANDLE, handle);
  {
    WinConsole out;
    out.line("表示形式: 表示画面を拡張");
    out.write("");
    out.line("𠮷");
  }
  CloseHandle(handle);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "表示形式: 表示画面を拡張\n𠮷\n");
}

TEST_F(StandardOutput, WithoutAnyOutputTheTextIsDroppedAndTheCheckRunsToItsValidation) {
  test::SimDisplay sim;
  test::two_side_by_side(sim);
  record::IconSettings icon;
  icon.name = "a";
  icon.program = "C:\\a.exe";
  icon.layout = *display::capture_layout(sim);
  const auto path = record::save_icon_settings(icon, folder_);
  ASSERT_TRUE(path.ok()) << path.error();

  // As on a start from the desktop: no console and no standard output.
  FreeConsole();
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  sim.timeline.clear();
  {
    WinConsole out;
    print_diagnostics(sim, out, *path);
  }
  // Nothing was made to take the text: no console of our own, no standard output.
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), nullptr);
  ASSERT_FALSE(sim.timeline.empty());
  EXPECT_EQ(sim.timeline.back(), "validate");
}

}  // namespace
}  // namespace zel::app
