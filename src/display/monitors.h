// Reading the connected monitors: the raw topology query, the target-name request, the
// enumeration with its fixed numbering, the monitor groups (duplicated displays) and the
// arrangement described in words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display_api.h"
#include "display/records.h"
#include "support/result.h"

namespace zel::display {

struct MonitorInfo {
  std::string device_path;
  std::string friendly_name;
  std::string adapter_path;
  std::optional<std::string> gdi_name;  // present exactly while the monitor is in use
  std::optional<std::pair<uint32_t, uint32_t>> resolution;
  std::optional<std::pair<int32_t, int32_t>> position;
  std::optional<double> refresh_rate;
  uint32_t target_id = 0;
  Luid adapter_id;
  uint32_t output_technology = 0;
  uint32_t connector_instance = 0;
  uint64_t number = 0;
};

struct MonitorSortKey {
  std::string adapter_path;  // ASCII-folded
  uint32_t connector_rank = 0;
  uint32_t target_id = 0;
};

// Indices into the MonitorInfo list it was built from.
using MonitorGroup = std::vector<uint64_t>;

Result<DisplayConfig> query_display_config(DisplayApi& api, uint32_t flags);
std::optional<TargetDeviceName> query_target_name(DisplayApi& api, Luid adapter, uint32_t target_id);
Result<std::vector<MonitorInfo>> enumerate_monitors(DisplayApi& api);

uint32_t connector_priority(uint32_t output_technology);
MonitorSortKey monitor_sort_key(const MonitorInfo& monitor);
bool compare_monitors(const MonitorInfo& a, const MonitorInfo& b);
const char* connector_text(uint32_t output_technology);

std::vector<MonitorGroup> group_monitors(const std::vector<MonitorInfo>& monitors);
std::string group_label(const std::vector<MonitorInfo>& monitors, const MonitorGroup& group);
std::string monitor_display_name(const std::string& friendly_name);
std::string describe_display_form(const std::vector<MonitorInfo>& monitors,
                                  const std::vector<MonitorGroup>& groups);

// The main monitor: in use, with its source at (0, 0).
bool is_main_monitor(const MonitorInfo& monitor);

}  // namespace zel::display
