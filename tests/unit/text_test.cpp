/*
 * Pins down the text helpers at the edges of their input: UTF-16 and UTF-8 conversion, validity,
 * fixed-size wide fields, trimming, ASCII case folding and debug quoting.
 */
#include "support/text.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(Text, Utf16ToUtf8ReplacesUnpairedSurrogates) {
  EXPECT_EQ(utf16_to_utf8(u""), "");
  EXPECT_EQ(utf16_to_utf8(u"ZEL表示"), "ZEL表示");
  EXPECT_EQ(utf16_to_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // An array, since a string literal cannot hold a lone surrogate; it has no terminator, so the
  // view is given its length.
  const char16_t lone_high[] = {u'a', 0xD800, u'b'};
  EXPECT_EQ(utf16_to_utf8(std::u16string_view(lone_high, 3)), "a\uFFFDb");
  const char16_t lone_low[] = {0xDC00};
  EXPECT_EQ(utf16_to_utf8(std::u16string_view(lone_low, 1)), "\uFFFD");
  // A high surrogate as the last unit has no next unit to pair with, and still gives one U+FFFD.
  const char16_t high_at_end[] = {u'x', 0xDBFF};
  EXPECT_EQ(utf16_to_utf8(std::u16string_view(high_at_end, 2)), "x\uFFFD");
}

TEST(Text, Utf8RoundTripAndValidity) {
  EXPECT_EQ(utf8_to_utf16("アイコン\U0001F600"), u"アイコン\U0001F600");
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("ZELアイコン作成"));
  EXPECT_FALSE(is_valid_utf8("\xFF"));
  EXPECT_FALSE(is_valid_utf8("\xE3\x82"));        // cut short
  // Decodes to 0x2F, a slash, which must be written in one byte.
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));        // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));    // surrogate
  EXPECT_TRUE(is_valid_utf8("\xEF\xBF\xBD"));     // U+FFFD itself is valid
}

TEST(Text, WideFieldStopsAtFirstZeroOrUsesWholeArray) {
  const char16_t with_zero[4] = {u'a', u'b', 0, u'c'};
  EXPECT_EQ(wide_field_text(with_zero, 4), "ab");
  // With no zero in the array, only the count of 3 ends the text.
  const char16_t full[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(wide_field_text(full, 3), "xyz");
  const char16_t empty[2] = {0, u'q'};
  EXPECT_EQ(wide_field_text(empty, 2), "");
}

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim(" \t\r\n"), "");
  EXPECT_EQ(trim("\u3000\u00A0 名前 \u3000"), "名前");
  EXPECT_EQ(trim("a b"), "a b");
  EXPECT_EQ(trim("\u200Bx\u200B"), "\u200Bx\u200B");  // zero-width space is not White_Space
  // U+0085 is White_Space, but a bare 0x85 byte is no encoding of it; only the final space goes.
  EXPECT_EQ(trim("\x85x\xFF "), "\x85x\xFF");           // invalid bytes are kept, not trimmed
}

TEST(Text, AsciiFoldingTouchesOnlyAToZ) {
  EXPECT_EQ(ascii_lower("AbZ_Ä"), "abz_Ä");
  EXPECT_TRUE(ascii_iequals("--RUN", "--run"));
  EXPECT_FALSE(ascii_iequals("--run", "--run "));
  EXPECT_TRUE(ascii_iends_with("C:\\a\\B.ZelIcon", ".zelicon"));
  // The suffix is one character longer than the text.
  EXPECT_FALSE(ascii_iends_with("zelicon", ".zelicon"));
  EXPECT_EQ(one_line("a\nb\n"), "a b ");
}

TEST(Text, DebugQuotedEscapesWhatWouldNotShow) {
  // The text with a zero byte needs its length of 3, or it would end after x.
  const std::pair<std::string, const char*> cases[] = {
      {"", "\"\""},
      {"a\"b\\c\td\re\nf", "\"a\\\"b\\\\c\\td\\re\\nf\""},
      {std::string("x\0y", 3), "\"x\\0y\""},
      {"モニター 2", "\"モニター 2\""},
      {"\x1b\u200b\u3000\u00a0", "\"\\u{1b}\\u{200b}\\u{3000}\\u{a0}\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(debug_quoted(text), quoted) << text;
}

}  // namespace
}  // namespace zel
