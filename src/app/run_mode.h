// Run mode: what a desktop icon does. Locks, loads the record, restores its display layout,
// waits when the layout changed, and starts the launcher; every step is logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/display_api.h"
#include "support/result.h"

namespace zel::app {

// Everything run mode asks of the operator and the machine besides the display.
class RunEnvironment {
 public:
  RunEnvironment() = default;
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;
  virtual ~RunEnvironment() = default;

  [[nodiscard]] virtual bool acquire_run_lock() = 0;
  virtual void write_log(const std::string& message) = 0;
  virtual void show_error(const std::string& message) = 0;
  [[nodiscard]] virtual bool ask_yes_no(const std::string& question) = 0;
  [[nodiscard]] virtual Result<void> start_program(const std::string& program) = 0;
  virtual void sleep_seconds(uint32_t seconds) = 0;
};

void run_icon(const std::string& record_path, RunEnvironment& env, display::DisplayApi& display);

// Sleep takes milliseconds in 32 bits, and 0xFFFFFFFF means forever: a wait of any number of
// seconds goes to `sleep_milliseconds` in pieces of at most kSleepPieceSeconds.
inline constexpr uint32_t kSleepPieceSeconds = 1'000'000;
void sleep_in_pieces(uint32_t seconds, const std::function<void(uint32_t milliseconds)>& sleep_milliseconds);

}  // namespace zel::app
