// The production display seam: the real user32 display-configuration calls and Sleep.
#pragma once

#include "display/display_api.h"

namespace zel::display {

// Keeps no data of its own, so one call's result reaches the next only through the caller, as the
// buffer sizes do for query.
class WinDisplayApi final : public DisplayApi {
 public:
  int32_t get_buffer_sizes(uint32_t flags, uint32_t& path_count, uint32_t& mode_count) override;
  int32_t query(uint32_t flags, uint32_t& path_count, PathInfo* paths, uint32_t& mode_count,
                ModeInfo* modes) override;
  int32_t get_device_info(DeviceInfoHeader* request) override;
  // Null arrays with counts of 0 are valid when the flags name a topology instead of a supplied
  // configuration.
  int32_t set_config(uint32_t path_count, const PathInfo* paths, uint32_t mode_count,
                     const ModeInfo* modes, uint32_t flags) override;
  void sleep(std::chrono::milliseconds duration) override;
};

}  // namespace zel::display
