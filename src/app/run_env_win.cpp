#include "app/run_env_win.h"

#include <windows.h>

#include "support/log.h"
#include "support/message_box.h"
#include "support/shell.h"

namespace zel::app {

bool WinRunEnvironment::acquire_run_lock() {
  // Created already owned; Local\ keeps the runs of each signed-in desktop apart.
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\zel-icon-run");
  const DWORD error = GetLastError();
  if (mutex == nullptr || mutex == INVALID_HANDLE_VALUE) return true;
  // Deliberately left open in both cases; Windows releases it when the process ends.
  return error != ERROR_ALREADY_EXISTS;
}

void WinRunEnvironment::write_log(const std::string& message) { zel::write_log(message); }

void WinRunEnvironment::show_error(const std::string& message) { zel::show_error(message); }

bool WinRunEnvironment::ask_yes_no(const std::string& question) { return zel::ask_yes_no(question); }

Result<void> WinRunEnvironment::start_program(const std::string& program) { return zel::start_program(program); }

void WinRunEnvironment::sleep_seconds(uint32_t seconds) {
  sleep_in_pieces(seconds, [](uint32_t milliseconds) { Sleep(milliseconds); });
}

}  // namespace zel::app
