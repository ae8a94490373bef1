#include "app/diagnostics.h"

#include <gtest/gtest.h>

#include "app/record_check.h"
#include "fakes/sim_display.h"

namespace zel::app {
namespace {

using display::MonitorInfo;

struct StringConsole : Console {
  std::string text;
  void write(std::string_view s) override { text += s; }
};

TEST(MonitorLines, InUseMainMonitorWithAllFields) {
  MonitorInfo m;
  m.number = 1;
  m.friendly_name = "";
  m.gdi_name = "\\\\.\\DISPLAY1";
  m.resolution = std::pair<uint32_t, uint32_t>{1920, 1080};
  m.position = std::pair<int32_t, int32_t>{0, 0};
  m.output_technology = 0x80000000;
  m.connector_instance = 0;
  m.adapter_path = "";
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
  MonitorInfo left = no_source;
  left.resolution = std::pair<uint32_t, uint32_t>{1280, 1024};
  left.position = std::pair<int32_t, int32_t>{-1280, 0};
  EXPECT_NE(monitor_lines(left).first.find("Some((1280, 1024)) pos=Some((-1280, 0)) |"), std::string::npos);
}

TEST(PrintDiagnostics, VersionArrangementAndMonitors) {
  test::SimDisplay sim;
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
  failing.query_results = {31};
  StringConsole out2;
  print_diagnostics(failing, out2, std::string("never.zelicon"));  // the record is not examined
  EXPECT_EQ(out2.text, "\nZELアイコン作成 バージョン 1.0.0\n列挙失敗: QueryDisplayConfig 失敗 (31)\n");
}

TEST(RecordCheckText, CcdLinesAndQuoting) {
  display::PathInfo p{};
  p.source_info.adapter_id.low = 0x3f0;
  p.source_info.id = 1;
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
  EXPECT_EQ(debug_quoted("a\"b\\c\td\re\nf"), "\"a\\\"b\\\\c\\td\\re\\nf\"");
  EXPECT_EQ(debug_quoted(std::string("x\0y", 3)), "\"x\\0y\"");
  EXPECT_EQ(debug_quoted("モニター\x1b\u200b"), "\"モニター\\u{1b}\\u{200b}\"");
}

}  // namespace
}  // namespace zel::app
