/*
 * Builds a Windows icon from pixels and reads its colour bitmap back through GDI to compare size,
 * depth and values. The reader returns no pixels when the icon cannot be queried, which the size
 * assertion then catches.
 */
#include "gui/window_icon_win.h"

#include <gtest/gtest.h>

#include "gui/window_icon.h"

namespace zel::gui {
namespace {

// GetIconInfo hands its caller new bitmaps to delete; this frees them on scope exit, after the
// pixels are copied out.
struct Bitmap {
  HBITMAP handle;
  ~Bitmap() {
    if (handle) DeleteObject(handle);
  }
};

// The colour bitmap of an icon read back as top-down 32-bit pixels.
std::vector<uint32_t> colour_pixels(HICON icon, BITMAP& shape) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  const Bitmap colour{info.hbmColor}, mask{info.hbmMask};
  GetObjectW(colour.handle, sizeof(shape), &shape);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = shape.bmWidth;
  // A negative height asks for rows from the top down, so index 0 is the top-left pixel.
  format.bmiHeader.biHeight = -shape.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(shape.bmWidth) * static_cast<std::size_t>(shape.bmHeight));
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, colour.handle, 0, static_cast<UINT>(shape.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST(WindowIconHandle, KeepsTheSizeAndTheColoursWithAlpha) {
  std::vector<uint32_t> pixels(64 * 64, 0x80FF0000u);  // red at half alpha
  // One odd corner reveals a flip: upside down, the blue would come back at index 63 * 64 = 4032.
  pixels[0] = 0xFF0000FFu;                            // the top-left pixel opaque blue
  const UniqueIcon icon = make_window_icon(pixels);
  ASSERT_TRUE(icon);
  BITMAP shape{};
  const std::vector<uint32_t> back = colour_pixels(icon.get(), shape);
  EXPECT_EQ(shape.bmWidth, 64);
  EXPECT_EQ(shape.bmHeight, 64);
  EXPECT_EQ(shape.bmBitsPixel, 32);
  ASSERT_EQ(back.size(), pixels.size());
  EXPECT_EQ(back[0], 0xFF0000FFu);
  // Red stays 0xFF at half alpha; premultiplied it would read 0x80800000.
  EXPECT_EQ(back[64 * 64 - 1], 0x80FF0000u);
}

TEST(WindowIconHandle, WrongPixelCountGivesNoIcon) {
  EXPECT_FALSE(make_window_icon({}));
  // 1024 pixels make a full square, yet not the 4096 of a 64 x 64 icon.
  EXPECT_FALSE(make_window_icon(std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu)));
}

}  // namespace
}  // namespace zel::gui
