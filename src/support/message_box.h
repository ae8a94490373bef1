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
void show_info(const std::string& message);

}  // namespace zel
