// Small machines and records shared by the layout, rebuild and restore tests.
#pragma once

#include <string>
#include <vector>

#include "display/layout.h"
#include "display/records.h"
#include "fakes/sim_display.h"

namespace zel::display::fixtures {

inline constexpr Luid kGpu{0x3f0, 0};
inline constexpr Luid kOtherGpu{0x5a1, 1};

// Encodes the raw bytes of the structures, so every byte counts, including fields a test never
// set. The builders below therefore start from zeroed structures.
inline std::string hex_of(const std::vector<PathInfo>& paths) {
  return encode_hex(paths.data(), paths.size() * sizeof(PathInfo));
}
inline std::string hex_of(const std::vector<ModeInfo>& modes) {
  return encode_hex(modes.data(), modes.size() * sizeof(ModeInfo));
}

// Both ends lie on the same adapter. Without mode arguments the path refers to no mode entries.
inline PathInfo path_between(Luid adapter, uint32_t source, uint32_t target, uint32_t source_mode = kInvalidModeIndex,
                             uint32_t target_mode = kInvalidModeIndex) {
  PathInfo p{};
  p.source_info.adapter_id = adapter;
  p.source_info.id = source;
  p.source_info.mode_info_idx = source_mode;
  p.target_info.adapter_id = adapter;
  p.target_info.id = target;
  p.target_info.mode_info_idx = target_mode;
  p.target_info.target_available = 1;
  p.flags = 1;
  return p;
}

inline ModeInfo mode_of(uint32_t type, Luid adapter, uint32_t id, uint8_t fill) {
  ModeInfo m{};
  m.info_type = type;
  m.adapter_id = adapter;
  m.id = id;
  // One repeated byte makes a mode's body recognisable, so a test can tell which mode ended up
  // where.
  m.body.fill(fill);
  return m;
}

// Targets and monitors are taken as given, not derived from the paths, so a test can build a
// record whose parts disagree.
inline Layout layout_of(const std::vector<PathInfo>& paths, const std::vector<ModeInfo>& modes,
                        std::vector<std::string> targets, std::vector<LayoutMonitor> monitors = {}) {
  Layout layout;
  layout.monitor = std::move(monitors);
  layout.ccd.targets = std::move(targets);
  layout.ccd.paths = hex_of(paths);
  layout.ccd.modes = hex_of(modes);
  return layout;
}

}  // namespace zel::display::fixtures
