// The rules behind the settings panel, kept apart from the drawing so they can be tested as
// plain functions: the file dialog's buffer and the chosen path, the launcher warning and the
// enabling of the create button. Also the two places where the panel reaches the window: the
// file dialog and the close request (the window sets them; tests replace them).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gui/icon_app.h"

namespace zel::gui {

// The file name buffer of the launcher dialog: 1,024 UTF-16 units.
inline constexpr std::size_t kDialogBufferUnits = 1024;
using DialogBuffer = std::array<char16_t, kDialogBufferUnits>;

// The dialog's initial file name: `launcher` and a zero unit, cut to its first 1,022 units
// when longer; the rest of the buffer is zero.
DialogBuffer dialog_initial_buffer(const std::string& launcher);

// The buffer up to its first zero unit (all of it without one), as UTF-8; unpaired
// surrogates become U+FFFD.
std::string dialog_chosen_path(const DialogBuffer& buffer);

// The last component of a Windows path, or nothing for a path without one (empty, a root, a
// drive alone, a trailing "." or "..").
std::optional<std::string_view> path_file_name(std::string_view path);

// The file name up to its last dot; taken whole without a dot or when its only dot leads.
std::string_view file_stem(std::string_view file_name);

// A file was chosen in the dialog: the icon name becomes its stem (when the path has a file
// name) and the launcher becomes the path as the dialog gave it.
void take_chosen_launcher(IconApp& app, const std::string& chosen_path);

// Whether the warning under the launcher shows: the trimmed, unquoted text names nothing
// that exists. A launcher of white space only shows none.
bool launcher_warning(const std::string& launcher, const std::function<bool(const std::string&)>& exists);

// Whether anything (a file or a folder) exists at the path: its attributes can be read.
bool path_has_attributes(const std::string& path);

// The create button is enabled when a monitor is in use and the name keeps a character
// after cleaning; the launcher does not count.
bool create_button_enabled(const IconApp& app);

// What the panel asks of the window.
struct WindowHooks {
  // Shows the launcher file dialog on `buffer`; true when a file was chosen (the buffer then
  // holds its path). Unset: the dialog counts as cancelled.
  std::function<bool(DialogBuffer& buffer)> choose_launcher_file;
  // Closes the window as its title-bar button does.
  std::function<void()> close_window;
};

WindowHooks& window_hooks();

// The "参照…" button: the dialog, and on a choice the new launcher and icon name.
void choose_launcher(IconApp& app);

}  // namespace zel::gui
