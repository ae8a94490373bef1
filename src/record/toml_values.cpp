#include "record/toml_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "support/text.h"

namespace zel::record {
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

std::string decimal(unsigned __int128 value) {
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return std::string(digits.rbegin(), digits.rend());
}

ReaderError invalid_value(std::int64_t value, std::string_view expected, const toml::node& at_value) {
  return ReaderError{fmt::format("invalid value: integer `{}`, expected {}", value, expected), span_of(at_value)};
}

// An integer of the field's kind, or the error for a value outside its range or of another kind.
template <class T>
ReadResult<T> read_integer(const toml::node& value, std::string_view word) {
  const auto* integer = value.as_integer();
  if (integer == nullptr) return Err{invalid_type(value, word)};
  const std::int64_t v = integer->get();
  bool in_range;
  if constexpr (std::is_same_v<T, std::uint64_t>)
    in_range = v >= 0;  // every other value of u64 is beyond what toml++ can hold
  else
    in_range = v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
  if (!in_range) return Err{invalid_value(v, word, value)};
  return static_cast<T>(v);
}

}  // namespace

SourceSpan span_of(const toml::node& value) {
  const toml::source_region& region = value.source();
  return SourceSpan{{region.begin.line, region.begin.column}, {region.end.line, region.end.column}};
}

ReaderError reader_error_from(const toml::parse_error& error) {
  const toml::source_region& region = error.source();
  return ReaderError{std::string(error.description()),
                     SourceSpan{{region.begin.line, region.begin.column}, {region.end.line, region.end.column}}};
}

ReaderError missing_field(std::string_view key) { return ReaderError{fmt::format("missing field `{}`", key), {}}; }

ReaderError invalid_length(std::size_t length, std::string_view expected) {
  return ReaderError{fmt::format("invalid length {}, expected {}", length, expected), {}};
}

ReaderError invalid_type(const toml::node& found, std::string_view expected) {
  return ReaderError{fmt::format("invalid type: {}, expected {}", found_phrase(found), expected), span_of(found)};
}

std::string found_phrase(const toml::node& value) {
  switch (value.type()) {
    case toml::node_type::boolean: return fmt::format("boolean `{}`", value.as_boolean()->get());
    case toml::node_type::integer: {
      const std::int64_t v = value.as_integer()->get();
      const auto magnitude = v < 0 ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
      return integer_phrase(v < 0, magnitude);
    }
    case toml::node_type::floating_point:
      return fmt::format("floating point `{}`", float_text(value.as_floating_point()->get()));
    case toml::node_type::string: return fmt::format("string {}", quoted_text(value.as_string()->get()));
    case toml::node_type::array: return "sequence";
    default: return "map";  // tables and the three date-time kinds
  }
}

std::string integer_phrase(bool negative, unsigned __int128 magnitude) {
  constexpr unsigned __int128 one = 1;
  std::string phrase = fmt::format("integer `{}{}`", negative ? "-" : "", decimal(magnitude));
  const bool fits_64 = negative ? magnitude <= (one << 63) : magnitude <= std::numeric_limits<std::uint64_t>::max();
  if (fits_64) return phrase;
  const bool fits_signed_128 = negative ? magnitude <= (one << 127) : magnitude < (one << 127);
  return fmt::format("{} as {}", phrase, fits_signed_128 ? kind_word::i128 : kind_word::u128);
}

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Fixed notation with the fewest digits that read back as the same double; the smallest
  // subnormal needs 3 + 323 + 1 characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string quoted_text(std::string_view text) {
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
        if (shown_as_code(c)) out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        else append_utf8(out, c);
    }
  }
  out += '"';
  return out;
}

std::vector<std::pair<std::string_view, const toml::node*>> sorted_entries(const toml::table& table) {
  std::vector<std::pair<std::string_view, const toml::node*>> entries;
  entries.reserve(table.size());
  for (auto&& [key, value] : table) entries.emplace_back(key.str(), &value);
  // string_view compares through char_traits<char>, which orders bytes as unsigned values.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

ReadResult<std::string> read_text(const toml::node& value) {
  if (const auto* text = value.as_string()) return text->get();
  return Err{invalid_type(value, "a string")};
}

ReadResult<std::vector<std::string>> read_text_list(const toml::node& value) {
  const toml::array* array = value.as_array();
  if (array == nullptr) return Err{invalid_type(value, "a sequence")};
  std::vector<std::string> texts;
  texts.reserve(array->size());
  for (const toml::node& element : *array) texts.push_back(ZEL_TRY(at(element, read_text(element))));
  return texts;
}

ReadResult<std::uint64_t> read_u64(const toml::node& value) { return read_integer<std::uint64_t>(value, kind_word::u64); }
ReadResult<std::uint32_t> read_u32(const toml::node& value) { return read_integer<std::uint32_t>(value, kind_word::u32); }
ReadResult<std::int32_t> read_i32(const toml::node& value) { return read_integer<std::int32_t>(value, kind_word::i32); }

}  // namespace zel::record
