// Started by the shell tests: writes its working folder, as UTF-8 with a closing line feed,
// into started.txt beside its own file, then ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring marker(self, n);
  marker = marker.substr(0, marker.find_last_of(L'\\') + 1) + L"started.txt";

  wchar_t cwd[MAX_PATH];
  const DWORD c = GetCurrentDirectoryW(MAX_PATH, cwd);
  char utf8[4 * MAX_PATH];
  int bytes = WideCharToMultiByte(CP_UTF8, 0, cwd, static_cast<int>(c), utf8, sizeof utf8 - 1, nullptr, nullptr);
  utf8[bytes++] = '\n';

  // Written under a temporary name and renamed, so the test never reads half a line.
  const std::wstring temporary = marker + L".tmp";
  const HANDLE h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(h, utf8, static_cast<DWORD>(bytes), &written, nullptr);
  CloseHandle(h);
  return MoveFileExW(temporary.c_str(), marker.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
