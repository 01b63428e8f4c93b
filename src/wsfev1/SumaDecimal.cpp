/*
 * Adds two doubles through exact 64-bit integers: ComoDecimal turns each operand into digits and a
 * scale, and SumaDecimal brings both to one scale, adds them and parses the sum back. Where a step
 * cannot be carried out, the plain a + b is returned. No state is kept between calls.
 */
#include "wsfev1/SumaDecimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace ocelar {
namespace {

// A decimal: digits * 10^-escala.
struct Decimal {
  std::int64_t digitos = 0;
  int escala = 0;
};

// The shortest text of v that reads back as v, as a decimal; nullopt when it needs more than 18 digits.
std::optional<Decimal> ComoDecimal(double v) {
  std::array<char, 64> texto{};
  const auto [fin, ec] =
      std::to_chars(texto.data(), texto.data() + texto.size(), v, std::chars_format::fixed);
  // Fixed notation of a large value does not fit the buffer: 1e100 takes 101 characters.
  if (ec != std::errc()) return std::nullopt;
  Decimal d;
  bool negativo = false, enDecimales = false;
  int cifras = 0;
  for (const char* p = texto.data(); p != fin; ++p) {
    if (*p == '-') {
      negativo = true;
    } else if (*p == '.') {
      enDecimales = true;
    } else {
      if (d.digitos == 0 && *p == '0' && !enDecimales) continue;
      // Eighteen nines still fit in a signed 64-bit integer, so the step below cannot overflow.
      if (++cifras > 18) return std::nullopt;
      d.digitos = d.digitos * 10 + (*p - '0');
      if (enDecimales) ++d.escala;
    }
  }
  if (negativo) d.digitos = -d.digitos;
  return d;
}

}  // namespace

double SumaDecimal(double a, double b) noexcept {
  if (!std::isfinite(a) || !std::isfinite(b)) return a + b;
  std::optional<Decimal> x = ComoDecimal(a), y = ComoDecimal(b);
  if (!x || !y) return a + b;
  // Both to the larger scale, then one exact integer sum.
  while (x->escala < y->escala) {
    // For 1.5 + 0.25, 15 at scale 1 becomes 150 at scale 2; 150 + 25 is parsed from "175e-2" as
    // 1.75.
    if (__builtin_mul_overflow(x->digitos, 10, &x->digitos)) return a + b;
    ++x->escala;
  }
  while (y->escala < x->escala) {
    if (__builtin_mul_overflow(y->digitos, 10, &y->digitos)) return a + b;
    ++y->escala;
  }
  std::int64_t suma = 0;
  if (__builtin_add_overflow(x->digitos, y->digitos, &suma)) return a + b;
  const std::string texto = std::to_string(suma) + "e-" + std::to_string(x->escala);
  double resultado = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), resultado);
  if (ec != std::errc() || fin != texto.data() + texto.size()) return a + b;
  return resultado;
}

}  // namespace ocelar
