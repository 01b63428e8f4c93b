// Trimming with each format's set of blanks.
#include "platform/Texto.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ocelar {
namespace {

using namespace std::string_view_literals;

TEST(Recortar, RemovesOnlyTheBlanksOfItsSetAtTheEnds) {
  struct Caso {
    std::string_view texto, blancos, ambos, derecha;
  };
  const Caso casos[] = {
      {" \t a b \r\n"sv, kBlancosXml, "a b"sv, " \t a b"sv},
      {"\v a \v"sv, kBlancosXml, "\v a \v"sv, "\v a \v"sv},  // a vertical tab is no XML whitespace
      {" \tclave = x\t "sv, kBlancosIni, "clave = x"sv, " \tclave = x"sv},
      {"\r\n x \r\n"sv, kBlancosIni, "\r\n x \r\n"sv, "\r\n x \r\n"sv},
      {"  ABC \0\0"sv, kBlancosDbf, "ABC"sv, "  ABC"sv},
      {"\x01\x1f 20-1 \x7f\x20\x00"sv, kBlancosYControles, "20-1 \x7f"sv, "\x01\x1f 20-1 \x7f"sv},
      {" \t\r\n"sv, kBlancosXml, ""sv, ""sv},
      {""sv, kBlancosYControles, ""sv, ""sv},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto));
    EXPECT_EQ(Recortar(c.texto, c.blancos), c.ambos);
    EXPECT_EQ(RecortarDerecha(c.texto, c.blancos), c.derecha);
  }
  EXPECT_EQ(Recortar("\t 5 \n"), "5");  // blanks and control characters unless told
}

}  // namespace
}  // namespace ocelar
