#include "display/restore.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <optional>

#include "display/rebuild.h"

namespace zel::display {

namespace {

using std::chrono::milliseconds;

// Windows needs a moment after a change before the new arrangement can be read back, and a
// topology switch takes longer to settle than a supplied configuration.
constexpr milliseconds kAfterApply{500};
constexpr milliseconds kAfterTopologySwitch{1500};

const char* refusal_reason(int32_t code) {
  switch (code) {
    case 5: return "アクセスが拒否されました (ロック画面・リモートデスクトップ中は変更できません)";
    case 31: return "グラフィックドライバーが変更に失敗しました";
    case 50: return "この表示構成はサポートされていません";
    case 87: return "指定された解像度または組み合わせはサポートされていません";
    case 1610: return "この組み合わせの表示構成は作成できません";
    default: return "表示構成の変更に失敗しました";
  }
}

bool same_mode_identity(const ModeInfo& a, const ModeInfo& b) {
  return a.info_type == b.info_type && a.id == b.id && a.adapter_id == b.adapter_id;
}

bool has_clone_group(const std::vector<LayoutMonitor>& monitors) {
  for (std::size_t i = 0; i < monitors.size(); ++i)
    for (std::size_t j = i + 1; j < monitors.size(); ++j)
      if (monitors[i].group == monitors[j].group) return true;
  return false;
}

}  // namespace

DisplayConfig reduced_display_config(const DisplayConfig& full) {
  DisplayConfig reduced;
  reduced.paths = full.paths;
  for (PathInfo& p : reduced.paths) {
    const uint32_t idx = p.source_info.mode_info_idx;
    if (idx < full.modes.size()) {
      const ModeInfo& mode = full.modes[idx];
      const auto known = std::find_if(reduced.modes.begin(), reduced.modes.end(),
                                      [&](const ModeInfo& m) { return same_mode_identity(m, mode); });
      if (known != reduced.modes.end()) {
        p.source_info.mode_info_idx = static_cast<uint32_t>(known - reduced.modes.begin());
      } else {
        reduced.modes.push_back(mode);
        p.source_info.mode_info_idx = static_cast<uint32_t>(reduced.modes.size() - 1);
      }
    }
    // Windows picks the target modes itself (SDC_ALLOW_CHANGES is in both flag sets).
    p.target_info.mode_info_idx = kInvalidModeIndex;
  }
  return reduced;
}

Result<void> set_display_config(DisplayApi& api, const DisplayConfig& config, uint32_t flags) {
  // An empty list goes as a null pointer with a count of 0, never as a dangling data() pointer.
  const PathInfo* paths = config.paths.empty() ? nullptr : config.paths.data();
  const ModeInfo* modes = config.modes.empty() ? nullptr : config.modes.data();
  const int32_t rc = api.set_config(static_cast<uint32_t>(config.paths.size()), paths,
                                    static_cast<uint32_t>(config.modes.size()), modes, flags);
  if (rc == 0) return {};
  return err(fmt::format("{} (エラーコード {})", refusal_reason(rc), rc));
}

Result<void, DisplayError> apply_layout(DisplayApi& api, const Layout& layout, bool validate) {
  const DisplayConfig config = ZEL_TRY(rebuild_display_config(api, layout));
  const uint32_t flags = validate ? kSdcValidateFlags : kSdcApplyFlags;
  auto first = set_display_config(api, config, flags);
  if (first) return {};
  // The stored target modes (signal timings) are the likeliest to be refused: let Windows
  // choose them and keep only the source modes.
  if (set_display_config(api, reduced_display_config(config), flags)) return {};
  return Err<DisplayError>{Message{std::move(first).error()}};
}

RestoreResult restore_layout(DisplayApi& api, const Layout& layout, Restore mode) {
  if (mode == Restore::ValidateOnly) {
    auto checked = apply_layout(api, layout, true);
    if (!checked) return Err{std::move(checked).error()};
    return RestoreSuccess{true};
  }

  const std::vector<LayoutMonitor>& stored = layout.monitor;
  if (matches_current_monitors(api, stored)) return RestoreSuccess{false};

  // Without a snapshot there is nothing to roll back to; that is no reason to stop.
  std::optional<Layout> snapshot;
  if (auto captured = capture_layout(api)) snapshot = std::move(captured).value();

  auto first = apply_layout(api, layout, false);
  if (!first && std::holds_alternative<MissingMonitors>(first.error())) return Err{std::move(first).error()};
  api.sleep(kAfterApply);
  if (first && matches_current_monitors(api, stored)) return RestoreSuccess{true};

  // A topology switch first can get a driver past a change it refuses in one step: clone
  // first for a layout with duplicated monitors, extend first otherwise.
  const bool clone_first = has_clone_group(stored);
  const uint32_t order[] = {clone_first ? kSdcCloneFlags : kSdcExtendFlags,
                            clone_first ? kSdcExtendFlags : kSdcCloneFlags};
  for (const uint32_t topology : order) {
    (void)api.set_config(0, nullptr, 0, nullptr, topology);
    api.sleep(kAfterTopologySwitch);
    if (apply_layout(api, layout, false)) {
      api.sleep(kAfterApply);
      if (matches_current_monitors(api, stored)) return RestoreSuccess{true};
    }
  }

  // Windows took the layout before; taking it once more is as good as it gets.
  if (first && apply_layout(api, layout, false)) return RestoreSuccess{true};

  if (snapshot) (void)apply_layout(api, *snapshot, false);
  if (first) return Err<DisplayError>{Message{"アイコン作成時の表示構成にできませんでした"}};
  return Err{std::move(first).error()};
}

}  // namespace zel::display
