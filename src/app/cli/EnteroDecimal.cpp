/*
 * Rests on from_chars, which skips no blanks and knows no '+' or prefix: "10x" stops at the x,
 * short of fin, and an overflow comes back in ec.
 */
#include "app/cli/EnteroDecimal.h"

#include <charconv>
#include <system_error>

namespace ocelar {

std::optional<std::int64_t> LeerEnteroDecimal(std::string_view texto, std::int64_t minimo,
                                              std::int64_t maximo) noexcept {
  std::int64_t valor = 0;
  const char* fin = texto.data() + texto.size();
  const auto [p, ec] = std::from_chars(texto.data(), fin, valor, 10);
  if (texto.empty() || ec != std::errc() || p != fin || valor < minimo || valor > maximo) return std::nullopt;
  return valor;
}

}  // namespace ocelar
