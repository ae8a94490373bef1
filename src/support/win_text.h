// UTF-8 <-> wchar_t at Windows calls. Windows only: wchar_t is 2 bytes there.
#pragma once

#include <string>
#include <string_view>

#include "support/text.h"

namespace zel {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring widen(std::string_view utf8) {
  const std::u16string u = utf8_to_utf16(utf8);
  return std::wstring(u.begin(), u.end());
}

inline std::string narrow(std::wstring_view wide) {
  return utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace zel
