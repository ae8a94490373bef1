/*
 * Prints a stored record beside the machine's present display configuration. The record is loaded
 * first; its layout is then rebuilt into paths and modes, and the active configuration goes
 * through the same formatter so the two can be compared line by line. After the reachable pairs
 * and the comparison with the current monitors comes a restore in validate-only mode.
 */
#include "app/record_check.h"

#include <fmt/format.h>

#include "display/display_error.h"
#include "display/layout.h"
#include "display/rebuild.h"
#include "display/restore.h"
#include "record/icon_settings.h"
#include "support/text.h"

namespace zel::app {

using namespace display;

std::vector<std::string> ccd_lines(const std::vector<PathInfo>& paths, const std::vector<ModeInfo>& modes) {
  std::vector<std::string> lines;
  // Mode indexes are printed as signed numbers, so the unset value 0xffffffff shows as -1.
  for (const PathInfo& p : paths)
    lines.push_back(fmt::format("src {:08x}:{} mode {} -> tgt {:08x}:{:x} mode {} flags {:x} sflags {:x} tflags {:x}",
                                p.source_info.adapter_id.low, p.source_info.id,
                                static_cast<int32_t>(p.source_info.mode_info_idx), p.target_info.adapter_id.low,
                                p.target_info.id, static_cast<int32_t>(p.target_info.mode_info_idx), p.flags,
                                p.source_info.status_flags, p.target_info.status_flags));
  // The printed i is the number that the path lines give as their mode, so the array order must be
  // kept.
  for (std::size_t i = 0; i < modes.size(); ++i)
    lines.push_back(fmt::format("mode {}: type {} {:08x}:{:x}", i, static_cast<int32_t>(modes[i].info_type),
                                modes[i].adapter_id.low, modes[i].id));
  return lines;
}

namespace {

// Puts the line break and indent between lines only; the first line's indent comes from the format
// string in print_record_check. No lines give an empty text.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\n  ";
    text += line;
  }
  return text;
}

}  // namespace

void print_record_check(DisplayApi& api, Console& out, const std::string& record_path) {
  const auto loaded = record::load_icon_settings(record_path);
  // Without a record there is nothing to compare, so its error is the whole output.
  if (!loaded.ok()) {
    out.line(loaded.error());
    return;
  }
  const record::IconSettings& settings = *loaded;
  const Layout& layout = settings.layout;
  out.line(fmt::format("--- アイコン「{}」 ({}): {}", settings.name, settings.created, layout.mode));
  for (const LayoutMonitor& m : layout.monitor)
    out.line(fmt::format("{}: {} | 画面 {} | {}x{} pos=({}, {}) | {}", m.number, m.name, m.group, m.width, m.height,
                         m.x, m.y, m.path));

  // Holds either the rebuilt configuration or the reason it can't be rebuilt. A failure, such as a
  // missing monitor, therefore shows in its place and the report goes on.
  std::string stored;
  if (const auto rebuilt = rebuild_display_config(api, layout); rebuilt.ok())
    stored = joined(ccd_lines(rebuilt->paths, rebuilt->modes));
  else
    stored = display_error_text(rebuilt.error());

  // Stays empty if the query fails, leaving a heading with nothing below it.
  std::string current;
  if (const auto active = query_display_config(api, kQdcOnlyActivePaths); active.ok())
    current = joined(ccd_lines(active->paths, active->modes));

  std::string reachable;
  if (const auto all = query_display_config(api, kQdcAllPaths); all.ok()) {
    std::vector<std::string> lines;
    // The all-paths query also returns targets with no monitor available, which are left out here.
    for (const PathInfo& p : all->paths)
      if (p.target_info.target_available != 0)
        lines.push_back(fmt::format("tgt {:08x}:{:x} <- src {:08x}:{}", p.target_info.adapter_id.low, p.target_info.id,
                                    p.source_info.adapter_id.low, p.source_info.id));
    reachable = joined(lines);
  }

  // Uses write because the text already ends with its own line feed.
  out.write(fmt::format("復元する構成:\n  {}\n今の構成:\n  {}\n接続できる組み合わせ:\n  {}\n", stored, current, reachable));
  out.line(fmt::format("今と同じ構成: {}", matches_current_monitors(api, layout.monitor)));

  // ValidateOnly must stay: Apply, which run mode passes, would make this check change the
  // display.
  const RestoreResult check = restore_layout(api, layout, Restore::ValidateOnly);
  const std::string outcome = check.ok() ? fmt::format("Ok({})", check->changed)
                                         : fmt::format("Err({})", debug_quoted(display_error_text(check.error())));
  out.line(fmt::format("確認 (変更しない): {}", outcome));
}

}  // namespace zel::app
