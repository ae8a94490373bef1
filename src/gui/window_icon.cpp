/*
 * Decodes a PNG held in memory with stb_image, whose implementation is compiled here for PNG only
 * and without file access, then repacks the bytes for Windows.
 */
#include "gui/window_icon.h"

#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace zel::gui {

std::optional<std::vector<uint32_t>> decode_window_icon(std::string_view png) {
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (png.empty() || png.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  // The final 4 forces RGBA output whatever channels the PNG has, which the four-byte stride below
  // relies on.
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &width,
                            &height, &channels, 4),
      stbi_image_free);
  if (!rgba || width != kWindowIconSize || height != kWindowIconSize) return std::nullopt;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const stbi_uc* p = rgba.get() + i * 4;
    // Bytes 11 22 33 FF (hex, R G B A) become 0xFF112233.
    pixels[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
  }
  return pixels;
}

}  // namespace zel::gui
