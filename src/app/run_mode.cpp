#include "app/run_mode.h"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "app/diagnostics.h"
#include "display/display_error.h"
#include "display/layout.h"
#include "display/restore.h"
#include "record/icon_settings.h"
#include "support/text.h"

namespace zel::app {

namespace {

// Run mode words the two errors itself: the missing monitors go one per line, indented.
std::string restore_failure_message(const display::DisplayError& error) {
  if (const auto* missing = std::get_if<display::MissingMonitors>(&error))
    return fmt::format("アイコン作成時のモニターが見つかりません:\n  {}", fmt::join(missing->names, "\n  "));
  return fmt::format("表示構成を変更できませんでした:\n{}", std::get<display::Message>(error).text);
}

}  // namespace

void sleep_in_pieces(uint32_t seconds, const std::function<void(uint32_t milliseconds)>& sleep_milliseconds) {
  while (seconds > 0) {
    const uint32_t now = std::min(seconds, kSleepPieceSeconds);
    sleep_milliseconds(now * 1000u);
    seconds -= now;
  }
}

void run_icon(const std::string& record_path, RunEnvironment& env, display::DisplayApi& display) {
  // A second icon started during a run ends here, before it touches the display or the log.
  if (!env.acquire_run_lock()) {
    env.show_error("既に起動処理中です。");
    return;
  }

  auto loaded = record::load_icon_settings(record_path);
  if (!loaded) {
    env.write_log(loaded.error());
    env.show_error(fmt::format("{}\n\nZELアイコン作成でアイコンを作成し直してください。", loaded.error()));
    return;
  }
  const record::IconSettings& icon = *loaded;

  const display::RestoreResult restored = display::restore_layout(display, icon.layout, display::Restore::Apply);
  if (restored) {
    if (restored->changed) {
      env.write_log(fmt::format("[{}] 表示構成を変更しました", icon.name));
      if (!display::matches_current_monitors(display, icon.layout.monitor))
        env.write_log(fmt::format("[{}] 変更後の表示構成がアイコン作成時と一部異なります", icon.name));
      // Monitors need time to settle after a change before the launcher opens its window.
      if (icon.wait_secs != 0) env.sleep_seconds(icon.wait_secs);
    } else {
      env.write_log(fmt::format("[{}] 表示構成はアイコン作成時と同じため変更なし", icon.name));
    }
  } else {
    const std::string message = restore_failure_message(restored.error());
    env.write_log(fmt::format("[{}] {}", icon.name, one_line(message)));
    if (!env.ask_yes_no(fmt::format("{}\n\n表示構成を変更せずに起動しますか？", message))) return;
  }

  const Result<void> started = env.start_program(icon.program);
  if (started) {
    env.write_log(fmt::format("[{}] 起動しました: {} (ZELアイコン作成 {})", icon.name, icon.program, kVersion));
  } else {
    env.write_log(one_line(started.error()));
    env.show_error(started.error());
  }
}

}  // namespace zel::app
