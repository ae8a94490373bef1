// The process entry point: split the command line, choose the mode, run it, exit with 0.
#include <windows.h>

#include "app/command_line.h"
#include "app/console_win.h"
#include "app/diagnostics.h"
#include "app/run_env_win.h"
#include "app/run_mode.h"
#include "display/win_display_api.h"
#include "gui/window.h"
#include "support/message_box.h"
#include "support/text.h"

namespace {

using namespace zel;
using namespace zel::app;

// Takes the raw line from Windows, not wWinMain's parameter, because split_command_line expects
// the program name in front and skips it.
std::vector<std::string> arguments() {
  const wchar_t* line = GetCommandLineW();
  // wchar_t is 16 bits on Windows, so the units can be read as char16_t.
  const auto* units = reinterpret_cast<const char16_t*>(line);
  std::vector<std::string> args;
  for (const std::u16string& arg : split_command_line(units)) args.push_back(utf16_to_utf8(arg));
  return args;
}

// The console object must exist before printing, since its constructor finds the output handle.
void run_diagnostics(const std::optional<std::string>& record_path) {
  WinConsole out;
  display::WinDisplayApi api;
  print_diagnostics(api, out, record_path);
}

void run_record(const std::string& record_path) {
  WinRunEnvironment env;
  display::WinDisplayApi api;
  run_icon(record_path, env, api);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const Command command = choose_command(arguments());
  switch (command.mode) {
    case Command::Mode::Window:
      gui::start_gui();
      break;
    case Command::Mode::Diagnostics:
      run_diagnostics(command.record_path);
      break;
    case Command::Mode::Run:
      // choose_command sets record_path whenever it returns Mode::Run, so the dereference holds. A
      // new way into that mode must set it too.
      run_record(*command.record_path);
      break;
    case Command::Mode::RunWithoutRecord:
      show_error("アイコンの設定ファイルが指定されていません。アイコンを作成し直してください。");
      break;
  }
  return 0;
}
