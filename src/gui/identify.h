// The monitor-number windows: one small popup per picture on its own monitor, showing the
// picture's label; they close after 3 seconds or on a click.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/monitors.h"

namespace zel::gui {

struct IdentifyItem {
  std::string device_name;  // GDI name of the row's first monitor
  std::string label;        // the row's group label, e.g. "1|2"
  friend bool operator==(const IdentifyItem&, const IdentifyItem&) = default;
};

std::optional<IdentifyItem> identify_item(const std::vector<display::MonitorInfo>& monitors,
                                          const display::MonitorGroup& row);

// Starts a detached worker thread that shows the windows and serves them until they are gone.
// Windows only; elsewhere it does nothing.
void start_identify_thread(std::vector<IdentifyItem> items);

}  // namespace zel::gui
