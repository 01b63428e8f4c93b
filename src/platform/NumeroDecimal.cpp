/*
 * Reads decimal text into a sign, a digit string and a power of ten, and writes it back with a
 * fixed number of decimals, rounding on the characters themselves. Reading strips the zeros at
 * both ends, so an empty digit string means zero, and writing relies on that.
 */
#include "platform/NumeroDecimal.h"

#include <algorithm>

namespace ocelar {
namespace {

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Beyond this an exponent only says "too large" or "rounds to zero"; it keeps the arithmetic in 64 bits.
constexpr std::int64_t kExponenteMaximo = 1'000'000'000;

}  // namespace

std::optional<NumeroDecimal> NumeroDecimal::Leer(std::string_view texto) {
  NumeroDecimal numero;
  std::size_t i = 0;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) numero.negativo_ = texto[i++] == '-';
  std::string digitos;
  std::int64_t decimales = 0;
  bool alguno = false;
  for (; i < texto.size() && EsDigito(texto[i]); ++i, alguno = true) digitos += texto[i];
  if (i < texto.size() && texto[i] == '.') {
    for (++i; i < texto.size() && EsDigito(texto[i]); ++i, alguno = true, ++decimales) digitos += texto[i];
  }
  if (!alguno) return std::nullopt;
  std::int64_t exponente = 0;
  if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
    ++i;
    bool menos = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) menos = texto[i++] == '-';
    if (i == texto.size()) return std::nullopt;
    for (; i < texto.size() && EsDigito(texto[i]); ++i) {
      // Capped at each step, so a long run of digits cannot overflow; the sign is applied
      // afterwards.
      exponente = std::min(exponente * 10 + (texto[i] - '0'), kExponenteMaximo);
    }
    if (menos) exponente = -exponente;
  }
  if (i != texto.size()) return std::nullopt;

  const std::size_t primero = digitos.find_first_not_of('0');
  if (primero == std::string::npos) return numero;  // zero
  const std::size_t ultimo = digitos.find_last_not_of('0');
  numero.digitos_ = digitos.substr(primero, ultimo - primero + 1);
  // Each decimal read lowers the power and each trailing zero dropped raises it: "12.50" gives
  // "125" and 0 - 2 + 1 = -1.
  numero.exponente_ = exponente - decimales + static_cast<std::int64_t>(digitos.size() - 1 - ultimo);
  return numero;
}

std::optional<std::string> NumeroDecimal::Fijo(int decimales, std::size_t largoMaximo) const {
  // The whole number digitos_ * 10^(exponente_ + decimales), rounded: the value in units of the last place.
  std::string unidades;
  const std::int64_t corrimiento = exponente_ + decimales;
  const auto cantidad = static_cast<std::int64_t>(digitos_.size());
  if (digitos_.empty()) {
    unidades = "0";
  } else if (corrimiento >= 0) {
    // Tested before the zeros are appended, so that a huge exponent is refused without building
    // its text.
    if (cantidad + corrimiento > static_cast<std::int64_t>(largoMaximo)) return std::nullopt;
    unidades = digitos_ + std::string(static_cast<std::size_t>(corrimiento), '0');
  } else {
    const std::int64_t quedan = cantidad + corrimiento;  // digits left of the cut
    // The value is under a tenth of the last place: 0.004 with 1 decimal gives 1 - 2 = -1.
    if (quedan < 0) {
      unidades = "0";
    } else {
      unidades = digitos_.substr(0, static_cast<std::size_t>(quedan));
      if (digitos_[static_cast<std::size_t>(quedan)] >= '5') {
        // Half away from zero: carry one into the digits kept.
        std::size_t k = unidades.size();
        while (k > 0 && unidades[k - 1] == '9') unidades[--k] = '0';
        if (k == 0) {
          // The carry ran past every digit kept, or none was kept: "99" becomes "100", and 0.5
          // with 0 decimals becomes "1".
          unidades.insert(unidades.begin(), '1');
        } else {
          ++unidades[k - 1];
        }
      }
      if (unidades.empty()) unidades = "0";
    }
  }

  const bool cero = unidades.find_first_not_of('0') == std::string::npos;
  std::string texto = negativo_ && !cero ? "-" : "";
  if (decimales > 0) {
    const auto d = static_cast<std::size_t>(decimales);
    // Leaves at least one digit before the point: "5" with 2 decimals becomes "005", then "0.05".
    if (unidades.size() <= d) unidades.insert(0, d + 1 - unidades.size(), '0');
    texto += unidades.substr(0, unidades.size() - d) + "." + unidades.substr(unidades.size() - d);
  } else {
    texto += unidades;
  }
  if (texto.size() > largoMaximo) return std::nullopt;
  return texto;
}

}  // namespace ocelar
