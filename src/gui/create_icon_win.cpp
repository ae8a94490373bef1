/*
 * Connects the steps of create_icon to the free functions that carry them out on Windows. Apart
 * from path_exists, each method only forwards its arguments and hands back what it gets, so a
 * failure reaches create_icon in the callee's own words.
 */
#include "gui/create_icon_win.h"

#include <windows.h>

#include "gui/shortcut_win.h"
#include "support/log.h"
#include "support/message_box.h"
#include "support/win_text.h"

namespace zel::gui {

// The qualifier is needed: inside the class the bare name finds this method, which would then call
// itself without end.
std::string WinIconCreation::local_timestamp() { return zel::local_timestamp(); }

// Any attributes at all mean something is there; a folder counts as well as a file.
bool WinIconCreation::path_exists(const std::string& path) {
  // A path whose attributes cannot be read, for instance for lack of access, counts as absent too.
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<std::string> WinIconCreation::desktop_shortcut_path(const std::string& name) {
  return gui::desktop_shortcut_path(name);
}

bool WinIconCreation::ask_yes_no(const std::string& question) { return zel::ask_yes_no(question); }

Result<std::string> WinIconCreation::save_icon_settings(const record::IconSettings& settings) {
  return record::save_icon_settings(settings);
}

Result<void> WinIconCreation::create_shortcut(const std::string& shortcut_path, const std::string& record_path,
                                              const std::string& program, const std::string& mode) {
  return gui::create_shortcut(shortcut_path, record_path, program, mode);
}

void WinIconCreation::write_log(const std::string& message) { zel::write_log(message); }

void WinIconCreation::show_info(const std::string& message) { zel::show_info(message); }

}  // namespace zel::gui
