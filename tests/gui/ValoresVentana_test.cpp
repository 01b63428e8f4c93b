// What the window remembers between runs: read back as written, what does not serve passed over, and a place
// kept on the screen it goes to.
#include "app/gui/ValoresVentana.h"

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

TEST(ValoresVentana, LoEscritoSeLeeIgualYLoQueNoSirveSeDejaDeLado) {
  TempDir carpeta;
  IniFile ini((carpeta / "Ocelar.ini").string());
  EXPECT_FALSE(ValoresVentana::Leer(ini).tipo);
  EXPECT_FALSE(ValoresVentana::Leer(ini).lugar);

  ValoresVentana::Escribir(ini, ValoresVentana::Consulta{11, 3, 5, 90}, QRect(10, 20, 900, 600), true,
                           {{"CBTEFCH", 120}, {"CODAUTORIZ", 140}});
  ValoresVentana v = ValoresVentana::Leer(ini);
  EXPECT_EQ(v.tipo, 11);
  EXPECT_EQ(v.ptoVta, 3);
  EXPECT_EQ(v.desde, 5);
  EXPECT_EQ(v.hasta, 90);
  EXPECT_EQ(v.lugar, QRect(10, 20, 900, 600));
  EXPECT_TRUE(v.conPosicion);
  EXPECT_TRUE(v.maximizada);
  EXPECT_EQ(v.anchos, (std::map<std::string, int>{{"CBTEFCH", 120}, {"CODAUTORIZ", 140}}));

  // Nothing given: what the file holds stays.
  ValoresVentana::Escribir(ini, std::nullopt, std::nullopt, false, {});
  EXPECT_EQ(ValoresVentana::Leer(ini).hasta, 90);
  EXPECT_TRUE(ValoresVentana::Leer(ini).maximizada);

  ini.WriteString("Ventana", "Columnas", "cbtefch:70,NOHAY:50,MONID:3,IMPNETO:x,IMPIVA,FCHVTO:4001,MONID:60");
  EXPECT_EQ(ValoresVentana::Leer(ini).anchos, (std::map<std::string, int>{{"CBTEFCH", 70}, {"MONID", 60}}));
  ini.WriteString("Ventana", "Alto", "0");
  EXPECT_FALSE(ValoresVentana::Leer(ini).lugar) << "a size without both sides is none";
}

TEST(ValoresVentana, ElLugarQuedaEnLaPantalla) {
  const QRect pantalla(0, 0, 1280, 800);
  struct Caso {
    QRect lugar;
    bool conPosicion;
    QRect esperado;
  };
  const Caso casos[] = {
      {{100, 50, 900, 600}, true, {100, 50, 900, 600}},    // fits: as it was
      {{100, 50, 900, 600}, false, {190, 100, 900, 600}},  // no position: centred
      {{5000, 50, 900, 600}, true, {190, 100, 900, 600}},  // off this screen: centred
      {{900, 500, 900, 600}, true, {380, 200, 900, 600}},  // partly off: moved within
      {{0, 0, 2560, 1440}, true, {64, 40, 1152, 720}},     // larger: most of it, centred
      {{-100, -50, 900, 600}, true, {0, 0, 900, 600}},     // above and left: moved within
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LugarEnPantalla(c.lugar, c.conPosicion, pantalla), c.esperado) << c.lugar.x();
}

}  // namespace
}  // namespace ocelar::test
