// The service's voucher types kept in the program folder: the nine until a list is kept, the kept one after,
// and the nine again for a file that does not read as a list.
#include "app/TiposGuardados.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace ocelar {
namespace {

TEST(TiposGuardados, TheNineUntilTheServicesListIsKeptAndWhenItCannotBeRead) {
  test::TempDir carpeta;
  auto tipos = TiposGuardados(carpeta.Folder());
  ASSERT_EQ(tipos.size(), 9u);
  EXPECT_EQ(tipos.front(), TipoDescripto(1, "Factura A"));
  EXPECT_EQ(tipos.back(), TipoDescripto(13, "Nota Crédito C"));

  ASSERT_TRUE(GuardarTipos(
      carpeta.Folder(),
      {{201, "Factura de Crédito electrónica MiPyMEs (FCE) A"}, {1, "Factura A"}, {15, "Recibo C"}}));
  tipos = TiposGuardados(carpeta.Folder());
  ASSERT_EQ(tipos.size(), 3u);
  EXPECT_EQ(tipos[0].first, 1);
  EXPECT_EQ(tipos[1], TipoDescripto(15, "Recibo C"));
  EXPECT_EQ(tipos[2].first, 201);

  for (const char* roto : {"[{\"Id\": 1}]", "{}", "[{\"Id\": -3, \"Desc\": \"x\"}]", "no es JSON", "[]"}) {
    test::WriteFile(carpeta / kArchivoTipos, roto);
    EXPECT_EQ(TiposGuardados(carpeta.Folder()).size(), 9u) << roto;
  }
}

}  // namespace
}  // namespace ocelar
