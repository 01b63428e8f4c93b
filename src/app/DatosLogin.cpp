/*
 * Tells whether the certificate, key or CUIT setting is blank, and turns the CUIT's text into a
 * 64-bit number whose check digit has been verified.
 */
#include "app/DatosLogin.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "app/DigitoCuit.h"
#include "app/ErrorConfiguracion.h"
#include "app/TLoginInfo.h"
#include "platform/Texto.h"

namespace ocelar {
bool FaltanDatosLogin(const TLoginInfo& login) {
  return Recortar(login.Certificado()).empty() || Recortar(login.Clave()).empty() ||
         Recortar(login.CUIT()).empty();
}

std::int64_t ConvertirCuit(const std::string& cuit) {
  const std::string_view texto = Recortar(cuit);
  double valor = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // 2^63, the first value past the 64-bit range, is exact as a double.
  constexpr double kLimite = 9223372036854775808.0;
  // A fraction is dropped, so "20123456786.0" reads as its whole part.
  const double entero = std::trunc(valor);
  // The text must be read to its end: "20-12345678-6" stops at the hyphen. The range comes before
  // the cast, undefined outside 64 bits.
  if (texto.empty() || ec != std::errc() || fin != texto.data() + texto.size() || !std::isfinite(valor) ||
      entero >= kLimite || entero < -kLimite) {
    throw ErrorConfiguracion("La CUIT configurada no es un número: " + cuit);
  }
  const auto numero = static_cast<std::int64_t>(entero);
  VerificarDigitoCuit(numero, cuit);
  return numero;
}

}  // namespace ocelar
