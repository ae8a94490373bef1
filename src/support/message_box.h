// The program's message boxes: modal, caption "ZELアイコン作成", no owner, always on top.
#pragma once

#include <string>

namespace zel {

inline constexpr unsigned kErrorBoxFlags = 0x40010;     // MB_OK | MB_ICONERROR | MB_TOPMOST
inline constexpr unsigned kQuestionBoxFlags = 0x40034;  // MB_YESNO | MB_ICONWARNING | MB_TOPMOST
inline constexpr unsigned kInfoBoxFlags = 0x40040;      // MB_OK | MB_ICONINFORMATION | MB_TOPMOST

void show_error(const std::string& message);
// True exactly when the operator chose Yes.
bool ask_yes_no(const std::string& question);
// What MessageBoxW's result means for a question: only IDYES (6) is Yes. IDNO and a box that
// could not be shown (0) are No, so a failed question never goes ahead.
inline constexpr int kAnswerYes = 6;
constexpr bool answered_yes(int box_result) { return box_result == kAnswerYes; }
void show_info(const std::string& message);

}  // namespace zel
