/*
 * Checks the computation of a CUIT's last digit from its first ten, then the conversion of the
 * configured text, which accepts a matching number or throws ErrorConfiguracion with an exact
 * message.
 */
#include "app/DigitoCuit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DatosLogin.h"
#include "app/ErrorConfiguracion.h"

namespace ocelar {
namespace {

using ::testing::HasSubstr;

// The ten digits are weighted 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 and summed: 2011111111 gives 42, 42 mod
// 11 is 9, and 11 - 9 is the digit 2.
TEST(DigitoCuit, TheCheckDigitOfTheFirstTenDigits) {
  struct Caso {
    std::int64_t cuit;
    std::optional<int> digito;
  };
  for (const Caso& c : std::vector<Caso>{{20111111112, 2},
                                         {30712345671, 1},
                                         {20123456786, 6},
                                         {23000000000, 0},                // 11 - 0: the digit 0
                                         {20999999990, std::nullopt}}) {  // 11 - 1: no digit fits
    SCOPED_TRACE(c.cuit);
    EXPECT_EQ(DigitoVerificadorCuit(c.cuit), c.digito);
  }
}

TEST(DigitoCuit, TheSettingIsCheckedWhenItIsConverted) {
  EXPECT_EQ(ConvertirCuit("20111111112"), 20111111112);
  EXPECT_EQ(ConvertirCuit("23000000000"), 23000000000);
  struct Caso {
    const char* cuit;
    const char* enMensaje;
  };
  // Both kinds of error, wrong length and wrong digit, must end in this same text.
  constexpr const char* kRevisar =
      ": revise los once dígitos con la constancia de inscripción del contribuyente";
  for (const Caso& c : std::vector<Caso>{
           {"20111111113", "El dígito verificador de la CUIT configurada 20111111113 no es válido"},
           {"30712345678", "El dígito verificador de la CUIT configurada 30712345678 no es válido"},
           {"23000000001", "El dígito verificador de la CUIT configurada 23000000001 no es válido"},
           // No last digit fits these ten: the same words, nothing that hints at a digit to type.
           {"20999999993", "El dígito verificador de la CUIT configurada 20999999993 no es válido"},
           {"2011111111", "La CUIT configurada 2011111111 no tiene 11 dígitos"},
           {"201111111120", "La CUIT configurada 201111111120 no tiene 11 dígitos"},
           {"0", "La CUIT configurada 0 no tiene 11 dígitos"},
       }) {
    SCOPED_TRACE(c.cuit);
    try {
      ConvertirCuit(c.cuit);
      // Reached only when nothing was thrown; an exception of another type escapes the catch and
      // fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const ErrorConfiguracion& e) {
      // Equality on the whole message, so an added hint at the right digit would fail here.
      EXPECT_EQ(e.what(), std::string(c.enMensaje) + kRevisar);
    }
  }
}

}  // namespace
}  // namespace ocelar
