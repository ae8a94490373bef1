// The icon record: one TOML file per icon in the folder "icons" beside the executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "display/layout.h"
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

// The document text exactly as save_icon_settings writes it.
std::string icon_settings_document(const IconSettings& settings);

// Reads a record file; the error text is ready to show (it may span several lines).
Result<IconSettings> load_icon_settings(const std::string& path);

}  // namespace zel::record
