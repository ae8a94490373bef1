/*
 * Turns the Windows display topology into a numbered list of connected monitors, then into groups
 * that show the same picture and a phrase describing the arrangement. enumerate_monitors reads all
 * paths to find the connected targets and the active paths to learn which are in use, then sorts
 * and numbers the result. group_monitors and the group text functions refer to monitors by index
 * into that list, so the same list, in the same order, must go to each of them.
 */
#include "display/monitors.h"

#include <algorithm>
#include <fmt/format.h>

#include "support/text.h"

namespace zel::display {

Result<DisplayConfig> query_display_config(DisplayApi& api, uint32_t flags) {
  for (;;) {
    uint32_t path_count = 0, mode_count = 0;
    if (const int32_t rc = api.get_buffer_sizes(flags, path_count, mode_count); rc != 0)
      return err(fmt::format("GetDisplayConfigBufferSizes 失敗 ({})", static_cast<uint32_t>(rc)));
    DisplayConfig config;
    config.paths.resize(path_count);
    config.modes.resize(mode_count);
    const int32_t rc = api.query(flags, path_count, config.paths.data(), mode_count, config.modes.data());
    // The topology can grow between the size request and the query: ask again.
    if (rc == 122) continue;
    if (rc != 0) return err(fmt::format("QueryDisplayConfig 失敗 ({})", static_cast<uint32_t>(rc)));
    // A count lower than the requested one leaves blank records at the end, which are cut off
    // here; min keeps a higher count from adding more.
    config.paths.resize(std::min<std::size_t>(config.paths.size(), path_count));
    config.modes.resize(std::min<std::size_t>(config.modes.size(), mode_count));
    return config;
  }
}

std::optional<TargetDeviceName> query_target_name(DisplayApi& api, Luid adapter, uint32_t target_id) {
  TargetDeviceName name{};
  // The request passes only a pointer to the header, so type and size tell Windows which record
  // surrounds it and how far it may write.
  name.header = {kGetTargetName, sizeof(TargetDeviceName), adapter, target_id};
  // A failed request and an empty device path give the same result, because a target without that
  // path cannot be recognised again later.
  if (api.get_device_info(&name.header) != 0 || name.monitor_device_path[0] == 0) return std::nullopt;
  return name;
}

namespace {

bool same_target(const PathInfo& path, const Luid& adapter, uint32_t target_id) {
  return path.target_info.adapter_id == adapter && path.target_info.id == target_id;
}

}  // namespace

Result<std::vector<MonitorInfo>> enumerate_monitors(DisplayApi& api) {
  const DisplayConfig all = ZEL_TRY(query_display_config(api, kQdcAllPaths));
  const DisplayConfig active = ZEL_TRY(query_display_config(api, kQdcOnlyActivePaths));

  std::vector<MonitorInfo> monitors;
  for (const PathInfo& path : all.paths) {
    const PathTargetInfo& target = path.target_info;
    if (target.target_available == 0) continue;
    // A target is reachable through one path per source that could drive it.
    if (std::any_of(monitors.begin(), monitors.end(), [&](const MonitorInfo& m) {
          return m.adapter_id == target.adapter_id && m.target_id == target.id;
        }))
      continue;
    const auto name = query_target_name(api, target.adapter_id, target.id);
    // Nothing is recorded for a nameless target, so a later path to it passes the duplicate check
    // and asks again.
    if (!name) continue;

    MonitorInfo m;
    m.device_path = wide_field_text(name->monitor_device_path, 128);
    m.friendly_name = wide_field_text(name->monitor_friendly_device_name, 64);
    m.output_technology = name->output_technology;
    m.connector_instance = name->connector_instance;

    AdapterName adapter{};
    adapter.header = {kGetAdapterName, sizeof(AdapterName), target.adapter_id, 0};
    if (api.get_device_info(&adapter.header) == 0)
      m.adapter_path = wide_field_text(adapter.adapter_device_path, 128);

    const auto live = std::find_if(active.paths.begin(), active.paths.end(), [&](const PathInfo& p) {
      return same_target(p, target.adapter_id, target.id);
    });
    // Without an active path the GDI name, resolution, position and rate all stay unset, and
    // group_monitors leaves the monitor out.
    if (live != active.paths.end()) {
      SourceDeviceName source{};
      source.header = {kGetSourceName, sizeof(SourceDeviceName), live->source_info.adapter_id,
                       live->source_info.id};
      if (api.get_device_info(&source.header) == 0)
        m.gdi_name = wide_field_text(source.view_gdi_device_name, 32);
      const uint32_t idx = live->source_info.mode_info_idx;
      // The bound check also rejects kInvalidModeIndex, and the type check keeps the bytes of a
      // target mode from being read as a size and position.
      if (idx < active.modes.size() && active.modes[idx].info_type == kModeInfoTypeSource) {
        const ModeInfo& mode = active.modes[idx];
        m.resolution = std::pair{mode.source_width(), mode.source_height()};
        m.position = std::pair{mode.source_x(), mode.source_y()};
      }
      const Rational& rate = live->target_info.refresh_rate;
      if (rate.denominator != 0)
        m.refresh_rate = static_cast<double>(rate.numerator) / static_cast<double>(rate.denominator);
    }
    m.target_id = target.id;
    m.adapter_id = target.adapter_id;
    monitors.push_back(std::move(m));
  }
  std::stable_sort(monitors.begin(), monitors.end(), compare_monitors);
  // Numbers start at 1 and follow the sort key, so neither the query order nor whether a monitor
  // is in use affects them.
  for (std::size_t i = 0; i < monitors.size(); ++i) monitors[i].number = i + 1;
  return monitors;
}

// Ranks are 50 apart so that monitor_sort_key can add the connector instance without reaching the
// next kind while the instance is below 50: external DisplayPort instance 2 gives 202, HDMI
// instance 1 gives 251.
uint32_t connector_priority(uint32_t tech) {
  switch (tech) {
    case kTechInternal: return 50;
    case kTechDisplayPortEmbedded: return 100;
    case kTechDvi: return 150;
    case kTechDisplayPortExternal: return 200;
    case kTechHdmi: return 250;
    default: return 300;
  }
}

MonitorSortKey monitor_sort_key(const MonitorInfo& m) {
  return {ascii_lower(m.adapter_path), connector_priority(m.output_technology) + m.connector_instance,
          m.target_id};
}

bool compare_monitors(const MonitorInfo& a, const MonitorInfo& b) {
  const MonitorSortKey ka = monitor_sort_key(a), kb = monitor_sort_key(b);
  // std::string compares as unsigned bytes (char_traits<char>::compare uses memcmp semantics).
  if (const int c = ka.adapter_path.compare(kb.adapter_path); c != 0) return c < 0;
  if (ka.connector_rank != kb.connector_rank) return ka.connector_rank < kb.connector_rank;
  // Target ids settle what remains, such as two unlisted connector kinds that both rank 300 with
  // equal instances.
  return ka.target_id < kb.target_id;
}

const char* connector_text(uint32_t tech) {
  switch (tech) {
    case kTechHd15: return "VGA";
    case kTechDvi: return "DVI";
    case kTechHdmi: return "HDMI";
    case kTechDisplayPortExternal: return "DisplayPort";
    case kTechDisplayPortEmbedded: return "DisplayPort (内蔵)";
    case kTechIndirectWired: return "USB など";
    case kTechInternal: return "内蔵";
    default: return "その他";
  }
}

// Monitors fed by one source carry the same GDI name, so equal names mean a duplicated picture. In
// a list sorted by number, with monitors 1 and 3 on one source and 2 on another, the result is {0,
// 2} and {1}: indices, not numbers.
std::vector<MonitorGroup> group_monitors(const std::vector<MonitorInfo>& monitors) {
  std::vector<uint64_t> in_use;
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].gdi_name) in_use.push_back(i);
  std::stable_sort(in_use.begin(), in_use.end(),
                   [&](uint64_t a, uint64_t b) { return monitors[a].number < monitors[b].number; });
  std::vector<MonitorGroup> groups;
  for (const uint64_t i : in_use) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const MonitorGroup& g) {
      return *monitors[g.front()].gdi_name == *monitors[i].gdi_name;
    });
    if (group != groups.end())
      group->push_back(i);
    else
      groups.push_back({i});
  }
  return groups;
}

std::string group_label(const std::vector<MonitorInfo>& monitors, const MonitorGroup& group) {
  std::string label;
  for (const uint64_t i : group) {
    if (!label.empty()) label += '|';
    label += std::to_string(monitors[i].number);
  }
  return label;
}

std::string monitor_display_name(const std::string& friendly_name) {
  return friendly_name.empty() ? "内蔵ディスプレイ / 名称不明" : friendly_name;
}

std::string describe_display_form(const std::vector<MonitorInfo>& monitors,
                                  const std::vector<MonitorGroup>& groups) {
  std::string clones;
  for (const MonitorGroup& g : groups) {
    if (g.size() < 2) continue;
    if (!clones.empty()) clones += "、";
    clones += group_label(monitors, g);
  }
  // With no groups the code below would fall through to the text for an extended desktop.
  if (groups.empty()) return "使用中のモニターなし";
  if (groups.size() == 1) {
    if (!clones.empty()) return fmt::format("表示画面を複製 ({})", clones);
    // The list counts connected monitors, in use or not, so a lone monitor in use beside idle ones
    // is described by its number instead.
    if (monitors.size() == 1) return "モニター 1 台";
    return fmt::format("{} のみに表示", group_label(monitors, groups.front()));
  }
  if (!clones.empty()) return fmt::format("表示画面を拡張 + 複製 ({})", clones);
  return "表示画面を拡張";
}

bool is_main_monitor(const MonitorInfo& m) {
  return m.gdi_name && m.position && m.position->first == 0 && m.position->second == 0;
}

}  // namespace zel::display
