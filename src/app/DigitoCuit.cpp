#include "app/DigitoCuit.h"

#include <array>

#include "app/ErrorConfiguracion.h"

namespace ocelar {
namespace {

constexpr std::int64_t kMenor = 10000000000;  // the smallest number of eleven digits
constexpr std::int64_t kMayor = 99999999999;

}  // namespace

std::optional<int> DigitoVerificadorCuit(std::int64_t cuit) {
  constexpr std::array<int, 10> kPesos{5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  std::int64_t resto = cuit / 10;  // the ten digits before the check digit, read from the last one back
  int suma = 0;
  // Weights are taken from the last to the first because the division yields the digits in that
  // order. For 10000000000 only the leading 1 counts: the sum is 5, 11 - 5 is 6, so 10000000006 is
  // accepted.
  for (std::size_t i = kPesos.size(); i-- > 0;) {
    suma += static_cast<int>(resto % 10) * kPesos[i];
    resto /= 10;
  }
  const int digito = 11 - suma % 11;
  if (digito == 11) return 0;
  if (digito == 10) return std::nullopt;
  return digito;
}

void VerificarDigitoCuit(std::int64_t cuit, const std::string& texto) {
  // The digit the formula calls for is not said: typing it in would give somebody else's valid CUIT.
  constexpr const char* kRevisar =
      ": revise los once dígitos con la constancia de inscripción del contribuyente";
  if (cuit < kMenor || cuit > kMayor) {
    throw ErrorConfiguracion("La CUIT configurada " + texto + " no tiene 11 dígitos" + kRevisar);
  }
  const std::optional<int> esperado = DigitoVerificadorCuit(cuit);
  if (!esperado || cuit % 10 != *esperado) {
    throw ErrorConfiguracion("El dígito verificador de la CUIT configurada " + texto + " no es válido" +
                             kRevisar);
  }
}

}  // namespace ocelar
