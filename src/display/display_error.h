// The error of rebuild, apply and restore: the stored monitors that are not connected now, or a
// finished message for the operator.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zel::display {

struct MissingMonitors {
  std::vector<std::string> names;  // stored order, adjacent equal names merged; never empty
  friend bool operator==(const MissingMonitors&, const MissingMonitors&) = default;
};

struct Message {
  std::string text;
  friend bool operator==(const Message&, const Message&) = default;
};

using DisplayError = std::variant<MissingMonitors, Message>;

std::string display_error_text(const DisplayError& error);

}  // namespace zel::display
