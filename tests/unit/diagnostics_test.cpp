/*
 * Checks the text of the diagnostics, from single monitor and path lines up to the whole report on
 * a saved record. StringConsole gathers the output in a string, and a simulated display supplies
 * the machine. The record tests first capture and save a record, then change the simulated machine
 * where needed, and finally run the check, so record and machine can disagree. They also look at
 * the calls the display received, since the check may validate but must not change anything.
 */
#include "app/diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/record_check.h"
#include "display/layout.h"
#include "fakes/sim_display.h"
#include "record/icon_settings.h"

namespace zel::app {

struct StringConsole : Console {
  std::string text;
  void write(std::string_view s) override { text += s; }
};

namespace {

using display::MonitorInfo;

TEST(MonitorLines, InUseMainMonitorWithAllFields) {
  MonitorInfo m;
  m.number = 1;
  m.friendly_name = "";
  m.gdi_name = "\\\\.\\DISPLAY1";
  m.resolution = std::pair<uint32_t, uint32_t>{1920, 1080};
  m.position = std::pair<int32_t, int32_t>{0, 0};
  // Printed as a signed number, so 0x80000000 appears as -2147483648 after the connector's name.
  m.output_technology = 0x80000000;
  m.connector_instance = 0;
  m.adapter_path = "";
  // The high part is printed first, so -1 gives ffffffff before 000003f0. The empty adapter path
  // leaves two blanks in front of it.
  m.adapter_id = {0x3f0, -1};
  m.target_id = 4352;
  m.device_path = "\\\\?\\DISPLAY#Default_Monitor#0001";
  const auto [first, second] = monitor_lines(m);
  EXPECT_EQ(first,
            "1: 内蔵ディスプレイ / 名称不明 | \\\\.\\DISPLAY1 | Some((1920, 1080)) pos=Some((0, 0)) メイン | "
            "内蔵 #0 (-2147483648) | adapter  ffffffff:000003f0 target 4352");
  EXPECT_EQ(second, "   \\\\?\\DISPLAY#Default_Monitor#0001");
}

TEST(MonitorLines, UnusedAndOffOriginMonitors) {
  MonitorInfo unused;
  unused.number = 2;
  unused.friendly_name = "DELL";
  unused.output_technology = 5;
  // Without a GDI name the line says 未使用, yet the resolution and position are still printed when
  // they are known.
  unused.connector_instance = 1;
  unused.adapter_path = "\\\\?\\PCI#1";
  unused.position = std::pair<int32_t, int32_t>{0, 0};  // no gdi name: not the main monitor
  unused.resolution = std::pair<uint32_t, uint32_t>{800, 600};
  EXPECT_EQ(monitor_lines(unused).first,
            "2: DELL | 未使用 | Some((800, 600)) pos=Some((0, 0)) | HDMI #1 (5) | adapter \\\\?\\PCI#1 "
            "00000000:00000000 target 0");
  MonitorInfo no_source = unused;
  no_source.resolution.reset();
  no_source.position.reset();
  no_source.gdi_name = "\\\\.\\DISPLAY2";
  EXPECT_EQ(monitor_lines(no_source).first,
            "2: DELL | \\\\.\\DISPLAY2 | None pos=None | HDMI #1 (5) | adapter \\\\?\\PCI#1 00000000:00000000 target 0");
  // Each monitor here is a copy of the one before it, so a change to an earlier one reaches the
  // later ones too.
  MonitorInfo left = no_source;
  left.resolution = std::pair<uint32_t, uint32_t>{1280, 1024};
  left.position = std::pair<int32_t, int32_t>{-1280, 0};
  // The searched text ends with " |" directly after the position, so a main monitor mark at x =
  // -1280 would break the match.
  EXPECT_NE(monitor_lines(left).first.find("Some((1280, 1024)) pos=Some((-1280, 0)) |"), std::string::npos);
}

TEST(PrintDiagnostics, VersionArrangementAndMonitors) {
  test::SimDisplay sim;
  // No adapter is registered with the simulation, so the adapter path is empty and the expected
  // lines have two blanks after "adapter".
  sim.add_monitor({0x3f0, 0}, 0, u"P0", u"Display1", 1920, 1080, 0, 0);
  sim.add_monitor({0x3f0, 0}, 1, u"P1", u"Display2", 1280, 1024, 1920, 0);
  StringConsole out;
  print_diagnostics(sim, out, std::nullopt);
  EXPECT_EQ(out.text,
            "\n"
            "ZELアイコン作成 バージョン 1.0.0\n"
            "表示形式: 表示画面を拡張\n"
            "1: Display1 | \\\\.\\DISPLAY1 | Some((1920, 1080)) pos=Some((0, 0)) メイン | HDMI #0 (5) | adapter  "
            "00000000:000003f0 target 0\n"
            "   P0\n"
            "2: Display2 | \\\\.\\DISPLAY2 | Some((1280, 1024)) pos=Some((1920, 0)) | HDMI #0 (5) | adapter  "
            "00000000:000003f0 target 1\n"
            "   P1\n");
}

TEST(PrintDiagnostics, EmptyMachineAndEnumerationFailure) {
  test::SimDisplay none;
  StringConsole out;
  print_diagnostics(none, out, std::nullopt);
  EXPECT_EQ(out.text, "\nZELアイコン作成 バージョン 1.0.0\n表示形式: 使用中のモニターなし\n");

  test::SimDisplay failing;
  // A failed query ends the report with its error line, so the record path given below is never
  // opened.
  failing.query_results = {31};
  StringConsole out2;
  print_diagnostics(failing, out2, std::string("never.zelicon"));  // the record is not examined
  EXPECT_EQ(out2.text, "\nZELアイコン作成 バージョン 1.0.0\n列挙失敗: QueryDisplayConfig 失敗 (31)\n");
}

TEST(RecordCheckText, CcdLines) {
  display::PathInfo p{};
  p.source_info.adapter_id.low = 0x3f0;
  p.source_info.id = 1;
  // An invalid mode index is printed as -1, while valid ones stay decimal. Ids and status flags
  // are hexadecimal: target 4352 appears as 1100 and 0x1f as 1f.
  p.source_info.mode_info_idx = display::kInvalidModeIndex;
  p.source_info.status_flags = 1;
  p.target_info.adapter_id.low = 0x3f0;
  p.target_info.id = 4352;
  p.target_info.mode_info_idx = 2;
  p.target_info.status_flags = 0x1f;
  p.flags = 1;
  display::ModeInfo m{};
  m.info_type = 2;
  m.adapter_id.low = 0xabc;
  m.id = 4352;
  EXPECT_EQ(ccd_lines({p}, {m}),
            (std::vector<std::string>{"src 000003f0:1 mode -1 -> tgt 000003f0:1100 mode 2 flags 1 sflags 1 tflags 1f",
                                      "mode 0: type 2 00000abc:1100"}));
  EXPECT_TRUE(ccd_lines({}, {}).empty());
}

}  // namespace
}  // namespace zel::app

namespace zel::app {
namespace {

// A record captured on the simulated machine and saved where print_record_check can read it.
class RecordCheck : public ::testing::Test {
 protected:
  // The test's name is part of the folder, which keeps the tests of this fixture apart. The folder
  // is cleared but not created; save_icon_settings has to make it.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("zel-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    // The left monitor gets the higher target id on purpose: numbering goes by target id, so the
    // right one becomes monitor 1 and a mix-up with the order on the desktop would show.
    sim_.add_monitor({0x3f0, 0}, 4352, u"P-left", u"Left", 1920, 1080, 0, 0);
    sim_.add_monitor({0x3f0, 0}, 1, u"P-right", u"Right", 1280, 1024, 1920, 0);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Uses EXPECT because a fatal ASSERT needs a function that returns void. The record holds the
  // machine as it is at this moment, so tests change sim_ after calling this.
  std::string save_capture(std::string created) {
    auto layout = display::capture_layout(sim_);
    EXPECT_TRUE(layout.ok());
    record::IconSettings s{"確認", "C:\\launcher.exe", 3, std::move(created), *layout};
    auto path = record::save_icon_settings(s, folder_);
    EXPECT_TRUE(path.ok()) << path.error();
    return *path;
  }

  std::string check(const std::string& path) {
    StringConsole out;
    print_record_check(sim_, out, path);
    return out.text;
  }

  std::filesystem::path folder_;
  test::SimDisplay sim_;
};

TEST_F(RecordCheck, MatchingRecordValidatesWithoutChangingAnything) {
  const std::string text = check(save_capture(""));
  EXPECT_EQ(text.substr(0, text.find("復元する構成:")),
            "--- アイコン「確認」 (): 表示画面を拡張\n"
            // Target 1 is numbered before target 4352 on the same adapter and connector.
            "1: Right | 画面 1 | 1280x1024 pos=(1920, 0) | P-right\n"
            "2: Left | 画面 2 | 1920x1080 pos=(0, 0) | P-left\n");
  // The record was taken here, so rebuilding it gives the current configuration line for line.
  const auto section = [&](const std::string& heading, const std::string& next) {
    // Returns the text between two headings, both of which must occur in the output, with next
    // after heading.
    const auto begin = text.find(heading) + heading.size();
    return text.substr(begin, text.find(next) - begin);
  };
  EXPECT_EQ(section("復元する構成:\n", "今の構成:"), section("今の構成:\n", "接続できる組み合わせ:"));
  EXPECT_NE(section("今の構成:\n", "接続できる組み合わせ:").find("  src 000003f0:0 mode 0 -> tgt 000003f0:1100 mode "),
            std::string::npos);
  // The pairs in use now are listed first, followed by the remaining combinations of the two
  // targets with the two sources.
  EXPECT_EQ(section("接続できる組み合わせ:\n", "今と同じ構成:"),
            "  tgt 000003f0:1100 <- src 000003f0:0\n  tgt 000003f0:1 <- src 000003f0:1\n"
            "  tgt 000003f0:1100 <- src 000003f0:1\n  tgt 000003f0:1 <- src 000003f0:0\n");
  EXPECT_NE(text.find("\n今と同じ構成: true\n確認 (変更しない): Ok(true)\n"), std::string::npos);
  ASSERT_EQ(sim_.set_calls.size(), 1u);
  EXPECT_EQ(sim_.set_calls[0].flags, 0x460u);
}

TEST_F(RecordCheck, MissingMonitorReplacesStoredListAndFailsValidation) {
  const std::string path = save_capture("2025-01-31 09:05:00");
  // Takes away the right monitor, the second one added, together with its active path. The record
  // saved above still names it.
  sim_.targets[1].available = false;
  sim_.active.pop_back();
  const std::string text = check(path);
  EXPECT_EQ(text.substr(0, text.find('\n')), "--- アイコン「確認」 (2025-01-31 09:05:00): 表示画面を拡張");
  // The error stands in place of the rebuilt paths, and the current configuration must follow
  // directly after it.
  EXPECT_NE(text.find("復元する構成:\n  アイコン作成時のモニターが見つかりません: Right\n今の構成:\n"), std::string::npos);
  EXPECT_NE(text.find("今と同じ構成: false\n確認 (変更しない): Err(\"アイコン作成時のモニターが見つかりません: Right\")\n"),
            std::string::npos);
  // The rebuild already failed, so there was no configuration to hand to the display for
  // validation.
  EXPECT_TRUE(sim_.set_calls.empty());
}

TEST_F(RecordCheck, EmptyMachineListsNothingUnderItsHeadings) {
  // Saved first, since a capture needs a monitor in use. With no paths left, a section consists of
  // one line with just its two-blank indent.
  const std::string path = save_capture("");
  sim_.targets.clear();
  sim_.active.clear();
  const std::string text = check(path);
  EXPECT_NE(text.find("今の構成:\n  \n接続できる組み合わせ:\n  \n今と同じ構成: false\n"), std::string::npos);
}

TEST_F(RecordCheck, UnreadableRecordPrintsTheLoadErrorOnly) {
  const std::string path = (folder_ / "none.zelicon").string();
  const std::string text = check(path);
  // Only the start is compared, because the reason after it is not fixed here. The missing "---"
  // shows that the report stopped before its header.
  EXPECT_EQ(text.rfind("アイコンの設定を読み込めません (" + path + "): ", 0), 0u) << text;
  EXPECT_EQ(text.find("---"), std::string::npos);
  EXPECT_TRUE(sim_.set_calls.empty());
}

}  // namespace
}  // namespace zel::app
