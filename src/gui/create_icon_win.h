// The production side of icon creation: the real file system, desktop shortcut, message boxes,
// icon record folder and log. Windows only.
#pragma once

#include "gui/create_icon.h"

namespace zel::gui {

class WinIconCreation final : public IconCreation {
 public:
  [[nodiscard]] std::string local_timestamp() override;
  [[nodiscard]] bool path_exists(const std::string& path) override;
  [[nodiscard]] Result<std::string> desktop_shortcut_path(const std::string& name) override;
  [[nodiscard]] bool ask_yes_no(const std::string& question) override;
  [[nodiscard]] Result<std::string> save_icon_settings(const record::IconSettings& settings) override;
  [[nodiscard]] Result<void> create_shortcut(const std::string& shortcut_path, const std::string& record_path,
                                             const std::string& program, const std::string& mode) override;
  void write_log(const std::string& message) override;
  void show_info(const std::string& message) override;
};

}  // namespace zel::gui
