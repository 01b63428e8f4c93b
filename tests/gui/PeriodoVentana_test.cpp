// "Por fechas" in the window, with the real command against the simulator: a month across types and points
// of sale into the grid exactly, none asked for twice, within the search's bound; the summary and the status
// line; the VAT by rate under the grid; the service's types listed once kept; the workbook's rates sheet and
// the CSV's second file when asked for.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "app/ConsultaPrueba.h"
#include "app/TablaAlicuotas.h"
#include "app/TiposGuardados.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "simulador/Wsfev1Periodo.h"
#include "support/LectorDbf.h"
#include "support/SimuladorPrueba.h"

namespace ocelar::test {
namespace {

class PeriodoVentanaTest : public EntornoVentana {
 protected:
  void SetUp() override {
    EntornoVentana::SetUp();
    simulador->FijarPuntosVenta({{1, "CAE", "N", "NULL"}, {2, "CAE", "N", "NULL"}});
    IniSimulador ini;
    ini.conexiones = 8;
    simulador.EscribirIni(carpeta.Path(), ini);
    ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
    ventana->show();
  }
  void Serie(std::int32_t tipo, std::int32_t ptoVta, std::int64_t hasta, std::int64_t porDia,
             const char* desde) {
    sim::SerieComprobantes s;
    s.tipo = tipo;
    s.ptoVta = ptoVta;
    s.hasta = hasta;
    s.porDia = porDia;
    s.fechaInicial = desde;
    simulador->SembrarSerie(s);
  }
  void Periodo(const char* desde, const char* hasta) {
    Control<QComboBox>(*ventana, "cbModo")->setCurrentIndex(1);
    Control<QLineEdit>(*ventana, "edFechaDesde")->setText(QString::fromLatin1(desde));
    Control<QLineEdit>(*ventana, "edFechaHasta")->setText(QString::fromLatin1(hasta));
    Control<QPushButton>(*ventana, "cxButton1")->click();
    EsperarConsulta(*ventana);
  }
  QAbstractItemModel& Grilla() { return *Control<QTableView>(*ventana, "cxGrid1")->model(); }

  SimuladorPrueba simulador;
  std::unique_ptr<TForm2> ventana;
};

TEST_F(PeriodoVentanaTest, AMonthOfEveryTypeAndPointOfSaleIntoTheGridWithItsRates) {
  // 1: Factura A on 1 and 2, Nota de Crédito A on 1; January is 31 days of each.
  Serie(1, 1, 3000, 30, "20231201");  // numbers 931 to 1860 in January
  Serie(3, 1, 200, 2, "20231215");    // 35 to 96
  Serie(1, 2, 1500, 12, "20231101");  // 733 to 1104
  std::map<std::tuple<int, int>, std::pair<std::int64_t, std::int64_t>> esperado{
      {{1, 1}, {931, 1860}}, {{3, 1}, {35, 96}}, {{1, 2}, {733, 1104}}};
  std::int64_t total = 0;
  for (const auto& [par, rango] : esperado) total += rango.second - rango.first + 1;

  Control<QComboBox>(*ventana, "cbModo")->setCurrentIndex(1);
  EXPECT_FALSE(Control<QComboBox>(*ventana, "cxComboBox1")->isVisible());
  EXPECT_EQ(Control<QComboBox>(*ventana, "cbTipoPeriodo")->itemText(0), QStringLiteral("Todos"));
  EXPECT_EQ(Control<QSpinBox>(*ventana, "edPtoVtaPeriodo")->text(), QStringLiteral("Todos"));
  EXPECT_EQ(Control<QComboBox>(*ventana, "cxComboBox1")->count(), 9);  // the nine until the service's list
  Periodo("20240101", "20240131");

  ASSERT_EQ(Grilla().rowCount(), total);
  // Rows by point of sale, type and number, none twice.
  const auto tabla = DbfTable::Open(carpeta.Folder() + "FACTURAS.DBF");
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> filas;
  for (std::int64_t f = 0; f < tabla->RecordCount(); ++f) {
    const auto v = [&](const char* c) {
      return std::get<std::int64_t>(tabla->Value(f, tabla->FindField(c)));
    };
    filas.emplace_back(v("PTOVTA"), v("CBTETIPO"), v("CBTEDESDE"));
  }
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> esperadas;
  for (const int pto : {1, 2})
    for (const int tipo : {1, 3})
      if (const auto it = esperado.find({tipo, pto}); it != esperado.end())
        for (std::int64_t n = it->second.first; n <= it->second.second; ++n)
          esperadas.emplace_back(pto, tipo, n);
  EXPECT_EQ(filas, esperadas);

  std::set<std::tuple<std::string, std::string, std::string>> pedidos;
  std::size_t consultas = 0;
  for (const auto& p : simulador->Peticiones()) {
    if (p.operacion != "FECompConsultar") continue;
    ++consultas;
    EXPECT_TRUE(
        pedidos
            .emplace(TextoDe(p.cuerpo, "CbteTipo"), TextoDe(p.cuerpo, "PtoVta"), TextoDe(p.cuerpo, "CbteNro"))
            .second);
  }
  // Per searched pair at most 2 x (ceil(log2 last) + 1) beyond its vouchers, FECompUltimoAutorizado included.
  std::int64_t cota = 0;
  for (const std::int64_t ultimo : {3000, 200, 1500})
    cota += 2 * (static_cast<std::int64_t>(std::ceil(std::log2(static_cast<double>(ultimo)))) + 1) - 1;
  EXPECT_LE(static_cast<std::int64_t>(consultas) - total, cota);

  // The summary in one box, the status line, and the types of the service now in both lists.
  ASSERT_FALSE(dialogos.mensajes.empty());
  EXPECT_TRUE(
      dialogos.mensajes.back().contains(QStringLiteral("Factura A (1), punto de venta 1: 930 comprobantes")))
      << dialogos.mensajes.back().toStdString();
  EXPECT_GT(Control<QComboBox>(*ventana, "cxComboBox1")->count(), 30);
  EXPECT_GT(Control<QComboBox>(*ventana, "cbTipoPeriodo")->findText(QStringLiteral("Factura M")), 0);
  EXPECT_GT(TiposGuardados(carpeta.Folder()).size(), 30u);

  // The rates under the grid: one line of 21 % in pesos, the credit note's taken away, and the net line.
  auto* tasas = Control<QTableWidget>(*ventana, "tvAlicuotas");
  ASSERT_EQ(tasas->rowCount(), 2);
  EXPECT_EQ(tasas->item(0, 0)->text(), QStringLiteral("21 %"));
  EXPECT_EQ(tasas->item(0, 2)->text().toLongLong(), total);
  EXPECT_EQ(tasas->item(1, 0)->text(), QStringLiteral("Neto"));
  EXPECT_EQ(DbfTable::Open(carpeta.Folder() + kArchivoAlicuotas)->RecordCount(), total);

  // Exports: the workbook with its rates sheet; the CSV's second file only when asked for.
  dialogos.respuestasGuardar = {QString::fromStdString((carpeta / "mes.csv").string()),
                                QString::fromStdString((carpeta / "mes2.csv").string())};
  Control<QPushButton>(*ventana, "btnExportar")->click();
  EXPECT_FALSE(std::filesystem::exists(carpeta / "mes-alicuotas.csv"));
  Control<QAction>(*ventana, "acAlicuotasCsv")->setChecked(true);
  Control<QPushButton>(*ventana, "btnExportar")->click();
  const std::string segundo = ReadFile(carpeta / "mes2-alicuotas.csv");
  EXPECT_EQ(std::count(segundo.begin(), segundo.end(), '\n'), total + 1);
}

TEST_F(PeriodoVentanaTest, ANamedPointOfSaleAndTypeAndAPeriodWithoutVouchers) {
  Serie(6, 2, 100, 1, "20240101");
  Control<QComboBox>(*ventana, "cbModo")->setCurrentIndex(1);
  auto* tipo = Control<QComboBox>(*ventana, "cbTipoPeriodo");
  tipo->setCurrentIndex(tipo->findText(QStringLiteral("Factura B")));
  Control<QSpinBox>(*ventana, "edPtoVtaPeriodo")->setValue(2);
  Periodo("20240201", "20240229");
  EXPECT_EQ(Grilla().rowCount(), 29);
  EXPECT_EQ(simulador->CantidadPeticiones("FEParamGetTiposCbte"), 0u);

  Periodo("20250101", "20250131");
  EXPECT_EQ(Grilla().rowCount(), 29);
  ASSERT_FALSE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.mensajes.back().contains(QStringLiteral("ningún comprobante")) ||
              dialogos.mensajes.back().contains(QStringLiteral("sin comprobantes")))
      << dialogos.mensajes.back().toStdString();

  // A date that is none: refused before anything is sent.
  const std::size_t antes = simulador->Peticiones().size();
  Periodo("20250230", "20250301");
  EXPECT_TRUE(dialogos.mensajes.back().contains(QStringLiteral("AAAAMMDD")));
  EXPECT_EQ(simulador->Peticiones().size(), antes);
}

}  // namespace
}  // namespace ocelar::test
