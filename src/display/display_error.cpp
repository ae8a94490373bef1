/*
 * Turns a DisplayError into one line of text for the operator, joining missing monitor names with
 * a separator.
 */
#include "display/display_error.h"

namespace zel::display {

namespace {

// std::visit needs an overload for each alternative of DisplayError, so a new one won't compile
// until it is added here.
struct ErrorText {
  std::string operator()(const Message& message) const { return message.text; }
  std::string operator()(const MissingMonitors& missing) const {
    std::string names;
    for (std::size_t i = 0; i < missing.names.size(); ++i) {
      if (i > 0) names += "、";
      names += missing.names[i];
    }
    return "アイコン作成時のモニターが見つかりません: " + names;
  }
};

}  // namespace

std::string display_error_text(const DisplayError& error) { return std::visit(ErrorText{}, error); }

}  // namespace zel::display
