/*
 * Turns single toml++ nodes into plain values, or into ReaderErrors with fixed wording. The
 * integer readers check the node's kind first and its range second; invalid_type and invalid_value
 * attach the node's position, while missing_field and invalid_length leave it empty for the caller
 * to fill through at(). found_phrase words what stood in the document, with integer_phrase and
 * float_text spelling out the numbers. sorted_entries gives the table readers a fixed key order,
 * and with it a fixed choice of the fault reported first.
 */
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

// Collects the digits from last to first and turns them round: 1920 gives 0, 2, 9, 1. The loop
// tests at its end so that zero still yields "0".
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
  // u64 needs its own test: compared with a u64 limit, v would be converted to unsigned, and -1
  // would become the largest value and pass. The limits of the 32-bit kinds widen to 64 signed
  // bits instead, so there -1 stays below 0.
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
      // Negating the lowest 64-bit value directly would overflow. Adding 1 first keeps it in
      // range, and the 1 is given back in 128 bits: -2^63 becomes 2^63 - 1, then 2^63.
      const auto magnitude = v < 0 ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
      return integer_phrase(v < 0, magnitude);
    }
    case toml::node_type::floating_point:
      return fmt::format("floating point `{}`", float_text(value.as_floating_point()->get()));
    case toml::node_type::string: return fmt::format("string {}", debug_quoted(value.as_string()->get()));
    case toml::node_type::array: return "sequence";
    default: return "map";  // tables and the three date-time kinds
  }
}

std::string integer_phrase(bool negative, unsigned __int128 magnitude) {
  constexpr unsigned __int128 one = 1;
  std::string phrase = fmt::format("integer `{}{}`", negative ? "-" : "", decimal(magnitude));
  // The negative side reaches one further than the signed maximum: a magnitude of 2^63 still fits,
  // and 2^63 + 1 gets " as i128". Positive values count as 64-bit up to 2^64 - 1.
  const bool fits_64 = negative ? magnitude <= (one << 63) : magnitude <= std::numeric_limits<std::uint64_t>::max();
  if (fits_64) return phrase;
  const bool fits_signed_128 = negative ? magnitude <= (one << 127) : magnitude < (one << 127);
  return fmt::format("{} as {}", phrase, fits_signed_128 ? kind_word::i128 : kind_word::u128);
}

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The shortest digits that read back come from the scientific form ("1.5e-07"); fixed
  // notation would print the exact binary value of a large number instead ("...8368").
  char buffer[64];
  // The shortest scientific form of a double takes at most 24 characters, so the buffer cannot run
  // out and the result's error code is not looked at.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::string out;
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  // Keeps the mantissa's digits without the point: "1.5e-07" gives "15", with the exponent -7 read
  // below.
  for (const char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exponent_text = text.substr(e + 1);
  // std::from_chars accepts a minus sign but no plus; with the "+" left in, "+03" would fail to
  // parse and the exponent would stay 0.
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  // Digits before the decimal point: the first digit stands at 10^exponent.
  const long before_point = static_cast<long>(exponent) + 1;
  const long count = static_cast<long>(digits.size());
  if (digits == "0") {
    out += "0.0";
  } else if (before_point <= 0) {
    // 1.5e-07 has before_point -6, so six zeros go between the point and "15": "0.00000015".
    out += "0." + std::string(static_cast<std::size_t>(-before_point), '0') + digits;
  } else if (before_point >= count) {
    // 1920 arrives as "1.92e+03": digits "192", before_point 4, so one zero is added and the
    // result is "1920.0".
    out += digits + std::string(static_cast<std::size_t>(before_point - count), '0') + ".0";
  } else {
    // The point falls inside the digits: 12.5 arrives as "1.25e+01", and "125" is split after two
    // digits.
    out += digits.substr(0, static_cast<std::size_t>(before_point)) + "." +
           digits.substr(static_cast<std::size_t>(before_point));
  }
  return out;
}

// The entries borrow key texts and nodes from `table`, so they are valid only while it lives
// unchanged. Keys are unique within a table, so the sort has no ties to settle.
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
  // The first element that is not a string ends the list, and the error points at that element,
  // not at the whole array.
  for (const toml::node& element : *array) texts.push_back(ZEL_TRY(at(element, read_text(element))));
  return texts;
}

ReadResult<std::uint64_t> read_u64(const toml::node& value) { return read_integer<std::uint64_t>(value, kind_word::u64); }
ReadResult<std::uint32_t> read_u32(const toml::node& value) { return read_integer<std::uint32_t>(value, kind_word::u32); }
ReadResult<std::int32_t> read_i32(const toml::node& value) { return read_integer<std::int32_t>(value, kind_word::i32); }

}  // namespace zel::record
