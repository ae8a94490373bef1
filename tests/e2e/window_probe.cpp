// Test helper: waits for the icon maker window (class "zel-icon") and prints its client area
// and outer rectangle in screen pixels:
//   CLIENT_X CLIENT_Y CLIENT_W CLIENT_H WINDOW_X WINDOW_Y WINDOW_W WINDOW_H
//   window_probe [TIMEOUT_MS [close|minimise|dialog|activate|state|workarea]]
// With "close" it then asks the window to close, as its title-bar button does. With "minimise"
// it minimises and restores the window first and prints the rectangles after the restore.
// "dialog" waits for the launcher dialog and prints, instead of the rectangles,
//   ENABLED FOREGROUND DIALOG_ABOVE DIALOG_LEFT DIALOG_TOP DIALOG_RIGHT DIALOG_BOTTOM
// (ENABLED and DIALOG_ABOVE 1 or 0, FOREGROUND window, dialog or other); "activate" brings
// the window to the front first and prints the same; "state" prints ENABLED FOREGROUND.
// "workarea" prints the main monitor's work area LEFT TOP RIGHT BOTTOM at once, window or not.
// (Its icon cannot be asked for from here: Wine 8 refuses WM_GETICON from another process.)
// Exit code 0 when the window was found and visible, 1 on timeout.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

void print_rectangles(HWND window) {
  RECT client{}, outer{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  GetWindowRect(window, &outer);
  std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom, outer.left,
              outer.top, outer.right - outer.left, outer.bottom - outer.top);
}

// True when `upper` lies before `lower` in the Z order.
bool above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}

const char* foreground(HWND window, HWND dialog) {
  const HWND front = GetForegroundWindow();
  return front == window ? "window" : front && front == dialog ? "dialog" : "other";
}

int print_dialog(HWND window, DWORD timeout) {
  const DWORD start = GetTickCount();
  HWND dialog = nullptr;
  while (!(dialog = FindWindowW(L"#32770", L"ランチャーを選択"))) {
    if (GetTickCount() - start > timeout) return 1;
    Sleep(50);
  }
  RECT r{};
  GetWindowRect(dialog, &r);
  std::printf("%d %s %d %ld %ld %ld %ld\n", IsWindowEnabled(window) ? 1 : 0, foreground(window, dialog),
              above(dialog, window) ? 1 : 0, r.left, r.top, r.right, r.bottom);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const DWORD timeout = argc > 1 ? static_cast<DWORD>(_wtoi(argv[1])) : 20000;
  const wchar_t* action = argc > 2 ? argv[2] : L"";
  if (std::wcscmp(action, L"workarea") == 0) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& w = monitor.rcWork;
    std::printf("%ld %ld %ld %ld\n", w.left, w.top, w.right, w.bottom);
    return 0;
  }
  const DWORD start = GetTickCount();
  HWND window = nullptr;
  for (;;) {
    window = FindWindowW(L"zel-icon", nullptr);
    if (window && IsWindowVisible(window)) break;
    if (GetTickCount() - start > timeout) return 1;
    Sleep(50);
  }
  if (std::wcscmp(action, L"dialog") == 0) return print_dialog(window, timeout);
  if (std::wcscmp(action, L"activate") == 0) {
    SetForegroundWindow(window);
    Sleep(700);
    return print_dialog(window, timeout);
  }
  if (std::wcscmp(action, L"state") == 0) {
    std::printf("%d %s\n", IsWindowEnabled(window) ? 1 : 0, foreground(window, nullptr));
    return 0;
  }
  if (std::wcscmp(action, L"minimise") == 0) {
    ShowWindow(window, SW_MINIMIZE);
    Sleep(500);
    ShowWindow(window, SW_RESTORE);
    Sleep(500);
  }
  print_rectangles(window);
  if (std::wcscmp(action, L"close") == 0) PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
