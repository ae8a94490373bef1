#include "support/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "support/paths.h"

#ifdef _WIN32
#include <windows.h>

#include "support/win_handle.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#endif

// Sections: [platform] environment, clock, file deletion and appending; [log] the portable steps.

namespace zel {

namespace {

// [SECTION] platform
#ifdef _WIN32


std::optional<std::filesystem::path> program_data() {
  const wchar_t* name = L"ProgramData";
  // An empty value still needs one unit for its NUL, so 0 means the variable is absent.
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  while (size != 0) {
    std::wstring value(size, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD written = GetEnvironmentVariableW(name, value.data(), size);
    // 0 is also what an empty value copies; only a vanished variable reports not found.
    if (written == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) break;
      return std::filesystem::path();
    }
    if (written < size) {
      value.resize(written);
      return std::filesystem::path(value);
    }
    size = written;  // the variable grew between the two calls
  }
  return std::nullopt;
}

std::string current_local_timestamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return timestamp_text(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

// FileDispositionInfoEx (Windows 10 1809) with its flags; defined here because the SDK headers
// hide them behind newer _WIN32_WINNT values.
struct DispositionInfoEx {
  DWORD flags;
};
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosixSemantics = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

// DeleteFileW refuses a read-only file with access denied. Such a file is opened for deletion
// and removed with the attribute ignored; systems without that flag get the attribute cleared
// first.
void delete_file(const std::filesystem::path& file) {
  if (DeleteFileW(file.c_str()) || GetLastError() != ERROR_ACCESS_DENIED) return;
  UniqueHandle h(CreateFileW(file.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h) return;
  DispositionInfoEx ex{kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly};
  if (SetFileInformationByHandle(h.get(), kFileDispositionInfoEx, &ex, sizeof ex)) return;

  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(h.get(), FileBasicInfo, &basic, sizeof basic)) return;
  const DWORD original = basic.FileAttributes;
  basic.FileAttributes &= ~DWORD{FILE_ATTRIBUTE_READONLY};
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(h.get(), FileBasicInfo, &basic, sizeof basic)) return;
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (!SetFileInformationByHandle(h.get(), FileDispositionInfo, &disposition, sizeof disposition)) {
    // Leave the file as it was found.
    basic.FileAttributes = original;
    SetFileInformationByHandle(h.get(), FileBasicInfo, &basic, sizeof basic);
  }
}

void append_bytes(const std::filesystem::path& file, std::string_view bytes) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end the file has at that
  // moment, also when other processes append at the same time.
  UniqueHandle h(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(h.get(), bytes.data(), chunk, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

#else  // POSIX, for the native build and its tests

std::optional<std::filesystem::path> program_data() {
  const char* value = std::getenv("ProgramData");
  if (!value) return std::nullopt;
  return path_from_utf8(value);
}

std::string current_local_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  if (!localtime_r(&now, &t)) return timestamp_text(1970, 1, 1, 0, 0, 0);
  return timestamp_text(static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
                        static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_hour),
                        static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec));
}

void delete_file(const std::filesystem::path& file) {
  // unlink ignores the file's own permissions, so a read-only file goes as well.
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

void append_bytes(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

#endif

}  // namespace

// [SECTION] log

std::filesystem::path log_folder() {
  const std::filesystem::path base = program_data().value_or(path_from_utf8("C:\\ProgramData"));
  return base / "zel-icon";
}

std::string timestamp_text(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                           unsigned second) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::string local_timestamp() { return current_local_timestamp(); }

void append_log_line(const std::filesystem::path& file, std::string_view message) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);  // follows links
  if (!ec && size > kLogSizeLimit) delete_file(file);
  // One write for the whole line, so lines of concurrent processes do not interleave.
  append_bytes(file, fmt::format("[{}] {}\n", local_timestamp(), message));
}

void write_log(const std::string& message) {
  std::error_code ec;
  std::filesystem::create_directories(log_folder(), ec);  // a failure shows when opening the file
  append_log_line(log_folder() / kLogFileName, message);
}

}  // namespace zel
