// The production RunEnvironment: the named-mutex run lock, the log file, message boxes, the
// shell start and the thread sleep. Windows only.
#pragma once

#include "app/run_mode.h"

namespace zel::app {

class WinRunEnvironment final : public RunEnvironment {
 public:
  // True unless another run holds Local\zel-icon-run. A failure to create the mutex lets the
  // run go on unlocked. The handle is never closed: the lock lasts until the process ends.
  bool acquire_run_lock() override;
  void write_log(const std::string& message) override;
  void show_error(const std::string& message) override;
  bool ask_yes_no(const std::string& question) override;
  Result<void> start_program(const std::string& program) override;
  void sleep_seconds(uint32_t seconds) override;
};

}  // namespace zel::app
