// The error of the record readers: a message and the stretch of the record text at which it
// arose, and its rendering as the five-line frame shown to the operator:
//
//   TOML parse error at line 3, column 13
//     |
//   3 | wait_secs = -1
//     |             ^^
//   invalid value: integer `-1`, expected u32
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::record {

// Line and column counted from 1; the column counts characters, not bytes.
struct SourcePoint {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  friend bool operator==(const SourcePoint&, const SourcePoint&) = default;
};

// `end` is exclusive and may lie on a later line.
struct SourceSpan {
  SourcePoint begin;
  SourcePoint end;
  friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

struct ReaderError {
  std::string message;
  // Set once, by the innermost reader that knows where the fault is.
  std::optional<SourceSpan> span;
  friend bool operator==(const ReaderError&, const ReaderError&) = default;
};

// The five lines, each ending with a line feed. `document` is the text that was read (after its
// byte-order mark); a missing span is shown at line 1, column 1.
std::string reader_error_text(const ReaderError& error, std::string_view document);

}  // namespace zel::record
