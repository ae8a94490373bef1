// The TOML writer of the icon record. It produces one fixed document form and nothing else:
// tables in the order they are started (the top level first, without a header), a blank line
// before every later table, value lines "key = value", every line ending in one line feed.
//
//   name = "Lobby"            <- top level
//                             <- blank line before each later table
//   [layout]
//   mode = "表示画面を拡張"
//
// Texts take the first of five string forms whose condition holds (toml_string_form).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace zel::record {

enum class StringForm { basic, literal, multi_line_basic, multi_line_literal, escaped };

// The form a text is written in; only valid UTF-8 texts can be written at all.
StringForm toml_string_form(std::string_view text);

// The text as a TOML string value in its form (the text must be valid UTF-8).
std::string toml_string(std::string_view text);

class TomlDocument {
 public:
  // "[name]" or "[[name]]"; `name` is the table's dotted path, e.g. "layout.ccd".
  void begin_table(std::string_view name);
  void begin_array_table(std::string_view name);

  // A text that is not valid UTF-8 is refused: it could not be read back.
  Result<void> string(std::string_view key, std::string_view text);
  void integer(std::string_view key, std::int64_t value);
  void unsigned_integer(std::string_view key, std::uint64_t value);
  // "key = []" for none, "key = [entry]" for one, one indented line per entry for more.
  Result<void> string_array(std::string_view key, const std::vector<std::string>& items);

  const std::string& text() const { return text_; }

 private:
  void header(std::string_view open, std::string_view name, std::string_view close);
  void line(std::string_view key, std::string_view value);

  std::string text_;
};

}  // namespace zel::record
