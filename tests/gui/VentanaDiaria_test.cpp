// The window as it is used every day: the keyboard, Qt's texts in Spanish, the file dialogs, the status line
// and what it remembers from one start to the next.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/gui/AnchosGrilla.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "platform/IniFile.h"
#include "support/FilasFacturas.h"

namespace ocelar::test {
namespace {

// The window with the query replaced by a recorder that ends with a scripted result.
class VentanaDeUso final : public TForm2 {
 public:
  using TForm2::TForm2;
  // The members follow the parameter order of ConsultarComprobantes, because the recorder fills
  // them by position.
  struct Llamada {
    std::int32_t tipo, ptoVta, desde, hasta;
  };
  std::vector<Llamada> llamadas;
  // Runs inside the query, after the call is recorded and before the result is noted. Tests use it
  // to look at the window in mid-query, to add rows or to throw.
  std::function<void(VentanaDeUso&)> durante;
  ResultadoConsulta resultado;
  // Gives the tests the window's own table, so that a hook can add rows where a real query would.
  DataSet& Tabla() { return TablaFacturas(); }

 private:
  void ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                             std::int32_t aHasta) override {
    // Recorded first, so a call counts even when the hook throws.
    llamadas.push_back({aTipoCmp, aPtoVta, aDesde, aHasta});
    if (durante) durante(*this);
    // Not reached when the hook throws: the scripted result is then left unused, and the window
    // has to work out the outcome from the exception and the last progress it was told.
    AnotarResultado(resultado);
  }
};

// Each test gets its own window through Abrir, with the paths and the scripted dialogs of the base
// class. Calling Abrir again after the first window is destroyed acts as a second start on the
// same folder.
class VentanaDiariaTest : public EntornoVentana {
 protected:
  // A folder with settings (a CUIT at least, written now when there is no Ocelar.ini), which opens on
  // "Consultas".
  std::unique_ptr<VentanaDeUso> Abrir() {
    // An existing file is left alone, so a test can write its own settings beforehand, and a
    // second start reads what the first one saved.
    if (!std::filesystem::exists(Ini())) WriteFile(Ini(), "[Validacion]\nCUIT=20111111112\n");
    auto ventana = std::make_unique<VentanaDeUso>(carpetas, nullptr, dialogos);
    ventana->show();
    ventana->activateWindow();
    // Focus and shortcuts depend on the window being active, which the window system grants some
    // time after show().
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    return ventana;
  }
  static QWidget* Foco() { return QApplication::focusWidget(); }
  // Opens the file anew on each call, so it sees what is on disk now. The default "<ausente>"
  // tells a missing key from an empty one.
  std::string EnVentana(const char* clave) const {
    return IniFile(Ini().string()).ReadString("Ventana", clave, "<ausente>");
  }
};

TEST_F(VentanaDiariaTest, ElFocoEmpiezaEnElTipoYEnterConsultaDesdeCadaCampo) {
  auto ventana = Abrir();
  auto* combo = Control<QComboBox>(*ventana, "cxComboBox1");
  EXPECT_TRUE(combo->hasFocus());
  Control<QSpinBox>(*ventana, "edPos")->setValue(2);
  Control<QSpinBox>(*ventana, "edInicial")->setValue(1);
  Control<QSpinBox>(*ventana, "edFinal")->setValue(3);

  std::size_t esperadas = 0;
  // The expected count goes up by one per field, so both an Enter that does nothing and one that
  // queries twice fail, and the trace names the field.
  for (const char* nombre : {"cxComboBox1", "edPos", "edInicial", "edFinal"}) {
    SCOPED_TRACE(nombre);
    Control<QWidget>(*ventana, nombre)->setFocus();
    QTest::keyClick(Foco(), Qt::Key_Return);
    EXPECT_EQ(ventana->llamadas.size(), ++esperadas);
  }
  // The keypad's Enter too, and a number being typed counts.
  auto* final = Control<QSpinBox>(*ventana, "edFinal");
  final->setFocus();
  // Ctrl+A selects the 3 set above, so the typed 25 replaces it instead of being added to it. The
  // field keeps the focus, so the query has to take the number before any focus change commits it.
  QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Foco(), "25");
  QTest::keyClick(Foco(), Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(ventana->llamadas.size(), ++esperadas);
  EXPECT_EQ(ventana->llamadas.back().hasta, 25);

  auto* consultar = Control<QPushButton>(*ventana, "cxButton1");
  consultar->setFocus();
  QTest::keyClick(consultar, Qt::Key_Return);
  EXPECT_EQ(ventana->llamadas.size(), ++esperadas);

  // While a query runs, neither Enter nor the button starts another.
  ventana->durante = [&](VentanaDeUso& v) {
    v.durante = nullptr;
    // Four attempts from inside the running query: Enter in a field, Enter on the button, a click,
    // and Alt+C.
    Control<QWidget>(v, "edPos")->setFocus();
    QTest::keyClick(Foco(), Qt::Key_Return);
    QTest::keyClick(consultar, Qt::Key_Return);
    consultar->click();
    QTest::keyClick(&v, Qt::Key_C, Qt::AltModifier);
  };
  QTest::keyClick(Foco(), Qt::Key_Return);
  // The outer query adds one call. If an attempt of the hook got through, it would be recorded too
  // and the count would be too high.
  EXPECT_EQ(ventana->llamadas.size(), ++esperadas);
  EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(VentanaDiariaTest, TabLlegaALosBotonesDeArchivoYLosAtajosAltASuControl) {
  auto ventana = Abrir();
  QTest::keyClick(ventana.get(), Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(Control<QSpinBox>(*ventana, "edPos")->hasFocus());
  QTest::keyClick(ventana.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(Control<QSpinBox>(*ventana, "edFinal")->hasFocus());
  // A button's shortcut presses it visibly: the click comes a moment later.
  QTest::keyClick(ventana.get(), Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->llamadas.size() == 1; })) << "Alt+C is \"Consultar\"";
  EXPECT_TRUE(Control<QSpinBox>(*ventana, "edFinal")->hasFocus()) << "the focus comes back after the query";

  // The letter of a control on the other tab goes nowhere: it is not typed into the voucher type.
  auto* combo = Control<QComboBox>(*ventana, "cxComboBox1");
  combo->setFocus();
  for (const Qt::Key letra : {Qt::Key_B, Qt::Key_R, Qt::Key_X})
    QTest::keyClick(Foco(), letra, Qt::AltModifier);
  EXPECT_EQ(combo->currentText(), "Factura A");
  // "Acerca de" says the version.
  QTest::keyClick(ventana.get(), Qt::Key_G, Qt::AltModifier);
  QTest::keyClick(ventana.get(), Qt::Key_D, Qt::AltModifier);
  // The button's click arrives after the key event has returned, so the message has to be waited
  // for.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogos.mensajes.empty(); }));
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  // OCELAR_VERSION is joined to the literal by the preprocessor, so the expected text follows the
  // version being built. The line break after it keeps a longer version from matching by its
  // beginning.
  EXPECT_TRUE(dialogos.mensajes[0].startsWith(QStringLiteral("Ocelar " OCELAR_VERSION "\n")))
      << dialogos.mensajes[0].toStdString();

  QTest::keyClick(ventana.get(), Qt::Key_G, Qt::AltModifier);
  auto* paginas = Control<QTabWidget>(*ventana, "cxPageControl1");
  // The rest of the test works on the controls of this tab, so it stops here if the tab is not in
  // front.
  ASSERT_EQ(paginas->currentIndex(), 1);
  QTest::keyClick(ventana.get(), Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(Control<QLineEdit>(*ventana, "edCertificado")->hasFocus());

  // The Tab order starting from edCertificado, which has just received the focus. Each browse
  // button comes right after its own field.
  const char* cadena[] = {"edCertificadoPulsador", "edClave", "edClavePulsador", "edCUIT", "cxCheckBox1"};
  for (const char* nombre : cadena) {
    QTest::keyClick(Foco(), Qt::Key_Tab);
    // The focus can be nowhere, so a null widget gives an empty name and a failed comparison
    // instead of a crash.
    EXPECT_EQ(Foco() != nullptr ? Foco()->objectName() : QString(), nombre);
  }
  // A browse button reached by Tab opens its dialog with the space bar.
  Control<QToolButton>(*ventana, "edClavePulsador")->setFocus();
  QTest::keyClick(Foco(), Qt::Key_Space);
  EXPECT_EQ(dialogos.archivosPedidos, 1);

  auto* homo = Control<QCheckBox>(*ventana, "cxCheckBox1");
  // Compared with the state found here, so the check does not depend on how the box starts out.
  const bool antes = homo->isChecked();
  QTest::keyClick(ventana.get(), Qt::Key_H, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return homo->isChecked() != antes; }));
  QTest::keyClick(ventana.get(), Qt::Key_U, Qt::AltModifier);
  EXPECT_TRUE(Control<QLineEdit>(*ventana, "edCUIT")->hasFocus());
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(paginas->currentIndex(), 0);
}

TEST_F(VentanaDiariaTest, LosTextosDeQtEstanEnCastellanoSeaCualSeaElIdioma) {
  EXPECT_TRUE(Aplicacion().TraduccionQtCargada());
  // The box is not shown: its standard buttons already have their texts once it is built.
  QMessageBox caja(QMessageBox::NoIcon, "Ocelar", "texto", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(caja.button(QMessageBox::Ok)->text(), "Aceptar");
  EXPECT_EQ(caja.button(QMessageBox::Cancel)->text(), "Cancelar");
  QLineEdit edicion;
  // Qt hands the ownership of this menu to the caller, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(edicion.createStandardContextMenu());
  QStringList textos;
  // An action's text may carry its shortcut after a tab, so "&Copiar\tCtrl+C" is cut down to
  // "&Copiar" before comparing.
  for (const QAction* accion : menu->actions()) textos << accion->text().section(u'\t', 0, 0);
  EXPECT_TRUE(textos.contains("&Copiar")) << textos.join(" | ").toStdString();
  EXPECT_TRUE(textos.contains("&Pegar")) << textos.join(" | ").toStdString();
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "Abrir");
}

TEST_F(VentanaDiariaTest, LosDialogosDeArchivoTienenTituloCarpetaYFiltros) {
  std::filesystem::create_directory(carpeta / "claves");
  WriteFile(carpeta / "contribuyente.crt", "x");
  TForm2 ventana(carpetas, nullptr, dialogos);
  auto* certificado = Control<QLineEdit>(ventana, "edCertificado");
  auto* clave = Control<QLineEdit>(ventana, "edClave");
  // The browse button is a child of its line edit, so it can be found from the field without
  // knowing its name.
  const auto abrir = [](QLineEdit* edicion) { edicion->findChild<QToolButton*>()->click(); };
  // Brings separators and redundant parts of a path to one form, so that only the place itself is
  // compared.
  const auto carpetaDe = [](const QString& ruta) { return QDir::cleanPath(ruta); };

  certificado->setText("contribuyente.crt");  // a bare name is looked up in the program folder
  abrir(certificado);
  clave->setText(QString::fromStdString((carpeta / "claves" / "no-esta.key").string()));
  abrir(clave);
  clave->setText("");
  abrir(clave);
  // Three cases of what the dialog starts from: a file that exists is suggested itself, a missing
  // one gives way to its folder, and an empty field leads to the program folder.
  ASSERT_EQ(dialogos.abiertos.size(), 3u);
  EXPECT_EQ(dialogos.abiertos[0].titulo, "Elegir el certificado");
  EXPECT_EQ(carpetaDe(dialogos.abiertos[0].sugerido),
            QString::fromStdString((carpeta / "contribuyente.crt").string()));
  EXPECT_EQ(dialogos.abiertos[1].titulo, "Elegir la clave privada");
  EXPECT_EQ(carpetaDe(dialogos.abiertos[1].sugerido), QString::fromStdString((carpeta / "claves").string()));
  EXPECT_EQ(carpetaDe(dialogos.abiertos[2].sugerido), QString::fromStdString(carpeta.Path().string()));
  for (const auto& pedido : dialogos.abiertos)
    EXPECT_EQ(pedido.filtros,
              QStringList({"Certificados y claves (*.crt *.cer *.pem *.key)", "Todos los archivos (*)"}));
}

TEST_F(VentanaDiariaTest, LaLineaDeEstadoMuestraElModoYElCuitGuardados) {
  WriteFile(Ini(), "[Validacion]\nCUIT=20-11111111-2\nHOMO=1\n");
  auto ventana = Abrir();
  auto* modo = Control<QLabel>(*ventana, "lbModo");
  auto* cuit = Control<QLabel>(*ventana, "lbCuit");
  // Reads the colour as painted, from a pixel near the corner of the label. It is a function
  // because the colour has to be read again after the mode changes.
  const auto fondo = [&] {
    const QImage imagen = modo->grab().toImage();
    return imagen.pixelColor(1, 1);
  };
  // The status bar's own background is the reference: the test mode must differ from it, and
  // production must match it.
  const QColor fondoLinea = ventana->statusBar()->grab().toImage().pixelColor(1, 1);
  EXPECT_EQ(modo->text(), "HOMOLOGACIÓN");
  EXPECT_NE(fondo(), fondoLinea) << "test mode stands out";
  // Asks for red to exceed blue by more than 80 instead of an exact colour, so the shade can be
  // adjusted without touching the test.
  EXPECT_GT(fondo().red(), fondo().blue() + 80) << "in a warm colour";
  EXPECT_EQ(cuit->text(), "CUIT 20-11111111-2");
  EXPECT_EQ(Control<QLabel>(*ventana, "lbCarpeta")->text(),
            QDir::toNativeSeparators(QString::fromStdString(carpeta.Path().string())));

  // What the status line shows is what is saved: only leaving the tab saves.
  auto* paginas = Control<QTabWidget>(*ventana, "cxPageControl1");
  paginas->setCurrentIndex(1);
  Control<QCheckBox>(*ventana, "cxCheckBox1")->setChecked(false);
  Control<QLineEdit>(*ventana, "edCUIT")->setText("");
  // The box is already unchecked, but the label still shows the stored mode. Returning to the
  // first tab is what saves and refreshes it.
  EXPECT_EQ(modo->text(), "HOMOLOGACIÓN");
  paginas->setCurrentIndex(0);
  EXPECT_EQ(modo->text(), "PRODUCCIÓN");
  EXPECT_EQ(fondo(), fondoLinea);
  EXPECT_EQ(cuit->text(), "CUIT sin configurar");
}

TEST_F(VentanaDiariaTest, LaLineaDeEstadoDiceComoTerminoLaUltimaConsulta) {
  auto ventana = Abrir();
  auto* resultado = Control<QLabel>(*ventana, "lbResultado");
  auto* avisos = Control<QLabel>(*ventana, "lbAvisos");
  auto* consultar = Control<QPushButton>(*ventana, "cxButton1");
  // The range 7 to 11 holds five vouchers, and its start is what turns a position into a voucher
  // number in the messages below.
  Control<QSpinBox>(*ventana, "edInicial")->setValue(7);
  Control<QSpinBox>(*ventana, "edFinal")->setValue(11);

  QString mientras;
  // Copies the label's text while the query is running, since it has been replaced by the time
  // click() returns.
  ventana->durante = [&](VentanaDeUso&) { mientras = resultado->text(); };
  ventana->resultado.fin = FinConsulta::Completa;
  ventana->resultado.filas = 5;
  consultar->click();
  EXPECT_EQ(mientras, "Consultando…");
  EXPECT_EQ(resultado->text(), "Se agregaron 5 comprobantes");
  EXPECT_FALSE(avisos->isVisible());

  // Cleared first so that nothing from the previous script, such as its row count, carries over.
  ventana->resultado = {};
  ventana->resultado.fin = FinConsulta::ErrorServicio;
  ventana->resultado.filas = 3;
  ventana->resultado.enCurso = 4;
  ventana->resultado.total = 5;
  ventana->resultado.mensaje = "No existen datos";
  ventana->resultado.avisos = {{37, "Parada programada"}, {5, "Otro"}};
  consultar->click();
  // The number is derived from the start of the range and the position: 7 + 4 - 1 = 10.
  EXPECT_EQ(resultado->text(), "Error en el comprobante 10 (4 de 5): No existen datos");
  EXPECT_EQ(resultado->toolTip(), resultado->text());
  EXPECT_TRUE(avisos->isVisible());
  EXPECT_EQ(avisos->text(), "AFIP informa: 37: Parada programada · 5: Otro");

  ventana->resultado = {};
  ventana->resultado.fin = FinConsulta::Cancelada;
  ventana->resultado.enCurso = 2;
  ventana->resultado.total = 5;
  consultar->click();
  EXPECT_EQ(resultado->text(), "Consulta cancelada en el 2 de 5");
  EXPECT_FALSE(avisos->isVisible()) << "the notices are those of the last answer";

  // A failure raised out of the query: where it happened, and the standard error report.
  ventana->durante = [](VentanaDeUso& v) {
    // The exception carries no position, so the last progress reported has to supply it: the
    // second voucher from 7 is 7 + 2 - 1 = 8.
    v.Progreso(1, 5);
    v.Progreso(2, 5);
    throw std::runtime_error("No se pudo conectar con wswhomo.afip.gov.ar");
  };
  consultar->click();
  EXPECT_EQ(resultado->text(),
            "Error en el comprobante 8 (2 de 5): No se pudo conectar con wswhomo.afip.gov.ar");
  // Comparing the whole list also proves that the failure was reported once and that the earlier
  // queries, including the one ending in a service error, raised no error dialog.
  EXPECT_EQ(dialogos.errores, std::vector<QString>{"No se pudo conectar con wswhomo.afip.gov.ar"});
}

TEST_F(VentanaDiariaTest, RecuerdaLaUltimaConsultaElLugarYLosAnchosEnSuPropiaSeccion) {
  WriteFile(Ini(), "[Validacion]\nCertificado=c.crt\nClave=c.key\nCUIT=20111111112\nHOMO=1\n");
  // Positions of the columns in the grid. CODAUTORIZ is resized by hand below, and CBTEFCH is left
  // alone for contrast.
  constexpr int kCodAutoriz = 6, kCbteFch = 3;
  int anchoFecha = 0;
  {
    // The block ends the window's life before the file is read, so whatever is stored on closing
    // is already there.
    auto ventana = Abrir();
    ventana->setGeometry(40, 50, 700, 500);
    Control<QComboBox>(*ventana, "cxComboBox1")->setCurrentIndex(3);  // Factura B, type 6
    Control<QSpinBox>(*ventana, "edPos")->setValue(4);
    Control<QSpinBox>(*ventana, "edInicial")->setValue(10);
    Control<QSpinBox>(*ventana, "edFinal")->setValue(20);
    Control<QPushButton>(*ventana, "cxButton1")->click();
    auto* grilla = Control<QTableView>(*ventana, "cxGrid1");
    grilla->horizontalHeader()->resizeSection(kCodAutoriz, 150);  // as a drag does
    // Kept to compare with the second start, where this column must come out the same although its
    // width is not stored.
    anchoFecha = grilla->columnWidth(kCbteFch);
    // Typed after the query, not queried: not remembered.
    Control<QSpinBox>(*ventana, "edPos")->setValue(9);
  }
  // These are the values of the query that ran: PtoVta is 4, not the 9 typed afterwards.
  EXPECT_EQ(EnVentana("TipoCmp"), "6");
  EXPECT_EQ(EnVentana("PtoVta"), "4");
  EXPECT_EQ(EnVentana("Desde"), "10");
  EXPECT_EQ(EnVentana("Hasta"), "20");
  EXPECT_EQ(EnVentana("X"), "40");
  EXPECT_EQ(EnVentana("Y"), "50");
  EXPECT_EQ(EnVentana("Ancho"), "700");
  EXPECT_EQ(EnVentana("Alto"), "500");
  EXPECT_EQ(EnVentana("Maximizada"), "0");
  // Just the column whose width was changed is listed, by field name and not by position.
  EXPECT_EQ(EnVentana("Columnas"), "CODAUTORIZ:150");
  const IniFile ini(Ini().string());
  EXPECT_EQ(ini.ReadString("Validacion", "HOMO", ""), "1") << "the settings' section stays as it was";
  EXPECT_EQ(ini.ReadString("Validacion", "Certificado", ""), "c.crt");
  // The section matters as much as the value: the remembered query must not leak into the
  // settings.
  EXPECT_FALSE(ini.ValueExists("Validacion", "PtoVta"));

  {
    auto ventana = Abrir();
    EXPECT_EQ(Control<QComboBox>(*ventana, "cxComboBox1")->currentText(), "Factura B");
    EXPECT_EQ(Control<QSpinBox>(*ventana, "edPos")->value(), 4);
    EXPECT_EQ(Control<QSpinBox>(*ventana, "edInicial")->value(), 10);
    EXPECT_EQ(Control<QSpinBox>(*ventana, "edFinal")->value(), 20);
    // The place comes back unchanged because it fits the screen; one that does not is moved or
    // shrunk instead.
    EXPECT_EQ(ventana->geometry(), QRect(40, 50, 700, 500));
    auto* grilla = Control<QTableView>(*ventana, "cxGrid1");
    EXPECT_EQ(grilla->columnWidth(kCodAutoriz), 150);
    EXPECT_EQ(grilla->columnWidth(kCbteFch), anchoFecha) << "a width the user did not set is measured again";
    EXPECT_TRUE(Control<QComboBox>(*ventana, "cxComboBox1")->hasFocus());
  }
  EXPECT_EQ(EnVentana("PtoVta"), "4") << "a start without a query keeps the last one";
  EXPECT_EQ(EnVentana("Columnas"), "CODAUTORIZ:150");
}

// The table between queries: never two modes or two CUITs, emptied on demand as a start does, and the status
// line counting its rows and the queries they came from.
TEST_F(VentanaDiariaTest, LaTablaNoMezclaModosNiContribuyentesYSeVaciaComoAlIniciar) {
  WriteFile(Ini(), "[Validacion]\nCUIT=20111111112\nHOMO=1\n");
  auto ventana = Abrir();
  auto* vaciar = Control<QPushButton>(*ventana, "btnVaciar");
  auto* tabla = Control<QLabel>(*ventana, "lbTabla");
  auto* grilla = Control<QTableView>(*ventana, "cxGrid1");
  std::int64_t numero = 0;
  ventana->durante = [&](VentanaDeUso& v) {
    EXPECT_FALSE(vaciar->isEnabled()) << "never during a query";
    // A new number per query, so that the rows added differ from one another.
    ++numero;
    AgregarFila(v.Tabla(), {{"CBTETIPO", E(1)}, {"PTOVTA", E(1)}, {"CBTEDESDE", E(numero)}});
  };
  // Asks for a single voucher, so together with the hook each query that runs adds exactly one
  // row.
  const auto consultar = [&](int desde) {
    Control<QSpinBox>(*ventana, "edPos")->setValue(1);
    Control<QSpinBox>(*ventana, "edInicial")->setValue(desde);
    Control<QSpinBox>(*ventana, "edFinal")->setValue(desde);
    Control<QPushButton>(*ventana, "cxButton1")->click();
  };
  // Opens the file again instead of asking the window, so it checks that the rows really reached
  // the disk or left it.
  const auto enArchivo = [&] { return DbfTable::Open((carpeta / "FACTURAS.DBF").string())->RecordCount(); };
  EXPECT_EQ(tabla->text(), "Tabla vacía");
  consultar(1);
  consultar(2);
  EXPECT_EQ(tabla->text(), "2 comprobantes de 2 consultas");

  // The mode switched while the table holds test vouchers: asked; kept, the switch is undone.
  auto* paginas = Control<QTabWidget>(*ventana, "cxPageControl1");
  paginas->setCurrentIndex(1);
  auto* homo = Control<QCheckBox>(*ventana, "cxCheckBox1");
  // click() acts as the user does. No answer is scripted yet, and the fake dialog then leaves the
  // rows where they are.
  homo->click();
  ASSERT_EQ(dialogos.preguntas.size(), 1u);
  EXPECT_TRUE(dialogos.preguntas[0].texto.startsWith(
      "La tabla tiene 2 comprobantes de la CUIT 20111111112 en HOMOLOGACIÓN."))
      << dialogos.preguntas[0].texto.toStdString();
  EXPECT_TRUE(homo->isChecked());
  EXPECT_EQ(grilla->model()->rowCount(), 2);
  // Emptied: grid, totals and file, as at start.
  dialogos.respuestasPregunta = {0};
  // Answer 0 is the one that empties the table. It serves for one question: the next one, about
  // the CUIT, is again answered by keeping the rows.
  homo->click();
  EXPECT_FALSE(homo->isChecked());
  EXPECT_EQ(grilla->model()->rowCount(), 0);
  EXPECT_EQ(enArchivo(), 0);
  EXPECT_EQ(tabla->text(), "Tabla vacía");
  paginas->setCurrentIndex(0);
  EXPECT_EQ(Control<QLabel>(*ventana, "lbModo")->text(), "PRODUCCIÓN");
  consultar(3);
  // Both counts start again after emptying, so the two earlier queries are no longer included.
  EXPECT_EQ(tabla->text(), "1 comprobante de 1 consulta");

  // Another CUIT typed: asked; kept, the field goes back to the CUIT of the rows.
  paginas->setCurrentIndex(1);
  auto* cuit = Control<QLineEdit>(*ventana, "edCUIT");
  cuit->setText("20-22222222-3");
  // setText() does not emit this signal, which Qt sends when the user leaves the field or presses
  // Enter, so the test emits it itself.
  emit cuit->editingFinished();
  ASSERT_EQ(dialogos.preguntas.size(), 3u);
  EXPECT_TRUE(dialogos.preguntas[2].texto.contains("para cambiar la CUIT hay que vaciarla"));
  // Restored in the form the settings had it, without dashes.
  EXPECT_EQ(cuit->text(), "20111111112");
  paginas->setCurrentIndex(0);
  // Nor does a settings file changed by hand mix them: the query asks first.
  WriteFile(Ini(), "[Validacion]\nCUIT=20222222223\nHOMO=0\n");
  // The rows belong to 20111111112 and the file now names 20222222223, so the query must compare
  // the two before it starts. The count is taken here to show that the recorder was not reached.
  const std::size_t llamadas = ventana->llamadas.size();
  consultar(4);
  EXPECT_EQ(ventana->llamadas.size(), llamadas) << "cancelled: nothing asked for";
  ASSERT_EQ(dialogos.preguntas.size(), 4u);
  EXPECT_TRUE(dialogos.preguntas[3].texto.contains("para consultar hay que vaciarla"));

  // "Vaciar" asks, then empties.
  vaciar->click();
  // With no scripted answer the question keeps the row, so the click alone empties nothing.
  EXPECT_EQ(grilla->model()->rowCount(), 1);
  dialogos.respuestasPregunta = {0};
  vaciar->click();
  EXPECT_EQ(grilla->model()->rowCount(), 0);
  EXPECT_EQ(enArchivo(), 0);
  EXPECT_EQ(Control<QLabel>(*ventana, "lbFilas")->text(), "0 comprobantes");
  // With the table empty there is nothing to mix, so the CUIT that was held back before can now be
  // queried.
  consultar(5);
  EXPECT_EQ(tabla->text(), "1 comprobante de 1 consulta");
  EXPECT_EQ(enArchivo(), 1);
  EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(VentanaDiariaTest, LoRecordadoQueNoSirveSeDejaDeLado) {
  // Nearly every value here is unusable in its own way: an unknown type, a text for a number, a
  // place far off the screen and a size beyond it. Desde=5 is the good one, and must survive its
  // neighbours.
  WriteFile(Ini(),
            "[Ventana]\nTipoCmp=99\nPtoVta=abc\nDesde=5\nX=-90000\nY=-90000\nAncho=90000\nAlto=90000\n"
            "Columnas=CODAUTORIZ:x,NOEXISTE:50,CBTEFCH:3,:,CODAUTORIZ\n");
  auto ventana = Abrir();
  EXPECT_EQ(Control<QComboBox>(*ventana, "cxComboBox1")->currentIndex(), 0);
  EXPECT_EQ(Control<QSpinBox>(*ventana, "edPos")->value(), 0);
  EXPECT_EQ(Control<QSpinBox>(*ventana, "edInicial")->value(), 5);
  // The available area leaves out what the desktop reserves, such as a task bar, so it is the
  // stricter limit.
  const QRect pantalla = ventana->screen()->availableGeometry();
  EXPECT_TRUE(pantalla.contains(ventana->geometry()))
      << "kept on the screen " << ventana->geometry().x() << "," << ventana->geometry().y() << " "
      << ventana->geometry().width() << "x" << ventana->geometry().height() << " min "
      << ventana->minimumSizeHint().width() << "x" << ventana->minimumSizeHint().height() << " screen "
      << pantalla.width() << "x" << pantalla.height();
  auto* grilla = Control<QTableView>(*ventana, "cxGrid1");
  // None of the stored entries gives a usable width: "x" is no number, 3 is not accepted, NOEXISTE
  // is no column, and the last two lack a name or a width. Both columns must therefore have the
  // width measured at start.
  EXPECT_EQ(grilla->columnWidth(6), AnchoInicialColumna(*grilla, 6));  // CODAUTORIZ
  EXPECT_EQ(grilla->columnWidth(3), AnchoInicialColumna(*grilla, 3));  // CBTEFCH
  EXPECT_TRUE(dialogos.errores.empty());
}

}  // namespace
}  // namespace ocelar::test
