/*
 * Renders a ReaderError as a text frame: the position, the source line at fault, carets below it
 * and the message. reader_error_text finds the line by counting line feeds and measures it in
 * decoded characters, because span columns count characters and not bytes. Just the line where the
 * span begins is quoted, even if the span runs on.
 */
#include "record/reader_error.h"

#include <algorithm>

#include <fmt/format.h>

#include "support/text.h"

namespace zel::record {
namespace {

// Line `number` (from 1) without its line break; empty past the end of the text.
std::string_view line_of(std::string_view document, std::uint32_t number) {
  std::size_t start = 0;
  for (std::uint32_t line = 1; line < number; ++line) {
    const std::size_t feed = document.find('\n', start);
    if (feed == std::string_view::npos) return {};
    start = feed + 1;
  }
  std::string_view line = document.substr(start);
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  char32_t c;
  for (std::size_t i = 0; i < text.size(); ++count) i += decode_utf8(text, i, c);
  return count;
}

}  // namespace

std::string reader_error_text(const ReaderError& error, std::string_view document) {
  SourceSpan span = error.span.value_or(SourceSpan{{1, 1}, {1, 1}});
  // A SourcePoint starts out as 0, so an unset position is raised to 1; the width and padding
  // below count from 1.
  span.begin.line = std::max<std::uint32_t>(span.begin.line, 1);
  span.begin.column = std::max<std::uint32_t>(span.begin.column, 1);

  const std::string_view text = line_of(document, span.begin.line);
  const std::string number = std::to_string(span.begin.line);
  const std::string gutter(number.size() + 1, ' ');

  // Carets under the stretch, cut at the end of the line, and always at least one.
  const std::size_t line_length = characters(text);
  // For `wait_secs = -1` with a span from column 13 to 15, the line has 14 characters: 14 - 13 + 1
  // = 2 are left, the span covers 2, and two carets are drawn.
  const std::size_t left = line_length >= span.begin.column ? line_length - span.begin.column + 1 : 0;
  std::size_t width = left;
  if (span.end.line == span.begin.line)
    width = std::min<std::size_t>(width, span.end.column > span.begin.column ? span.end.column - span.begin.column : 0);
  width = std::max<std::size_t>(width, 1);

  // The caret line gets begin.column spaces after its bar: one matches the space after the bar
  // above, the rest cover the columns before the fault.
  return fmt::format("TOML parse error at line {}, column {}\n{}|\n{} | {}\n{}|{}{}\n{}\n", span.begin.line,
                     span.begin.column, gutter, number, text, gutter, std::string(span.begin.column, ' '),
                     std::string(width, '^'), error.message);
}

}  // namespace zel::record
