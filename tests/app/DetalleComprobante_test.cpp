// The layout of a decoded voucher, on values the simulator does not send: a range of numbers, codes outside
// the fixed tables, amounts that round on their last digit, dates of another form, and the answer's events.
#include <gtest/gtest.h>

#include "app/DetalleComprobante.h"
#include "wsfev1/MensajesWsfev1.h"

namespace ocelar::test {
namespace {

TEST(DetalleComprobante, LoQueNoEstaEnLasTablasFijasSeMuestraComoVino) {
  FECompConsResponse c;
  c.CbteTipo = 201;  // a type outside the window's catalogue
  c.PtoVta = 123456;
  c.CbteDesde = 10;
  c.CbteHasta = 12;
  c.Concepto = 9;
  c.DocTipo = 30;
  c.ImpTotal = 0.125;
  c.ImpNeto = 2.675;
  c.MonCotiz = 1;
  c.SetCbteFch("2025-01-15");
  c.SetFchProceso("20250115");
  c.SetResultado("X");
  c.SetCondicionIVAReceptorId(99);
  auto iva = std::make_unique<ArrayOfAlicIva>();
  iva->SetLen(2);  // the second slot left empty, as a list with a gap decodes
  auto alicuota = std::make_unique<AlicIva>();
  alicuota->Id = 42;
  iva->SetAlicIvaArray(0, std::move(alicuota));
  c.SetIva(std::move(iva));

  const DetalleComprobante d = DescribirComprobante(c, {{51, "Aviso de prueba"}});
  EXPECT_EQ(d.titulo, "201 123456-00000010");
  EXPECT_EQ(d.Campo("Tipo"), "201");
  EXPECT_EQ(d.Campo("Hasta el número"), "12");
  EXPECT_EQ(d.Campo("Concepto"), "9");
  EXPECT_EQ(d.Campo("Tipo de documento"), "30");
  EXPECT_EQ(d.Campo("Condición IVA del receptor"), "99");
  EXPECT_EQ(d.Campo("Importe total"), "0.13") << "half away from zero on the decimal text";
  EXPECT_EQ(d.Campo("Importe neto gravado"), "2.68");
  EXPECT_EQ(d.Campo("Fecha"), "2025-01-15");
  EXPECT_EQ(d.Campo("Fecha de proceso"), "15/01/2025");
  EXPECT_EQ(d.Campo("Resultado"), "X");
  EXPECT_FALSE(d.Campo("Moneda"));
  ASSERT_NE(d.Tabla("Alícuotas de IVA"), nullptr);
  EXPECT_EQ(d.Tabla("Alícuotas de IVA")->filas,
            (std::vector<std::vector<std::string>>{{"42", "", "0.00", "0.00"}}));
  ASSERT_NE(d.Tabla("Eventos"), nullptr);
  EXPECT_EQ(d.Tabla("Eventos")->filas, (std::vector<std::vector<std::string>>{{"51", "Aviso de prueba"}}));
  EXPECT_EQ(d.Tabla("Tributos"), nullptr);
}

}  // namespace
}  // namespace ocelar::test
