#include "record/toml_writer.h"

#include <fmt/format.h>

#include "support/text.h"

namespace zel::record {
namespace {

// Control characters as TOML counts them; tab and line feed are judged apart.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool has_run_of_three(std::string_view text, char quote) {
  return text.find(std::string(3, quote)) != std::string_view::npos;
}

// Escapes for the two basic forms. In the multi-line form a line feed stays a line break and a
// double quote is escaped only where it would make a third one in a row (and so end the string).
std::string escaped(std::string_view text, bool multi_line) {
  std::string out;
  out.reserve(text.size());
  int quotes_in_row = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') {
      if (multi_line && quotes_in_row < 2) {
        out += '"';
        ++quotes_in_row;
      } else {
        out += "\\\"";
        quotes_in_row = 0;
      }
      continue;
    }
    quotes_in_row = 0;
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += multi_line ? "\n" : "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (is_control(c)) out += fmt::format("\\u{:04X}", c);
        else out += ch;
    }
  }
  return out;
}

// A multi-line string that holds a line feed opens with a line break, which TOML drops again;
// that keeps the first line of the text at the start of a line of its own.
std::string multi_line(std::string_view delimiter, std::string_view text, std::string_view body) {
  const bool breaks = text.find('\n') != std::string_view::npos;
  return fmt::format("{}{}{}{}", delimiter, breaks ? "\n" : "", body, delimiter);
}

}  // namespace

StringForm toml_string_form(std::string_view text) {
  bool double_quote = false, single_quote = false, backslash = false, line_feed = false, other_control = false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    double_quote |= c == '"';
    single_quote |= c == '\'';
    backslash |= c == '\\';
    line_feed |= c == '\n';
    other_control |= is_control(c) && c != '\t' && c != '\n';
  }
  if (!double_quote && !backslash && !line_feed && !other_control) return StringForm::basic;
  if (!single_quote && !line_feed && !other_control) return StringForm::literal;
  if (!backslash && !other_control && !has_run_of_three(text, '"')) return StringForm::multi_line_basic;
  if (!other_control && !has_run_of_three(text, '\'')) return StringForm::multi_line_literal;
  return StringForm::escaped;
}

std::string toml_string(std::string_view text) {
  switch (toml_string_form(text)) {
    case StringForm::basic: return fmt::format("\"{}\"", escaped(text, false));
    case StringForm::literal: return fmt::format("'{}'", text);
    case StringForm::multi_line_basic: return multi_line("\"\"\"", text, escaped(text, true));
    case StringForm::multi_line_literal: return multi_line("'''", text, text);
    case StringForm::escaped: break;
  }
  if (text.find('\n') != std::string_view::npos) return multi_line("\"\"\"", text, escaped(text, true));
  return fmt::format("\"{}\"", escaped(text, false));
}

void TomlDocument::header(std::string_view open, std::string_view name, std::string_view close) {
  if (!text_.empty()) text_ += '\n';
  text_ += fmt::format("{}{}{}\n", open, name, close);
}

void TomlDocument::begin_table(std::string_view name) { header("[", name, "]"); }
void TomlDocument::begin_array_table(std::string_view name) { header("[[", name, "]]"); }

void TomlDocument::line(std::string_view key, std::string_view value) {
  text_ += fmt::format("{} = {}\n", key, value);
}

Result<void> TomlDocument::string(std::string_view key, std::string_view text) {
  if (!is_valid_utf8(text)) return err(fmt::format("the value of `{}` is not valid UTF-8", key));
  line(key, toml_string(text));
  return {};
}

void TomlDocument::integer(std::string_view key, std::int64_t value) { line(key, fmt::format("{}", value)); }
void TomlDocument::unsigned_integer(std::string_view key, std::uint64_t value) {
  line(key, fmt::format("{}", value));
}

Result<void> TomlDocument::string_array(std::string_view key, const std::vector<std::string>& items) {
  for (const std::string& item : items)
    if (!is_valid_utf8(item)) return err(fmt::format("an entry of `{}` is not valid UTF-8", key));
  std::string value = "[";
  if (items.size() == 1) {
    value += toml_string(items.front());
  } else if (items.size() > 1) {
    for (const std::string& item : items) value += fmt::format("\n    {},", toml_string(item));
    value += '\n';
  }
  value += ']';
  line(key, value);
  return {};
}

}  // namespace zel::record
