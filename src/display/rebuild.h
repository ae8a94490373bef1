// Rebuilding a stored Layout for the machine as it is now: the stored path and mode arrays are
// decoded, every stored path is tied to the connected target with the same monitor device
// path, every stored source gets a current source that can drive all the targets it drove at
// capture, and today's adapter LUIDs and ids are written into the paths and the modes they
// reference. Every other byte passes through, so Windows receives the stored resolutions,
// positions, rotations, refresh rates and flags with current identifiers.
//
// The steps are separate functions so that each can be tested on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/display_api.h"
#include "display/display_error.h"
#include "display/layout.h"
#include "display/records.h"
#include "support/result.h"

namespace zel::display {

// One display source: the adapter and the source id on it.
struct SourceKey {
  Luid adapter_id;
  uint32_t source_id = 0;
  friend bool operator==(const SourceKey&, const SourceKey&) = default;
};

// A connected target of the current configuration and every source that reaches it.
struct CurrentTarget {
  std::string device_path;  // never empty
  Luid adapter_id;
  uint32_t target_id = 0;
  std::vector<SourceKey> sources;  // distinct, in first-seen order
};

// Per stored path: the adapter of its matched target and the sources that reach that target.
struct SourceCandidates {
  Luid adapter_id;
  std::vector<SourceKey> sources;
};

// Two characters as one byte in base 16, either case; "+a" reads as its one digit (10).
std::optional<uint8_t> parse_hex_pair(char first, char second);
// The hexadecimal form of a record's arrays: ASCII whitespace anywhere is ignored, then pairs
// of digits. Example: "00 1A\nff" gives {0x00, 0x1a, 0xff}. Nothing on an odd digit count or a
// pair that is no byte.
std::optional<std::vector<uint8_t>> decode_hex(std::string_view text);
// Consecutive 72- and 64-byte pieces; a trailing partial piece is ignored (callers check sizes).
std::vector<PathInfo> paths_from_bytes(const std::vector<uint8_t>& bytes);
std::vector<ModeInfo> modes_from_bytes(const std::vector<uint8_t>& bytes);

std::vector<SourceKey> saved_source_keys(const std::vector<PathInfo>& paths);
// The connected targets of a QDC_ALL_PATHS configuration, in query order.
std::vector<CurrentTarget> current_targets(DisplayApi& api, const DisplayConfig& config);
// One entry per stored path, from the target each path was matched to.
std::vector<SourceCandidates> collect_source_candidates(const std::vector<const CurrentTarget*>& matched);

bool same_saved_source(const std::vector<SourceKey>& saved, std::size_t i, std::size_t k);
// The position in candidates[group.front()].sources, at or after `from`, of the next source
// that is not taken and reaches the target of every member of the group.
std::optional<std::size_t> next_shared_source(const std::vector<SourceCandidates>& candidates,
                                              const std::vector<std::size_t>& group,
                                              const std::vector<SourceKey>& taken, std::size_t from);
// One current source per stored path; paths that shared a source share one again. Nothing
// when some group of paths has no usable source left.
std::optional<std::vector<SourceKey>> assign_sources(const std::vector<SourceKey>& saved,
                                                     const std::vector<SourceCandidates>& candidates);
Result<std::vector<SourceKey>, DisplayError> require_assignment(std::optional<std::vector<SourceKey>> assignment);

Result<DisplayConfig, DisplayError> rebuild_display_config(DisplayApi& api, const Layout& layout);

inline constexpr char kCorruptLayoutText[] =
    "アイコンの表示構成データが壊れています。アイコンを作成し直してください。";
inline constexpr char kNoAssignmentText[] = "今のモニターの接続では、アイコン作成時の表示構成にできません";

}  // namespace zel::display
