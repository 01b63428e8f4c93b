// The VAT totals by rate and the net line, checked by hand on a small set: two invoices and a credit note in
// pesos with rates 21 % and 10.5 %, an invoice in dollars; the credit note taken away; rows added later
// counted once.
#include "app/TotalesAlicuotas.h"

#include <gtest/gtest.h>

#include "app/TablaAlicuotas.h"
#include "app/TablaFacturas.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

// Both tables live in one temporary folder. carpeta is declared before them because members are
// built in that order and destroyed in reverse: the folder exists when the tables open and
// outlasts them.
struct Tablas {
  Tablas()
      : facturas(AbrirTablaFacturas(carpeta.Folder())), alicuotas(AbrirTablaAlicuotas(carpeta.Folder())) {}

  void Comprobante(std::int32_t tipo, std::int64_t nro, const char* moneda, const char* neto, const char* iva,
                   const char* total) {
    facturas->Append();
    facturas->SetInteger(facturas->FindField("CBTETIPO"), tipo);
    facturas->SetInteger(facturas->FindField("PTOVTA"), 1);
    facturas->SetInteger(facturas->FindField("CBTEDESDE"), nro);
    facturas->SetString(facturas->FindField("MONID"), moneda);
    facturas->SetString(facturas->FindField("IMPNETO"), neto);
    facturas->SetString(facturas->FindField("IMPIVA"), iva);
    facturas->SetString(facturas->FindField("IMPTOTAL"), total);
    facturas->Post();
  }
  // A rate row carries no currency, so it can only be placed in one through the voucher with the
  // same type, point of sale and number. The point is fixed at 1 in both helpers, which leaves
  // tipo and nro to match.
  void Alicuota(std::int32_t tipo, std::int64_t nro, std::int32_t id, const char* base, const char* importe) {
    alicuotas->Append();
    alicuotas->SetInteger(alicuotas->FindField("CBTETIPO"), tipo);
    alicuotas->SetInteger(alicuotas->FindField("PTOVTA"), 1);
    alicuotas->SetInteger(alicuotas->FindField("CBTENRO"), nro);
    alicuotas->SetInteger(alicuotas->FindField("IVAID"), id);
    alicuotas->SetString(alicuotas->FindField("BASEIMP"), base);
    alicuotas->SetString(alicuotas->FindField("IMPORTE"), importe);
    alicuotas->Post();
  }

  test::TempDir carpeta;
  std::unique_ptr<DbfTable> facturas, alicuotas;
};

TEST(TotalesAlicuotas, RatesAndTheNetLineByHand) {
  Tablas t;
  t.Comprobante(1, 1, "PES", "1000.00", "210.00", "1210.00");
  t.Alicuota(1, 1, 5, "1000.00", "210.00");
  t.Comprobante(1, 2, "PES", "1200.00", "231.00", "1431.00");
  t.Alicuota(1, 2, 5, "1000.00", "210.00");
  t.Alicuota(1, 2, 4, "200.00", "21.00");
  t.Comprobante(3, 1, "PES", "500.00", "105.00", "605.00");  // Nota de Crédito A
  t.Alicuota(3, 1, 5, "500.00", "105.00");

  TotalesAlicuotas totales;
  totales.Actualizar(*t.facturas, *t.alicuotas);
  // A voucher in dollars added after a first count is counted once, by its own currency.
  t.Comprobante(1, 3, "DOL", "100.00", "21.00", "121.00");
  t.Alicuota(1, 3, 5, "100.00", "21.00");
  // The same object is updated again on grown tables, then once more with nothing new. Counting
  // from the start each time without clearing would inflate the sums; the last call must change
  // nothing.
  totales.Actualizar(*t.facturas, *t.alicuotas);
  totales.Actualizar(*t.facturas, *t.alicuotas);

  const auto& a = totales.Alicuotas();
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].moneda, "PES");
  EXPECT_EQ(a[0].ivaId, 4);
  EXPECT_EQ(a[0].centavosBase, 20000);
  EXPECT_EQ(a[0].centavosIva, 2100);
  EXPECT_EQ(a[1].ivaId, 5);
  // The credit note's row adds to the row count even though its amounts are subtracted.
  EXPECT_EQ(a[1].filas, 3);
  EXPECT_EQ(a[1].centavosBase, 150000);  // 1000 + 1000 - 500
  EXPECT_EQ(a[1].centavosIva, 31500);    // 210 + 210 - 105
  EXPECT_EQ(a[2].moneda, "DOL");
  EXPECT_EQ(a[2].centavosIva, 2100);

  const auto& n = totales.Netos();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].moneda, "PES");
  // The credit note is one of these three vouchers and is also counted apart. Amounts are whole
  // cents, so 1700.00 is 170000 and the comparisons are exact.
  EXPECT_EQ(n[0].comprobantes, 3);
  EXPECT_EQ(n[0].notasCredito, 1);
  EXPECT_EQ(n[0].centavosNeto, 170000);   // 1000 + 1200 - 500
  EXPECT_EQ(n[0].centavosIva, 33600);     // 210 + 231 - 105
  EXPECT_EQ(n[0].centavosTotal, 203600);  // 1210 + 1431 - 605
  EXPECT_EQ(n[1].moneda, "DOL");
  EXPECT_EQ(n[1].centavosTotal, 12100);
}

TEST(TotalesAlicuotas, CreditNotesOfEveryClassCountAgainst) {
  for (const std::int32_t tipo : {3, 8, 13, 53, 203, 208, 213}) EXPECT_EQ(SignoComprobante(tipo), -1) << tipo;
  for (const std::int32_t tipo : {1, 2, 6, 7, 11, 12, 51, 52, 201, 202, 4, 9, 15})
    EXPECT_EQ(SignoComprobante(tipo), 1) << tipo;
}

}  // namespace
}  // namespace ocelar
