// Whole-file access for the icon records: read a file, make a folder tree, replace a file
// atomically, find the program's own file. One implementation per platform, so the error codes
// and texts are the real ones of the system underneath (errno on Linux, GetLastError on Windows).
//
// Every error is a text ready to put into a message: the system's message for the code, a blank
// and the code in the framing "(os error N)", e.g. "Access is denied. (os error 5)".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace zel::files {

// The system's message for `code` (errno, or a GetLastError value) and " (os error N)".
std::string system_error_text(int code);

// The text written when a write stops without the system giving a reason.
inline constexpr std::string_view kShortWrite = "failed to write whole buffer";

// Reads the whole file as bytes; never writes anything.
Result<std::string> read_file(const std::filesystem::path& path);

// Creates `folder` and every missing folder above it; an existing folder is no error.
Result<void> create_folders(const std::filesystem::path& folder);

// Writes `contents` to a new temporary file beside `path`, flushes it to disk and moves it over
// `path` (replacing a file that is there). On failure the temporary is removed and whatever was
// at `path` before is left as it was.
Result<void> replace_file(const std::filesystem::path& path, std::string_view contents);

// The running program's own file, as the system reports it.
std::optional<std::filesystem::path> program_path();

}  // namespace zel::files
