// Starting a program or opening a URI through the Windows shell, with the small text rules
// around it: quote stripping, the working folder of a path, and error texts from HRESULTs.
// The text rules are pure and build everywhere; the shell calls exist on Windows only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.h"

namespace zel {

// HRESULT_FROM_WIN32(ERROR_CANCELLED): the operator refused the elevation prompt.
inline constexpr uint32_t kElevationCancelled = 0x800704C7;

// Removes every double quote at the start and at the end; inner quotes stay.
std::string strip_quotes(std::string_view text);

// The path without its last component, by Windows path rules (both separators, drive, UNC,
// device and \\?\ prefixes). A single component gives "", and so do a root, a prefix alone and
// the empty text, which have no parent at all. A trailing separator is not a component.
std::string parent_folder(std::string_view path);

// A last-error value as an HRESULT: zero and negative values stay, others get the Win32
// facility (0x8007xxxx).
uint32_t hresult_from_win32(uint32_t code);

// The error text of a failed start, given the cleaned path and the system message of `hresult`.
std::string start_error_text(uint32_t hresult, std::string_view cleaned_path, std::string_view system_text);

// FormatMessageW output ends in line breaks and blanks; they go.
std::u16string trim_message_end(std::u16string_view text);

#ifdef _WIN32
// Trims, strips quotes and hands the path to ShellExecuteExW with the verb "open" and the
// path's folder as working folder; waits until the shell is done. The error is ready to show.
Result<void> start_program(const std::string& text);

// The system's text for an HRESULT; NTSTATUS-derived values (bit 28) are looked up in ntdll.
// Empty when Windows has no text.
std::string system_message_text(uint32_t hresult);
#endif

}  // namespace zel
