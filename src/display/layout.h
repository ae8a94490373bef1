// The stored form of a display arrangement (what an icon record keeps), its capture from the
// current configuration, and the test whether the monitors in use now form a stored arrangement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/display_api.h"
#include "display/monitors.h"
#include "support/result.h"

namespace zel::display {

struct LayoutMonitor {
  uint64_t number = 0;
  std::string name;
  std::string path;
  uint64_t group = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const LayoutMonitor&, const LayoutMonitor&) = default;
};

struct Ccd {
  std::vector<std::string> targets;
  std::string paths;  // hexadecimal, 144 digits per path
  std::string modes;  // hexadecimal, 128 digits per mode
  friend bool operator==(const Ccd&, const Ccd&) = default;
};

struct Layout {
  std::string mode;
  std::vector<LayoutMonitor> monitor;
  Ccd ccd;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The monitors in use, group by group and by number within a group.
std::vector<LayoutMonitor> layout_monitors(const std::vector<MonitorInfo>& monitors);
// The current arrangement, or the text of why it cannot be stored.
Result<Layout> capture_layout(DisplayApi& api);
// True when the monitors in use now sit where the stored ones sat (device paths compared with
// ASCII case folded) and are duplicated the same way; false also when they cannot be read.
bool matches_current_monitors(DisplayApi& api, const std::vector<LayoutMonitor>& stored);
// Two lowercase digits per byte, in memory order: {0x00, 0x1A, 0xFF} gives "001aff".
std::string encode_hex(const void* bytes, std::size_t size);

}  // namespace zel::display
