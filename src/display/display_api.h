// The seam to the Windows display-configuration interface of user32, plus the thread sleep
// that restore needs. Production code uses win_display_api (the real calls); tests use the
// simulated machine in tests/fakes.
#pragma once

#include <chrono>
#include <cstdint>

#include "display/records.h"

namespace zel::display {

class DisplayApi {
 public:
  DisplayApi() = default;
  DisplayApi(const DisplayApi&) = delete;
  DisplayApi& operator=(const DisplayApi&) = delete;
  virtual ~DisplayApi() = default;

  // Each returns the Windows error code (0 on success), as the user32 function does.
  [[nodiscard]] virtual int32_t get_buffer_sizes(uint32_t flags, uint32_t& path_count,
                                                 uint32_t& mode_count) = 0;
  [[nodiscard]] virtual int32_t query(uint32_t flags, uint32_t& path_count, PathInfo* paths,
                                      uint32_t& mode_count, ModeInfo* modes) = 0;
  // The request starts with its header; header.size tells which record it is.
  [[nodiscard]] virtual int32_t get_device_info(DeviceInfoHeader* request) = 0;
  // Null arrays with zero counts for the topology switches.
  [[nodiscard]] virtual int32_t set_config(uint32_t path_count, const PathInfo* paths,
                                           uint32_t mode_count, const ModeInfo* modes,
                                           uint32_t flags) = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace zel::display
