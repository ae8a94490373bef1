/*
 * Formats the monitor list and writes it to a Console. print_diagnostics enumerates the monitors
 * once, derives the groups and the display form from that result, prints two lines per monitor,
 * and last hands over to the record check if a path was given.
 */
#include "app/diagnostics.h"

#include <fmt/format.h>

#include "app/record_check.h"

namespace zel::app {

using display::MonitorInfo;

namespace {

// One body serves both public overloads: unsigned pairs for resolutions, signed ones for
// positions, which can be negative.
template <class T>
std::string pair_text(const std::optional<std::pair<T, T>>& pair) {
  if (!pair) return "None";
  return fmt::format("Some(({}, {}))", pair->first, pair->second);
}

}  // namespace

std::string optional_pair_text(const std::optional<std::pair<uint32_t, uint32_t>>& pair) { return pair_text(pair); }
std::string optional_pair_text(const std::optional<std::pair<int32_t, int32_t>>& pair) { return pair_text(pair); }

std::pair<std::string, std::string> monitor_lines(const MonitorInfo& m) {
  // The high half of the adapter id is cast to unsigned so that a negative value prints as eight
  // hex digits without a minus sign.
  const std::string connector =
      fmt::format("{} #{} ({}) | adapter {} {:08x}:{:08x} target {}", display::connector_text(m.output_technology),
                  m.connector_instance, static_cast<int32_t>(m.output_technology), m.adapter_path,
                  static_cast<uint32_t>(m.adapter_id.high), m.adapter_id.low, m.target_id);
  std::string first = fmt::format("{}: {} | {} | {} pos={}{} | {}", m.number,
                                  display::monitor_display_name(m.friendly_name), m.gdi_name.value_or("未使用"),
                                  optional_pair_text(m.resolution), optional_pair_text(m.position),
                                  display::is_main_monitor(m) ? " メイン" : "", connector);
  return {std::move(first), fmt::format("   {}", m.device_path)};
}

void print_diagnostics(display::DisplayApi& api, Console& out, const std::optional<std::string>& record_path) {
  out.line("");
  out.line(fmt::format("ZELアイコン作成 バージョン {}", kVersion));
  const auto monitors = display::enumerate_monitors(api);
  // A failed enumeration ends the report here, so the record check is skipped too.
  if (!monitors.ok()) {
    out.line(fmt::format("列挙失敗: {}", monitors.error()));
    return;
  }
  const auto groups = display::group_monitors(*monitors);
  // The groups are computed from this same monitor list, so pass both from one enumeration.
  out.line(fmt::format("表示形式: {}", display::describe_display_form(*monitors, groups)));
  for (const MonitorInfo& m : *monitors) {
    const auto [first, second] = monitor_lines(m);
    out.line(first);
    out.line(second);
  }
  if (record_path) print_record_check(api, out, *record_path);
}

}  // namespace zel::app
