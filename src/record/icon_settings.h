// The icon record: one TOML file per icon in the folder "icons" beside the executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "display/layout.h"
#include "record/reader_error.h"
#include "support/result.h"

namespace zel::record {

struct IconSettings {
  std::string name;
  std::string program;
  uint32_t wait_secs = 0;
  std::string created;
  display::Layout layout;
  friend bool operator==(const IconSettings&, const IconSettings&) = default;
};

// Cleans a typed icon name into the name of the record, its file and its shortcut.
std::string sanitize_icon_name(const std::string& name);

// The folder "icons" beside the running executable ("." when its path is unknown).
std::filesystem::path icons_folder();

// Writes the record into `folder` (icons_folder() in the program); returns the record path
// as text, or an error text ready to show. A failed save leaves an earlier record whole.
Result<std::string> save_icon_settings(const IconSettings& settings, const std::filesystem::path& folder);
Result<std::string> save_icon_settings(const IconSettings& settings);

// The document text exactly as save_icon_settings writes it, or the writer's error (a text
// that is not valid UTF-8 could not be read back, so it is refused).
Result<std::string> icon_settings_document(const IconSettings& settings);

// Reads a record file; the error text is ready to show (it may span several lines). Reading
// never writes anything.
Result<IconSettings> load_icon_settings(const std::string& path);

// The top-level keys, by field index; keys are compared byte for byte.
enum class IconSettingsField { name = 0, program = 1, wait_secs = 2, created = 3, layout = 4, other = 5 };
IconSettingsField icon_settings_field(std::string_view key);

// Reads a whole record text (a leading byte-order mark is skipped). The error points at the
// value it concerns; reader_error_text renders it.
Result<IconSettings, ReaderError> parse_icon_settings(std::string_view text);

}  // namespace zel::record
