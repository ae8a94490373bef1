// --check: the stored record next to the machine as it is now, and a validation that changes
// nothing.
#pragma once

#include <string>
#include <vector>

#include "app/diagnostics.h"
#include "display/records.h"

namespace zel::app {

// One text per path, then one per mode.
std::vector<std::string> ccd_lines(const std::vector<display::PathInfo>& paths,
                                   const std::vector<display::ModeInfo>& modes);

void print_record_check(display::DisplayApi& api, Console& out, const std::string& record_path);

}  // namespace zel::app
