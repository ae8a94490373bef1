/*
 * Checks that PNG bytes become 64 x 64 pixels, each a 32-bit value with alpha in the top byte,
 * then red, green and blue. Two pictures held as byte strings supply known input, so exact pixels
 * and refusals can be tested without a file. The last test reads a real picture from a path set at
 * build time and checks only that it decodes to the right count.
 */
#include "gui/window_icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace zel::gui {
namespace {

// 64 x 64 RGBA in four quadrants: red opaque, green half, blue clear, (10,20,30) at alpha 40.
const std::string kQuadrants(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x40\x00\x00\x00\x40"
    "\x08\x06\x00\x00\x00\xaa\x69\x71\xde\x00\x00\x00\x75\x49\x44\x41\x54\x78\xda\xed\xd0\xb1\x0d\x00"
    "\x20\x0c\x03\xc1\xd4\xd4\xd4\xd4\x8c\xc9\xe6\x01\xa6\x88\x04\x27\xeb\x7b\xeb\x22\x23\xb2\xb2\xb3"
    "\x55\x1c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xf0\x3c\xc0\xfd\x50\x59\xeb\x63\x56\x06\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x7c\x00\xb0\x01\xa9\x17\x81\x1e\x4b\xd3\xb0\xf2\x00\x00\x00\x00\x49\x45"
    "\x4e\x44\xae\x42\x60\x82",
    174);

// 1 x 1, a valid PNG of the wrong size.
const std::string kOnePixel(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
    "\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xd0"
    "\x00\x00\x04\x81\x01\x80\x2c\x55\xce\xb0\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

TEST(WindowIcon, PixelsAreTopDownBgraWithStraightAlpha) {
  const auto pixels = decode_window_icon(kQuadrants);
  ASSERT_TRUE(pixels);
  // Must stop the test on a mismatch, since the lookup below indexes without a bounds check.
  ASSERT_EQ(pixels->size(), 64u * 64u);
  const auto at = [&](int x, int y) { return (*pixels)[static_cast<std::size_t>(y * 64 + x)]; };
  EXPECT_EQ(at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(63, 0), 0x8000FF00u);
  // Clear blue keeps its colour at alpha 0; premultiplied it would be 0.
  EXPECT_EQ(at(0, 63), 0x000000FFu);
  EXPECT_EQ(at(63, 63), 0x280A141Eu);
  // (31, 31) and (32, 32) touch the centre from opposite quadrants, so a shift by one pixel shows.
  EXPECT_EQ(at(31, 31), 0xFFFF0000u);
  EXPECT_EQ(at(32, 32), 0x280A141Eu);
}

TEST(WindowIcon, AnythingElseGivesNoIcon) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a......"},
      {"cut short", kQuadrants.substr(0, 60)},
      {"wrong size", kOnePixel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decode_window_icon(c.bytes));
  }
}

TEST(WindowIcon, TheEmbeddedPictureDecodes) {
  // Binary mode matters on Windows, where text mode would turn the CR LF in the PNG signature into
  // LF.
  std::ifstream in(ZEL_WINDOW_ICON_PNG, std::ios::binary);
  ASSERT_TRUE(in) << ZEL_WINDOW_ICON_PNG;
  const std::string png(std::istreambuf_iterator<char>(in), {});
  const auto pixels = decode_window_icon(png);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->size(), 64u * 64u);
}

}  // namespace
}  // namespace zel::gui
