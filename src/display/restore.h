// Bringing a stored Layout to Windows: set_display_config, apply_layout with its reduced retry,
// and restore_layout with its early match, retries over the topologies and rollback.
#pragma once

#include <cstdint>
#include <string>

#include "display/display_api.h"
#include "display/display_error.h"
#include "display/layout.h"
#include "support/result.h"

namespace zel::display {

enum class Restore { Apply, ValidateOnly };

struct RestoreSuccess {
  bool changed = false;
};
using RestoreResult = Result<RestoreSuccess, DisplayError>;

inline constexpr uint32_t kSdcValidateFlags = 0x460;
inline constexpr uint32_t kSdcApplyFlags = 0x6A0;
inline constexpr uint32_t kSdcCloneFlags = 0x82;
inline constexpr uint32_t kSdcExtendFlags = 0x84;

// Hands the configuration to SetDisplayConfig; a refusal becomes its message with the code.
Result<void> set_display_config(DisplayApi& api, const DisplayConfig& config, uint32_t flags);
// The retry form of a refused configuration: every path, each referenced source mode once
// (records with the same type, id and adapter collapse into the first), no target modes.
DisplayConfig reduced_display_config(const DisplayConfig& full);
// Rebuilds the layout for the machine as it is and validates or applies it, retrying once on
// the reduced configuration after a refusal.
Result<void, DisplayError> apply_layout(DisplayApi& api, const Layout& layout, bool validate);
// Validate-only asks Windows and changes nothing. Apply does nothing when the monitors already
// match; otherwise it applies, verifies, tries the clone and extend topologies, and rolls back
// to the arrangement it found when the layout did not come about. Blocks up to 4.5 s.
RestoreResult restore_layout(DisplayApi& api, const Layout& layout, Restore mode);

}  // namespace zel::display
