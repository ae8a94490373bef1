/*
 * Builds the window's state and re-reads the monitors into it, comparing keys of the old and new
 * lists to flag a change.
 */
#include "gui/icon_app.h"

#include <fmt/format.h>

namespace zel::gui {

std::vector<MonitorKey> monitor_keys(const std::vector<display::MonitorInfo>& monitors) {
  std::vector<MonitorKey> keys;
  keys.reserve(monitors.size());
  for (const auto& m : monitors) keys.push_back({m.device_path, m.gdi_name, m.resolution, m.position});
  return keys;
}

IconApp make_icon_app(const GuiServices& services) {
  IconApp app;
  app.services = services;
  app.last_refresh = services.now();
  refresh_monitors(app);
  return app;
}

void refresh_monitors(IconApp& app) {
  // Stamped before the read, so a failed one also waits two seconds before refresh_due asks again.
  app.last_refresh = app.services.now();
  std::vector<display::MonitorInfo> fresh;
  if (auto listed = display::enumerate_monitors(*app.services.display); listed.ok()) {
    fresh = std::move(listed).value();
  } else {
    // fresh stays empty, so a failure also empties the monitors and rows below.
    app.status = StatusLine{true, fmt::format("モニターを取得できません: {}", listed.error())};
  }
  // Must run before the move replaces the old list.
  if (monitor_keys(fresh) != monitor_keys(app.monitors)) app.rows_changed = true;
  app.monitors = std::move(fresh);
  app.rows = display::group_monitors(app.monitors);
}

bool refresh_due(const IconApp& app) {
  // The cast drops fractions: 1.9 s counts as 1, not yet due.
  return std::chrono::duration_cast<std::chrono::seconds>(app.services.now() - app.last_refresh).count() >= 2;
}

}  // namespace zel::gui
