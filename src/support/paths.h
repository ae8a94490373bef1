// UTF-8 text to and from std::filesystem::path: on Windows the path is UTF-16, and a plain
// std::string would be read in the ANSI code page.
#pragma once

#include <filesystem>
#include <string>

namespace zel {

inline std::filesystem::path path_from_utf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string path_to_utf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace zel
