// The command line: splitting GetCommandLineW as the Microsoft C runtime does, and choosing
// the one mode this start runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::app {

// The arguments after the program name.
std::vector<std::u16string> split_command_line(std::u16string_view command_line);

struct Command {
  enum class Mode { Window, Diagnostics, Run, RunWithoutRecord };
  Mode mode = Mode::Window;
  std::optional<std::string> record_path;  // Diagnostics: after --check; Run: the record
};

Command choose_command(const std::vector<std::string>& args);

}  // namespace zel::app
