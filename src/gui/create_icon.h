// Icon creation: the action behind "アイコン作成". Captures the configuration, checks the
// entries, validates, writes the record and the desktop shortcut, logs and confirms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/layout.h"
#include "gui/icon_app.h"
#include "record/icon_settings.h"
#include "support/result.h"

namespace zel::gui {

// Everything icon creation asks of Windows besides the display (which is app.services.display).
class IconCreation {
 public:
  IconCreation() = default;
  IconCreation(const IconCreation&) = delete;
  IconCreation& operator=(const IconCreation&) = delete;
  virtual ~IconCreation() = default;

  [[nodiscard]] virtual std::string local_timestamp() = 0;
  // Whether anything (a file or a folder) exists at the path.
  [[nodiscard]] virtual bool path_exists(const std::string& path) = 0;
  [[nodiscard]] virtual Result<std::string> desktop_shortcut_path(const std::string& name) = 0;
  [[nodiscard]] virtual bool ask_yes_no(const std::string& question) = 0;
  [[nodiscard]] virtual Result<std::string> save_icon_settings(const record::IconSettings& settings) = 0;
  [[nodiscard]] virtual Result<void> create_shortcut(const std::string& shortcut_path, const std::string& record_path,
                                                     const std::string& program, const std::string& mode) = 0;
  virtual void write_log(const std::string& message) = 0;
  virtual void show_info(const std::string& message) = 0;
};

void create_icon(IconApp& app);

std::vector<std::string> monitor_summary_lines(const std::vector<display::LayoutMonitor>& monitors);
std::vector<std::string_view> trimmed_lines(const std::vector<std::string>& lines);

}  // namespace zel::gui
