/*
 * Converts text between UTF-8 and UTF-16 and trims, compares and quotes it. The loops that read
 * UTF-8 advance by the length decode_utf8 returns, which is at least 1, so they end even on
 * invalid bytes. append_utf8 is its counterpart for writing. The ASCII helpers work byte by byte,
 * which leaves multi-byte characters intact because their bytes are all 0x80 or above. No state is
 * kept between calls.
 */
#include "support/text.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

namespace zel {

namespace {

struct Range {
  char32_t first, last;
};

// Characters a message shows as \u{…} rather than as themselves: format characters, private
// use, non-characters and the common combining marks (which would fuse with the quote before
// them). Control characters and white space other than the blank are tested apart.
constexpr Range kShownAsCode[] = {
    {0x00AD, 0x00AD},   {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},
    {0x2066, 0x206F},   {0x20D0, 0x20FF},   {0x302A, 0x302F},   {0x3099, 0x309A},   {0xE000, 0xF8FF},
    {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF}, {0xF0000, 0x10FFFF},
};

bool shown_as_code(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  if (c != U' ' && is_white_space(c)) return true;
  if ((c & 0xFFFE) == 0xFFFE) return true;  // U+xFFFE and U+xFFFF on every plane
  return std::any_of(std::begin(kShownAsCode), std::end(kShownAsCode),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

}  // namespace


// The caller must pass i < s.size(), since the first byte is read unchecked. `out` starts as
// U+FFFD, so each early `return 1` reports a bad byte and lets the caller resume at the next one.
std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& out) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  out = 0xFFFD;
  if (c < 0x80) {
    out = c;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  // 0xC0 and 0xC1 could only begin overlong two-byte forms. Leaving them out here is why the
  // overlong test below needs no case for len 2.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    return 1;
  }
  // Must come before the continuation bytes are read. A character cut off at the end, such as E3
  // 81, gives one U+FFFD per byte.
  if (i + len > s.size()) return 1;
  // Each continuation byte adds six bits: for E3 81 82, cp goes 0x3, 0xC1, 0x3042.
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are invalid.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 1;
  out = cp;
  return len;
}

// Does not check c: surrogates would be encoded as three bytes, so callers must replace them
// first, as utf16_to_utf8 does.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A high surrogate in the last
    // unit fails the bounds test and falls to the replacement branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    i += decode_utf8(s, i, c);
    if (c >= 0x10000) {
      // The remaining 20 bits split into two halves of ten: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

bool is_valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(s, i, c);
    // A genuine U+FFFD in the text is three bytes long (EF BF BD), so only length 1 marks a
    // decoding failure.
    if (c == 0xFFFD && n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += n;
  }
  return true;
}

std::string wide_field_text(const char16_t* field, std::size_t units) {
  // The count is tested before the unit is read, so a completely filled field needs no terminating
  // zero.
  std::size_t n = 0;
  while (n < units && field[n] != 0) ++n;
  return utf16_to_utf8(std::u16string_view(field, n));
}

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    char32_t c;
    const std::size_t n = decode_utf8(s, begin, c);
    // An invalid byte decodes to U+FFFD, which is not white space, so it stops the trimming and is
    // kept.
    if (!is_white_space(c)) break;
    begin += n;
  }
  // Scan forward to find the end of the last non-white character; UTF-8 cannot be walked
  // backwards safely when it may hold invalid bytes.
  std::size_t end = begin;
  // `end` moves only past non-white characters, so inner blanks survive: "a b  " ends at 3. Text
  // that is all white space leaves end equal to begin and gives "".
  for (std::size_t i = begin; i < s.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(s, i, c);
    i += n;
    if (!is_white_space(c)) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

bool ascii_iends_with(std::string_view text, std::string_view suffix) {
  // The size test also keeps the subtraction below from wrapping when the suffix is longer than
  // the text.
  return text.size() >= suffix.size() &&
         ascii_iequals(text.substr(text.size() - suffix.size()), suffix);
}

std::string one_line(std::string_view text) {
  std::string out(text);
  // Only line feeds change, so "\r\n" becomes "\r" and a blank.
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    i += decode_utf8(text, i, c);
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      case 0: out += "\\0"; break;
      default:
        if (shown_as_code(c)) out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
        else append_utf8(out, c);
    }
  }
  out += '"';
  return out;
}

}  // namespace zel
