/*
 * Plays the part of the Windows display configuration calls for tests, with the machine held as
 * lists of adapters, sources, targets and active paths that refer to one another by index. config
 * turns that state into path and mode records, and both get_buffer_sizes and query build their
 * answers from it. set_config records the call, lets a scripted result refuse it, checks a
 * supplied configuration and then rebuilds the active list, so a later query shows the change.
 * Scripted result queues are taken from the front, one entry per call that reaches them, and a 0
 * entry lets the call go on as normal.
 */
#include "fakes/sim_display.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <fmt/format.h>

#include "display/restore.h"

namespace zel::test {

using namespace display;

namespace {

constexpr uint32_t kPathActive = 1;
constexpr uint32_t kSdcTopologyClone = 0x2, kSdcTopologyExtend = 0x4, kSdcUseSupplied = 0x20,
                   kSdcApply = 0x80;

// units counts char16_t, not bytes: 32 units clear 64 bytes. Clearing first leaves zeros behind a
// shorter string, which end it and wipe what the caller had there; a longer string is cut to
// units.
void copy_wide(char16_t* dst, std::size_t units, const std::u16string& src) {
  std::memset(dst, 0, units * sizeof(char16_t));
  std::memcpy(dst, src.data(), std::min(units, src.size()) * sizeof(char16_t));
}

}  // namespace

// Appends one source, one target and the active path between them, and returns the target's index,
// the key that target_name_failures uses.
std::size_t SimDisplay::add_monitor(Luid adapter, uint32_t id, std::u16string device_path,
                                    std::u16string friendly, uint32_t width, uint32_t height, int32_t x,
                                    int32_t y) {
  // Built before the push, so the first source becomes DISPLAY1. The number is a single character,
  // which covers nine sources.
  const std::u16string gdi = u"\\\\.\\DISPLAY" + std::u16string(1, static_cast<char16_t>(u'1' + sources.size()));
  // The id is the source's index over the whole machine, not a count per adapter: a second monitor
  // on another adapter gets source id 1, not 0.
  sources.push_back({adapter, static_cast<uint32_t>(sources.size()), gdi, false});
  targets.push_back({adapter, id, std::move(device_path), std::move(friendly), kTechHdmi, 0, true, false, {}});
  active.push_back({sources.size() - 1, targets.size() - 1, width, height, x, y, true, 60, 1});
  return targets.size() - 1;
}

// Active paths and reachable_sources hold indices, not LUIDs, so they stay right without an update
// here.
void SimDisplay::change_adapter_luid(Luid from, Luid to) {
  for (auto& a : adapters)
    if (a.first == from) a.first = to;
  for (SimSource& s : sources)
    if (s.adapter == from) s.adapter = to;
  for (SimTarget& t : targets)
    if (t.adapter == from) t.adapter = to;
}

// A list in reachable_sources replaces the adapter rule instead of adding to it, so a target can
// be driven by another adapter's source and can also be closed to one of its own.
bool SimDisplay::can_drive(std::size_t s, std::size_t t) const {
  const SimTarget& target = targets[t];
  if (!target.reachable_sources.empty())
    return std::find(target.reachable_sources.begin(), target.reachable_sources.end(), s) !=
           target.reachable_sources.end();
  return sources[s].adapter == target.adapter;
}

// Active paths come first, in the order of active. With two_side_by_side the modes are source,
// target, source, target at indices 0 to 3, and the paths refer to 0/1 and 2/3.
DisplayConfig SimDisplay::config(uint32_t flags) const {
  DisplayConfig config;
  std::vector<std::pair<std::size_t, uint32_t>> source_modes;  // source index -> mode index
  // Starts each path as inactive and without mode records; the loop over active fills in flags,
  // refresh rate and mode indices, while the extra paths of a full query stay as they are here.
  auto make_path = [&](std::size_t s, std::size_t t) {
    PathInfo p{};
    p.source_info.adapter_id = sources[s].adapter;
    p.source_info.id = sources[s].id;
    p.source_info.mode_info_idx = kInvalidModeIndex;
    p.target_info.adapter_id = targets[t].adapter;
    p.target_info.id = targets[t].id;
    p.target_info.mode_info_idx = kInvalidModeIndex;
    p.target_info.output_technology = targets[t].output_technology;
    p.target_info.rotation = 1;
    p.target_info.scaling = 1;
    p.target_info.scan_line_ordering = 1;
    p.target_info.target_available = targets[t].available ? 1 : 0;
    return p;
  };
  for (const SimActivePath& a : active) {
    PathInfo p = make_path(a.source, a.target);
    p.flags = kPathActive;
    p.source_info.status_flags = 1;
    p.target_info.status_flags = 1;
    p.target_info.refresh_rate = {a.refresh_numerator, a.refresh_denominator};
    if (a.has_source_mode) {
      // Cloned paths share one source, so its mode record is written once and reused. Two targets
      // on source 0 give modes source, target, target, and both paths carry source index 0.
      auto known = std::find_if(source_modes.begin(), source_modes.end(),
                                [&](const auto& e) { return e.first == a.source; });
      if (known == source_modes.end()) {
        ModeInfo m{};
        m.info_type = kModeInfoTypeSource;
        m.id = sources[a.source].id;
        m.adapter_id = sources[a.source].adapter;
        m.set_source(a.width, a.height, a.x, a.y);
        config.modes.push_back(m);
        source_modes.emplace_back(a.source, static_cast<uint32_t>(config.modes.size() - 1));
        p.source_info.mode_info_idx = source_modes.back().second;
      } else {
        p.source_info.mode_info_idx = known->second;
      }
    }
    if (!target_modes) {
      config.paths.push_back(p);
      continue;
    }
    ModeInfo tm{};
    tm.info_type = kModeInfoTypeTarget;
    tm.id = targets[a.target].id;
    tm.adapter_id = targets[a.target].adapter;
    tm.set_u32_at(16, a.width);  // activeSize of the video signal, enough to tell modes apart
    tm.set_u32_at(20, a.height);
    config.modes.push_back(tm);
    p.target_info.mode_info_idx = static_cast<uint32_t>(config.modes.size() - 1);
    // Has to follow the push of the target record, whose index it copies over the correct source
    // index.
    if (a.source_index_at_target_mode) p.source_info.mode_info_idx = p.target_info.mode_info_idx;
    config.paths.push_back(p);
  }
  if (flags & kQdcAllPaths) {
    // Adds the pairs that could be connected but are not. two_side_by_side has two sources and two
    // targets on one adapter, so its two active paths are followed by two inactive ones.
    for (std::size_t t = 0; t < targets.size(); ++t)
      for (std::size_t s = 0; s < sources.size(); ++s) {
        if (!can_drive(s, t)) continue;
        const bool is_active = std::any_of(active.begin(), active.end(), [&](const SimActivePath& a) {
          return a.source == s && a.target == t;
        });
        if (!is_active) config.paths.push_back(make_path(s, t));
      }
  }
  return config;
}

// On a scripted failure both counts are left untouched.
int32_t SimDisplay::get_buffer_sizes(uint32_t flags, uint32_t& path_count, uint32_t& mode_count) {
  if (!buffer_size_results.empty()) {
    const int32_t rc = buffer_size_results.front();
    buffer_size_results.pop_front();
    if (rc != 0) return rc;
  }
  const DisplayConfig c = config(flags);
  path_count = static_cast<uint32_t>(c.paths.size()) + surplus_in_sizes;
  mode_count = static_cast<uint32_t>(c.modes.size()) + surplus_in_sizes;
  return 0;
}

// On entry the counts are the capacities of the arrays, on success the numbers written. With
// surplus_in_sizes at 1 and two paths, the caller is told 3, passes 3 and gets 2 back, so it must
// trim its arrays.
int32_t SimDisplay::query(uint32_t flags, uint32_t& path_count, PathInfo* paths, uint32_t& mode_count,
                          ModeInfo* modes) {
  // Noted before a scripted failure can return, so the timeline also shows queries that failed.
  timeline.push_back(flags == kQdcAllPaths ? "all" : flags == kQdcOnlyActivePaths ? "active" : fmt::format("{:#x}", flags));
  if (!query_results.empty()) {
    const int32_t rc = query_results.front();
    query_results.pop_front();
    if (rc != 0) return rc;
  }
  const DisplayConfig c = config(flags);
  // The configuration is built afresh here, so arrays sized before the machine grew are refused,
  // with nothing written and the counts unchanged.
  if (c.paths.size() > path_count || c.modes.size() > mode_count) return 122;
  std::copy(c.paths.begin(), c.paths.end(), paths);
  std::copy(c.modes.begin(), c.modes.end(), modes);
  path_count = static_cast<uint32_t>(c.paths.size());
  mode_count = static_cast<uint32_t>(c.modes.size());
  return 0;
}

// Each request type finds its record by adapter and id together, since ids can repeat between
// adapters, and requires the exact structure size before the header is cast to the full structure.
int32_t SimDisplay::get_device_info(DeviceInfoHeader* request) {
  switch (request->type) {
    case kGetTargetName: {
      auto t = std::find_if(targets.begin(), targets.end(), [&](const SimTarget& t) {
        return t.adapter == request->adapter_id && t.id == request->id;
      });
      if (t == targets.end() || t->name_fails || request->size != sizeof(TargetDeviceName)) return 87;
      // Comes after the lookup and size checks, so a malformed request does not use up a scripted
      // failure. A count of 2 makes two requests return 31 and lets the third succeed.
      if (auto f = target_name_failures.find(static_cast<std::size_t>(t - targets.begin()));
          f != target_name_failures.end() && f->second > 0) {
        --f->second;
        return 31;
      }
      auto* name = reinterpret_cast<TargetDeviceName*>(request);
      name->output_technology = t->output_technology;
      name->connector_instance = t->connector_instance;
      copy_wide(name->monitor_friendly_device_name, 64, t->friendly_name);
      copy_wide(name->monitor_device_path, 128, t->device_path);
      return 0;
    }
    // Looked up by LUID alone; the request's id plays no part.
    case kGetAdapterName: {
      auto a = std::find_if(adapters.begin(), adapters.end(),
                            [&](const auto& a) { return a.first == request->adapter_id; });
      if (a == adapters.end() || request->size != sizeof(AdapterName)) return 50;
      copy_wide(reinterpret_cast<AdapterName*>(request)->adapter_device_path, 128, a->second);
      return 0;
    }
    case kGetSourceName: {
      auto s = std::find_if(sources.begin(), sources.end(), [&](const SimSource& s) {
        return s.adapter == request->adapter_id && s.id == request->id;
      });
      if (s == sources.end() || s->name_fails || request->size != sizeof(SourceDeviceName)) return 87;
      copy_wide(reinterpret_cast<SourceDeviceName*>(request)->view_gdi_device_name, 32, s->gdi_name);
      return 0;
    }
    default:
      return 87;
  }
}

int32_t SimDisplay::set_config(uint32_t path_count, const PathInfo* paths, uint32_t mode_count,
                               const ModeInfo* modes, uint32_t flags) {
  // The label compares the whole flag value, while the steps below test single bits. A call with
  // an unusual combination therefore shows as hex here and can still take effect.
  timeline.push_back(flags == kSdcApplyFlags      ? "apply"
                     : flags == kSdcValidateFlags ? "validate"
                     : flags == kSdcCloneFlags    ? "clone"
                     : flags == kSdcExtendFlags   ? "extend"
                                                  : fmt::format("{:#x}", flags));
  // Copied before any result is decided, so refused and validating calls are recorded too. The
  // had_ flags keep a null array apart from an empty one.
  SetConfigCall call;
  call.flags = flags;
  call.had_path_array = paths != nullptr;
  call.had_mode_array = modes != nullptr;
  if (paths) call.paths.assign(paths, paths + path_count);
  if (modes) call.modes.assign(modes, modes + mode_count);
  set_calls.push_back(std::move(call));
  if (!set_config_results.empty()) {
    const int32_t rc = set_config_results.front();
    set_config_results.pop_front();
    if (rc != 0) return rc;
  }
  // A supplied configuration is checked for validation as well as for applying, so both get the
  // same refusal.
  if (flags & kSdcUseSupplied) {
    if (refuse_supplied != 0) return refuse_supplied;
    if (const int32_t rc = check_supplied(paths, path_count, modes, mode_count); rc != 0) return rc;
  }
  if (!(flags & kSdcApply)) return 0;  // validation changes nothing
  // Reached only by accepted calls that apply, so refusals and validations do not use up an entry.
  // false still returns 0: the caller sees success and must query to notice that nothing changed.
  if (!set_config_effects.empty()) {
    const bool effect = set_config_effects.front();
    set_config_effects.pop_front();
    if (!effect) return 0;
  }
  if (flags & kSdcUseSupplied) apply_supplied(paths, path_count, modes, mode_count);
  else if (flags & kSdcTopologyClone) apply_topology(true);
  else if (flags & kSdcTopologyExtend) apply_topology(false);
  return 0;
}

// Windows refuses a configuration that names sources or targets it does not have, pairs a
// target with a source that cannot drive it, or references mode records of someone else.
int32_t SimDisplay::check_supplied(const PathInfo* paths, uint32_t path_count, const ModeInfo* modes,
                                   uint32_t mode_count) const {
  for (uint32_t i = 0; i < path_count; ++i) {
    const PathInfo& p = paths[i];
    const auto s = std::find_if(sources.begin(), sources.end(), [&](const SimSource& s) {
      return s.adapter == p.source_info.adapter_id && s.id == p.source_info.id;
    });
    const auto t = std::find_if(targets.begin(), targets.end(), [&](const SimTarget& t) {
      return t.adapter == p.target_info.adapter_id && t.id == p.target_info.id;
    });
    if (s == sources.end() || t == targets.end() ||
        !can_drive(static_cast<std::size_t>(s - sources.begin()), static_cast<std::size_t>(t - targets.begin())))
      return 87;
    // No index at all is acceptable. Otherwise the record must exist and match type, adapter and
    // id, so a source index that names a target mode is refused even though it is in range.
    const auto mode_of = [&](uint32_t idx, uint32_t type, const Luid& adapter, uint32_t id) {
      if (idx == kInvalidModeIndex) return true;
      return idx < mode_count && modes[idx].info_type == type && modes[idx].adapter_id == adapter &&
             modes[idx].id == id;
    };
    if (!mode_of(p.source_info.mode_info_idx, kModeInfoTypeSource, p.source_info.adapter_id, p.source_info.id) ||
        !mode_of(p.target_info.mode_info_idx, kModeInfoTypeTarget, p.target_info.adapter_id, p.target_info.id))
      return 87;
  }
  return 0;
}

// Must run after check_supplied: the searches below take it for granted that the source and target
// exist, and a miss would give an index past the end. The new list replaces the old one, so a
// target left out of the supplied paths goes dark.
void SimDisplay::apply_supplied(const PathInfo* paths, uint32_t path_count, const ModeInfo* modes,
                                uint32_t mode_count) {
  std::vector<SimActivePath> next;
  for (uint32_t i = 0; i < path_count; ++i) {
    const PathInfo& p = paths[i];
    SimActivePath a;
    a.source = static_cast<std::size_t>(std::find_if(sources.begin(), sources.end(), [&](const SimSource& s) {
                 return s.adapter == p.source_info.adapter_id && s.id == p.source_info.id;
               }) - sources.begin());
    a.target = static_cast<std::size_t>(std::find_if(targets.begin(), targets.end(), [&](const SimTarget& t) {
                 return t.adapter == p.target_info.adapter_id && t.id == p.target_info.id;
               }) - targets.begin());
    const uint32_t idx = p.source_info.mode_info_idx;
    if (idx < mode_count && modes[idx].info_type == kModeInfoTypeSource) {
      a.width = modes[idx].source_width();
      a.height = modes[idx].source_height();
      a.x = modes[idx].source_x();
      a.y = modes[idx].source_y();
    } else {
      // Windows picks a mode itself (SDC_ALLOW_CHANGES); keep what the target showed.
      auto old = std::find_if(active.begin(), active.end(), [&](const SimActivePath& o) { return o.target == a.target; });
      if (old != active.end()) a.width = old->width, a.height = old->height, a.x = old->x, a.y = old->y;
    }
    a.refresh_numerator = p.target_info.refresh_rate.numerator;
    a.refresh_denominator = p.target_info.refresh_rate.denominator;
    next.push_back(a);
  }
  // Replaced only now, because the loop still reads the old sizes and positions from active.
  active = std::move(next);
}

// Rebuilds the active list from the available targets, in target order. From two_side_by_side,
// clone puts both on source 0 at 1920x1080; extend after that places Right on source 1 at x 1920,
// still 1920x1080, because sizes carry over from the last active path.
void SimDisplay::apply_topology(bool clone) {
  std::vector<SimActivePath> next;
  std::vector<std::size_t> taken;
  int32_t x = 0;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    if (!targets[t].available) continue;
    SimActivePath a;
    a.target = t;
    auto old = std::find_if(active.begin(), active.end(), [&](const SimActivePath& o) { return o.target == t; });
    if (old != active.end()) a.width = old->width, a.height = old->height;
    bool placed = false;
    // Sharing depends on the first placed target's source. In two_adapters_sharing_a_target_id
    // source 0 cannot drive Outer, so even a clone gives Outer its own source, to the right of
    // Inner.
    if (clone && !next.empty() && can_drive(next.front().source, t)) {
      a.source = next.front().source;
      a.width = next.front().width, a.height = next.front().height;
      placed = true;
    }
    // Takes the lowest free source that can drive the target. When none is left, placed stays
    // false and the target is omitted.
    for (std::size_t s = 0; !placed && s < sources.size(); ++s)
      if (can_drive(s, t) && std::find(taken.begin(), taken.end(), s) == taken.end()) {
        a.source = s;
        a.x = x;
        x += static_cast<int32_t>(a.width);
        taken.push_back(s);
        placed = true;
      }
    if (placed) next.push_back(a);
  }
  active = std::move(next);
}

// Returns at once, so retry delays can be tested without waiting for them.
void SimDisplay::sleep(std::chrono::milliseconds duration) {
  sleeps.push_back(duration);
  timeline.push_back(std::to_string(duration.count()));
}

std::chrono::milliseconds SimDisplay::total_sleep() const {
  return std::accumulate(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(0));
}

// Appends to the machine, so it expects an empty one; otherwise source ids and GDI names would
// shift.
void two_side_by_side(SimDisplay& sim) {
  constexpr Luid kGpu{0x3f0, 0};
  sim.adapters.push_back({kGpu, u"\\\\?\\PCI#VEN_1234"});
  sim.add_monitor(kGpu, 0, u"\\\\?\\DISPLAY#A#1", u"Left", 1920, 1080, 0, 0);
  sim.add_monitor(kGpu, 1, u"\\\\?\\DISPLAY#B#2", u"Right", 1280, 1024, 1920, 0);
}

// Expects an empty machine, because the indices below are literal: Outer is target 1 and can be
// driven by sources 1 and 2.
void two_adapters_sharing_a_target_id(SimDisplay& sim) {
  constexpr Luid kInner{0x3f0, 0}, kOuter{0x5a1, 1};
  sim.adapters = {{kInner, u"\\\\?\\PCI#VEN_8086"}, {kOuter, u"\\\\?\\PCI#VEN_10DE"}};
  sim.add_monitor(kInner, 0, u"\\\\?\\DISPLAY#INNER#0", u"Inner", 1920, 1080, 0, 0);
  sim.sources.push_back({kInner, 1, u"\\\\.\\DISPLAY2", false});
  sim.sources.push_back({kOuter, 0, u"\\\\.\\DISPLAY3", false});
  sim.targets.push_back({kOuter, 0, u"\\\\?\\DISPLAY#OUTER#0", u"Outer", display::kTechDisplayPortExternal, 0, true,
                         false, {1, 2}});
  sim.active.push_back({1, 1, 1280, 1024, 1920, 0, true, 60, 1});
}

}  // namespace zel::test
