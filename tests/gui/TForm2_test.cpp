/*
 * Drives the main window through its named controls and compares what it shows, what it writes to
 * the settings file and what it tells the user. The tests build a TForm2 on a temporary folder
 * with recording dialogs, so messages, errors and chosen paths are checked without a box on
 * screen. Where the query itself is not the subject, VentanaQueAnota takes its place and runs a
 * test's own code in the middle of it. Settings are read on building the window and saved on
 * leaving their tab or destroying it, so several tests destroy the window before they look at the
 * file.
 */
#include "app/gui/TForm2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/consulta/TablaAlicuotas.h"
#include "app/consulta/TablaFacturas.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TokenCancelacion.h"
#include "support/CarpetaSinBorrado.h"

namespace ocelar::test {
namespace {

// The window with the query replaced by a recorder, so the click path runs without the services.
class VentanaQueAnota final : public TForm2 {
 public:
  using TForm2::TForm2;

  // The arguments of one call, in the order ConsultarComprobantes takes them, which the braces in
  // push_back rely on.
  struct Llamada {
    std::int32_t tipo, ptoVta, desde, hasta;
  };
  std::vector<Llamada> llamadas;
  std::function<void(VentanaQueAnota&)> durante;  // runs inside the query

 private:
  // The call is recorded before durante runs, so a query that throws is still counted.
  void ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                             std::int32_t aHasta) override {
    llamadas.push_back({aTipoCmp, aPtoVta, aDesde, aHasta});
    if (durante) durante(*this);
  }
};

using TForm2Test = EntornoVentana;

// A label's or button's text as drawn: "&" marks the next letter as the Alt shortcut, "&&" is an "&".
QString TextoMostrado(const QString& texto) {
  QString mostrado;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    // Skips the marker and copies what follows it: "&Abrir" gives "Abrir" and "A&&B" gives "A&B".
    // An "&" at the very end marks nothing and is kept.
    if (texto[i] == u'&' && i + 1 < texto.size()) ++i;
    mostrado += texto[i];
  }
  return mostrado;
}

// Reads the file from disk on each call. The default "<ausente>" tells a missing key from one
// written with an empty value.
std::string Valor(const std::filesystem::path& ini, const char* clave) {
  return IniFile(ini.string()).ReadString("Validacion", clave, "<ausente>");
}

// Takes the window from its first start to its end: nothing is written while it is built, and the
// settings file appears when it is destroyed.
TEST_F(TForm2Test, PrimerInicioSinConfiguracion) {
  auto ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);

  EXPECT_EQ(ventana->windowTitle(), "Ocelar — " + QString::fromStdString(carpeta.Path().string()))
      << "the title shows the program folder";
  EXPECT_EQ(ventana->size(), QSize(813, 536));
  // Its own icon, and tied to its desktop entry.
  EXPECT_FALSE(ventana->windowIcon().isNull());
  EXPECT_EQ(ventana->windowIcon().pixmap(48, 48).toImage().pixelColor(24, 4).blue(), 0x8c);
  EXPECT_EQ(QGuiApplication::desktopFileName(), "ar.com.corvanta.ocelar");
  // A folder without settings opens where they are filled in, with a line saying what to fill in.
  EXPECT_EQ(Control<QTabWidget>(*ventana, "cxPageControl1")->currentWidget()->objectName(), "cxTabSheet2");
  // The window is never shown here, so isVisible() would be false for every control; isHidden()
  // tells whether the label itself was hidden.
  EXPECT_FALSE(Control<QLabel>(*ventana, "lbIndicacion")->isHidden());
  EXPECT_TRUE(
      Control<QLabel>(*ventana, "lbIndicacion")->text().contains("el certificado y la clave privada"));
  EXPECT_EQ(Control<QLineEdit>(*ventana, "edCertificado")->text(), "");
  EXPECT_EQ(Control<QLineEdit>(*ventana, "edClave")->text(), "");
  EXPECT_EQ(Control<QLineEdit>(*ventana, "edCUIT")->text(), "");
  EXPECT_FALSE(Control<QCheckBox>(*ventana, "cxCheckBox1")->isChecked());

  auto* combo = Control<QComboBox>(*ventana, "cxComboBox1");
  EXPECT_FALSE(combo->isEditable()) << "a plain list";
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->currentText(), "Factura A");
  const QStringList descripciones{"Factura A", "Nota Débito A", "Nota Crédito A",
                                  "Factura B", "Nota Débito B", "Nota Crédito B",
                                  "Factura C", "Nota Débito C", "Nota Crédito C"};
  ASSERT_EQ(combo->count(), descripciones.size());
  for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), descripciones[i]);

  EXPECT_EQ(Control<QTableView>(*ventana, "cxGrid1")->model()->rowCount(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(carpeta / "FACTURAS.DBF"));
  EXPECT_FALSE(std::filesystem::exists(Ini())) << "building the window reads the settings, it writes nothing";
  EXPECT_TRUE(dialogos.mensajes.empty());

  // Destroying the window saves the settings. The four keys must then be there even though nothing
  // was filled in, with an unchecked box stored as "0".
  ventana.reset();
  ASSERT_TRUE(std::filesystem::exists(Ini()));
  EXPECT_EQ(Valor(Ini(), "Certificado"), "");
  EXPECT_EQ(Valor(Ini(), "Clave"), "");
  EXPECT_EQ(Valor(Ini(), "CUIT"), "");
  EXPECT_EQ(Valor(Ini(), "HOMO"), "0");
  EXPECT_NE(ReadFile(Ini()).find("[Validacion]"), std::string::npos);
}

TEST_F(TForm2Test, CadaInicioEmpiezaConLaTablaVacia) {
  {
    // The inner block closes the table before the window opens the same file.
    auto anterior = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
    anterior->Append();
    anterior->SetString(anterior->FindField("MONID"), "PES");
    anterior->Post();
  }
  TForm2 ventana(carpetas, nullptr, dialogos);
  EXPECT_EQ(Control<QTableView>(ventana, "cxGrid1")->model()->rowCount(), 0);
  // Opening the file anew shows that the table on disk was emptied, not just the grid.
  EXPECT_EQ(DbfTable::Open((carpeta / "FACTURAS.DBF").string())->RecordCount(), 0);
}

// A table that cannot be deleted is opened with the rows it holds, and the window says they are an earlier
// run's, on the status line and in the count of rows.
TEST_F(TForm2Test, UnaTablaQueNoSePuedeBorrarSeMuestraComoDeUnaEjecucionAnterior) {
  {
    auto anterior = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
    for (int i = 0; i < 2; ++i) {
      anterior->Append();
      anterior->SetString(anterior->FindField("MONID"), "PES");
      anterior->Post();
    }
  }
  // Put in place beforehand, like the rates' table below, since the protected folder may take no
  // new file.
  WriteFile(carpeta / kArchivoBloqueo, "");
  // The rates' table too: a normal user's folder that files cannot leave cannot take a new one either.
  DbfTable::Create((carpeta / kArchivoAlicuotas).string(), ColumnasAlicuotas());
  // Declared before the window, so the protection lasts until the window is gone. Where the system
  // cannot give it, the test is skipped, because the table would simply be deleted.
  const test::CarpetaSinBorrado protegida(carpeta.Path());
  if (!protegida.Activa()) GTEST_SKIP() << protegida.Motivo();
  TForm2 ventana(carpetas, nullptr, dialogos);
  EXPECT_EQ(Control<QTableView>(ventana, "cxGrid1")->model()->rowCount(), 2);
  EXPECT_EQ(Control<QLabel>(ventana, "lbFilas")->text(),
            QStringLiteral("2 comprobantes (2 de una ejecución anterior)"));
  const QString linea = Control<QLabel>(ventana, "lbResultado")->text();
  EXPECT_TRUE(linea.contains(QStringLiteral("No se pudo borrar "))) << linea.toStdString();
  EXPECT_TRUE(linea.contains(QStringLiteral("la tabla conserva 2 comprobantes de una ejecución anterior")))
      << linea.toStdString();
}

TEST_F(TForm2Test, ControlesEnSuLugarConSusTextos) {
  TForm2 ventana(carpetas, nullptr, dialogos);
  ventana.show();

  // Positions are relative to each control's parent, so controls on different pages or panels can
  // have nearly the same coordinates.
  struct Caso {
    const char* nombre;
    int x, y, ancho, alto;  // -1: the control's own size
    const char* texto;      // as shown; nullptr: not checked
    char atajo;             // the Alt shortcut's letter, as shown underlined; 0: none
  };
  const Caso casos[] = {
      {"cxLabel10", 16, 2, -1, -1, "Consulta de Comprobantes Electrónicos Emitidos", 0},
      {"cxLabel5", 664, 3, -1, -1, "Corvanta", 0},
      {"cxLabel6", 644, 32, -1, -1, nullptr, 0},
      {"cxLabel1", 16, 33, -1, -1, "Tipo De Comprobante:", 'T'},
      {"cxComboBox1", 134, 33, 121, -1, nullptr, 0},
      {"cxLabel2", 272, 33, -1, -1, "Pto. De Venta:", 'P'},
      {"edPos", 353, 32, 121, -1, nullptr, 0},
      {"cxLabel3", 16, 60, -1, -1, "Comprobante Inicial:", 'I'},
      {"edInicial", 134, 59, 121, -1, nullptr, 0},
      {"cxLabel4", 272, 60, -1, -1, "Cbte Final:", 'F'},
      {"edFinal", 353, 59, 121, -1, nullptr, 0},
      {"cxButton1", 16, 82, 75, 25, "Consultar", 'C'},
      {"btnCancelar", 353, 82, 75, 25, "Cancelar", 'a'},
      {"btnExportar", 730, 82, 75, 25, "Exportar…", 'E'},
      {"btnVaciar", 650, 82, 75, 25, "Vaciar", 'V'},
      {"btnAbrirCarpeta", 340, 22, 130, 23, "Abrir carpeta…", 'A'},
      {"btnAcercaDe", 480, 22, 100, 23, "Acerca de…", 'd'},
      {"cxLabel7", 16, 24, -1, -1, "Certificado:", 'r'},
      {"edCertificado", 82, 23, 239, -1, nullptr, 0},
      {"cxLabel8", 16, 56, -1, -1, "Clave:", 'l'},
      {"edClave", 82, 55, 239, -1, nullptr, 0},
      {"cxLabel9", 16, 88, -1, -1, "CUIT:", 'U'},
      {"edCUIT", 82, 87, 159, -1, nullptr, 0},
      {"cxCheckBox1", 16, 114, 121, -1, "Modo Homologación", 'H'},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto* control = Control<QWidget>(ventana, c.nombre);
    // Goes on with the next case, so one missing control neither crashes the test nor hides the
    // others' results.
    if (control == nullptr) continue;
    EXPECT_EQ(control->pos(), QPoint(c.x, c.y));
    if (c.ancho >= 0) {
      EXPECT_EQ(control->width(), c.ancho);
    }
    if (c.alto >= 0) {
      EXPECT_EQ(control->height(), c.alto);
    }
    if (c.texto == nullptr) continue;
    QString texto;
    // Labels and buttons share no base class with a text(), so both are tried; QAbstractButton
    // covers the push buttons, the tool buttons and the check box.
    if (auto* etiqueta = qobject_cast<QLabel*>(control)) {
      texto = etiqueta->text();
    } else if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
      texto = boton->text();
    } else {
      ADD_FAILURE() << "no text to check";
    }
    EXPECT_EQ(TextoMostrado(texto), QString::fromUtf8(c.texto)) << texto.toStdString();
    // The shortcut is read from the raw text, with its "&". Qt gives the letter in upper case, so
    // 'a' in the table becomes Alt+A, and a text without a marker gives an empty sequence.
    EXPECT_EQ(QKeySequence::mnemonic(texto),
              c.atajo ? QKeySequence(Qt::ALT | QChar(c.atajo).toUpper().unicode()) : QKeySequence())
        << texto.toStdString();
  }

  auto* paginas = Control<QTabWidget>(ventana, "cxPageControl1");
  ASSERT_EQ(paginas->count(), 2);
  EXPECT_EQ(TextoMostrado(paginas->tabText(0)), "Consultas");
  EXPECT_EQ(TextoMostrado(paginas->tabText(1)), "Configuración");
  EXPECT_EQ(paginas->widget(1)->objectName(), "cxTabSheet2");
  EXPECT_EQ(Control<QWidget>(ventana, "Panel1")->height(), 113);
  EXPECT_EQ(Control<QWidget>(ventana, "Panel2")->height(), 140);
  // The grid begins where Panel1 ends, so this number goes with the panel's height above.
  EXPECT_EQ(Control<QWidget>(ventana, "cxGrid1")->y(), 113);

  // The boxes take the whole range of an int, so they never clamp what the user enters before it
  // reaches the query.
  for (const char* nombre : {"edPos", "edInicial", "edFinal"}) {
    auto* giro = Control<QSpinBox>(ventana, nombre);
    EXPECT_EQ(giro->minimum(), INT_MIN) << nombre;
    EXPECT_EQ(giro->maximum(), INT_MAX) << nombre;
  }
  // The progress strip belongs to a running query only.
  EXPECT_FALSE(Control<QWidget>(ventana, "pbConsulta")->isVisible());
  EXPECT_FALSE(Control<QWidget>(ventana, "btnCancelar")->isVisible());
}

TEST_F(TForm2Test, LaGrillaMuestraLas24ColumnasEnOrdenSoloLectura) {
  TForm2 ventana(carpetas, nullptr, dialogos);
  auto* grilla = Control<QTableView>(ventana, "cxGrid1");
  const QAbstractItemModel* modelo = grilla->model();
  // Spanish captions, the field's name in the tooltip; the identifying columns first.
  const char* nombres[] = {"CBTETIPO",   "PTOVTA",   "CBTEDESDE",  "CBTEFCH",    "DOCNRO",     "IMPTOTAL",
                           "CODAUTORIZ", "FCHVTO",   "RESULTADO",  "EMISIONTIP", "DOCTIPO",    "CONCEPTO",
                           "CBTEHASTA",  "IMPNETO",  "IMPIVA",     "IMPTRIB",    "IMPTOTCONC", "IMPOPEX",
                           "MONID",      "MONCOTIZ", "FCHSERVDES", "FCHSERVHAS", "FCHVTOPAGO", "FCHPROCESO"};
  // Runs in parallel with nombres: entry 7 is FCHVTO in one and "Vto. CAE" in the other. A column
  // moved in one array has to move in the other.
  const char* titulos[] = {"Tipo",   "Pto. vta.",  "Número",      "Fecha",       "Nro. doc.",  "Total",
                           "CAE",    "Vto. CAE",   "Res.",        "Emisión",     "Tipo doc.",  "Concepto",
                           "Hasta",  "Neto",       "IVA",         "Tributos",    "No gravado", "Exento",
                           "Moneda", "Cotización", "Serv. desde", "Serv. hasta", "Vto. pago",  "Procesado"};
  ASSERT_EQ(modelo->columnCount(), 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(modelo->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(titulos[i]))
        << "column " << i;
    EXPECT_EQ(modelo->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString(), nombres[i])
        << "column " << i;
  }

  // At 1024 × 768 type, point of sale, number, date, document, total, CAE and its due date show without
  // scrolling; at 1920 × 1080 every column does (room kept for the window's frame and a vertical scroll bar).
  ventana.show();
  Control<QTabWidget>(ventana, "cxPageControl1")->setCurrentIndex(0);
  // The scroll bar's width is added to the columns by hand, because a grid without rows shows no
  // vertical bar that would narrow the viewport.
  const int barra = grilla->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grilla);
  ventana.resize(1024 - 16, 768 - 60);
  // The new size is laid out while events are processed; measuring before that could give the old
  // widths.
  QCoreApplication::processEvents();
  // The position of section 7 plus its width is the right edge of the eighth column, "Vto. CAE",
  // the last one that must fit.
  EXPECT_LE(grilla->horizontalHeader()->sectionPosition(7) + grilla->columnWidth(7) + barra,
            grilla->viewport()->width());
  ventana.resize(1920 - 16, 1080 - 60);
  QCoreApplication::processEvents();
  EXPECT_LE(grilla->horizontalHeader()->length() + barra, grilla->viewport()->width());

  EXPECT_EQ(grilla->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Closing the window rewrites only what the user edited: a certificate path that is not UTF-8 keeps its bytes
// when the CUIT changes, and the next run still finds the file.
TEST_F(TForm2Test, AlCerrarSoloSeReescribeLoEditado) {
  // \xE9 followed by a space is not valid UTF-8, and \xF0\x9F\x98 is a four-byte sequence cut
  // short. Passing the path through a QString as UTF-8 would replace those bytes, so it has to be
  // left alone in the file.
  const std::string certificado = "/certs/caf\xE9 2024/empresa\xF0\x9F\x98.crt";
  WriteFile(Ini(), "; mis ajustes\n[Validacion]\nCertificado=" + certificado +
                       "\nClave = clave.key\nCUIT=20111111112\nHOMO=1\n");
  {
    TForm2 ventana(carpetas, nullptr, dialogos);
    Control<QLineEdit>(ventana, "edCUIT")->setText(QStringLiteral("20-11111111-2"));
  }
  // The whole file is compared, so the comment line, the spaces around "Clave =" and the order of
  // the keys must survive too.
  EXPECT_EQ(ReadFile(Ini()), "; mis ajustes\n[Validacion]\nCertificado=" + certificado +
                                 "\nClave = clave.key\nCUIT=20-11111111-2\nHOMO=1\n");
  // An edited path is written as the user typed it.
  {
    TForm2 ventana(carpetas, nullptr, dialogos);
    Control<QLineEdit>(ventana, "edCertificado")->setText(QStringLiteral("/certs/nuevo.crt"));
  }
  EXPECT_EQ(IniFile(Ini().string()).ReadString("Validacion", "Certificado", ""), "/certs/nuevo.crt");
}

// Goes through the three moments that move settings between the controls and the file: leaving the
// tab saves, showing it reloads, and destroying the window while it is current saves again.
TEST_F(TForm2Test, SalirDeConfiguracionGuardaYMostrarlaRecarga) {
  auto ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
  auto* paginas = Control<QTabWidget>(*ventana, "cxPageControl1");
  auto* certificado = Control<QLineEdit>(*ventana, "edCertificado");
  auto* clave = Control<QLineEdit>(*ventana, "edClave");
  auto* cuit = Control<QLineEdit>(*ventana, "edCUIT");
  auto* homo = Control<QCheckBox>(*ventana, "cxCheckBox1");

  paginas->setCurrentIndex(1);
  certificado->setText("cert.crt");
  clave->setText("/claves/clave.key");
  cuit->setText("20-12345678-9");
  homo->setChecked(true);
  EXPECT_FALSE(std::filesystem::exists(Ini())) << "typing writes nothing";
  paginas->setCurrentIndex(0);
  EXPECT_EQ(Valor(Ini(), "Certificado"), "cert.crt");
  EXPECT_EQ(Valor(Ini(), "Clave"), "/claves/clave.key");
  EXPECT_EQ(Valor(Ini(), "CUIT"), "20-12345678-9");
  EXPECT_EQ(Valor(Ini(), "HOMO"), "1");

  // A file edited by hand while the tab is hidden, names in any case: showing the tab reloads it.
  WriteFile(Ini(), "; a mano\n[validacion]\ncertificado=otro.crt\nCLAVE=k.key\ncuit=1\nHomo=1\n");
  // Unchecked on purpose while the file says Homo=1, so the box can end up checked only if showing
  // the tab reads the file.
  homo->setChecked(false);
  paginas->setCurrentIndex(1);
  EXPECT_EQ(certificado->text(), "otro.crt");
  EXPECT_EQ(clave->text(), "k.key");
  EXPECT_EQ(cuit->text(), "1");
  EXPECT_TRUE(homo->isChecked());

  // Closing while the tab is current still saves it.
  cuit->setText("30-71234567-1");
  ventana.reset();
  EXPECT_EQ(Valor(Ini(), "CUIT"), "30-71234567-1");
  // The save changes values within the existing file, so a comment added by hand stays.
  EXPECT_NE(ReadFile(Ini()).find("; a mano"), std::string::npos);
}

TEST_F(TForm2Test, AlDejarElCuitSeAvisaUnDigitoVerificadorErroneo) {
  auto ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
  auto* cuit = Control<QLineEdit>(*ventana, "edCUIT");
  const auto dejar = [&](const char* texto) {
    cuit->setText(QString::fromUtf8(texto));
    // setText does not emit editingFinished, so the signal is sent by hand to stand for the user
    // leaving the field.
    emit cuit->editingFinished();
  };
  // By the CUIT's modulo 11 rule, the digits 2011111111 with the weights 5, 4, 3, 2, 7, 6, 5, 4,
  // 3, 2 add up to 42. 42 mod 11 is 9 and 11 − 9 is 2, so the check digit is 2 and the 3 is told
  // as wrong.
  dejar("20-11111111-3");
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].contains(QStringLiteral("revise los once dígitos")))
      << dialogos.mensajes[0].toStdString();
  dejar("20-11111111-3");
  EXPECT_EQ(dialogos.mensajes.size(), 1u) << "the same text, left again, is not told twice";
  dejar("20-11111111-2");
  // An empty or blank field counts as not filled in yet, so leaving it brings no message.
  dejar("");
  dejar("  ");
  EXPECT_EQ(dialogos.mensajes.size(), 1u);
  dejar("20-ABC");
  ASSERT_EQ(dialogos.mensajes.size(), 2u);
  EXPECT_TRUE(dialogos.mensajes[1].contains(QStringLiteral("no es un número")));
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_FALSE(std::filesystem::exists(Ini())) << "leaving the field writes nothing";
}

TEST_F(TForm2Test, SoloElValorUnoDeHomoMarcaLaCasilla) {
  // The key is matched in any case, but the value must be exactly "1": "true", an empty value and
  // a missing key leave the box unchecked.
  const std::pair<const char*, bool> casos[] = {{"Homo=1", true},     {"HOMO=1", true}, {"Homo=0", false},
                                                {"Homo=true", false}, {"Homo=", false}, {"", false}};
  for (const auto& [linea, marcada] : casos) {
    SCOPED_TRACE(linea);
    WriteFile(Ini(), std::string("[Validacion]\n") + linea + "\n");
    TForm2 ventana(carpetas, nullptr, dialogos);
    EXPECT_EQ(Control<QCheckBox>(ventana, "cxCheckBox1")->isChecked(), marcada);
  }
}

TEST_F(TForm2Test, ElTipoDeComprobanteSaleDelCatalogo) {
  // The box is a plain list: no text can be typed that names no type.
  struct Caso {
    int indice;
    std::int32_t tipo;
  };
  // Pairs a row of the list with the type code sent to the query. The code is not the row plus
  // one: row 3, Factura B, is 6, and row 8, Nota Crédito C, is 13.
  const Caso casos[] = {{0, 1}, {3, 6}, {8, 13}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.indice);
    // Fresh dialogs for each case, so a message from one cannot be taken for another's.
    DialogosGrabados propios;
    VentanaQueAnota ventana(carpetas, nullptr, propios);
    auto* combo = Control<QComboBox>(ventana, "cxComboBox1");
    Control<QSpinBox>(ventana, "edPos")->setValue(4);
    // A negative first number and the largest last one must arrive unchanged: the window passes
    // the range on without judging it.
    Control<QSpinBox>(ventana, "edInicial")->setValue(-5);
    Control<QSpinBox>(ventana, "edFinal")->setValue(INT_MAX);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(c.indice);
    Control<QPushButton>(ventana, "cxButton1")->click();
    ASSERT_EQ(ventana.llamadas.size(), 1u);
    EXPECT_EQ(ventana.llamadas[0].tipo, c.tipo);
    EXPECT_EQ(ventana.llamadas[0].ptoVta, 4);
    EXPECT_EQ(ventana.llamadas[0].desde, -5);
    EXPECT_EQ(ventana.llamadas[0].hasta, INT_MAX);
    EXPECT_TRUE(propios.mensajes.empty());
    EXPECT_TRUE(propios.errores.empty());
  }
}

TEST_F(TForm2Test, MientrasCorreLaConsultaMuestraElProgresoYSePuedeCancelar) {
  WriteFile(Ini(), "[Validacion]\nCUIT=20111111112\n");
  VentanaQueAnota ventana(carpetas, nullptr, dialogos);
  ventana.show();
  auto* consultar = Control<QPushButton>(ventana, "cxButton1");
  auto* cancelar = Control<QPushButton>(ventana, "btnCancelar");
  auto* progreso = Control<QProgressBar>(ventana, "pbConsulta");
  auto* cuit = Control<QLineEdit>(ventana, "edCUIT");
  // Text that was never saved, so the file's CUIT coming back further down proves that the tab was
  // reloaded.
  cuit->setText("cambiado");

  // Runs inside click(), before it returns, so these checks see the window in the middle of a
  // query.
  ventana.durante = [&](VentanaQueAnota& v) {
    EXPECT_FALSE(consultar->isEnabled());
    // Nothing of the strip until the query's checks have passed and its first voucher is asked for.
    EXPECT_FALSE(cancelar->isVisible());
    EXPECT_FALSE(progreso->isVisible());

    v.CursorOcupado(true);
    // A failed ASSERT leaves just this lambda; the query then ends normally and the checks after
    // the click still run.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // The first report of progress brings up the strip: 2 becomes the bar's value and 5 its
    // maximum.
    v.Progreso(2, 5);
    EXPECT_TRUE(cancelar->isVisible() && cancelar->isEnabled());
    EXPECT_TRUE(progreso->isVisible());
    EXPECT_EQ(progreso->text(), "Comprobante 2 de 5");
    EXPECT_EQ(progreso->value(), 2);
    EXPECT_EQ(progreso->maximum(), 5);
    ASSERT_NE(v.Cancelacion(), nullptr);
    EXPECT_FALSE(v.Cancelacion()->Cancelado());
    // Cancelling only sets the token. The query is not interrupted, which is why the lambda can go
    // on using the window.
    cancelar->click();
    EXPECT_TRUE(v.Cancelacion()->Cancelado());

    v.Mensaje("Faltan parámetros necesarios");
    v.MostrarConfiguracion();
    EXPECT_EQ(Control<QTabWidget>(v, "cxPageControl1")->currentIndex(), 1);
    EXPECT_EQ(cuit->text(), "20111111112") << "showing the tab reloads it";
    // The query ends here without putting the cursor back: the window does.
  };
  consultar->click();

  ASSERT_EQ(ventana.llamadas.size(), 1u);
  EXPECT_EQ(dialogos.mensajes, std::vector<QString>{"Faltan parámetros necesarios"});
  EXPECT_TRUE(consultar->isEnabled());
  EXPECT_FALSE(cancelar->isVisible());
  EXPECT_FALSE(progreso->isVisible());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The next query starts afresh; closing the window stops it too.
  ventana.durante = [&](VentanaQueAnota& v) {
    EXPECT_FALSE(v.Cancelacion()->Cancelado());
    v.close();
    EXPECT_TRUE(v.Cancelacion()->Cancelado());
  };
  // The query before this one ended on the settings tab, so the test returns to the page with the
  // button.
  Control<QTabWidget>(ventana, "cxPageControl1")->setCurrentIndex(0);
  consultar->click();
  EXPECT_EQ(ventana.llamadas.size(), 2u);
  EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(TForm2Test, UnFalloDelManejadorSeInformaYLaVentanaSigue) {
  VentanaQueAnota ventana(carpetas, nullptr, dialogos);
  auto* consultar = Control<QPushButton>(ventana, "cxButton1");
  // The exception leaves with the wait cursor on, so the window has to undo the busy state on the
  // failing path as well.
  ventana.durante = [](VentanaQueAnota& v) {
    v.CursorOcupado(true);
    throw TransportError("No se pudo conectar con wswhomo.afip.gov.ar: tiempo agotado");
  };
  consultar->click();
  EXPECT_EQ(dialogos.errores,
            std::vector<QString>{"No se pudo conectar con wswhomo.afip.gov.ar: tiempo agotado"});
  EXPECT_TRUE(consultar->isEnabled());
  // The window is not shown in this test, so isVisible() would prove nothing; isVisibleTo() tells
  // whether the button would appear if it were.
  EXPECT_FALSE(Control<QWidget>(ventana, "btnCancelar")->isVisibleTo(&ventana));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // An int is no std::exception and carries no text, so the test asks merely for some message.
  ventana.durante = [](VentanaQueAnota&) { throw 42; };
  consultar->click();
  ASSERT_EQ(dialogos.errores.size(), 2u);
  EXPECT_FALSE(dialogos.errores[1].isEmpty());

  // With nothing to run, the query just records its call. The total of three counts the two that
  // threw, since they were recorded first.
  ventana.durante = nullptr;
  consultar->click();
  EXPECT_EQ(ventana.llamadas.size(), 3u);
  EXPECT_EQ(dialogos.errores.size(), 2u);
}

TEST_F(TForm2Test, UnaConfiguracionQueNoSePuedeEscribirSeInformaAlCerrar) {
  auto ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
  // Created once the window is built, so it is the save on destruction that fails. The error has
  // to come out through the dialogs, since it cannot be thrown to whoever destroys the window.
  std::filesystem::create_directory(Ini());  // the settings file cannot be replaced by a directory
  ventana.reset();
  ASSERT_EQ(dialogos.errores.size(), 1u);
  EXPECT_TRUE(dialogos.errores[0].contains("Ocelar.ini")) << dialogos.errores[0].toStdString();
}

TEST_F(TForm2Test, UnaTablaQueNoSePuedeAbrirImpideConstruirLaVentana) {
  // A folder in the table's place: it is not deleted, and it does not open as a table.
  std::filesystem::create_directory(carpeta / "FACTURAS.DBF");
  // A directory that is not empty cannot be removed by a plain delete, so the file inside keeps
  // the folder in the table's place.
  WriteFile(carpeta / "FACTURAS.DBF" / "dentro", "x");
  try {
    TForm2 ventana(carpetas, nullptr, dialogos);
    // ADD_FAILURE records the failure without throwing, so the handler below does not swallow it.
    ADD_FAILURE() << "the window was built";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find((carpeta / "FACTURAS.DBF").string()), std::string::npos) << e.what();
  }
  // An object whose constructor throws never runs its own destructor, so the save that comes with
  // closing a window must not have happened.
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(TForm2Test, LosBotonesDeArchivoSoloCambianElTextoAlConfirmar) {
  TForm2 ventana(carpetas, nullptr, dialogos);
  for (const char* nombre : {"edCertificado", "edClave"}) {
    SCOPED_TRACE(nombre);
    auto* edicion = Control<QLineEdit>(ventana, nombre);
    // The button that opens the file dialog is an action of the line edit; finding it among
    // actions() confirms it is attached to that field.
    auto* boton = edicion->findChild<QAction*>();
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(edicion->actions().contains(boton));
    edicion->setText("escrito.crt");
    dialogos.archivosPedidos = 0;
    // The answers are used in order: the null string stands for a cancelled dialog and must leave
    // the text alone, the second one replaces it.
    dialogos.respuestasArchivo = {QString(), QStringLiteral("/ruta/elegida/archivo.pem")};

    boton->trigger();
    EXPECT_EQ(edicion->text(), "escrito.crt");
    boton->trigger();
    EXPECT_EQ(edicion->text(), "/ruta/elegida/archivo.pem");
    EXPECT_EQ(dialogos.archivosPedidos, 2);
  }
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(TForm2Test, AbrirCarpetaPideUnaCarpetaYNoCambiaNadaMientrasCorreLaConsulta) {
  test::TempDir otra;
  VentanaQueAnota ventana(carpetas, nullptr, dialogos);
  ventana.MostrarCarpetasRecientes({carpetas.programa, otra.Path().string()});
  std::vector<QString> elegidas;
  QObject::connect(&ventana, &TForm2::CarpetaElegida, [&](const QString& c) { elegidas.push_back(c); });
  auto* abrir = Control<QToolButton>(ventana, "btnAbrirCarpeta");
  EXPECT_EQ(abrir->text(), "&Abrir carpeta…");
  ASSERT_EQ(abrir->menu()->actions().size(), 1) << "the folder in use is not offered";
  QAction* reciente = abrir->menu()->actions()[0];
  EXPECT_EQ(reciente->text().toStdString(), otra.Path().string());

  dialogos.respuestasCarpeta = {"", QString::fromStdString(otra.Path().string())};
  abrir->click();  // cancelled
  abrir->click();
  // With the cancelled dialog giving nothing, the second click and this recent folder make the two
  // signals expected.
  reciente->trigger();
  EXPECT_EQ(elegidas.size(), 2u);

  ventana.durante = [&](VentanaQueAnota&) {
    EXPECT_FALSE(abrir->isEnabled());
    // An answer is ready, so if the disabled button still opened the dialog, a third folder would
    // be signalled and the count below would fail.
    dialogos.respuestasCarpeta = {QString::fromStdString(otra.Path().string())};
    abrir->click();
    reciente->trigger();
  };
  Control<QSpinBox>(ventana, "edInicial")->setValue(1);
  Control<QSpinBox>(ventana, "edFinal")->setValue(1);
  Control<QSpinBox>(ventana, "edPos")->setValue(1);
  Control<QPushButton>(ventana, "cxButton1")->click();
  // Confirms that the query ran; otherwise the checks inside durante would have been passed over
  // in silence.
  ASSERT_EQ(ventana.llamadas.size(), 1u);
  EXPECT_EQ(elegidas.size(), 2u) << "no folder is taken while the query runs";
  EXPECT_TRUE(abrir->isEnabled());
}

}  // namespace
}  // namespace ocelar::test
