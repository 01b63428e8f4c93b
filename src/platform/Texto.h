#pragma once
// Small text helpers shared by every layer: comparing names, and trimming with the set of blanks a format
// fixes.
#include <string_view>

namespace ocelar {

// ASCII letter case whatever the locale: the C library's toupper and tolower follow LC_CTYPE, which the
// window takes from the user's environment, and a Turkish locale leaves 'i' and 'I' as they are.
constexpr char MayusculaAscii(char c) noexcept {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char MinusculaAscii(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal without regard to ASCII letter case (names of settings, sections and table fields), whatever the
// locale.
bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;

// The sets of blanks the formats fix.
// Space, tab, CR and LF: XML's whitespace.
inline constexpr std::string_view kBlancosXml = " \t\r\n";
// Space and tab: what surrounds names and values on a line of the settings file.
inline constexpr std::string_view kBlancosIni = " \t";
// Space and NUL: what pads a field of the table.
inline constexpr std::string_view kBlancosDbf{" \0", 2};
// Every character of code 32 or less: spaces, line breaks and the other control characters, none of which
// counts in a typed value or a number sent by the service.
inline constexpr std::string_view kBlancosYControles{
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x20",
    33};

// The text without the characters of blancos at either end (all of it when it holds nothing else).
std::string_view Recortar(std::string_view texto, std::string_view blancos = kBlancosYControles) noexcept;
// The text without the characters of blancos at its end.
std::string_view RecortarDerecha(std::string_view texto, std::string_view blancos) noexcept;

}  // namespace ocelar
