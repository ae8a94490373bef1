// Test helper: another program that holds a file open for writing, sharing reading and writing
// but not deletion, as a font tool or an installer may. It writes READY_FILE once it holds the
// file and lets go when RELEASE_FILE appears, or after TIMEOUT_MS.
//   file_holder FILE READY_FILE RELEASE_FILE TIMEOUT_MS
// Exit code 0 when it held the file, 1 when the file could not be opened (the reason on
// stderr), 2 on bad arguments.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open the file for writing: error %lu\n", GetLastError());
    return 1;
  }
  if (FILE* f = _wfopen(argv[2], L"wb")) std::fclose(f);
  const DWORD timeout = static_cast<DWORD>(_wtoi(argv[4]));
  const DWORD start = GetTickCount();
  while (GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < timeout) Sleep(50);
  CloseHandle(file);
  return 0;
}
