// Where a monitor-number window goes: the monitors a worker found, the match of an item's
// device name against them, and the window and font sizes taken from a monitor rectangle.
// Pure: the Windows shell feeds it the EnumDisplayMonitors results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel::gui {

// A rectangle as Windows gives it (RECT): signed virtual-screen pixels.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One display monitor as EnumDisplayMonitors reports it.
struct IdentifyMonitor {
  std::string device_name;  // szDevice, e.g. "\\.\DISPLAY1"
  ScreenRect rect;          // rcMonitor
  friend bool operator==(const IdentifyMonitor&, const IdentifyMonitor&) = default;
};

struct WindowPlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

inline constexpr int32_t kIdentifyInset = 40;
inline constexpr int32_t kIdentifyMinWidth = 240;
inline constexpr int32_t kIdentifyMinHeight = 160;

// 40 px in from the monitor's top-left corner, a quarter of its size but at least 240 x 160.
WindowPlacement identify_window_placement(const ScreenRect& monitor);

// Half the client height: a positive height asks GDI for the cell height.
int32_t identify_font_height(const ScreenRect& client);

// The same length and the same bytes once ASCII A-Z are folded; nothing else is folded.
bool device_names_match(std::string_view a, std::string_view b);

// The first monitor whose device name matches, or null.
const IdentifyMonitor* find_identify_monitor(const std::vector<IdentifyMonitor>& monitors,
                                             std::string_view device_name);

}  // namespace zel::gui
