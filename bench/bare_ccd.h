// The CCD queries that zel-icon makes to list the monitors (all paths, active paths, then the
// target, adapter and source names of each connected target), written plainly with nothing of
// the program's own code, as a reference for the benchmark.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// The mode indexes inside the paths refer to the modes array of the same query, so the two must
// stay together and not be mixed with another query's.
struct Config {
  std::vector<DISPLAYCONFIG_PATH_INFO> paths;
  std::vector<DISPLAYCONFIG_MODE_INFO> modes;
};

inline bool query(UINT32 flags, Config& config) {
  // Monitors can change between the sizing call and the query. The query then reports
  // ERROR_INSUFFICIENT_BUFFER and the loop asks for the sizes again; other errors end it with
  // false.
  for (;;) {
    UINT32 path_count = 0, mode_count = 0;
    if (GetDisplayConfigBufferSizes(flags, &path_count, &mode_count) != ERROR_SUCCESS) return false;
    // The spare element gives data() real storage even for a count of zero. The counts passed to
    // the query don't include it.
    config.paths.resize(path_count + 1);
    config.modes.resize(mode_count + 1);
    const LONG rc = QueryDisplayConfig(flags, &path_count, config.paths.data(), &mode_count, config.modes.data(), nullptr);
    if (rc == ERROR_INSUFFICIENT_BUFFER) continue;
    if (rc != ERROR_SUCCESS) return false;
    // The query writes back how many entries it filled, so trimming leaves no blank entries for
    // the callers' loops.
    config.paths.resize(path_count);
    config.modes.resize(mode_count);
    return true;
  }
}

inline std::string narrow(const wchar_t* text) {
  char out[512];
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
  // With length -1 the count includes the terminating null: "AB" gives n = 3 and a string of 2
  // bytes. A failure, including text too long for the buffer, gives 0 and so an empty string.
  return n > 0 ? std::string(out, n - 1) : std::string();
}

// Two lines per connected target, about as long as zel-icon's.
inline std::string monitor_lines() {
  Config all, active;
  if (!query(QDC_ALL_PATHS, all) || !query(QDC_ONLY_ACTIVE_PATHS, active)) return "query failed\n";
  std::string out;
  for (const DISPLAYCONFIG_PATH_INFO& path : all.paths) {
    if (!path.targetInfo.targetAvailable) continue;
    DISPLAYCONFIG_TARGET_DEVICE_NAME target{};
    target.header = {DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME, sizeof target, path.targetInfo.adapterId, path.targetInfo.id};
    if (DisplayConfigGetDeviceInfo(&target.header) != ERROR_SUCCESS) continue;
    DISPLAYCONFIG_ADAPTER_NAME adapter{};
    // An adapter is named by its adapterId alone, so the id stays 0. Failure here only empties the
    // path in the output, while a failed target query skips the entry.
    adapter.header = {DISPLAYCONFIG_DEVICE_INFO_GET_ADAPTER_NAME, sizeof adapter, path.targetInfo.adapterId, 0};
    const bool has_adapter = DisplayConfigGetDeviceInfo(&adapter.header) == ERROR_SUCCESS;
    // These defaults are printed for a target without an active path.
    std::string gdi = "-";
    int width = 0, height = 0, x = 0, y = 0;
    for (const DISPLAYCONFIG_PATH_INFO& live : active.paths) {
      if (live.targetInfo.id != path.targetInfo.id) continue;
      DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
      source.header = {DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, sizeof source, live.sourceInfo.adapterId, live.sourceInfo.id};
      if (DisplayConfigGetDeviceInfo(&source.header) == ERROR_SUCCESS) gdi = narrow(source.viewGdiDeviceName);
      const UINT32 idx = live.sourceInfo.modeInfoIdx;
      // A path without a source mode carries an index of 0xffffffff, which the bounds check
      // rejects. The type check comes before reading sourceMode because the mode record is a
      // union.
      if (idx < active.modes.size() && active.modes[idx].infoType == DISPLAYCONFIG_MODE_INFO_TYPE_SOURCE) {
        const DISPLAYCONFIG_SOURCE_MODE& mode = active.modes[idx].sourceMode;
        width = static_cast<int>(mode.width), height = static_cast<int>(mode.height);
        x = mode.position.x, y = mode.position.y;
      }
    }
    char line[1024];
    std::snprintf(line, sizeof line, "%u: %s | %s | Some((%d, %d)) pos=Some((%d, %d)) | %d #%u | adapter %s %08lx:%08lx\n   %s\n",
                  path.targetInfo.id, narrow(target.monitorFriendlyDeviceName).c_str(), gdi.c_str(), width, height, x, y,
                  static_cast<int>(target.outputTechnology), target.connectorInstance,
                  has_adapter ? narrow(adapter.adapterDevicePath).c_str() : "", path.targetInfo.adapterId.HighPart,
                  path.targetInfo.adapterId.LowPart, narrow(target.monitorDevicePath).c_str());
    out += line;
  }
  return out;
}

}  // namespace bench
