/*
 * Measures one sequence from its lead byte and checks the bytes that follow; SanearUtf8 walks the
 * text by that length, or by one byte when it is 0.
 */
#include "platform/Utf8.h"

namespace ocelar {

std::size_t LargoUtf8(std::string_view texto, std::size_t i) noexcept {
  if (i >= texto.size()) return 0;
  const auto c = static_cast<unsigned char>(texto[i]);
  std::size_t largo = 0;
  // Only the second byte's range depends on the lead byte. ED A0 80 would be the surrogate U+D800:
  // A0 is above the 9F allowed after ED, so the result is 0.
  unsigned char min2 = 0x80, max2 = 0xBF;
  if (c < 0x80) {
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    largo = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    largo = 3;
    if (c == 0xE0) min2 = 0xA0;
    if (c == 0xED) max2 = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    largo = 4;
    if (c == 0xF0) min2 = 0x90;
    if (c == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  if (i + largo > texto.size()) return 0;
  for (std::size_t k = 1; k < largo; ++k) {
    const auto b = static_cast<unsigned char>(texto[i + k]);
    if (k == 1 ? (b < min2 || b > max2) : (b < 0x80 || b > 0xBF)) return 0;
  }
  return largo;
}

std::string SanearUtf8(std::string_view bytes) {
  std::string texto;
  texto.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    if (const std::size_t largo = LargoUtf8(bytes, i)) {
      texto.append(bytes, i, largo);
      i += largo;
    } else {
      // E2 82 followed by "A" gives two U+FFFD and then "A", since each bad byte is replaced
      // alone.
      texto += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return texto;
}

}  // namespace ocelar
