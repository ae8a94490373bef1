// Reading single TOML values into plain values, with the record readers' messages. This is the
// one place where toml++ meets our errors: its parse error is turned into a ReaderError here,
// and every value rule reports what it found in the same words.
//
// No value changes kind: a float, a string of digits or a boolean is never an integer, and a
// number is never a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "record/reader_error.h"
#include "support/result.h"

namespace zel::record {

template <class T>
using ReadResult = Result<T, ReaderError>;

// The names of the integer kinds in messages. toml++ keeps integers in 64 signed bits and
// refuses wider ones while parsing, so the two 128-bit words only appear through
// integer_phrase below.
namespace kind_word {
inline constexpr std::string_view u64 = "u64";
inline constexpr std::string_view u32 = "u32";
inline constexpr std::string_view i32 = "i32";
inline constexpr std::string_view i128 = "i128";
inline constexpr std::string_view u128 = "u128";
}  // namespace kind_word

SourceSpan span_of(const toml::node& value);
ReaderError reader_error_from(const toml::parse_error& error);

// Gives an error that has no position yet the position of `value`.
template <class T>
ReadResult<T> at(const toml::node& value, ReadResult<T> result) {
  if (!result.ok() && !result.error().span) result.error().span = span_of(value);
  return result;
}
inline ReaderError at(const toml::node& value, ReaderError error) {
  if (!error.span) error.span = span_of(value);
  return error;
}

// Messages.
ReaderError missing_field(std::string_view key);
ReaderError invalid_length(std::size_t length, std::string_view expected);
ReaderError invalid_type(const toml::node& found, std::string_view expected);

// Found phrases: what a message says was found instead.
std::string found_phrase(const toml::node& value);
// "integer `N`", with " as i128" or " as u128" for a value beyond 64 bits.
std::string integer_phrase(bool negative, unsigned __int128 magnitude);
// Shortest decimal that reads back as `value`, never with an exponent: 1920 gives "1920.0".
std::string float_text(double value);

// Key order for reading: ascending byte order of the key text, whatever the document order.
std::vector<std::pair<std::string_view, const toml::node*>> sorted_entries(const toml::table& table);

// Field value rules.
ReadResult<std::string> read_text(const toml::node& value);
ReadResult<std::vector<std::string>> read_text_list(const toml::node& value);
ReadResult<std::uint64_t> read_u64(const toml::node& value);
ReadResult<std::uint32_t> read_u32(const toml::node& value);
ReadResult<std::int32_t> read_i32(const toml::node& value);

}  // namespace zel::record
