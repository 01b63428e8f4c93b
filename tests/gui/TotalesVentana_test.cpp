// The totals under the grid on their own: the count and one line per type and currency, of the rows handed
// over only, with the peso sums of a foreign currency or "$ ?" when a rate is missing.
#include "app/gui/TotalesVentana.h"

#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/TablaFacturas.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "support/FilasFacturas.h"

namespace ocelar::test {
namespace {

// One table receives four rows, and Actualizar is called with 0, 2, 4 and 1 as the number of rows
// to count, so growing and shrinking are both checked on the same widgets.
TEST(TotalesVentana, CuentanLasFilasEntregadasPorTipoYMoneda) {
  Aplicacion();
  TempDir carpeta;
  auto tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  // Amounts as the user's locale writes them.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  QWidget hoja;
  new QVBoxLayout(&hoja);
  // The widgets are found by object name under hoja, so totales has to exist before the searches.
  // The asserts end the test before a null pointer is used.
  TotalesVentana totales(hoja);
  auto* filas = hoja.findChild<QLabel*>(QStringLiteral("lbFilas"));
  auto* lineas = hoja.findChild<QTableWidget*>(QStringLiteral("tvTotales"));
  ASSERT_NE(filas, nullptr);
  ASSERT_NE(lineas, nullptr);
  ASSERT_NE(hoja.findChild<QWidget*>(QStringLiteral("pnTotales")), nullptr);
  totales.Actualizar(*tabla, 0);
  EXPECT_EQ(filas->text(), "0 comprobantes");
  EXPECT_TRUE(lineas->isHidden());

  AgregarFila(*tabla, FacturaPesos());
  AgregarFila(*tabla, FacturaDolares());
  ValoresFila sinCotizacion = FacturaDolares();
  // The same dollar invoice without its MONCOTIZ field gives a row with no rate.
  std::erase_if(sinCotizacion, [](const auto& par) { return std::string(par.first) == "MONCOTIZ"; });
  AgregarFila(*tabla, sinCotizacion);
  AgregarFila(*tabla, {{"CBTETIPO", E(99)}, {"MONID", T("PES")}, {"IMPTOTAL", D(5.0)}});

  totales.Actualizar(*tabla, 2);
  EXPECT_EQ(filas->text(), "2 comprobantes") << "the rows not handed over are not counted";
  ASSERT_EQ(lineas->rowCount(), 2);
  EXPECT_EQ(lineas->item(0, 0)->text(), "Factura A");
  EXPECT_EQ(lineas->item(0, 1)->text(), "PES");
  EXPECT_EQ(lineas->item(0, 6)->text(), "1.210,00");
  EXPECT_EQ(lineas->horizontalHeaderItem(6)->text(), "Total");
  EXPECT_EQ(lineas->horizontalHeaderItem(6)->toolTip(), "IMPTOTAL");
  EXPECT_TRUE(lineas->item(1, 6)->text().contains("($ ")) << lineas->item(1, 6)->text().toStdString();
  EXPECT_FALSE(lineas->item(1, 6)->text().contains("?"));

  // The third row joins the dollar line and the fourth opens a line of its own, so four rows make
  // three lines. One row without a rate is enough to turn the peso sum of its whole line into "?".
  totales.Actualizar(*tabla, 4);
  EXPECT_EQ(filas->text(), "4 comprobantes");
  ASSERT_EQ(lineas->rowCount(), 3);
  EXPECT_TRUE(lineas->item(1, 6)->text().endsWith("($ ?)")) << lineas->item(1, 6)->text().toStdString();
  EXPECT_EQ(lineas->item(2, 0)->text(), "Tipo 99") << "a type outside the catalogue by its code";
  // Counting fewer rows than before must also drop the lines left by the previous call.
  totales.Actualizar(*tabla, 1);
  EXPECT_EQ(filas->text(), "1 comprobante");
  EXPECT_EQ(lineas->rowCount(), 1);
}

}  // namespace
}  // namespace ocelar::test
