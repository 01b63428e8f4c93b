/*
 * Converts text between UTF-8 and Windows-1252, one character at a time. Both directions share
 * kAlto for the bytes 0x80 to 0x9F; the other bytes equal their code points. DesdeUtf8 reads a
 * code point with LeerUtf8, finds its byte with ByteDe and stops at the first that fails; AUtf8
 * goes the other way through EscribirUtf8 and refuses no byte.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cstdint>

namespace ocelar::cp1252 {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kAlto{{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
}};

std::optional<unsigned char> ByteDe(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // A match at index i is the byte 0x80 + i: U+2019 stands at index 18, so it becomes 0x92.
  for (std::size_t i = 0; i < kAlto.size(); ++i) {
    if (kAlto[i] != 0 && kAlto[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at utf8[pos]; returns its length, 0 when it is not well-formed.
std::size_t LeerUtf8(std::string_view utf8, std::size_t pos, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(utf8[pos]);
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  // Tested before the loop, so that a sequence cut off by the end of the text is not read past it.
  if (pos + len > utf8.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(utf8[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Refuses a code point written longer than needed (C0 80 gives 0, below 0x80), one past
  // Unicode's end, and the surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Three bytes are enough for what AUtf8 passes, as nothing there is above 0xFFFF: 0x20AC becomes
// E2 82 AC.
void EscribirUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<std::string> DesdeUtf8(std::string_view utf8, std::string& rechazado) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    const std::size_t len = LeerUtf8(utf8, pos, cp);
    if (len == 0) {
      // A malformed sequence is reported by its first byte alone, which is how EncodeText tells it
      // from a character without a byte.
      rechazado = std::string(utf8.substr(pos, 1));
      return std::nullopt;
    }
    const std::optional<unsigned char> byte = ByteDe(cp);
    if (!byte) {
      rechazado = std::string(utf8.substr(pos, len));
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    pos += len;
  }
  return out;
}

std::string AUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = b;
    if (b >= 0x80 && b < 0xA0 && kAlto[b - 0x80u] != 0) cp = kAlto[b - 0x80u];
    EscribirUtf8(cp, out);
  }
  return out;
}

}  // namespace ocelar::cp1252
