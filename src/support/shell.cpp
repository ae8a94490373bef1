#include "support/shell.h"

#include <fmt/format.h>

#include <algorithm>

namespace zel {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The prefix of a Windows path: "C:", "\\server\share", "\\.\device", "\\?\C:",
// "\\?\UNC\server\share" or "\\?\name". Verbatim (\\?\) paths separate with '\' only.
struct Prefix {
  std::size_t length = 0;
  bool present = false;
  bool verbatim = false;
  bool disk = false;  // a plain drive, the one prefix without an implied root
};

// Splits at the first separator: the component before it and the text after it.
std::pair<std::string_view, std::string_view> split_first(std::string_view s, bool verbatim) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (verbatim ? s[i] == '\\' : is_separator(s[i])) return {s.substr(0, i), s.substr(i + 1)};
  return {s, {}};
}

Prefix parse_prefix(std::string_view p) {
  // The start of the path is matched with '/' read as '\', within its first eight bytes.
  const std::size_t window = std::min<std::size_t>(p.size(), 8);
  const auto starts = [&](std::size_t at, std::string_view what) {
    if (at + what.size() > window) return false;
    for (std::size_t k = 0; k < what.size(); ++k)
      if ((p[at + k] == '/' ? '\\' : p[at + k]) != what[k]) return false;
    return true;
  };
  if (starts(0, "\\\\")) {
    // A verbatim prefix spelt with '/' means something else, so it must use '\' throughout.
    if (starts(2, "?\\") && p.substr(0, 4).find('/') == std::string_view::npos) {
      if (starts(4, "UNC\\")) {
        const auto [server, rest] = split_first(p.substr(8), true);
        const auto share = split_first(rest, true).first;
        return {8 + server.size() + (share.empty() ? 0 : 1 + share.size()), true, true, false};
      }
      const std::string_view rest = p.substr(4);
      if (rest.size() >= 2 && is_ascii_letter(rest[0]) && rest[1] == ':' && (rest.size() == 2 || rest[2] == '\\'))
        return {6, true, true, false};
      return {4 + split_first(rest, true).first.size(), true, true, false};
    }
    if (starts(2, ".\\")) return {4 + split_first(p.substr(4), false).first.size(), true, false, false};
    const auto [server, rest] = split_first(p.substr(2), false);
    const auto share = split_first(rest, false).first;
    if (!server.empty() && !share.empty()) return {2 + server.size() + 1 + share.size(), true, false, false};
    return {};
  }
  if (p.size() >= 2 && is_ascii_letter(p[0]) && p[1] == ':') return {2, true, false, true};
  return {};
}

}  // namespace

std::string strip_quotes(std::string_view text) {
  const std::size_t begin = text.find_first_not_of('"');
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of('"');
  return std::string(text.substr(begin, end + 1 - begin));
}

std::string parent_folder(std::string_view p) {
  const Prefix prefix = parse_prefix(p);
  const auto separator = [&](char c) { return prefix.verbatim ? c == '\\' : is_separator(c); };
  // Empty pieces (doubled separators) and "." inside a path are no components, except in
  // verbatim paths, which take "." literally.
  const auto component = [&](std::string_view piece) {
    return !piece.empty() && (piece != "." || prefix.verbatim);
  };

  const std::string_view after = p.substr(prefix.length);
  const bool physical_root = !after.empty() && is_separator(after[0]);
  const bool has_root = physical_root || (prefix.present && !prefix.disk);
  std::size_t body = prefix.length + (physical_root ? 1 : 0);
  // A leading "." (".\x") belongs before the body, so the parent of ".\x" is ".".
  if (!has_root && !after.empty() && after[0] == '.' && (after.size() == 1 || separator(after[1]))) body += 1;

  // The piece that ends at `end`: whether it is a component, and where the path ends once it
  // and the separator before it are cut off.
  struct Piece {
    std::size_t cut;
    bool component;
  };
  const auto piece_before = [&](std::size_t end) {
    std::size_t start = end;
    while (start > body && !separator(p[start - 1])) --start;
    return Piece{start > body ? start - 1 : start, component(p.substr(start, end - start))};
  };

  std::size_t end = p.size();
  while (end > body) {
    const Piece last = piece_before(end);
    end = last.cut;
    if (!last.component) continue;
    // What remains loses its trailing separators and "." pieces, never the root or prefix.
    while (end > body) {
      const Piece before = piece_before(end);
      if (before.component) break;
      end = before.cut;
    }
    return std::string(p.substr(0, end));
  }
  // Nothing but a prefix, a root or a "." : no parent.
  return {};
}

uint32_t hresult_from_win32(uint32_t code) {
  if (static_cast<int32_t>(code) <= 0) return code;
  return 0x80070000u | (code & 0xFFFFu);
}

std::string start_error_text(uint32_t hresult, std::string_view cleaned_path, std::string_view system_text) {
  if (hresult == kElevationCancelled) return "管理者権限の確認がキャンセルされました";
  return fmt::format("プログラムを起動できません: {}\n{}", cleaned_path, system_text);
}

std::u16string trim_message_end(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const char16_t c = text[end - 1];
    if (c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r' && c != u' ') break;
    --end;
  }
  return std::u16string(text.substr(0, end));
}

}  // namespace zel
