// The Windows display-configuration records, as our own types with the exact SDK layout
// (little-endian, no padding), so the core needs no <windows.h> and their bytes are what a
// record's hexadecimal text stores. The Windows adapter static_asserts them against the SDK.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace zel::display {

struct Luid {
  uint32_t low = 0;
  int32_t high = 0;
  friend bool operator==(const Luid&, const Luid&) = default;
};

struct Rational {
  uint32_t numerator = 0;
  uint32_t denominator = 0;
};

struct PathSourceInfo {       // offset in PathInfo
  Luid adapter_id;            // 0
  uint32_t id = 0;            // 8
  uint32_t mode_info_idx = 0; // 12
  uint32_t status_flags = 0;  // 16
};

struct PathTargetInfo {
  Luid adapter_id;                 // 20
  uint32_t id = 0;                 // 28
  uint32_t mode_info_idx = 0;      // 32
  uint32_t output_technology = 0;  // 36
  uint32_t rotation = 0;           // 40
  uint32_t scaling = 0;            // 44
  Rational refresh_rate;           // 48
  uint32_t scan_line_ordering = 0; // 56
  uint32_t target_available = 0;   // 60
  uint32_t status_flags = 0;       // 64
};

// DISPLAYCONFIG_PATH_INFO
struct PathInfo {
  PathSourceInfo source_info;
  PathTargetInfo target_info;
  uint32_t flags = 0;  // 68
};

inline constexpr uint32_t kModeInfoTypeSource = 1;
inline constexpr uint32_t kModeInfoTypeTarget = 2;
inline constexpr uint32_t kInvalidModeIndex = 0xFFFFFFFF;

// DISPLAYCONFIG_MODE_INFO. The 48-byte union (source mode, target mode or desktop image) is
// kept as bytes; the source-mode fields have accessors.
struct ModeInfo {
  uint32_t info_type = 0;  // 0
  uint32_t id = 0;         // 4
  Luid adapter_id;         // 8
  std::array<uint8_t, 48> body{};  // 16

  uint32_t u32_at(std::size_t body_offset) const {
    uint32_t v;
    std::memcpy(&v, body.data() + body_offset, 4);
    return v;
  }
  void set_u32_at(std::size_t body_offset, uint32_t v) { std::memcpy(body.data() + body_offset, &v, 4); }
  uint32_t source_width() const { return u32_at(0); }
  uint32_t source_height() const { return u32_at(4); }
  int32_t source_x() const { return static_cast<int32_t>(u32_at(12)); }
  int32_t source_y() const { return static_cast<int32_t>(u32_at(16)); }
  void set_source(uint32_t width, uint32_t height, int32_t x, int32_t y, uint32_t pixel_format = 5) {
    set_u32_at(0, width);
    set_u32_at(4, height);
    set_u32_at(8, pixel_format);
    set_u32_at(12, static_cast<uint32_t>(x));
    set_u32_at(16, static_cast<uint32_t>(y));
  }
};

static_assert(sizeof(PathInfo) == 72 && std::is_trivially_copyable_v<PathInfo>);
static_assert(sizeof(ModeInfo) == 64 && std::is_trivially_copyable_v<ModeInfo>);
static_assert(offsetof(PathInfo, target_info) == 20 && offsetof(PathInfo, flags) == 68);

// The topology as QueryDisplayConfig reads it and SetDisplayConfig takes it.
struct DisplayConfig {
  std::vector<PathInfo> paths;
  std::vector<ModeInfo> modes;
};

// DisplayConfigGetDeviceInfo requests.
inline constexpr uint32_t kGetSourceName = 1;
inline constexpr uint32_t kGetTargetName = 2;
inline constexpr uint32_t kGetAdapterName = 4;

struct DeviceInfoHeader {
  uint32_t type = 0;
  uint32_t size = 0;
  Luid adapter_id;
  uint32_t id = 0;
};

struct TargetDeviceName {
  DeviceInfoHeader header;              // 0
  uint32_t flags = 0;                   // 20
  uint32_t output_technology = 0;       // 24
  uint16_t edid_manufacture_id = 0;     // 28
  uint16_t edid_product_code_id = 0;    // 30
  uint32_t connector_instance = 0;      // 32
  char16_t monitor_friendly_device_name[64]{};  // 36
  char16_t monitor_device_path[128]{};          // 164
};

struct AdapterName {
  DeviceInfoHeader header;
  char16_t adapter_device_path[128]{};  // 20
};

struct SourceDeviceName {
  DeviceInfoHeader header;
  char16_t view_gdi_device_name[32]{};  // 20
};

static_assert(sizeof(DeviceInfoHeader) == 20);
static_assert(sizeof(TargetDeviceName) == 420 && offsetof(TargetDeviceName, monitor_device_path) == 164);
static_assert(offsetof(TargetDeviceName, connector_instance) == 32);
static_assert(sizeof(AdapterName) == 276 && sizeof(SourceDeviceName) == 84);

// QueryDisplayConfig flags.
inline constexpr uint32_t kQdcAllPaths = 1;
inline constexpr uint32_t kQdcOnlyActivePaths = 2;

// Output technologies that the program names.
inline constexpr uint32_t kTechHd15 = 0;
inline constexpr uint32_t kTechDvi = 4;
inline constexpr uint32_t kTechHdmi = 5;
inline constexpr uint32_t kTechDisplayPortExternal = 10;
inline constexpr uint32_t kTechDisplayPortEmbedded = 11;
inline constexpr uint32_t kTechIndirectWired = 16;
inline constexpr uint32_t kTechInternal = 0x80000000;

}  // namespace zel::display
