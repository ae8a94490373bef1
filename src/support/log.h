// The machine-wide log file zel-icon.log under %ProgramData%\zel-icon, shared by the window and
// every run-mode process, and the local timestamp text that also dates new icon records.
// Logging never fails for its caller: every error inside is swallowed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zel {

// A file larger than this is deleted before the next line; one of exactly this size stays.
inline constexpr std::uintmax_t kLogSizeLimit = 1'000'000;
inline constexpr const char* kLogFileName = "zel-icon.log";

// %ProgramData% (or C:\ProgramData when unset) joined with "zel-icon". Reads the environment
// on every call.
std::filesystem::path log_folder();

// "2025-03-07 09:05:02": each field zero-padded decimal.
std::string timestamp_text(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                           unsigned second);
// The current local time as timestamp_text.
std::string local_timestamp();

// Appends "[timestamp] message" and a line feed to `file`, first deleting the file when it has
// grown past the size limit (read-only or not). Does not create the folder.
void append_log_line(const std::filesystem::path& file, std::string_view message);

// Creates the log folder when missing, then append_log_line on zel-icon.log inside it.
void write_log(const std::string& message);

}  // namespace zel
