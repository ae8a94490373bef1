#include "display/layout.h"

#include <algorithm>

#include "support/text.h"

namespace zel::display {

std::vector<LayoutMonitor> layout_monitors(const std::vector<MonitorInfo>& monitors) {
  std::vector<LayoutMonitor> out;
  const std::vector<MonitorGroup> groups = group_monitors(monitors);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const uint64_t index : groups[g]) {
      const MonitorInfo& m = monitors[index];
      LayoutMonitor entry;
      entry.number = m.number;
      entry.name = monitor_display_name(m.friendly_name);
      entry.path = m.device_path;
      entry.group = g + 1;
      if (m.resolution) entry.width = m.resolution->first, entry.height = m.resolution->second;
      if (m.position) entry.x = m.position->first, entry.y = m.position->second;
      out.push_back(std::move(entry));
    }
  }
  return out;
}

std::string encode_hex(const void* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 0x0F];
  }
  return out;
}

Result<Layout> capture_layout(DisplayApi& api) {
  const std::vector<MonitorInfo> monitors = ZEL_TRY(enumerate_monitors(api));
  // A query of its own: the raw arrays are what the record keeps and rebuild decodes.
  const DisplayConfig active = ZEL_TRY(query_display_config(api, kQdcOnlyActivePaths));
  if (active.paths.empty()) return err("使用中のモニターがありません");

  Layout layout;
  for (const PathInfo& path : active.paths) {
    const auto name = query_target_name(api, path.target_info.adapter_id, path.target_info.id);
    // Without a device path the path could never be tied to a monitor again at restore.
    if (!name) return err("識別できないモニター (デバイスパスのないもの) が使われているため、保存できません");
    layout.ccd.targets.push_back(wide_field_text(name->monitor_device_path, 128));
  }
  layout.mode = describe_display_form(monitors, group_monitors(monitors));
  layout.monitor = layout_monitors(monitors);
  layout.ccd.paths = encode_hex(active.paths.data(), active.paths.size() * sizeof(PathInfo));
  layout.ccd.modes = encode_hex(active.modes.data(), active.modes.size() * sizeof(ModeInfo));
  return layout;
}

bool matches_current_monitors(DisplayApi& api, const std::vector<LayoutMonitor>& stored) {
  const auto monitors = enumerate_monitors(api);
  if (!monitors) return false;
  const std::vector<LayoutMonitor> current = layout_monitors(*monitors);
  if (stored.size() != current.size()) return false;

  // Each monitor in use now stands for one stored entry at most: a stored list that names one
  // monitor twice must not pair both entries with it while another monitor goes unmatched.
  std::vector<bool> used(current.size(), false);
  std::vector<std::pair<uint64_t, uint64_t>> groups;  // (stored group, current group)
  for (const LayoutMonitor& s : stored) {
    std::size_t c = 0;
    while (c < current.size() && (used[c] || !ascii_iequals(current[c].path, s.path))) ++c;
    if (c == current.size()) return false;
    const LayoutMonitor& now = current[c];
    if (now.width != s.width || now.height != s.height || now.x != s.x || now.y != s.y) return false;
    used[c] = true;
    groups.emplace_back(s.group, now.group);
  }
  // Group values are labels: only the way they split the monitors has to agree.
  for (const auto& p : groups)
    for (const auto& q : groups)
      if ((p.first == q.first) != (p.second == q.second)) return false;
  return true;
}

}  // namespace zel::display
