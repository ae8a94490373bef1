// Test helper: another program's window below the icon maker window (class "zel-icon") in the
// Z order, shown without being activated, that counts how often it is activated while the
// launcher dialog is opened and closed ROUNDS times. It writes READY_FILE once it stands there,
// and, 500 ms after the last round's dialog has gone, prints
//   ACTIVATIONS FOREGROUND
// (FOREGROUND: "window" when the icon maker window is in front then, else "other").
//   activation_watch TIMEOUT_MS ROUNDS READY_FILE
// Exit code 0 when every round was seen, 1 on timeout, 2 on bad arguments, 3 when it could not
// place its window below the icon maker window.
#include <windows.h>

#include <cstdio>

namespace {

int g_activations = 0;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if ((message == WM_ACTIVATE && LOWORD(wparam) != WA_INACTIVE) || (message == WM_ACTIVATEAPP && wparam))
    ++g_activations;
  return DefWindowProcW(window, message, wparam, lparam);
}

// Takes the messages for `ms` milliseconds, noting each time the window becomes the foreground.
void watch(HWND own, DWORD ms) {
  static bool in_front = false;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    const bool now_in_front = GetForegroundWindow() == own;
    if (now_in_front && !in_front) ++g_activations;
    in_front = now_in_front;
  }
}

// True when `upper` lies before `lower` in the Z order.
bool above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}

HWND launcher_dialog() { return FindWindowW(L"#32770", L"ランチャーを選択"); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const DWORD timeout = static_cast<DWORD>(_wtoi(argv[1]));
  const int rounds = _wtoi(argv[2]);
  const DWORD start = GetTickCount();
  HWND icon_maker = nullptr;
  while (!(icon_maker = FindWindowW(L"zel-icon", nullptr))) {
    if (GetTickCount() - start > timeout) return 1;
    Sleep(50);
  }
  WNDCLASSW c{};
  c.lpfnWndProc = procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = L"activation_watch";
  RegisterClassW(&c);
  HWND own = CreateWindowExW(0, c.lpszClassName, L"activation_watch", WS_OVERLAPPEDWINDOW, 760, 440, 400, 200,
                             nullptr, nullptr, c.hInstance, nullptr);
  // Wine puts a window it has just mapped on top again once the X server has shown it: the
  // window goes to the bottom after that.
  ShowWindow(own, SW_SHOWNOACTIVATE);
  watch(own, 300);
  SetWindowPos(own, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  watch(own, 200);
  if (!above(icon_maker, own)) return 3;
  g_activations = 0;
  if (FILE* f = _wfopen(argv[3], L"wb")) std::fclose(f);
  for (int round = 0; round < rounds; ++round) {
    while (!launcher_dialog()) {
      if (GetTickCount() - start > timeout) return 1;
      watch(own, 5);
    }
    while (launcher_dialog()) {
      if (GetTickCount() - start > timeout) return 1;
      watch(own, 5);
    }
  }
  watch(own, 500);
  std::printf("%d %s\n", g_activations, GetForegroundWindow() == icon_maker ? "window" : "other");
  return 0;
}
