// The bytes of a whole file, held read-only for as long as the holder lives: on Windows a
// mapped view of the file (its pages are read when touched, nothing is copied), in the tests a
// copy in memory. The window's fonts read their files through this.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zel::gui {

class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  virtual ~FileBytes() = default;
  [[nodiscard]] virtual std::string_view view() const = 0;
};

// The bytes of a whole file, or nothing when it cannot be read.
using ReadWholeFile = std::function<std::shared_ptr<const FileBytes>(const std::string& path)>;

// Bytes held in memory.
class CopiedBytes final : public FileBytes {
 public:
  explicit CopiedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view view() const override { return bytes_; }

 private:
  std::string bytes_;
};

inline std::shared_ptr<const FileBytes> copied_bytes(std::string bytes) {
  return std::make_shared<CopiedBytes>(std::move(bytes));
}

}  // namespace zel::gui
