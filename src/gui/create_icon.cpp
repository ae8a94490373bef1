#include "gui/create_icon.h"

#include <fmt/format.h>

#include <utility>

#include "display/display_error.h"
#include "display/restore.h"
#include "record/icon_settings.h"
#include "support/shell.h"
#include "support/text.h"

namespace zel::gui {

namespace {

void end_with_error(IconApp& app, std::string text) { app.status = StatusLine{true, std::move(text)}; }

// The faults in the operator's entries, in the order they are reported.
std::vector<std::string> entry_problems(const record::IconSettings& settings, IconCreation& creation) {
  std::vector<std::string> problems;
  // The name is already cleaned, but a second cleaning can still empty it: '. .' becomes '.',
  // which names no file.
  if (record::sanitize_icon_name(settings.name).empty()) problems.emplace_back("アイコン名を入力してください");

  // Quotes may have hidden blanks ("\" C:\x.exe \""): they stay in the record but not in the test.
  const std::string launcher = trim(settings.program);
  if (launcher.empty())
    problems.emplace_back("ランチャーが設定されていません");
  else if (!creation.path_exists(launcher))
    problems.push_back(fmt::format("ランチャーが見つかりません: {}", settings.program));
  return problems;
}

}  // namespace

std::vector<std::string> monitor_summary_lines(const std::vector<display::LayoutMonitor>& monitors) {
  std::vector<std::string> lines;
  lines.reserve(monitors.size());
  for (const auto& m : monitors)
    lines.push_back(fmt::format("  {}: {}\u00D7{}  {}", m.number, m.width, m.height, m.name));
  return lines;
}

std::vector<std::string_view> trimmed_lines(const std::vector<std::string>& lines) {
  std::vector<std::string_view> views;
  views.reserve(lines.size());
  for (const std::string& line : lines) {
    // One pass over the characters: the first one that is not white space starts the view, the
    // end of the last one ends it.
    std::size_t begin = line.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < line.size();) {
      char32_t c;
      const std::size_t length = decode_utf8(line, pos, c);
      if (!is_white_space(c)) {
        if (begin == line.size()) begin = pos;
        end = pos + length;
      }
      pos += length;
    }
    views.push_back(begin < end ? std::string_view(line).substr(begin, end - begin) : std::string_view(line).substr(0, 0));
  }
  return views;
}

void create_icon(IconApp& app) {
  display::DisplayApi& display = *app.services.display;
  IconCreation& creation = *app.services.creation;

  refresh_monitors(app);

  // The entries are only looked at once the configuration is known to be storable.
  auto captured = display::capture_layout(display);
  if (!captured) return end_with_error(app, std::move(captured).error());

  record::IconSettings settings;
  settings.name = record::sanitize_icon_name(app.icon_name);
  settings.program = strip_quotes(trim(app.launcher));
  settings.wait_secs = app.wait_secs;
  settings.created = creation.local_timestamp();
  settings.layout = std::move(captured).value();

  if (const auto problems = entry_problems(settings, creation); !problems.empty())
    return end_with_error(app, fmt::format("{}", fmt::join(problems, " / ")));

  if (auto valid = display::restore_layout(display, settings.layout, display::Restore::ValidateOnly); !valid)
    return end_with_error(app,
                          fmt::format("この表示構成は保存できません: {}", display::display_error_text(valid.error())));

  auto shortcut = creation.desktop_shortcut_path(settings.name);
  if (!shortcut) return end_with_error(app, std::move(shortcut).error());

  // Asked before the record is written, so No leaves everything as it was, the status included.
  if (creation.path_exists(*shortcut) &&
      !creation.ask_yes_no(fmt::format("「{}」はデスクトップに既にあります。上書きしますか？", settings.name)))
    return;

  auto record_path = creation.save_icon_settings(settings);
  if (!record_path) return end_with_error(app, std::move(record_path).error());

  // A failure here keeps the record: it is whole, and the next try replaces it.
  if (auto made = creation.create_shortcut(*shortcut, *record_path, settings.program, settings.layout.mode); !made)
    return end_with_error(app, std::move(made).error());

  const std::vector<std::string> lines = monitor_summary_lines(settings.layout.monitor);
  creation.write_log(fmt::format("アイコンを作成しました: {} ({} / {}) → {}", settings.name, settings.layout.mode,
                                 fmt::join(trimmed_lines(lines), ", "), *record_path));

  // The status is set first, so the window shows it behind the box.
  app.status = StatusLine{false, "アイコンがデスクトップに作成されました。"};
  creation.show_info(fmt::format(
      "アイコンがデスクトップに作成されました。\n\nアイコン名: {}\n表示形式: {}\n{}\n待機時間: {} 秒\nランチャー: {}\n設定ファイル: {}",
      settings.name, settings.layout.mode, fmt::join(lines, "\n"), settings.wait_secs, settings.program,
      *record_path));
}

}  // namespace zel::gui
