#include "app/console_win.h"

#include "support/win_text.h"

namespace zel::app {

WinConsole::WinConsole() {
  // Fails when the parent has no console (a desktop start) or we already have one; either way
  // the output then goes to whatever standard output is, possibly nowhere.
  const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  (void)GetLastError();
  handle_ = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) && attached) {
    handle_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    owns_handle_ = handle_ != INVALID_HANDLE_VALUE;
  }
  DWORD mode = 0;
  is_console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode) != 0;
}

WinConsole::~WinConsole() {
  if (owns_handle_) CloseHandle(handle_);
}

void WinConsole::write(std::string_view utf8) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE || utf8.empty()) return;
  DWORD written = 0;
  if (is_console_) {
    const std::wstring wide = widen(utf8);
    WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(handle_, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

}  // namespace zel::app
