// The state of the icon maker window, shared by its panels, and the monitor refresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display_api.h"
#include "display/monitors.h"

namespace zel::gui {

class IconCreation;

struct StatusLine {
  bool is_error = false;
  std::string text;
  friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

// What identifies one monitor's state for change detection.
struct MonitorKey {
  std::string device_path;
  std::optional<std::string> gdi_name;
  std::optional<std::pair<uint32_t, uint32_t>> resolution;
  std::optional<std::pair<int32_t, int32_t>> position;
  friend bool operator==(const MonitorKey&, const MonitorKey&) = default;
};

// The machine behind the window. Production code passes the real display seam, the steady
// clock and the Windows implementation of icon creation; tests pass fakes.
struct GuiServices {
  display::DisplayApi* display = nullptr;
  std::chrono::steady_clock::time_point (*now)() = [] { return std::chrono::steady_clock::now(); };
  IconCreation* creation = nullptr;
};

inline constexpr const char* kDefaultLauncher = "C:\\Program Files\\ZEL4_QMA\\TarvaneLauncher\\Launcher.exe";
inline constexpr const char* kDefaultIconName = "ZELランチャー";
inline constexpr uint32_t kDefaultWaitSecs = 3;

struct IconApp {
  std::vector<display::MonitorInfo> monitors;
  std::vector<display::MonitorGroup> rows;
  std::string launcher = kDefaultLauncher;
  std::string icon_name = kDefaultIconName;
  std::optional<StatusLine> status;
  std::chrono::steady_clock::time_point last_refresh{};
  uint32_t wait_secs = kDefaultWaitSecs;
  bool rows_changed = true;

  GuiServices services;
};

// The state as the window starts: defaults, last_refresh now, then the first refresh.
IconApp make_icon_app(const GuiServices& services);

std::vector<MonitorKey> monitor_keys(const std::vector<display::MonitorInfo>& monitors);

// Re-reads the monitors and regroups them; sets rows_changed when the monitor set differs.
void refresh_monitors(IconApp& app);

// True when update() should refresh: 2 whole seconds or more since the last refresh.
bool refresh_due(const IconApp& app);

}  // namespace zel::gui
