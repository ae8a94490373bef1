// Standard output of a GUI-subsystem program: attached to the parent's console when there is
// one (UTF-16 console writes), else the redirected handle (UTF-8 bytes), else nowhere.
#pragma once

#include <windows.h>

#include "app/diagnostics.h"

namespace zel::app {

class WinConsole final : public Console {
 public:
  WinConsole();
  ~WinConsole() override;
  void write(std::string_view utf8) override;

 private:
  HANDLE handle_ = nullptr;
  bool owns_handle_ = false;
  bool is_console_ = false;
};

}  // namespace zel::app
