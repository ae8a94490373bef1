#include "gui/file_dialog_win.h"

namespace zel::gui {

const wchar_t kLauncherFilter[] = L"実行ファイル (*.exe)\0*.exe\0すべてのファイル (*.*)\0*.*\0";
// The literal's own terminator is the extra zero unit after the last pair.
const std::size_t kLauncherFilterUnits = sizeof(kLauncherFilter) / sizeof(wchar_t);
const wchar_t kLauncherDialogTitle[] = L"ランチャーを選択";

OPENFILENAMEW launcher_dialog_record(DialogBuffer& buffer) {
  static_assert(sizeof(OPENFILENAMEW) == 152);
  OPENFILENAMEW record{};
  record.lStructSize = sizeof(OPENFILENAMEW);
  record.hwndOwner = nullptr;
  record.lpstrFilter = kLauncherFilter;
  record.lpstrFile = reinterpret_cast<wchar_t*>(buffer.data());
  record.nMaxFile = static_cast<DWORD>(buffer.size());
  record.lpstrTitle = kLauncherDialogTitle;
  record.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  return record;
}

bool run_launcher_dialog(HWND window, DialogBuffer& buffer) {
  OPENFILENAMEW record = launcher_dialog_record(buffer);
  const bool was_enabled = window && !EnableWindow(window, FALSE);
  const bool chosen = GetOpenFileNameW(&record) != 0;
  if (was_enabled) {
    EnableWindow(window, TRUE);
    SetForegroundWindow(window);
  }
  return chosen;
}

}  // namespace zel::gui
