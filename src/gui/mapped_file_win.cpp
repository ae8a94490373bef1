/*
 * Serves a file's bytes through a shared FileBytes, mapped when possible and otherwise read into
 * memory. A mapped result owns both its view and the open file, so a string_view taken from it
 * must not outlive the last shared_ptr.
 */
#include "gui/mapped_file_win.h"

#include <windows.h>

#include <utility>

#include "support/files.h"
#include "support/win_handle.h"

namespace zel::gui {
namespace {

class MappedView final : public FileBytes {
 public:
  MappedView(UniqueHandle file, const void* base, std::size_t size)
      : file_(std::move(file)), base_(base), size_(size) {}
  // The body runs before file_ is destroyed, so the view is gone before the handle that keeps
  // writers out closes.
  ~MappedView() override { UnmapViewOfFile(base_); }
  std::string_view view() const override { return {static_cast<const char*>(base_), size_}; }

 private:
  // Held open without write sharing: a writer could change what the fonts read while they read.
  UniqueHandle file_;
  const void* base_;
  std::size_t size_;
};

}  // namespace

std::shared_ptr<const FileBytes> map_whole_file(const std::filesystem::path& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return nullptr;
  // The view keeps the mapping object alive once its handle is closed.
  const UniqueHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping) return nullptr;
  // Length 0 maps to the end of the mapping, whose own zero maximum size made it as long as the
  // file.
  const void* base = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
  if (!base) return nullptr;
  return std::make_shared<MappedView>(std::move(file), base, static_cast<std::size_t>(size.QuadPart));
}

std::shared_ptr<const FileBytes> read_font_file(const std::filesystem::path& path) {
  if (auto mapped = map_whole_file(path)) return mapped;
  Result<std::string> read = files::read_file(path);
  // An empty file ends here too, as null rather than zero bytes.
  if (!read || read->empty()) return nullptr;
  return copied_bytes(std::move(*read));
}

}  // namespace zel::gui
