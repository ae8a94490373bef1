#include "gui/file_dialog_win.h"

#include <cwchar>
#include <utility>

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

namespace {

// The window to enable again as the dialog goes; null once that is done.
thread_local HWND t_to_enable = nullptr;

// The dialog itself, not a box it owns nor a page inside it.
bool is_the_dialog(HWND window) {
  wchar_t name[8] = {};
  return !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && !GetWindow(window, GW_OWNER) &&
         GetClassNameW(window, name, 8) != 0 && std::wcscmp(name, L"#32770") == 0;
}

// Windows activates another window as soon as the active dialog is hidden (EndDialog hides it
// before it is destroyed) and passes over a disabled one: the window is enabled as the hide
// begins, so the activation returns to it rather than to another program's window below.
LRESULT CALLBACK watch_dialog(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && t_to_enable) {
    const CWPSTRUCT& sent = *reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (sent.message == WM_WINDOWPOSCHANGING &&
        (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_HIDEWINDOW) && IsWindowVisible(sent.hwnd) &&
        is_the_dialog(sent.hwnd))
      EnableWindow(std::exchange(t_to_enable, nullptr), TRUE);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

bool run_launcher_dialog(HWND window, DialogBuffer& buffer) {
  OPENFILENAMEW record = launcher_dialog_record(buffer);
  const bool was_enabled = window && !EnableWindow(window, FALSE);
  t_to_enable = was_enabled ? window : nullptr;
  const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, watch_dialog, nullptr, GetCurrentThreadId());
  const bool chosen = GetOpenFileNameW(&record) != 0;
  if (hook) UnhookWindowsHookEx(hook);
  const bool never_hidden = std::exchange(t_to_enable, nullptr) != nullptr;  // or never shown
  if (was_enabled) {
    if (never_hidden) EnableWindow(window, TRUE);
    SetForegroundWindow(window);
  }
  return chosen;
}

}  // namespace zel::gui
