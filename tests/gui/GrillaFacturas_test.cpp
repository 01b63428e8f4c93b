// The grid as an accountant uses it: widths that hold what the columns are for, sorting in the view only,
// copy, export and the totals under it.
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "app/ExportarFacturas.h"
#include "app/TablaFacturas.h"
#include "app/gui/GrillaFacturas.h"
#include "app/gui/ModeloFacturas.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "support/FilasFacturas.h"

namespace ocelar::test {
namespace {

// The window whose "Consultar" appends the rows given instead of asking the services.
class VentanaConFilas final : public TForm2 {
 public:
  using TForm2::TForm2;
  // Read when the query runs, so a test can replace the rows between queries. Each query appends
  // them again after what the table already holds.
  std::vector<ValoresFila> filas;
  // Called inside the query once the rows are in, for looking at the window while it is still
  // busy; left empty, it is skipped.
  std::function<void()> durante;

 private:
  // The arguments are ignored: the range typed in the window has no bearing on how many rows are
  // added.
  void ConsultarComprobantes(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    for (const ValoresFila& fila : filas) AgregarFila(TablaFacturas(), fila);
    if (durante) durante();
  }
};

// Works on its own copy of the row and sets both ends of the range, so ConNumero(FacturaPesos(),
// 2) is the peso invoice running from 2 to 2. A row without these fields comes back unchanged, as
// none is added.
ValoresFila ConNumero(ValoresFila fila, std::int64_t numero) {
  for (auto& [campo, valor] : fila)
    if (std::string(campo) == "CBTEDESDE" || std::string(campo) == "CBTEHASTA") valor = numero;
  return fila;
}

class GrillaFacturasTest : public EntornoVentana {
 protected:
  void SetUp() override {
    EntornoVentana::SetUp();
    // A folder with settings opens on "Consultas".
    WriteFile(Ini(), "[Validacion]\nCUIT=20-11111111-2\n");
    ventana = std::make_unique<VentanaConFilas>(carpetas, nullptr, dialogos);
    // Query order: 2, 10 (in dollars), 1; numbers that sort differently as text.
    ventana->filas = {ConNumero(FacturaPesos(), 2), ConNumero(FacturaDolares(), 10), FacturaPesos()};
    ventana->show();
    grilla = Control<QTableView>(*ventana, "cxGrid1");
  }
  void Consultar() {
    Control<QSpinBox>(*ventana, "edPos")->setValue(1);
    Control<QSpinBox>(*ventana, "edInicial")->setValue(1);
    Control<QSpinBox>(*ventana, "edFinal")->setValue(3);
    Control<QPushButton>(*ventana, "cxButton1")->click();
  }
  QString Celda(int fila, int columna) const {
    return grilla->model()->data(grilla->model()->index(fila, columna)).toString();
  }
  QStringList Columna(int columna) const {
    QStringList valores;
    for (int fila = 0; fila < grilla->model()->rowCount(); ++fila) valores << Celda(fila, columna);
    return valores;
  }
  void ClicEnEncabezado(int columna) {
    QHeaderView* encabezado = grilla->horizontalHeader();
    QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {},
                      QPoint(encabezado->sectionViewportPosition(columna) + 4, encabezado->height() / 2));
  }

  std::unique_ptr<VentanaConFilas> ventana;
  QTableView* grilla = nullptr;
};

constexpr int kCbteDesde = 2, kCbteFch = 3, kCodAutoriz = 6;

TEST_F(GrillaFacturasTest, CadaColumnaMuestraEnteroLoQueGuardaYSuEncabezado) {
  // Values as long as each column holds: an eight-digit date, a fourteen-digit CAE, an eleven-digit CUIT, the
  // largest amounts, a full processing time.
  ventana->filas = {FacturaDolares(),
                    {{"IMPTOTAL", D(-99999999.99)},
                     {"IMPNETO", D(-99999999.99)},
                     {"IMPIVA", D(-99999999.99)},
                     {"CBTEDESDE", E(99999999)},
                     {"FCHPROCESO", T("20251231235959")},
                     {"MONCOTIZ", T("1012.5000")}}};
  Consultar();
  ASSERT_EQ(grilla->model()->rowCount(), 2);
  EXPECT_EQ(Celda(0, kCbteFch), "15/01/2025");
  EXPECT_EQ(Celda(0, kCodAutoriz), "75011234575709");

  QStyleOptionViewItem opcion;
  opcion.initFrom(grilla->viewport());
  opcion.widget = grilla;
  opcion.font = grilla->font();
  opcion.fontMetrics = QFontMetrics(grilla->font());
  const int lineaDeGrilla = grilla->showGrid() ? 1 : 0;
  for (int columna = 0; columna < 24; ++columna) {
    const QString nombre = grilla->model()->headerData(columna, Qt::Horizontal).toString();
    for (int fila = 0; fila < 2; ++fila) {
      const QModelIndex indice = grilla->model()->index(fila, columna);
      const int necesita =
          grilla->itemDelegateForIndex(indice)->sizeHint(opcion, indice).width() + lineaDeGrilla;
      EXPECT_LE(necesita, grilla->columnWidth(columna))
          << nombre.toStdString() << " " << Celda(fila, columna).toStdString();
      if (!Celda(fila, columna).isEmpty()) {
        EXPECT_EQ(grilla->model()->data(indice, Qt::ToolTipRole).toString(), Celda(fila, columna));
      }
    }
  }

  // With a row selected every header is drawn in bold; each still fits, with room for the sort arrow.
  grilla->selectRow(0);
  QFont negrita = grilla->horizontalHeader()->font();
  negrita.setBold(true);
  const QStyle* estilo = grilla->horizontalHeader()->style();
  const int margen = estilo->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grilla->horizontalHeader());
  const int flecha = estilo->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, grilla->horizontalHeader());
  for (int columna = 0; columna < 24; ++columna) {
    const QString nombre = grilla->model()->headerData(columna, Qt::Horizontal).toString();
    EXPECT_LE(QFontMetrics(negrita).horizontalAdvance(nombre) + 3 * margen + flecha,
              grilla->columnWidth(columna))
        << nombre.toStdString();
  }
}

TEST_F(GrillaFacturasTest, OrdenarPorUnEncabezadoCambiaLaVistaNoLaTabla) {
  Consultar();
  EXPECT_EQ(Columna(kCbteDesde), QStringList({"2", "10", "1"})) << "the query's order at first";
  ClicEnEncabezado(kCbteDesde);
  EXPECT_EQ(Columna(kCbteDesde), QStringList({"1", "2", "10"})) << "as numbers";
  ClicEnEncabezado(kCbteDesde);
  EXPECT_EQ(Columna(kCbteDesde), QStringList({"10", "2", "1"}));
  ClicEnEncabezado(kCbteDesde);
  EXPECT_EQ(Columna(kCbteDesde), QStringList({"2", "10", "1"}))
      << "a third click goes back to the query's order";

  // Dates as dates: 31/12/2024 before 02/01/2025, which as text would sort after it.
  ClicEnEncabezado(kCbteFch);
  EXPECT_EQ(Columna(kCbteFch), QStringList({"02/01/2025", "02/01/2025", "15/01/2025"}));
  ventana->filas = {{{"CBTETIPO", E(6)}, {"CBTEFCH", T("20241231")}, {"IMPTOTAL", D(9.5)}}};
  dialogos.respuestasPregunta = {1};
  Consultar();
  EXPECT_EQ(Columna(kCbteFch), QStringList({"31/12/2024", "02/01/2025", "02/01/2025", "15/01/2025"}));
  // Amounts as numbers: 9,50 before 1.210,00.
  ClicEnEncabezado(5);
  EXPECT_EQ(Columna(5), QStringList({"9,50", "1.210,00", "1.210,00", "3.872,00"}));
  ClicEnEncabezado(5);
  ClicEnEncabezado(5);

  ClicEnEncabezado(kCbteDesde);
  auto archivo = DbfTable::Open((carpeta / "FACTURAS.DBF").string());
  ASSERT_EQ(archivo->RecordCount(), 4);
  EXPECT_EQ(std::get<std::int64_t>(archivo->Value(0, archivo->FindField("CBTEDESDE"))), 2);
  EXPECT_EQ(std::get<std::int64_t>(archivo->Value(2, archivo->FindField("CBTEDESDE"))), 1);
}

TEST_F(GrillaFacturasTest, CtrlCCopiaLasFilasElegidasConEncabezados) {
  Consultar();
  ClicEnEncabezado(kCbteDesde);  // 1, 2, 10
  QApplication::clipboard()->setText(QStringLiteral("sin tocar"));
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  grilla->setFocus();
  QTest::keyClick(grilla, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "sin tocar") << "nothing selected, nothing copied";

  grilla->selectionModel()->select(grilla->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grilla->selectionModel()->select(grilla->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(grilla, Qt::Key_C, Qt::ControlModifier);
  // The text as the grid shows it, in the user's locale, rows in the order shown.
  const QStringList lineas = QApplication::clipboard()->text().split('\n');
  ASSERT_EQ(lineas.size(), 4) << QApplication::clipboard()->text().toStdString();  // header, two rows, ""
  EXPECT_TRUE(lineas[0].startsWith("Tipo\tPto. vta.\tNúmero\tFecha\tNro. doc.\tTotal\tCAE\tVto. CAE\t"))
      << lineas[0].toStdString();
  EXPECT_TRUE(lineas[1].startsWith("Factura A\t1\t1\t02/01/2025\t30712345678\t1210,00\t75011234569007\t"))
      << lineas[1].toStdString();
  EXPECT_TRUE(lineas[2].startsWith("Factura A\t1\t10\t15/01/2025\t30546676427\t3872,00\t"))
      << lineas[2].toStdString();
  EXPECT_EQ(lineas[3], "");
  // Beside it, the table a spreadsheet takes with its typed cells.
  const QString html = QApplication::clipboard()->mimeData()->html();
  EXPECT_TRUE(html.contains("<td sdval=\"1210.00\"")) << html.toStdString();
  EXPECT_TRUE(html.contains(">30712345678</td>"));
  EXPECT_LT(html.indexOf(">02/01/2025</td>"), html.indexOf(">15/01/2025</td>"));
  EXPECT_TRUE(dialogos.errores.empty());

  // The sum of the selected rows, in pesos (the dollars by their rate), on the status line.
  auto* seleccion = Control<QLabel>(*ventana, "lbSeleccion");
  EXPECT_EQ(seleccion->text(), "Selección: 2, total $ 3.921.610,00");
  grilla->clearSelection();
  EXPECT_TRUE(seleccion->isHidden());
}

TEST_F(GrillaFacturasTest, ExportarEscribeLasFilasEnElOrdenDeLaVista) {
  auto* exportar = Control<QPushButton>(*ventana, "btnExportar");
  // Nothing to export: said, and no dialog.
  exportar->click();
  EXPECT_EQ(dialogos.mensajes,
            std::vector<QString>{"No hay comprobantes para exportar: la tabla está vacía."});
  EXPECT_TRUE(dialogos.guardados.empty());
  dialogos.mensajes.clear();

  ventana->durante = [&] { EXPECT_FALSE(exportar->isEnabled()) << "not while a query runs"; };
  Consultar();
  EXPECT_TRUE(exportar->isEnabled());
  ClicEnEncabezado(kCbteDesde);
  ClicEnEncabezado(kCbteDesde);  // 10, 2, 1

  const std::filesystem::path archivo = carpeta / "salida.csv";
  dialogos.respuestasGuardar = {QString(), QString::fromStdString(archivo.string())};
  exportar->click();
  EXPECT_FALSE(std::filesystem::exists(archivo)) << "cancelled";
  ASSERT_EQ(dialogos.guardados.size(), 1u);
  EXPECT_EQ(dialogos.guardados[0].titulo, "Exportar comprobantes");
  ASSERT_EQ(dialogos.guardados[0].filtros.size(), 2);
  EXPECT_TRUE(dialogos.guardados[0].filtros[0].contains("(*.xlsx)"));
  EXPECT_TRUE(dialogos.guardados[0].filtros[1].contains("(*.csv)"));
  EXPECT_TRUE(dialogos.guardados[0].sugerido.endsWith("/20111111112 Factura A PV1 1-10.xlsx"))
      << dialogos.guardados[0].sugerido.toStdString();
  EXPECT_TRUE(dialogos.mensajes.empty());

  exportar->click();
  auto tabla = DbfTable::Open((carpeta / "FACTURAS.DBF").string());
  EXPECT_EQ(ReadFile(archivo), TextoCsv(*tabla, {1, 0, 2}));
  EXPECT_EQ(dialogos.mensajes, std::vector<QString>{"Se exportaron 3 comprobantes a " +
                                                    QString::fromStdString(archivo.string())});

  // The folder of the last export is proposed the next time, from this program folder.
  dialogos.respuestasGuardar = {QString::fromStdString((carpeta / "salida.txt").string())};
  exportar->click();
  ASSERT_EQ(dialogos.guardados.size(), 3u);
  EXPECT_EQ(dialogos.guardados[2].sugerido,
            QString::fromStdString((carpeta / "20111111112 Factura A PV1 1-10.xlsx").string()));
  // A name whose extension is neither format's is refused, not written in one of them.
  EXPECT_FALSE(std::filesystem::exists(carpeta / "salida.txt"));
  ASSERT_EQ(dialogos.mensajes.size(), 2u);
  EXPECT_TRUE(dialogos.mensajes[1].contains("el nombre debe terminar en .xlsx"))
      << dialogos.mensajes[1].toStdString();

  // A failure is reported and the window goes on.
  dialogos.respuestasGuardar = {QString::fromStdString((carpeta / "no-existe" / "x.xlsx").string())};
  exportar->click();
  ASSERT_EQ(dialogos.errores.size(), 1u);
  EXPECT_TRUE(dialogos.errores[0].contains("no-existe/x.xlsx")) << dialogos.errores[0].toStdString();
}

TEST_F(GrillaFacturasTest, LosTotalesSiguenALaTabla) {
  auto* filas = Control<QLabel>(*ventana, "lbFilas");
  auto* totales = Control<QTableWidget>(*ventana, "tvTotales");
  EXPECT_EQ(filas->text(), "0 comprobantes");
  EXPECT_FALSE(totales->isVisible());

  Consultar();
  // The totals follow the table on the next turn of the event loop.
  QCoreApplication::processEvents();
  EXPECT_EQ(filas->text(), "3 comprobantes");
  ASSERT_TRUE(totales->isVisible());
  ASSERT_EQ(totales->rowCount(), 2);
  const auto linea = [&](int fila) {
    QStringList celdas;
    for (int c = 0; c < totales->columnCount(); ++c) celdas << totales->item(fila, c)->text();
    return celdas;
  };
  EXPECT_EQ(linea(0), QStringList({"Factura A", "PES", "2", "2.000,00", "420,00", "0,00", "2.420,00"}));
  EXPECT_EQ(linea(1), QStringList({"Factura A", "DOL", "1", "3.200,00 ($ 3.240.000,00)",
                                   "672,00 ($ 680.400,00)", "0,00 ($ 0,00)", "3.872,00 ($ 3.920.400,00)"}));

  ventana->filas = {{{"CBTETIPO", E(13)}, {"MONID", T("PES")}, {"IMPTOTAL", D(-1.5)}}};
  dialogos.respuestasPregunta = {1};  // numbers the table holds: added
  Consultar();
  QCoreApplication::processEvents();
  EXPECT_EQ(filas->text(), "4 comprobantes");
  ASSERT_EQ(totales->rowCount(), 3);
  EXPECT_EQ(linea(2), QStringList({"Nota Crédito C", "PES", "1", "0,00", "0,00", "0,00", "-1,50"}));
}

// The grid on its own: it shows, sorts and copies the rows it was told are whole, never those the table
// holds beyond them (a query's rows not yet handed over), and keeps the widths it was given as the user's.
TEST(GrillaFacturasSola, MuestraYCopiaSoloLasFilasEntregadas) {
  Aplicacion();
  TempDir carpeta;
  auto tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  DialogosGrabados dialogos;
  QTableView vista;
  GrillaFacturas grilla(vista, *tabla, dialogos);
  int inserciones = 0;
  QObject::connect(&grilla.Modelo(), &QAbstractItemModel::rowsInserted, [&] { ++inserciones; });
  AgregarFila(*tabla, ConNumero(FacturaPesos(), 3));
  AgregarFila(*tabla, ConNumero(FacturaPesos(), 1));
  AgregarFila(*tabla, ConNumero(FacturaPesos(), 2));
  EXPECT_EQ(grilla.Filas(), 0);
  grilla.Mostrar(2);
  EXPECT_EQ(inserciones, 1);
  vista.sortByColumn(kCbteDesde, Qt::AscendingOrder);
  EXPECT_EQ(grilla.FilasMostradas(false), (std::vector<std::int64_t>{1, 0}));
  vista.selectAll();
  QApplication::clipboard()->clear();
  grilla.CopiarSeleccion();
  EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), 3) << "the header and the two rows shown";
  grilla.MostrarTabla();
  EXPECT_EQ(grilla.FilasMostradas(false), (std::vector<std::int64_t>{1, 2, 0})) << "sorted as they come";

  grilla.PonerAnchos({{"CBTEFCH", 111}, {"NOHAY", 50}});
  EXPECT_EQ(vista.columnWidth(kCbteFch), 111);
  EXPECT_EQ(grilla.AnchosUsuario(), (std::map<std::string, int>{{"CBTEFCH", 111}}));
  EXPECT_TRUE(dialogos.errores.empty());
}

}  // namespace
}  // namespace ocelar::test
