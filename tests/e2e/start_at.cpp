// Test helper: starts a program as a shortcut on another monitor does, with a start position
// (STARTF_USEPOSITION) for its first window, waits for it and returns its exit code.
//   start_at X Y PROGRAM
// Exit code 255 when it cannot be started, 2 on bad arguments.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  STARTUPINFOW start{};
  start.cb = sizeof(start);
  start.dwFlags = STARTF_USEPOSITION;
  start.dwX = static_cast<DWORD>(_wtoi(argv[1]));
  start.dwY = static_cast<DWORD>(_wtoi(argv[2]));
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[3], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) return 255;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
