/*
 * Shows the modal boxes through one helper that converts the UTF-8 text and caption for
 * MessageBoxW; only the question uses its result.
 */
#include <windows.h>

#include "support/message_box.h"
#include "support/win_text.h"

namespace zel {

namespace {

int box(const std::string& text, unsigned flags) {
  // The header writes these values as plain numbers without windows.h; a mismatch stops the build
  // here.
  static_assert(kErrorBoxFlags == (MB_OK | MB_ICONERROR | MB_TOPMOST));
  static_assert(kQuestionBoxFlags == (MB_YESNO | MB_ICONWARNING | MB_TOPMOST));
  static_assert(kInfoBoxFlags == (MB_OK | MB_ICONINFORMATION | MB_TOPMOST));
  static_assert(kAnswerYes == IDYES);
  return MessageBoxW(nullptr, widen(text).c_str(), widen("ZELアイコン作成").c_str(), flags);
}

}  // namespace

void show_error(const std::string& message) { box(message, kErrorBoxFlags); }

bool ask_yes_no(const std::string& question) { return answered_yes(box(question, kQuestionBoxFlags)); }

void show_info(const std::string& message) { box(message, kInfoBoxFlags); }

}  // namespace zel
