#include "gui/window_icon_win.h"

#include <cstring>

#include "gui/window_icon.h"

namespace zel::gui {
namespace {

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

}  // namespace

UniqueIcon make_window_icon(const std::vector<uint32_t>& pixels) {
  if (pixels.size() != static_cast<std::size_t>(kWindowIconSize) * kWindowIconSize) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWindowIconSize;
  info.bmiHeader.biHeight = -kWindowIconSize;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!colour || !bits) return nullptr;
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
  // The alpha channel decides; the mask only has to exist, all zero.
  static const uint8_t kMask[kWindowIconSize * kWindowIconSize / 8] = {};
  UniqueBitmap mask(CreateBitmap(kWindowIconSize, kWindowIconSize, 1, 1, kMask));
  if (!mask) return nullptr;
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmMask = mask.get();
  icon.hbmColor = colour.get();
  // The icon holds copies of both bitmaps; ours go when this returns.
  return UniqueIcon(CreateIconIndirect(&icon));
}

}  // namespace zel::gui
