/*
 * Saves, loads and cleans up icon records kept as TOML text. Saving turns an IconSettings into a
 * document and puts it in the file named after the sanitized icon name; loading checks the bytes
 * for UTF-8, parses them and turns a ReaderError into text that quotes the line at fault.
 * parse_icon_settings walks the root table in byte order of its keys, notes which fields were
 * given and looks for missing ones last. IconSettingsField, kTopLevelKeys and the `given` array
 * share one index order, so they have to change together.
 */
#include "record/icon_settings.h"

#include <array>

#include <fmt/format.h>

#include "record/layout_table.h"
#include "record/toml_values.h"
#include "record/toml_writer.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/text.h"

namespace zel::record {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kExtension = "zelicon";
// By field index.
constexpr std::array<std::string_view, 5> kTopLevelKeys = {"name", "program", "wait_secs", "created", "layout"};

std::string_view without_bom(std::string_view text) {
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return text;
}

// The nine characters Windows refuses in file names.
bool is_forbidden_in_name(char32_t c) {
  // Control characters go as well: 0x00 to 0x1F, then 0x7F to 0x9F, so a pasted tab or line feed
  // is dropped from the name.
  return c == U'\\' || c == U'/' || c == U':' || c == U'*' || c == U'?' || c == U'"' || c == U'<' || c == U'>' ||
         c == U'|' || c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string sanitize_icon_name(const std::string& name) {
  std::string kept;
  for (std::size_t i = 0; i < name.size();) {
    char32_t c;
    i += decode_utf8(name, i, c);
    if (!is_forbidden_in_name(c)) append_utf8(kept, c);
  }
  // Windows drops trailing dots from file names, so they go here already.
  std::string cleaned = trim(kept);
  while (!cleaned.empty() && cleaned.back() == '.') cleaned.pop_back();
  return trim(cleaned);
}

std::filesystem::path icons_folder() {
  std::filesystem::path folder = ".";
  if (const auto program = files::program_path(); program && !program->parent_path().empty())
    folder = program->parent_path();
  return folder / "icons";
}

Result<std::string> icon_settings_document(const IconSettings& settings) {
  TomlDocument document;
  ZEL_TRY(document.string("name", settings.name));
  ZEL_TRY(document.string("program", settings.program));
  document.unsigned_integer("wait_secs", settings.wait_secs);
  ZEL_TRY(document.string("created", settings.created));
  // The layout has to come last: in TOML a key line after a [table] header belongs to that table,
  // so a top-level key written after this would land inside layout.ccd.
  ZEL_TRY(write_layout(document, settings.layout));
  return document.text();
}

Result<std::string> save_icon_settings(const IconSettings& settings, const std::filesystem::path& folder) {
  // Only the file name is cleaned; the document keeps settings.name as given. Names that differ
  // just in dropped characters, such as "a:b" and "ab", lead to the same record file.
  const std::string file_name = fmt::format("{}.{}", sanitize_icon_name(settings.name), kExtension);
  const std::filesystem::path record = folder / path_from_utf8(file_name);

  if (auto made = files::create_folders(folder); !made)
    return err(fmt::format("{}: {}", path_to_utf8(folder), made.error()));
  // The whole text is built before the record is touched, so a text the writer refuses ends the
  // save here with an earlier record unchanged.
  const std::string document = ZEL_TRY(icon_settings_document(settings));
  // Through a temporary beside the record: a failed save leaves an earlier record whole.
  if (auto written = files::replace_file(record, document); !written)
    return err(fmt::format("アイコンの設定を保存できません ({}): {}", path_to_utf8(record), written.error()));
  return path_to_utf8(record);
}

Result<std::string> save_icon_settings(const IconSettings& settings) {
  return save_icon_settings(settings, icons_folder());
}

Result<IconSettings> load_icon_settings(const std::string& path) {
  auto bytes = files::read_file(path_from_utf8(path));
  if (!bytes) return err(fmt::format("アイコンの設定を読み込めません ({}): {}", path, bytes.error()));
  if (!is_valid_utf8(*bytes))
    return err(fmt::format("アイコンの設定を読み込めません ({}): stream did not contain valid UTF-8", path));
  auto settings = parse_icon_settings(*bytes);
  if (!settings)
    return err(fmt::format("アイコンの設定の形式が正しくありません ({}): {}", path,
                           reader_error_text(settings.error(), without_bom(*bytes))));
  return std::move(settings).value();
}

IconSettingsField icon_settings_field(std::string_view key) {
  for (std::size_t i = 0; i < kTopLevelKeys.size(); ++i)
    if (kTopLevelKeys[i] == key) return static_cast<IconSettingsField>(i);
  return IconSettingsField::other;
}

Result<IconSettings, ReaderError> parse_icon_settings(std::string_view text) {
  // toml++ skips one leading byte-order mark itself and counts positions after it; skipping
  // one here as well would let a second mark through.
  auto parsed = toml::parse(text);
  // Testing the result relies on toml++ being built without exceptions; with them, parse would
  // return a plain table and throw on a fault.
  if (!parsed) return Err{reader_error_from(parsed.error())};
  const toml::table& root = parsed.table();

  IconSettings settings;
  std::array<bool, 5> given{};
  // The sorted order decides which fault is reported when there are several: a bad `name` comes
  // before a bad `wait_secs`, wherever they stand in the file.
  for (const auto& [key, value] : sorted_entries(root)) {
    const IconSettingsField field = icon_settings_field(key);
    switch (field) {
      case IconSettingsField::name: settings.name = ZEL_TRY(at(*value, read_text(*value))); break;
      case IconSettingsField::program: settings.program = ZEL_TRY(at(*value, read_text(*value))); break;
      case IconSettingsField::wait_secs: settings.wait_secs = ZEL_TRY(at(*value, read_u32(*value))); break;
      case IconSettingsField::created: settings.created = ZEL_TRY(at(*value, read_text(*value))); break;
      // A fault deep inside the layout already carries its own position, and at() fills in only a
      // position that is still empty.
      case IconSettingsField::layout: settings.layout = ZEL_TRY(at(*value, read_layout(*value))); break;
      // `continue` goes on with the next key and so skips the line after the switch, where `other`
      // (5) would index past the end of `given`.
      case IconSettingsField::other: continue;  // not ours, whatever it holds
    }
    given[static_cast<std::size_t>(field)] = true;
  }

  // A missing key is a fault of the whole document: it points at its start.
  const SourceSpan whole{{1, 1}, span_of(root).end};
  // `created` is not in this list: a record without it still loads, with an empty text. The first
  // missing key in this order is the one reported.
  for (const IconSettingsField required :
       {IconSettingsField::name, IconSettingsField::program, IconSettingsField::wait_secs, IconSettingsField::layout}) {
    const auto index = static_cast<std::size_t>(required);
    if (!given[index]) {
      ReaderError error = missing_field(kTopLevelKeys[index]);
      error.span = whole;
      return Err{std::move(error)};
    }
  }
  return settings;
}

}  // namespace zel::record
