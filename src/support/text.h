// Text helpers shared by every module. Texts are UTF-8 std::string inside the program and
// UTF-16 (char16_t) at the Windows boundary; wchar_t appears only in the Windows adapters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

// UTF-16 to UTF-8; every unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);
bool is_valid_utf8(std::string_view bytes);

// A fixed-size wide field of a Windows record: read up to its first zero unit, or all of it.
std::string wide_field_text(const char16_t* field, std::size_t units);

// Unicode White_Space property.
bool is_white_space(char32_t c);
// Removes White_Space characters at both ends.
std::string trim(std::string_view text);

// ASCII-only case folding: A-Z become a-z, every other byte stays.
std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);
bool ascii_iends_with(std::string_view text, std::string_view suffix);

// Replaces every line feed with one blank.
std::string one_line(std::string_view text);

// A text in double quotes for messages: \" \\ \t \r \n \0 escaped, and characters that would
// not show (controls, white space other than the blank, format and private-use characters,
// combining marks) as \u{hex}; everything else, Japanese included, as it is.
std::string debug_quoted(std::string_view text);

// Decodes one UTF-8 character at text[pos]; returns its length (1 for an invalid byte, whose
// code point is then U+FFFD).
std::size_t decode_utf8(std::string_view text, std::size_t pos, char32_t& out);
void append_utf8(std::string& out, char32_t c);

}  // namespace zel
