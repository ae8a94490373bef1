// The window icon: the embedded PNG decoded into the 32-bit pixels of a Windows icon bitmap.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zel::gui {

inline constexpr int kWindowIconSize = 64;

// 64 x 64 pixels, top row first, each 0xAARRGGBB (the byte order B, G, R, A of a top-down
// 32-bit DIB section), not premultiplied. Nothing when the bytes are not a 64 x 64 picture.
std::optional<std::vector<uint32_t>> decode_window_icon(std::string_view png);

}  // namespace zel::gui
