/*
 * Compares and trims text without allocating; the trimmers return views into the caller's text,
 * which must outlive them.
 */
#include "platform/Texto.h"

#include <cstddef>

namespace ocelar {

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (MinusculaAscii(a[i]) != MinusculaAscii(b[i])) return false;
  }
  return true;
}

std::string_view Recortar(std::string_view texto, std::string_view blancos) noexcept {
  const std::size_t primero = texto.find_first_not_of(blancos);
  if (primero == std::string_view::npos) return {};
  // Trimming "-" from "--ab-" finds 2 and 3, so the length is 3 - 2 + 1 = 2; the second search
  // cannot fail once the first has succeeded.
  return texto.substr(primero, texto.find_last_not_of(blancos) - primero + 1);
}

std::string_view RecortarDerecha(std::string_view texto, std::string_view blancos) noexcept {
  const std::size_t ultimo = texto.find_last_not_of(blancos);
  return ultimo == std::string_view::npos ? std::string_view{} : texto.substr(0, ultimo + 1);
}

}  // namespace ocelar
