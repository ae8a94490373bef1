/* Keeps the harness's Wine desktop open for the whole run.
 *
 * When the last program on a desktop ends, wineserver closes the desktop one second later and
 * explorer quits with it. A program that starts in that second attaches to the dying desktop and
 * ends with exit code 1 before it shows a window. Back-to-back test programs hit this now and
 * then; a hidden window that lives as long as the wineserver keeps the desktop in use. */
#include <windows.h>

static LRESULT CALLBACK pin_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) return 0; /* only wineserver -k ends the pin */
  return DefWindowProcW(window, message, wparam, lparam);
}

/* desktop_pin READY_FILE: the file is made once the pin holds the desktop. */
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)previous;
  (void)show;
  WNDCLASSW window_class = {0};
  window_class.lpfnWndProc = pin_procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = L"zel-harness-desktop-pin";
  if (!RegisterClassW(&window_class)) return 1;
  /* Never shown: screenshots and window searches do not see it. */
  if (!CreateWindowExW(0, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, NULL, NULL, instance, NULL))
    return 1;
  HANDLE ready = CreateFileW(command_line, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
