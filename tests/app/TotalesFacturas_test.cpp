/*
 * Checks the running totals of a voucher table, which group rows by voucher type and currency, sum
 * amounts as whole cents and give foreign-currency lines a second set of sums in pesos. The table
 * tests build a DBF file in a temporary directory, pass it to Actualizar and read the outcome
 * through Filas and Lineas. A TotalesFacturas keeps its counts between calls, so several tests
 * change the table and call Actualizar again on the same object. The free functions that turn
 * amounts into cents, cents into text and cents into pesos are also checked on their own, with
 * limits and refused input.
 */
#include "app/resultados/TotalesFacturas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/consulta/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "support/FilasFacturas.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// Joins the sums of a line in array order, so one string comparison covers them all. The first is
// IMPNETO, the second IMPIVA and the last IMPTOTAL, which other tests read as index 3.
std::string Sumas(const LineaTotales& l, bool pesos = false) {
  std::string texto;
  for (std::int64_t c : pesos ? l.centavosPesos : l.centavos)
    texto += (texto.empty() ? "" : " ") + TextoDeCentavos(c);
  return texto;
}

TEST(TotalesFacturas, UnaLineaPorTipoYMonedaConSumasExactasYSuEquivalenteEnPesos) {
  TempDir carpeta;
  auto tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  // The type 3 row goes in first and the dollar row before the peso one, so the order expected
  // below cannot come from insertion.
  AgregarFila(*tabla, {{"CBTETIPO", E(3)}, {"MONID", T("PES")}, {"IMPTOTAL", D(-5.5)}});
  AgregarFila(*tabla, FacturaDolares());
  AgregarFila(*tabla, FacturaPesos());
  // Amounts that do not add up exactly in binary floating point.
  AgregarFila(*tabla, {{"CBTETIPO", E(1)},
                       {"MONID", T("PES")},
                       {"IMPNETO", D(0.1)},
                       {"IMPIVA", D(0.2)},
                       {"IMPTOTAL", D(0.3)}});
  AgregarFila(*tabla, {{"CBTETIPO", E(1)}, {"MONID", T("PES")}, {"IMPNETO", D(0.2)}, {"IMPTOTAL", D(0.2)}});

  TotalesFacturas totales;
  totales.Actualizar(*tabla);
  EXPECT_EQ(totales.Filas(), 5);
  const auto& lineas = totales.Lineas();
  ASSERT_EQ(lineas.size(), 3u);

  // Lines come sorted by type, and within type 1 pesos precede dollars, which is neither insertion
  // nor alphabetical order.
  EXPECT_EQ(lineas[0].tipo, 1);
  EXPECT_EQ(lineas[0].moneda, "PES");
  EXPECT_EQ(lineas[0].filas, 3);
  // The last two rows add 0.1 + 0.2 to a net of 1000.00, 0.2 to a tax of 210.00 and 0.3 + 0.2 to a
  // total of 1210.00.
  EXPECT_EQ(Sumas(lineas[0]), "1000.30 210.20 0.00 1210.50");
  EXPECT_FALSE(lineas[0].EsExtranjera());

  EXPECT_EQ(lineas[1].tipo, 1);
  EXPECT_EQ(lineas[1].moneda, "DOL");
  EXPECT_EQ(lineas[1].filas, 1);
  EXPECT_EQ(Sumas(lineas[1]), "3200.00 672.00 0.00 3872.00");
  EXPECT_TRUE(lineas[1].cotizacionCompleta);
  // Each sum is the dollar one times 1012.5: 3200.00 gives 3240000.00 and 672.00 gives 680400.00.
  EXPECT_EQ(Sumas(lineas[1], true), "3240000.00 680400.00 0.00 3920400.00");

  EXPECT_EQ(lineas[2].tipo, 3);
  EXPECT_EQ(Sumas(lineas[2]), "0.00 0.00 0.00 -5.50");

  // A dollar row without a rate that reads: the pesos leave it out and say so.
  AgregarFila(*tabla,
              {{"CBTETIPO", E(1)}, {"MONID", T("DOL")}, {"MONCOTIZ", T("1,5")}, {"IMPTOTAL", D(10.0)}});
  totales.Actualizar(*tabla);
  EXPECT_EQ(totales.Lineas()[1].filas, 2);
  // The new 10.00 still enters the dollar total, 3872.00 + 10.00, even though it has no equivalent
  // in pesos.
  EXPECT_EQ(Sumas(totales.Lineas()[1]), "3200.00 672.00 0.00 3882.00");
  EXPECT_FALSE(totales.Lineas()[1].cotizacionCompleta);
  EXPECT_EQ(Sumas(totales.Lineas()[1], true), "3240000.00 680400.00 0.00 3920400.00");
}

// A row being filled is not counted: the totals never show a line for half a voucher ("Tipo 0", "$ ?").
TEST(TotalesFacturas, CuentanSoloFilasEnterasSinContarseDosVeces) {
  TempDir carpeta;
  auto tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  TotalesFacturas totales;
  totales.Actualizar(*tabla);
  EXPECT_EQ(totales.Filas(), 0);
  EXPECT_TRUE(totales.Lineas().empty());

  AgregarFila(*tabla, FacturaPesos());
  // Append opens a row that stays unposted until Post below. Its type is still unset and its
  // currency is DOL, so counting it now would open a second line.
  tabla->Append();
  tabla->SetString(tabla->FindField("MONID"), "DOL");
  tabla->SetFloat(tabla->FindField("IMPTOTAL"), 1.0);
  totales.Actualizar(*tabla);
  ASSERT_EQ(totales.Lineas().size(), 1u);
  EXPECT_EQ(totales.Filas(), 1);
  EXPECT_EQ(totales.Lineas()[0].filas, 1);
  EXPECT_EQ(TextoDeCentavos(totales.Lineas()[0].centavos[3]), "1210.00");

  // With type 1 and PES the finished row belongs to the existing line, which goes from 1210.00 to
  // 1211.00.
  tabla->SetInteger(tabla->FindField("CBTETIPO"), 1);
  tabla->SetString(tabla->FindField("MONID"), "PES");
  tabla->Post();
  totales.Actualizar(*tabla);
  // A repeated call with no new rows must change nothing; adding the last row again would give
  // 1212.00.
  totales.Actualizar(*tabla);
  EXPECT_EQ(totales.Filas(), 2);
  ASSERT_EQ(totales.Lineas().size(), 1u);
  EXPECT_EQ(TextoDeCentavos(totales.Lineas()[0].centavos[3]), "1211.00");

  // The first rows only, as a query hands them over; fewer than counted start over.
  totales.Actualizar(*tabla, 1);
  EXPECT_EQ(totales.Filas(), 1);
  EXPECT_EQ(TextoDeCentavos(totales.Lineas()[0].centavos[3]), "1210.00");
}

// Amounts whose cents are not whole in binary floating point round to the nearest cent, never truncate.
TEST(TotalesFacturas, CentavosDeImporte) {
  struct Caso {
    double importe;
    std::optional<std::int64_t> centavos;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Caso casos[] = {
      {0.0, 0},
      {0.29, 29},  // 28.999999999999996
      {0.57, 57},  // 56.99999999999999
      {1.15, 115},
      {4.35, 435},  // 434.99999999999994
      {-0.29, -29},
      {-4.35, -435},
      {1210.5, 121050},
      {98765432.1, 9876543210},
      {0.125, 13},  // half a cent: away from zero
      {-0.125, -13},
      {0.004, 0},
      {90000000000000.0, 9000000000000000},  // the largest that converts exactly
      {90000000000000.02, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.importe);
    // No case expects -1, so a conversion that reports success without writing its result fails
    // the comparison.
    std::int64_t centavos = -1;
    const bool leido = CentavosDeImporte(c.importe, centavos);
    EXPECT_EQ(leido, c.centavos.has_value());
    if (c.centavos) {
      EXPECT_EQ(centavos, *c.centavos);
    }
  }
}

TEST(TotalesFacturas, TextoDeCentavos) {
  // The lowest 64-bit value has no positive counterpart in that type, so the sign cannot be
  // handled by simply negating the number.
  const std::pair<std::int64_t, const char*> casos[] = {
      {0, "0.00"}, {5, "0.05"}, {-50, "-0.50"}, {121000, "1210.00"}, {LLONG_MIN, "-92233720368547758.08"}};
  for (const auto& [centavos, texto] : casos) EXPECT_EQ(TextoDeCentavos(centavos), texto);
}

// Amount times rate on the decimal texts, rounded half away from zero to the cent: 0.15 × 1.5 is 0.225, which
// binary floating point holds as 0.22499999… and rounds a cent down.
TEST(TotalesFacturas, ElEquivalenteEnPesosSeCalculaSobreLosDecimales) {
  struct Caso {
    std::int64_t centavos;
    const char* cotizacion;
    std::optional<std::int64_t> pesos;
  };
  // 15 × 1025.5 is 15382.5 and becomes 15383. A tiny positive rate may round to 0 and still count
  // as a result, whereas a zero, negative, padded, comma or empty rate gives none, and neither
  // does a product beyond 64 bits.
  for (const Caso& c : std::vector<Caso>{{15, "1.5", 23},
                                         {-15, "1.5", -23},
                                         {15, "1025.5", 15383},
                                         {12345, "1012.5000", 12499313},
                                         {100, "0.000000001", 0},
                                         {100, " 2 ", std::nullopt},
                                         {100, "0", std::nullopt},
                                         {100, "-1", std::nullopt},
                                         {100, "1,5", std::nullopt},
                                         {100, "", std::nullopt},
                                         {INT64_MAX / 10, "1000", std::nullopt}}) {
    SCOPED_TRACE(std::to_string(c.centavos) + " x " + c.cotizacion);
    EXPECT_EQ(EquivalenteEnPesos(c.centavos, c.cotizacion), c.pesos);
  }

  TempDir carpeta;
  auto tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  for (int i = 0; i < 2; ++i)
    AgregarFila(*tabla,
                {{"CBTETIPO", E(1)}, {"MONID", T("DOL")}, {"MONCOTIZ", T("1.5")}, {"IMPTOTAL", D(0.15)}});
  TotalesFacturas totales;
  totales.Actualizar(*tabla);
  ASSERT_EQ(totales.Lineas().size(), 1u);
  // Each voucher gives 22.5 cents, rounded to 23, hence 46; converting the sum of 30 cents would
  // give 45.
  EXPECT_EQ(totales.Lineas()[0].centavosPesos[3], 46) << "each voucher rounded, then added";
}

}  // namespace
}  // namespace ocelar::test
