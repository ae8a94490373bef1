// The window icon as a Windows icon handle. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace zel::gui {

struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// A 32-bit icon with alpha from the pixels of decode_window_icon; nothing on failure.
UniqueIcon make_window_icon(const std::vector<uint32_t>& pixels);

}  // namespace zel::gui
