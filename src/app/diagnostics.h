// The console diagnostics: the monitor list that --list and --check print, and the output seam
// (a console takes UTF-16 writes, a redirected output UTF-8 bytes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/display_api.h"
#include "display/monitors.h"

namespace zel::app {

inline constexpr const char* kVersion = "1.0.0";

class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console() = default;
  virtual void write(std::string_view utf8) = 0;
  void line(std::string_view utf8) {
    write(utf8);
    write("\n");
  }
};

// Our notation of an optional pair on the console: "Some((1920, 1080))" or "None".
std::string optional_pair_text(const std::optional<std::pair<uint32_t, uint32_t>>& pair);
std::string optional_pair_text(const std::optional<std::pair<int32_t, int32_t>>& pair);

// The two lines (without line feeds) that describe one monitor.
std::pair<std::string, std::string> monitor_lines(const display::MonitorInfo& monitor);

// Prints the version, the arrangement and the monitors; then, with a record path, the record
// check. The caller has attached the console.
void print_diagnostics(display::DisplayApi& api, Console& out, const std::optional<std::string>& record_path);

}  // namespace zel::app
