// The `layout` table of an icon record in both directions: write_layout appends it to the
// document, and the readers turn its TOML value back into a Layout.
//
//   [layout]                   Layout:  mode, monitor (list), ccd
//   mode = "表示画面を拡張"
//
//   [[layout.monitor]]         one LayoutMonitor each: number, name, path, group, width,
//   number = 1                 height, x, y
//   ...
//
//   [layout.ccd]               Ccd: targets, paths, modes
//   targets = ['\\?\DISPLAY#…']
//
// Each record also reads from an array of its fields in position order. The readers are pure:
// the first fault ends all reading, and nothing partial is returned.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "display/layout.h"
#include "record/toml_values.h"
#include "record/toml_writer.h"
#include "support/result.h"

namespace zel::record {

// Fields in position order (the order of the array form).
enum class LayoutField { mode, monitor, ccd };
enum class LayoutMonitorField { number, name, path, group, width, height, x, y };
enum class CcdField { targets, paths, modes };

// The field a key names; keys are compared byte for byte ("Width" names none).
std::optional<LayoutField> layout_field(std::string_view key);
std::optional<LayoutMonitorField> layout_monitor_field(std::string_view key);
std::optional<CcdField> ccd_field(std::string_view key);

// Appends "[layout]", the monitor tables and "[layout.ccd]" after the top-level lines.
Result<void> write_layout(TomlDocument& document, const display::Layout& layout);

ReadResult<display::Layout> read_layout(const toml::node& value);
ReadResult<std::vector<display::LayoutMonitor>> read_layout_monitors(const toml::node& value);
ReadResult<display::Ccd> read_ccd(const toml::node& value);

}  // namespace zel::record
