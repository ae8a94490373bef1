/*
 * Forwards the display calls to user32, handing the project's own records to Windows as if they
 * were the SDK structures. That only works while both have the same layout, so the assertions stop
 * the build when a size, offset or constant they compare drifts apart. Windows' return codes go
 * back to the caller untouched, 0 meaning success; set_display_config turns a refusal into text.
 */
#include "display/win_display_api.h"

#include <windows.h>

#include <cstddef>

namespace zel::display {

// Our records are byte images of the SDK structures; pointers are passed through unchanged.
static_assert(sizeof(PathInfo) == sizeof(DISPLAYCONFIG_PATH_INFO));
static_assert(sizeof(ModeInfo) == sizeof(DISPLAYCONFIG_MODE_INFO));
static_assert(offsetof(DISPLAYCONFIG_PATH_INFO, targetInfo) == offsetof(PathInfo, target_info));
static_assert(offsetof(DISPLAYCONFIG_PATH_INFO, targetInfo.refreshRate) ==
              offsetof(PathInfo, target_info.refresh_rate));
static_assert(offsetof(DISPLAYCONFIG_PATH_INFO, targetInfo.targetAvailable) ==
              offsetof(PathInfo, target_info.target_available));
static_assert(offsetof(DISPLAYCONFIG_PATH_INFO, flags) == offsetof(PathInfo, flags));
static_assert(offsetof(DISPLAYCONFIG_MODE_INFO, sourceMode) == offsetof(ModeInfo, body));
// Width, height and pixel format take 4 bytes each, so the position starts at 3 * 4 = 12.
static_assert(offsetof(DISPLAYCONFIG_SOURCE_MODE, position) == 12);
static_assert(sizeof(DISPLAYCONFIG_TARGET_DEVICE_NAME) == sizeof(TargetDeviceName));
static_assert(offsetof(DISPLAYCONFIG_TARGET_DEVICE_NAME, monitorDevicePath) ==
              offsetof(TargetDeviceName, monitor_device_path));
static_assert(offsetof(DISPLAYCONFIG_TARGET_DEVICE_NAME, connectorInstance) ==
              offsetof(TargetDeviceName, connector_instance));
static_assert(sizeof(DISPLAYCONFIG_ADAPTER_NAME) == sizeof(AdapterName));
static_assert(sizeof(DISPLAYCONFIG_SOURCE_DEVICE_NAME) == sizeof(SourceDeviceName));
static_assert(DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME == kGetTargetName);
static_assert(DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME == kGetSourceName);
static_assert(DISPLAYCONFIG_DEVICE_INFO_GET_ADAPTER_NAME == kGetAdapterName);

int32_t WinDisplayApi::get_buffer_sizes(uint32_t flags, uint32_t& path_count, uint32_t& mode_count) {
  UINT32 p = path_count, m = mode_count;
  const LONG rc = GetDisplayConfigBufferSizes(flags, &p, &m);
  path_count = p, mode_count = m;
  return rc;
}

int32_t WinDisplayApi::query(uint32_t flags, uint32_t& path_count, PathInfo* paths,
                             uint32_t& mode_count, ModeInfo* modes) {
  UINT32 p = path_count, m = mode_count;
  // The arrays must not be null even when a count is 0 (no active path): point at a spare record.
  DISPLAYCONFIG_PATH_INFO spare_path{};
  DISPLAYCONFIG_MODE_INFO spare_mode{};
  // The counts go in as the arrays' capacity and come back as the records filled in. If the
  // arrangement grew since get_buffer_sizes, Windows answers ERROR_INSUFFICIENT_BUFFER and the
  // sizes must be asked again. The null topology pointer rules out QDC_DATABASE_CURRENT in the
  // flags.
  const LONG rc = QueryDisplayConfig(flags, &p, p ? reinterpret_cast<DISPLAYCONFIG_PATH_INFO*>(paths) : &spare_path,
                                     &m, m ? reinterpret_cast<DISPLAYCONFIG_MODE_INFO*>(modes) : &spare_mode, nullptr);
  path_count = p, mode_count = m;
  return rc;
}

int32_t WinDisplayApi::get_device_info(DeviceInfoHeader* request) {
  // The header is the first part of a larger record, and its size field must cover that whole
  // record, because Windows writes the answer behind the header.
  return DisplayConfigGetDeviceInfo(reinterpret_cast<DISPLAYCONFIG_DEVICE_INFO_HEADER*>(request));
}

int32_t WinDisplayApi::set_config(uint32_t path_count, const PathInfo* paths, uint32_t mode_count,
                                  const ModeInfo* modes, uint32_t flags) {
  // SetDisplayConfig takes non-const pointers, hence the casts. The topology switches of
  // restore_layout arrive here as zero counts with null arrays.
  return SetDisplayConfig(path_count,
                          reinterpret_cast<DISPLAYCONFIG_PATH_INFO*>(const_cast<PathInfo*>(paths)),
                          mode_count,
                          reinterpret_cast<DISPLAYCONFIG_MODE_INFO*>(const_cast<ModeInfo*>(modes)),
                          flags);
}

void WinDisplayApi::sleep(std::chrono::milliseconds duration) {
  // Blocks the calling thread. The duration must not be negative: -1 would become 0xFFFFFFFF,
  // which is INFINITE to Sleep.
  Sleep(static_cast<DWORD>(duration.count()));
}

}  // namespace zel::display
