// Any record text either reads into an IconSettings or gives a five-line framed error; a record
// that reads is written again by the writer, and that text reads back to the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "record/icon_settings.h"
#include "support/text.h"

namespace {

[[noreturn]] void finding(const char* what, std::string_view detail) {
  std::fprintf(stderr, "finding: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::size_t count_of(std::string_view text, char c) {
  std::size_t n = 0;
  for (const char x : text) n += x == c;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // load_icon_settings refuses other bytes before any parsing.
  if (!zel::is_valid_utf8(text)) return -1;

  auto settings = zel::record::parse_icon_settings(text);
  if (!settings) {
    std::string_view document = text;
    if (document.starts_with("\xEF\xBB\xBF")) document.remove_prefix(3);
    const std::string frame = zel::record::reader_error_text(settings.error(), document);
    // Five lines; only the message may hold line breaks of its own.
    const std::size_t own = count_of(settings.error().message, '\n');
    if (!frame.starts_with("TOML parse error at line ") || !frame.ends_with(settings.error().message + "\n") ||
        count_of(frame, '\n') != 5 + own)
      finding("a malformed frame", frame);
    return 0;
  }

  const auto document = zel::record::icon_settings_document(*settings);
  if (!document) finding("the writer refused a record that was read", document.error());
  const auto again = zel::record::parse_icon_settings(*document);
  if (!again) finding("the written record does not read", *document);
  if (!(*again == *settings)) finding("the written record reads as another record", *document);
  return 0;
}
