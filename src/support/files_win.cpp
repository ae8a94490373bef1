// Windows side of support/files.h: Win32 file calls, GetLastError codes and FormatMessageW texts.
#include <windows.h>

#include <atomic>
#include <string>

#include <fmt/format.h>

#include "support/files.h"
#include "support/text.h"
#include "support/win_handle.h"

namespace zel::files {
namespace {


Err<std::string> error_from(DWORD code) { return err(system_error_text(static_cast<int>(code))); }
Err<std::string> last_error() { return error_from(::GetLastError()); }

bool is_folder(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Result<void> write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return last_error();
    if (written == 0) return err(std::string(kShortWrite));
    bytes.remove_prefix(written);
  }
  return {};
}

// A name of our own in the record's folder, so the final move stays on one volume.
std::filesystem::path temporary_sibling(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
  return temp;
}

}  // namespace

std::string system_error_text(int code) {
  wchar_t buffer[1024];
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(code), 0, buffer, sizeof buffer / sizeof buffer[0], nullptr);
  // System messages end with "\r\n"; the text goes inside a longer message.
  std::string message =
      length == 0 ? std::string("Unknown error")
                  : trim(utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), length)));
  return fmt::format("{} (os error {})", message, code);
}

Result<std::string> read_file(const std::filesystem::path& path) {
  UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return last_error();
  // Read in place into room for the whole file: a font file can be 46 MiB, and growing the
  // text piece by piece copied it over and over.
  std::string bytes;
  LARGE_INTEGER size{};
  constexpr std::size_t kPiece = 1 << 20;
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
    bytes.reserve(static_cast<std::size_t>(size.QuadPart) + kPiece);  // the last piece fits too
  for (;;) {
    const std::size_t filled = bytes.size();
    bytes.resize(filled + kPiece);
    DWORD read = 0;
    if (!::ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(kPiece), &read, nullptr)) return last_error();
    bytes.resize(filled + read);
    if (read == 0) break;
  }
  return bytes;
}

Result<void> create_folders(const std::filesystem::path& folder) {
  if (folder.empty() || ::CreateDirectoryW(folder.c_str(), nullptr)) return {};
  DWORD code = ::GetLastError();
  if ((code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND) && folder.has_parent_path() &&
      folder.parent_path() != folder) {
    ZEL_TRY(create_folders(folder.parent_path()));
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return {};
    code = ::GetLastError();
  }
  // An existing folder is fine (also a drive root, which reports access denied); a file is not.
  if ((code == ERROR_ALREADY_EXISTS || code == ERROR_ACCESS_DENIED) && is_folder(folder)) return {};
  return error_from(code);
}

Result<void> replace_file(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::path temp;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temp = temporary_sibling(path);
    raw = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return last_error();
  }
  if (raw == INVALID_HANDLE_VALUE) return last_error();
  UniqueHandle file(raw);

  const auto fail = [&](Err<std::string> error) {
    file.close();
    ::DeleteFileW(temp.c_str());
    return error;
  };
  if (auto written = write_all(file.get(), contents); !written) return fail(err(written.error()));
  if (!::FlushFileBuffers(file.get())) return fail(last_error());
  if (const DWORD code = file.close(); code != 0) return fail(error_from(code));
  if (!::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail(last_error());
  return {};
}

std::optional<std::filesystem::path> program_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    // A full buffer means the name was cut short: grow and ask again.
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zel::files
