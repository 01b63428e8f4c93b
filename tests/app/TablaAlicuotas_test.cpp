// ALICUOTAS.DBF beside FACTURAS.DBF: a voucher's Iva list as one row per rate, read back by an independent
// dBASE reader; a voucher without rates adds none; a voucher refused adds neither.
#include "app/TablaAlicuotas.h"

#include <gtest/gtest.h>

#include "ConsultaPrueba.h"
#include "support/ComprobanteCompleto.h"
#include "support/LectorDbf.h"

namespace ocelar {
namespace {

using test::ConsultaPrueba;

TEST(TablaAlicuotas, EachRateOfAVoucherIsARowKeyedToItsVoucher) {
  ConsultaPrueba p;
  p.sim->SembrarComprobante(test::ComprobanteCompleto());  // Factura A 7 of point 2, rates 5 and 3
  p.sim->SembrarComprobante(test::Comprobante(1, 2, 8));   // no Iva list
  p.EscribirIni();
  auto alicuotas = AbrirTablaAlicuotas(p.programa.Folder());
  OpcionesConsulta opciones;
  opciones.alicuotas = alicuotas.get();
  // 9 does not exist: the range stops there, with 7 and 8 in.
  const ResultadoConsulta r = ConsultarComprobantes(1, 2, 7, 9, p.carpetas, *p.tabla, p.informe, opciones);
  EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
  EXPECT_EQ(r.filas, 2);
  alicuotas.reset();

  const nlohmann::json filas = test::LeerDbf(p.programa / kArchivoAlicuotas);
  ASSERT_EQ(filas.size(), 2u) << filas.dump();
  EXPECT_EQ(filas[0], nlohmann::json({{"CBTETIPO", "1"},
                                      {"PTOVTA", "2"},
                                      {"CBTENRO", "7"},
                                      {"IVAID", "5"},
                                      {"BASEIMP", "1000.00"},
                                      {"IMPORTE", "210.00"}}))
      << filas.dump();
  EXPECT_EQ(filas[1]["IVAID"], "3");
  EXPECT_EQ(filas[1]["BASEIMP"], "100.00");
  EXPECT_EQ(filas[1]["IMPORTE"], "0.00");
}

TEST(TablaAlicuotas, ItIsMadeWithTheSixColumnsAndDescribesAfipsRates) {
  test::TempDir carpeta;
  auto t = AbrirTablaAlicuotas(carpeta.Folder());
  ASSERT_EQ(t->FieldCount(), 6);
  EXPECT_EQ(t->RecordCount(), 0);
  EXPECT_GE(t->FindField("IVAID"), 0);
  t.reset();
  BorrarTablaAlicuotas(carpeta.Folder());
  EXPECT_FALSE(std::filesystem::exists(carpeta / kArchivoAlicuotas));
  EXPECT_EQ(DescripcionAlicuota(5), "21 %");
  EXPECT_EQ(DescripcionAlicuota(4), "10.5 %");
  EXPECT_EQ(DescripcionAlicuota(77), "código 77");
}

}  // namespace
}  // namespace ocelar
