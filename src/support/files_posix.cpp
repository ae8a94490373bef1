// Linux side of support/files.h: errno and strerror, so native tests see real system errors.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "support/files.h"

namespace zel::files {
namespace {

// Sole owner of a descriptor: copying is deleted so that no two objects close the same number. A
// negative value means it holds none.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so that a failing close is reported; returns errno or 0.
  int close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor can't close the number again after another open
    // has been given it.
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Call this straight after the failing call, since a later one may overwrite errno.
Err<std::string> last_error() { return err(system_error_text(errno)); }

bool is_folder(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<void> write_all(int fd, std::string_view bytes) {
  // A write may take only part of the bytes: if 4 of 10 go out, the next round offers the
  // remaining 6. Empty input succeeds without a write.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (n == 0) return err(std::string(kShortWrite));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// A name of our own in the record's folder, so the final rename stays on one file system.
std::filesystem::path temporary_sibling(const std::filesystem::path& path) {
  // The process id separates processes, the atomic counter separates calls and threads within one:
  // "a.toml" in process 812 first gives "a.toml.812-0.tmp".
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += fmt::format(".{}-{}.tmp", ::getpid(), counter++);
  return temp;
}

}  // namespace

std::string system_error_text(int code) {
  return fmt::format("{} (os error {})", std::strerror(code), code);
}

Result<std::string> read_file(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return last_error();
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

Result<void> create_folders(const std::filesystem::path& folder) {
  if (folder.empty() || ::mkdir(folder.c_str(), 0777) == 0) return {};
  int code = errno;
  // A missing parent is made first, recursively; comparing with the parent stops at the root,
  // which is its own parent.
  if (code == ENOENT && folder.has_parent_path() && folder.parent_path() != folder) {
    ZEL_TRY(create_folders(folder.parent_path()));
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    // Another process may have made the folder meanwhile, so this newer code goes through the
    // EEXIST check below.
    code = errno;
  }
  // An existing folder is fine; an existing file of that name is not.
  if (code == EEXIST && is_folder(folder)) return {};
  return err(system_error_text(code));
}

Result<void> replace_file(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::path temp;
  int fd_number = -1;
  // O_EXCL refuses an existing file, so a leftover temporary is never overwritten; only that clash
  // tries the next name.
  for (int attempt = 0; attempt < 100 && fd_number < 0; ++attempt) {
    temp = temporary_sibling(path);
    fd_number = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_number < 0 && errno != EEXIST) return last_error();
  }
  if (fd_number < 0) return last_error();
  Fd fd(fd_number);

  // The error is built before this runs, so unlink can't change the errno it reports.
  const auto fail = [&](Err<std::string> error) {
    ::unlink(temp.c_str());
    return error;
  };
  if (auto written = write_all(fd.get(), contents); !written) return fail(err(written.error()));
  // Flush and close come before the rename, so a late write error still leaves the old file in
  // place.
  if (::fsync(fd.get()) != 0) return fail(last_error());
  if (const int code = fd.close(); code != 0) return fail(err(system_error_text(code)));
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(last_error());
  return {};
}

std::optional<std::filesystem::path> program_path() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long target silently, so a completely filled buffer counts as failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(n));
  return std::filesystem::path(buffer);
}

}  // namespace zel::files
