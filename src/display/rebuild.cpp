/*
 * Decodes a stored display arrangement and replaces its adapter, source and target identifiers
 * with those valid on the machine now. rebuild_display_config checks the stored data, queries the
 * current paths, ties each stored path to a connected target by device path, lets assign_sources
 * pick the sources and patches the records. The steps communicate by position: entry i of the
 * paths, stored targets, matched targets, candidates and assigned sources belongs to one path, so
 * none of these lists may be filtered or reordered alone.
 */
#include "display/rebuild.h"

#include <algorithm>
#include <cstring>

#include "support/text.h"

namespace zel::display {

namespace {

std::optional<uint8_t> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

bool is_ascii_whitespace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

template <class Record>
std::vector<Record> records_from_bytes(const std::vector<uint8_t>& bytes) {
  std::vector<Record> out(bytes.size() / sizeof(Record));
  // Copying avoids reading records through a byte buffer that need not be aligned for them. Empty
  // input is skipped because memcpy must not get a null pointer, which data() of an empty vector
  // may be.
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Record));
  return out;
}

Err<DisplayError> corrupt() { return Err<DisplayError>{Message{kCorruptLayoutText}}; }

bool contains(const std::vector<SourceKey>& keys, const SourceKey& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::optional<uint8_t> parse_hex_pair(char first, char second) {
  const auto low = hex_digit(second);
  if (!low) return std::nullopt;
  // A leading plus sign is read as a sign, leaving one digit; a minus sign is never accepted.
  if (first == '+') return *low;
  const auto high = hex_digit(first);
  if (!high) return std::nullopt;
  return static_cast<uint8_t>(*high << 4 | *low);
}

std::optional<std::vector<uint8_t>> decode_hex(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text)
    if (!is_ascii_whitespace(c)) digits += c;
  // Counted after the whitespace is gone, so a pair may be split across lines; an even count also
  // keeps digits[i + 1] in range. Empty text passes and decodes to no bytes.
  if (digits.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const auto byte = parse_hex_pair(digits[i], digits[i + 1]);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

std::vector<PathInfo> paths_from_bytes(const std::vector<uint8_t>& bytes) {
  return records_from_bytes<PathInfo>(bytes);
}

std::vector<ModeInfo> modes_from_bytes(const std::vector<uint8_t>& bytes) {
  return records_from_bytes<ModeInfo>(bytes);
}

// Keys keep the path order, and clone paths yield equal keys. The adapter LUIDs date from the
// capture, so they serve to compare saved keys with one another, not with current ones.
std::vector<SourceKey> saved_source_keys(const std::vector<PathInfo>& paths) {
  std::vector<SourceKey> keys;
  keys.reserve(paths.size());
  for (const PathInfo& p : paths) keys.push_back({p.source_info.adapter_id, p.source_info.id});
  return keys;
}

// Folds the paths into one entry per target. On one adapter, paths from source 0 to target 7,
// source 1 to target 7 and source 0 to target 8 give target 7 with sources 0 and 1, and target 8
// with source 0.
std::vector<CurrentTarget> current_targets(DisplayApi& api, const DisplayConfig& config) {
  std::vector<CurrentTarget> targets;
  for (const PathInfo& p : config.paths) {
    if (p.target_info.target_available == 0) continue;
    const SourceKey source{p.source_info.adapter_id, p.source_info.id};
    auto known = std::find_if(targets.begin(), targets.end(), [&](const CurrentTarget& t) {
      return t.adapter_id == p.target_info.adapter_id && t.target_id == p.target_info.id;
    });
    if (known != targets.end()) {
      if (!contains(known->sources, source)) known->sources.push_back(source);
      continue;
    }
    // A failed name request records nothing, so a later path to the same target asks again.
    const auto name = query_target_name(api, p.target_info.adapter_id, p.target_info.id);
    if (!name) continue;
    targets.push_back({wide_field_text(name->monitor_device_path, 128), p.target_info.adapter_id,
                       p.target_info.id, {source}});
  }
  return targets;
}

std::vector<SourceCandidates> collect_source_candidates(const std::vector<const CurrentTarget*>& matched) {
  std::vector<SourceCandidates> out;
  out.reserve(matched.size());
  for (const CurrentTarget* t : matched) out.push_back({t->adapter_id, t->sources});
  return out;
}

bool same_saved_source(const std::vector<SourceKey>& saved, std::size_t i, std::size_t k) {
  return saved[i] == saved[k];
}

std::optional<std::size_t> next_shared_source(const std::vector<SourceCandidates>& candidates,
                                              const std::vector<std::size_t>& group,
                                              const std::vector<SourceKey>& taken, std::size_t from) {
  const std::vector<SourceKey>& own = candidates[group.front()].sources;
  for (std::size_t j = from; j < own.size(); ++j) {
    if (contains(taken, own[j])) continue;
    if (std::all_of(group.begin(), group.end(),
                    [&](std::size_t m) { return contains(candidates[m].sources, own[j]); }))
      return j;
  }
  return std::nullopt;
}

// Works group by group in order of first path. Saved keys A, B, A give groups {0, 2} and {1};
// index 2 is skipped when reached. A source given to one group goes into taken, since two groups
// on one source would show the same picture.
std::optional<std::vector<SourceKey>> assign_sources(const std::vector<SourceKey>& saved,
                                                     const std::vector<SourceCandidates>& candidates) {
  const std::size_t n = saved.size();
  std::vector<std::optional<SourceKey>> assigned(n);
  std::vector<SourceKey> taken;
  for (std::size_t k = 0; k < n; ++k) {
    if (assigned[k]) continue;
    // Paths that shared a source at capture were a clone group: they must share one again.
    std::vector<std::size_t> group;
    for (std::size_t i = k; i < n; ++i)
      if (same_saved_source(saved, i, k)) group.push_back(i);

    const std::vector<SourceKey>& own = candidates[k].sources;
    const Luid& adapter = candidates[k].adapter_id;
    // Preference falls from the saved source id on the first member's current adapter, to any
    // source on that adapter, to any usable source. With saved id 1 and free ids 0, 1 and 2 there,
    // 1 wins; if 1 is taken, 0 does. The saved LUID is not compared because it may not survive a
    // restart.
    std::optional<std::size_t> same_id, same_adapter, first;
    for (auto j = next_shared_source(candidates, group, taken, 0); j;
         j = next_shared_source(candidates, group, taken, *j + 1)) {
      if (!first) first = j;
      if (own[*j].adapter_id == adapter) {
        if (!same_adapter) same_adapter = j;
        if (own[*j].source_id == saved[k].source_id) {
          same_id = j;
          break;
        }
      }
    }
    if (!first) return std::nullopt;
    const SourceKey chosen = own[*(same_id ? same_id : same_adapter ? same_adapter : first)];
    taken.push_back(chosen);
    for (const std::size_t m : group) assigned[m] = chosen;
  }
  std::vector<SourceKey> out;
  out.reserve(n);
  // Each entry is filled by now, because the group built for k contains k itself.
  for (const auto& key : assigned) out.push_back(*key);
  return out;
}

Result<std::vector<SourceKey>, DisplayError> require_assignment(std::optional<std::vector<SourceKey>> assignment) {
  if (!assignment) return Err<DisplayError>{Message{kNoAssignmentText}};
  return std::move(*assignment);
}

Result<DisplayConfig, DisplayError> rebuild_display_config(DisplayApi& api, const Layout& layout) {
  const Ccd& ccd = layout.ccd;
  // The stored data is checked before anything is asked of Windows.
  const auto path_bytes = decode_hex(ccd.paths);
  // paths_from_bytes would drop a partial record, so the size is checked first; 144 digits make
  // one 72-byte path.
  if (!path_bytes || path_bytes->size() % sizeof(PathInfo) != 0) return corrupt();
  const auto mode_bytes = decode_hex(ccd.modes);
  if (!mode_bytes || mode_bytes->size() % sizeof(ModeInfo) != 0) return corrupt();
  DisplayConfig config{paths_from_bytes(*path_bytes), modes_from_bytes(*mode_bytes)};
  // An empty mode array is accepted, but there must be a path, and one stored target per path, for
  // the loops below to index by.
  if (config.paths.empty() || config.paths.size() != ccd.targets.size()) return corrupt();

  auto queried = query_display_config(api, kQdcAllPaths);
  if (!queried) return Err<DisplayError>{Message{std::move(queried).error()}};
  // The matched list keeps pointers into this vector, so it must stay alive and unchanged until
  // the records are patched.
  const std::vector<CurrentTarget> current = current_targets(api, *queried);

  std::vector<const CurrentTarget*> matched;
  std::vector<std::string> missing;
  for (const std::string& stored : ccd.targets) {
    const auto t = std::find_if(current.begin(), current.end(),
                                [&](const CurrentTarget& c) { return ascii_iequals(c.device_path, stored); });
    if (t != current.end()) {
      matched.push_back(&*t);
      continue;
    }
    const auto named = std::find_if(layout.monitor.begin(), layout.monitor.end(),
                                    [&](const LayoutMonitor& m) { return ascii_iequals(m.path, stored); });
    // The device path stands in when no stored monitor entry carries it. The search goes on after
    // a miss, so the error covers every absent monitor.
    missing.push_back(named != layout.monitor.end() ? named->name : stored);
  }
  if (!missing.empty()) {
    // Names repeated in a row (one model twice, say) are said once.
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return Err<DisplayError>{MissingMonitors{std::move(missing)}};
  }

  const std::vector<SourceKey> sources =
      ZEL_TRY(require_assignment(assign_sources(saved_source_keys(config.paths), collect_source_candidates(matched))));

  const std::size_t mode_count = config.modes.size();
  for (std::size_t i = 0; i < config.paths.size(); ++i) {
    PathInfo& p = config.paths[i];
    const CurrentTarget& t = *matched[i];
    const SourceKey& s = sources[i];
    p.target_info.adapter_id = t.adapter_id;
    p.target_info.id = t.target_id;
    p.source_info.adapter_id = s.adapter_id;
    p.source_info.id = s.source_id;
    // Out-of-range indexes (the invalid index among them) name no mode record.
    if (p.source_info.mode_info_idx < mode_count) {
      // Clone paths that refer to one source record write the same values into it, since
      // assign_sources gave them one source.
      ModeInfo& m = config.modes[p.source_info.mode_info_idx];
      m.adapter_id = s.adapter_id;
      m.id = s.source_id;
    }
    if (p.target_info.mode_info_idx < mode_count) {
      ModeInfo& m = config.modes[p.target_info.mode_info_idx];
      m.adapter_id = t.adapter_id;
      m.id = t.target_id;
    }
  }
  return config;
}

}  // namespace zel::display
