// A simulated machine behind the display seam: adapters with sources and targets, the active
// paths that connect them, and scripted failures. It answers the queries from its state, records
// every SetDisplayConfig call and every sleep, keeps one timeline of queries, calls and sleeps,
// and applies accepted configurations to its state.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display/display_api.h"

namespace zel::test {

using display::Luid;

struct SimSource {
  Luid adapter;
  uint32_t id = 0;
  std::u16string gdi_name;  // e.g. u"\\\\.\\DISPLAY1"
  bool name_fails = false;
};

struct SimTarget {
  Luid adapter;
  uint32_t id = 0;
  std::u16string device_path;  // empty: the target-name request reports no path
  std::u16string friendly_name;
  uint32_t output_technology = display::kTechHdmi;
  uint32_t connector_instance = 0;
  bool available = true;
  bool name_fails = false;
  // Sources (indices into sources) that can drive this target; empty means every source of
  // the target's adapter.
  std::vector<std::size_t> reachable_sources;
};

struct SimActivePath {
  std::size_t source = 0;  // index into sources
  std::size_t target = 0;  // index into targets
  uint32_t width = 1920, height = 1080;
  int32_t x = 0, y = 0;
  bool has_source_mode = true;
  uint32_t refresh_numerator = 60, refresh_denominator = 1;
  // The path's source mode index names its target mode record instead (a driver's fault).
  bool source_index_at_target_mode = false;
};

struct SetConfigCall {
  uint32_t flags = 0;
  std::vector<display::PathInfo> paths;
  std::vector<display::ModeInfo> modes;
  bool had_path_array = false;
  bool had_mode_array = false;
};

class SimDisplay : public display::DisplayApi {
 public:
  std::vector<std::pair<Luid, std::u16string>> adapters;  // adapter names; missing: request fails
  std::vector<SimSource> sources;
  std::vector<SimTarget> targets;
  std::vector<SimActivePath> active;

  // Scripted results, consumed one per call; an empty queue means success.
  std::deque<int32_t> buffer_size_results;
  std::deque<int32_t> query_results;  // 122 makes the machine also grow by nothing
  std::deque<int32_t> set_config_results;
  // Every supplied configuration (SDC_USE_SUPPLIED_DISPLAY_CONFIG) is refused with this code
  // when not 0, after the queue above has had its say.
  int32_t refuse_supplied = 0;
  // One per accepted call that applies (SDC_APPLY), supplied or topology switch: false means
  // accepted but nothing changes, as Wine 8 does. An empty queue means the change happens.
  std::deque<bool> set_config_effects;
  // Target index -> how many more target-name requests for it fail.
  std::map<std::size_t, int> target_name_failures;
  // Whether active paths report a target mode record besides their source mode.
  bool target_modes = true;
  // GetDisplayConfigBufferSizes reports this many more paths and modes than QueryDisplayConfig
  // then writes, as Windows may.
  uint32_t surplus_in_sizes = 0;

  std::vector<SetConfigCall> set_calls;
  std::vector<std::chrono::milliseconds> sleeps;
  // In call order: "all" or "active" per QueryDisplayConfig, "apply", "validate", "clone",
  // "extend" (or the flags in hex) per SetDisplayConfig, and the milliseconds of each sleep.
  std::vector<std::string> timeline;

  // Helpers to build a machine quickly: a target with its own source, active at (x, y).
  std::size_t add_monitor(Luid adapter, uint32_t id, std::u16string device_path, std::u16string friendly,
                          uint32_t width, uint32_t height, int32_t x, int32_t y);

  // A new LUID for an adapter, as after a driver update or a reboot: its name, sources and
  // targets move along.
  void change_adapter_luid(Luid from, Luid to);

  // The configuration as QueryDisplayConfig would report it.
  display::DisplayConfig config(uint32_t flags) const;

  int32_t get_buffer_sizes(uint32_t flags, uint32_t& path_count, uint32_t& mode_count) override;
  int32_t query(uint32_t flags, uint32_t& path_count, display::PathInfo* paths, uint32_t& mode_count,
                display::ModeInfo* modes) override;
  int32_t get_device_info(display::DeviceInfoHeader* request) override;
  int32_t set_config(uint32_t path_count, const display::PathInfo* paths, uint32_t mode_count,
                     const display::ModeInfo* modes, uint32_t flags) override;
  void sleep(std::chrono::milliseconds duration) override;

  std::chrono::milliseconds total_sleep() const;

 private:
  bool can_drive(std::size_t source, std::size_t target) const;
  int32_t check_supplied(const display::PathInfo* paths, uint32_t path_count, const display::ModeInfo* modes,
                         uint32_t mode_count) const;
  void apply_supplied(const display::PathInfo* paths, uint32_t path_count, const display::ModeInfo* modes,
                      uint32_t mode_count);
  void apply_topology(bool clone);
};

// The machine most tests start from, as the Wine harness shows it: two monitors side by side on
// adapter 0x3f0, "Left" 1920x1080 at (0, 0) and "Right" 1280x1024 at (1920, 0).
void two_side_by_side(SimDisplay& sim);

// A laptop with two graphics adapters whose targets share id 0: "Inner" on adapter 0x3f0 with
// its source 0, "Outer" on adapter 0x5a1 driven by source 1 of adapter 0x3f0, 1280x1024 at
// (1920, 0). Adapter 0x5a1 has a source 0 of its own that drives nothing.
void two_adapters_sharing_a_target_id(SimDisplay& sim);

}  // namespace zel::test
