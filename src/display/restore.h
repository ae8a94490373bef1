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

Result<void> set_display_config(DisplayApi& api, const DisplayConfig& config, uint32_t flags);
Result<void, DisplayError> apply_layout(DisplayApi& api, const Layout& layout, bool validate);
RestoreResult restore_layout(DisplayApi& api, const Layout& layout, Restore mode);

}  // namespace zel::display
