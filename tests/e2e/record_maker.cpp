// Test helper: captures the current display configuration with the program's own code and
// saves it as an icon record, as icon creation will.
//   record_maker FOLDER NAME PROGRAM WAIT_SECS [missing]
// "missing" renames the last stored monitor to a device path that is not connected.
// Prints the record path (UTF-8); exit code 1 with the error text on failure, 3 when the saved
// record does not read back as what was saved.
#include <windows.h>

#include <cstdio>

#include "display/layout.h"
#include "display/win_display_api.h"
#include "record/icon_settings.h"
#include "support/log.h"
#include "support/paths.h"
#include "support/win_text.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 2;
  zel::display::WinDisplayApi api;
  auto layout = zel::display::capture_layout(api);
  if (!layout.ok()) {
    std::printf("%s\n", layout.error().c_str());
    return 1;
  }
  if (argc > 5 && std::wstring(argv[5]) == L"missing") {
    const std::string gone = "\\\\?\\DISPLAY#NOT_HERE#0009&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
    auto& monitor = layout->monitor.back();
    for (auto& target : layout->ccd.targets)
      if (target == monitor.path) target = gone;
    monitor.path = gone;
    monitor.name = "Gone Monitor";
  }
  zel::record::IconSettings settings;
  settings.name = zel::narrow(argv[2]);
  settings.program = zel::narrow(argv[3]);
  settings.wait_secs = static_cast<uint32_t>(_wtoi(argv[4]));
  settings.created = zel::local_timestamp();
  settings.layout = std::move(*layout);
  const auto saved = zel::record::save_icon_settings(settings, std::filesystem::path(argv[1]));
  std::printf("%s\n", saved.ok() ? saved->c_str() : saved.error().c_str());
  if (!saved.ok()) return 1;
  const auto loaded = zel::record::load_icon_settings(*saved);
  return loaded.ok() && *loaded == settings ? 0 : 3;
}
