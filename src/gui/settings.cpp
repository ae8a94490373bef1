#include "gui/settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "record/icon_settings.h"
#include "support/shell.h"
#include "support/text.h"

#ifdef _WIN32
#include <windows.h>

#include "support/win_text.h"
#else
#include "support/paths.h"
#endif

namespace zel::gui {

DialogBuffer dialog_initial_buffer(const std::string& launcher) {
  DialogBuffer buffer{};
  std::u16string units = utf8_to_utf16(launcher);
  units.push_back(u'\0');
  // At most 1,023 units are copied and the last copied one becomes the end, so a long text
  // keeps its first 1,022 units and the dialog always finds a terminated name.
  const std::size_t copied = std::min(units.size(), kDialogBufferUnits - 1);
  std::copy_n(units.begin(), copied, buffer.begin());
  buffer[copied - 1] = u'\0';
  return buffer;
}

std::string dialog_chosen_path(const DialogBuffer& buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
  return utf16_to_utf8(std::u16string_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin())));
}

std::optional<std::string_view> path_file_name(std::string_view path) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  std::string_view rest = path;
  if (rest.size() >= 2 && separator(rest[0]) && separator(rest[1])) {
    // \\server\share (or \\?\ and \\.\ forms): the first two pieces are the prefix.
    rest.remove_prefix(2);
    for (int piece = 0; piece < 2 && !rest.empty(); ++piece) {
      std::size_t cut = 0;
      while (cut < rest.size() && !separator(rest[cut])) ++cut;
      rest.remove_prefix(cut);
      while (!rest.empty() && separator(rest.front())) rest.remove_prefix(1);
    }
  } else if (rest.size() >= 2 && rest[1] == ':' &&
             ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    rest.remove_prefix(2);
  }
  // The last piece that names something; trailing separators and "." name nothing.
  while (!rest.empty()) {
    while (!rest.empty() && separator(rest.back())) rest.remove_suffix(1);
    std::size_t start = rest.size();
    while (start > 0 && !separator(rest[start - 1])) --start;
    const std::string_view piece = rest.substr(start);
    if (piece == "..") return std::nullopt;
    if (!piece.empty() && piece != ".") return piece;
    rest = rest.substr(0, start);
  }
  return std::nullopt;
}

std::string_view file_stem(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return file_name;
  return file_name.substr(0, dot);
}

void take_chosen_launcher(IconApp& app, const std::string& chosen_path) {
  if (const auto name = path_file_name(chosen_path)) app.icon_name = std::string(file_stem(*name));
  app.launcher = chosen_path;
}

bool launcher_warning(const std::string& launcher, const std::function<bool(const std::string&)>& exists) {
  const std::string trimmed = trim(launcher);
  if (trimmed.empty()) return false;
  // Only the outer quotes go: blanks typed inside them stay part of the tested path.
  return !exists(strip_quotes(trimmed));
}

bool path_has_attributes(const std::string& path) {
#ifdef _WIN32
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path_from_utf8(path), error);
  return !error && status.type() != std::filesystem::file_type::not_found;
#endif
}

bool create_button_enabled(const IconApp& app) {
  return !app.rows.empty() && !record::sanitize_icon_name(app.icon_name).empty();
}

WindowHooks& window_hooks() {
  static WindowHooks hooks;
  return hooks;
}

void choose_launcher(IconApp& app) {
  DialogBuffer buffer = dialog_initial_buffer(app.launcher);
  const auto& choose = window_hooks().choose_launcher_file;
  if (!choose || !choose(buffer)) return;  // cancelled or failed: both fields stay as typed
  take_chosen_launcher(app, dialog_chosen_path(buffer));
}

}  // namespace zel::gui
