/*
 * Runs the main window: it fetches vouchers from AFIP into the table on disk and shows, totals and
 * exports them. A click first passes the busy check and the questions about mixed or repeated
 * rows; then the work goes to a thread through ConsultaEnHilo or TareaEnHilo, and
 * AlTerminarConsulta or AlTerminarHerramienta picks up its end and frees the window. The grid, the
 * totals and the status line read the one table in ADOTable1, so a new table means a new grid.
 * Settings live in archivoIni_: the fields are saved there, and queries work from the saved
 * values, not from the fields.
 */
#include "app/gui/TForm2.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <limits>

#include "app/consulta/ConsultaPeriodo.h"
#include "app/consulta/TablaAlicuotas.h"
#include "app/consulta/TablaFacturas.h"
#include "app/consulta/UltimoComprobante.h"
#include "app/gui/DialogoDetalle.h"
#include "app/gui/FiltroEnter.h"
#include "app/gui/GrillaFacturas.h"
#include "app/gui/HerramientasVentana.h"
#include "app/gui/LineaEstado.h"
#include "app/gui/ModeloFacturas.h"
#include "app/gui/PeriodoVentana.h"
#include "app/gui/ReporteErrores.h"
#include "app/gui/TotalesVentana.h"
#include "app/programa/ErrorConfiguracion.h"
#include "app/programa/Main.h"
#include "app/resultados/CeldasFacturas.h"
#include "app/resultados/DetalleComprobante.h"
#include "app/resultados/ExportarFacturas.h"
#include "app/resultados/NombreExportacion.h"
#include "app/resultados/ResumenConsulta.h"
#include "app/resultados/TotalesFacturas.h"
#include "app/sesion/DatosLogin.h"
#include "app/sesion/PruebaConexion.h"
#include "app/sesion/TLoginInfo.h"
#include "platform/AjustesIni.h"
#include "platform/DbfTable.h"
#include "platform/IniFile.h"
#include "platform/Texto.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

// The keys of [Validacion] the configuration tab edits, with the settings table's names and defaults.
constexpr const AjusteIni& kCertificado = Ajuste(kSeccionValidacion, "Certificado");
constexpr const AjusteIni& kClave = Ajuste(kSeccionValidacion, "Clave");
constexpr const AjusteIni& kCuit = Ajuste(kSeccionValidacion, "CUIT");
constexpr const AjusteIni& kHomo = Ajuste(kSeccionValidacion, "HOMO");

// The key's value as the tab shows it, kept so that a value left alone keeps its bytes when the tab is saved.
std::string ParaEditar(IniFile& ini, const AjusteIni& ajuste) {
  return ini.ReadStringForEdit(ajuste.seccion, ajuste.clave, ajuste.predeterminado);
}
// The section of what the window remembers (ValoresVentana), where the export keeps its folder too.
constexpr const char* kSeccionVentana = "Ventana";
// Height in pixels of the edits, spin edits and combo box; EdicionConBoton derives its button from
// it too, so a change here moves both.
constexpr int kAltoEdicion = 21;

// The window's font: Tahoma 8 points, 11 pixels high; without Tahoma a condensed sans-serif of about its
// width stands in, so the labels keep clear of the controls placed after them.
QFont Fuente(int pixeles, bool negrita = false) {
  // The families are tried in the order given. The size is in pixels rather than points, so the
  // text keeps its proportion to the fixed pixel coordinates used in ConstruirComponentes.
  QFont fuente;
  fuente.setFamilies(
      {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Sans Serif")});
  fuente.setPixelSize(pixeles);
  fuente.setBold(negrita);
  return fuente;
}

// Makes a control as a child of padre, which then owns and deletes it. With a null padre, as for
// the two tab pages, the control has no owner until addTab takes it.
template <typename Control>
Control* Crear(QWidget* padre, const char* nombre) {
  auto* control = new Control(padre);
  control->setObjectName(QString::fromLatin1(nombre));
  return control;
}

// A label placed by hand, outside any layout, so nothing sizes it but adjustSize. Whoever changes
// its font or text afterwards must call adjustSize again, as the headings and Atajo do.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
  auto* etiqueta = Crear<QLabel>(padre, nombre);
  etiqueta->setText(texto);
  etiqueta->move(x, y);
  etiqueta->adjustSize();
  return etiqueta;
}

// A spin edit at a fixed place. Since it accepts zero and negative numbers, its value must be
// checked by whoever uses it; cxButton1Click tests for positive values before it looks for
// repeated rows.
QSpinBox* Giro(QWidget* padre, const char* nombre, int x, int y) {
  auto* giro = Crear<QSpinBox>(padre, nombre);
  // No bounds of the program's own: the whole range of a 32-bit whole number.
  giro->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  giro->setGeometry(x, y, 121, kAltoEdicion);
  return giro;
}

// The glyph of an edit's ellipsis button.
QIcon IconoPuntos(const QColor& color) {
  // Three 2 by 2 squares at x = 3, 7 and 11 on a 16 by 16 pixmap. The transparent fill comes first
  // because a new pixmap holds undefined pixels.
  QPixmap lienzo(16, 16);
  lienzo.fill(Qt::transparent);
  QPainter pintor(&lienzo);
  for (int x : {3, 7, 11}) pintor.fillRect(x, 9, 2, 2, color);
  return QIcon(lienzo);
}

// "/a/b/" as "/a/b" ("/" stays).
std::string SinBarraFinal(std::string carpeta) {
  while (carpeta.size() > 1 && carpeta.back() == '/') carpeta.pop_back();
  return carpeta;
}

// The edit's ellipsis button sits inside its right end, and Tab reaches it after the edit.
QLineEdit* EdicionConBoton(QWidget* padre, const char* nombre, int x, int y, QAction*& boton) {
  // Hands the action back through boton, so the caller connects to the action and not to the
  // visible button. The edit owns both, and they go away with it.
  auto* edicion = Crear<QLineEdit>(padre, nombre);
  edicion->setGeometry(x, y, 239, kAltoEdicion);
  boton =
      new QAction(IconoPuntos(edicion->palette().color(QPalette::ButtonText)), QStringLiteral("…"), edicion);
  boton->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Boton"));
  boton->setToolTip(QStringLiteral("Elegir el archivo"));
  // Added without a position, the action belongs to the edit but draws no icon of its own inside
  // it; the tool button made next is what the user sees and what Tab can reach.
  edicion->addAction(boton);
  auto* pulsador = new QToolButton(edicion);
  pulsador->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Pulsador"));
  pulsador->setDefaultAction(boton);
  pulsador->setFocusPolicy(Qt::StrongFocus);
  pulsador->setCursor(Qt::ArrowCursor);
  // 21 - 2 = 19 pixels a side. In an edit 239 wide the button starts at 239 - 19 - 1 = 219, which
  // leaves one pixel of frame on the right, above and below. The text margin of the same 19 pixels
  // keeps a long path from running under the button.
  const int lado = kAltoEdicion - 2;
  pulsador->setGeometry(edicion->width() - lado - 1, 1, lado, lado);
  edicion->setTextMargins(0, 0, lado, 0);
  return edicion;
}

// The text with "&" before the first `letra`, which makes Alt+letra its shortcut; unchanged without one.
QString ConAtajo(const QString& texto, QChar letra) {
  // The search minds upper and lower case and takes the first match: 'C' in "Consultar" gives
  // "&Consultar", 'a' in "Cancelar" gives "C&ancelar". A letter written in the wrong case finds
  // nothing and leaves the control without a shortcut.
  const qsizetype donde = texto.indexOf(letra);
  if (donde < 0) return texto;
  QString marcado = texto;
  marcado.insert(donde, QLatin1Char('&'));
  return marcado;
}

// A label takes no focus itself, so its shortcut goes to companero as its buddy. The size is
// worked out again because the text has changed.
void Atajo(QLabel* etiqueta, QChar letra, QWidget* companero) {
  etiqueta->setText(ConAtajo(etiqueta->text(), letra));
  etiqueta->setBuddy(companero);
  etiqueta->adjustSize();
}

void Atajo(QAbstractButton* boton, QChar letra) { boton->setText(ConAtajo(boton->text(), letra)); }

// An Alt+letter that no shortcut of the window took (the letter of a control on the other tab) goes nowhere:
// typed into a field it would change a value the next query sends.
class FiltroAlt final : public QObject {
 public:
  using QObject::QObject;
  // Qt tries the shortcuts before it delivers the key press, so what arrives here was claimed by
  // none of them; returning true swallows it. Ctrl+Alt is let through because AltGr arrives that
  // way on some keyboards and types ordinary characters. Keys without text, such as Alt+Down,
  // which opens a combo box, pass as well.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::KeyPress) {
      const auto* tecla = static_cast<QKeyEvent*>(evento);
      if ((tecla->modifiers() & Qt::AltModifier) && !(tecla->modifiers() & Qt::ControlModifier) &&
          !tecla->text().isEmpty())
        return true;
    }
    return QObject::eventFilter(objeto, evento);
  }
};

QString Modo(bool homologacion) {
  return homologacion ? QStringLiteral("HOMOLOGACIÓN") : QStringLiteral("PRODUCCIÓN");
}

// The host of an address ("https://host:443/ruta" gives "host:443").
QString Servidor(const std::string& url) {
  // Without "://" the host is taken from the start of the text, and without a "/" it runs to the
  // end. The port stays in the result.
  const QString texto = QString::fromStdString(url);
  const qsizetype inicio = texto.indexOf(QStringLiteral("://"));
  const QString resto = inicio < 0 ? texto : texto.mid(inicio + 3);
  return resto.left(resto.indexOf(u'/') < 0 ? resto.size() : resto.indexOf(u'/'));
}

}  // namespace

// The order here matters. The controls exist before the settings are loaded into them, the old
// tables are deleted before they are opened again, and the grid, totals and status line are built
// before anything that fills them. PrepararTeclado and RestaurarVentana come late because they
// need the tools, the voucher types and the grid.
TForm2::TForm2(const Carpetas& carpetas, QWidget* AOwner, Dialogos& dialogos)
    : QMainWindow(AOwner),
      dialogos_(dialogos),
      carpetas_(carpetas),
      archivoIni_(carpetas.programa + kArchivoIni) {
  ConstruirComponentes();
  CargarConfiguracion();
  // Taken before either table is deleted or opened, and kept in a member rather than released
  // here.
  bloqueo_ = BloquearCarpeta(carpetas_.programa);
  const int noBorrada = BorrarTablaFacturas(carpetas_.programa);
  const int alicuotasNoBorradas = BorrarTablaAlicuotas(carpetas_.programa);
  AbrirTablaFacturas();
  alicuotas_ = ocelar::AbrirTablaAlicuotas(carpetas_.programa);
  // Called only now because, when the old file could not be deleted, it counts the rows left in
  // it, which needs the table open.
  AnotarTablaNoBorrada(noBorrada);
  // A failure on the vouchers table has already set the message and goes first; this one speaks up
  // only when the vouchers table was deleted and the rates table was not.
  if (noBorrada == 0 && alicuotasNoBorradas != 0) {
    tablaNoBorrada_ =
        QStringLiteral("No se pudo borrar %1 (%2): conserva las alícuotas de una ejecución anterior")
            .arg(QString::fromStdString(carpetas_.programa + kArchivoAlicuotas),
                 QString::fromLocal8Bit(std::strerror(alicuotasNoBorradas)));
  }
  FRutaAplicacion = carpetas_.programa;
  setWindowTitle(QStringLiteral("Ocelar — ") + QString::fromStdString(SinBarraFinal(carpetas_.programa)));
  tipos_ = TiposGuardados(carpetas_.programa);
  for (const auto& tipo : tipos_) cxComboBox1->addItem(QString::fromStdString(tipo.second));
  cxComboBox1->setCurrentIndex(0);
  totales_ = std::make_unique<TotalesVentana>(*cxTabSheet1);
  // Needs the grid, the totals and both tables in place. No query exists yet, so the totals of the
  // rates are worked out here too.
  MostrarFilas(grilla_->Filas());
  estado_ = std::make_unique<LineaEstado>(*statusBar());
  if (!tablaNoBorrada_.isEmpty()) estado_->MostrarResultado(tablaNoBorrada_, {});
  // After the settings tab's own handlers, which load or save the file.
  connect(cxPageControl1, &QTabWidget::currentChanged, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { ActualizarEstadoConfiguracion(); }); });
  ActualizarEstadoConfiguracion();
  herramientas_ = std::make_unique<HerramientasVentana>(*Panel1, *Panel2, *cxTabSheet2);
  // Built after herramientas_ because the button for the last voucher is one of the controls it
  // shows and hides with the mode.
  periodo_ = std::make_unique<PeriodoVentana>(
      *Panel1, std::vector<QWidget*>{cxComboBox1, edPos, cxLabel3, edInicial, cxLabel4, edFinal,
                                     herramientas_->Ultimo()});
  periodo_->PonerTipos(tipos_);
  // The rates of a CSV export in a second file beside it, when asked for.
  acAlicuotasCsv = new QAction(QStringLiteral("Alícuotas en un segundo CSV"), cxGrid1);
  acAlicuotasCsv->setObjectName(QStringLiteral("acAlicuotasCsv"));
  acAlicuotasCsv->setCheckable(true);
  cxGrid1->addAction(acAlicuotasCsv);
  connect(herramientas_->Ultimo(), &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnUltimoClick(); }); });
  connect(herramientas_->ProbarConexion(), &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnProbarConexionClick(); }); });
  // Tests herramienta_ and not Ocupada(), so this button stops a tool and leaves a running query
  // alone.
  connect(herramientas_->CancelarPrueba(), &QPushButton::clicked, this, [this] {
    if (herramienta_) ocupacion_.Cancelar();
  });
  connect(cxGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& indice) {
    EjecutarProtegido(dialogos_, this, [this, indice] { cxGrid1DblClick(indice); });
  });
  // The commands handed to ocupacion_ as those a running query or tool affects. The grid's export
  // action is registered apart because it belongs to the grid: VaciarTabla builds a new grid and
  // must register the new action again.
  for (QWidget* comando : {static_cast<QWidget*>(cxButton1), static_cast<QWidget*>(btnAbrirCarpeta),
                           static_cast<QWidget*>(btnExportar), static_cast<QWidget*>(herramientas_->Ultimo()),
                           static_cast<QWidget*>(herramientas_->ProbarConexion())})
    ocupacion_.AgregarComando(comando);
  ocupacion_.AgregarComando(btnVaciar);
  ocupacion_.AgregarComando(&grilla_->AccionExportar());
  ActualizarEstadoTabla();
  // The hint was created outside the layout; index 1 puts it right after the layout's first item.
  if (auto* configuracion = qobject_cast<QVBoxLayout*>(cxTabSheet2->layout()))
    configuracion->insertWidget(1, lbIndicacion);
  PrepararTeclado();
  // Comes after the type list is filled and the grid exists, since it selects a type by its code
  // and sets column widths. The saved geometry replaces the centred one given in
  // ConstruirComponentes.
  RestaurarVentana();
  setWindowIcon(QIcon(QStringLiteral(":/ocelar/ocelar.png")));
  // A folder without settings opens where they are filled in, saying what they are.
  const OrigenTabla guardado = OrigenGuardado();
  const IniFile& ini = archivoIni_;
  // All three must be blank for the folder to count as new. Spaces do not count as content, nor do
  // dashes in the CUIT, which OrigenGuardado has already removed.
  if (guardado.cuit.empty() && Recortar(LeerAjuste(ini, kCertificado)).empty() &&
      Recortar(LeerAjuste(ini, kClave)).empty()) {
    lbIndicacion->show();
    cxPageControl1->setCurrentWidget(cxTabSheet2);
    edCertificado->setFocus();
  }
}

// The query and the tool go first, because their callbacks use this window and the query's thread
// writes to the table. Only then is the table touched and the state saved. Saving runs inside the
// error report, since an exception leaving a destructor would end the program.
TForm2::~TForm2() {
  consulta_.reset();
  herramienta_.reset();
  // A row the stopped query was filling is dropped, never written half.
  if (ADOTable1 && ADOTable1->HasPendingRow()) ADOTable1->Cancel();
  ocupacion_.CursorOcupado(false);
  EjecutarProtegido(dialogos_, this, [this] {
    GuardarConfiguracion();
    RecordarVentana();
  });
}

// Builds the controls at fixed pixel positions inside two panels of fixed height; the layouts only
// stretch the panels in width and give the rest to the grid. It must run before any other method,
// as they use these pointers without testing them.
void TForm2::ConstruirComponentes() {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Ocelar"));
  setFont(Fuente(11));
  resize(813, 536);
  // Centres the window by subtracting its own centre from the screen's. On a free area of 1920 by
  // 1040 at the origin the centres are (959, 519) and (406, 267), so the window goes to (553,
  // 252).
  if (const QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());

  cxPageControl1 = Crear<QTabWidget>(this, "cxPageControl1");
  setCentralWidget(cxPageControl1);

  // "Consultas": the query strip over the grid.
  cxTabSheet1 = Crear<QWidget>(nullptr, "cxTabSheet1");
  auto* consultas = new QVBoxLayout(cxTabSheet1);
  consultas->setContentsMargins(0, 0, 0, 0);
  consultas->setSpacing(0);

  Panel1 = Crear<QFrame>(cxTabSheet1, "Panel1");
  Panel1->setFrameShape(QFrame::NoFrame);
  // The children are placed by hand and give the layout no height to work from, so the height is
  // fixed. The lowest row, the buttons at y = 82 with 25 pixels, ends at 107.
  Panel1->setFixedHeight(113);
  consultas->addWidget(Panel1);

  cxLabel10 =
      Etiqueta(Panel1, "cxLabel10", QStringLiteral("Consulta de Comprobantes Electrónicos Emitidos"), 16, 2);
  cxLabel10->setFont(Fuente(17));
  cxLabel10->adjustSize();
  cxLabel5 = Etiqueta(Panel1, "cxLabel5", QStringLiteral("Corvanta"), 664, 3);
  cxLabel5->setFont(Fuente(16, true));
  cxLabel5->adjustSize();
  cxLabel6 = Etiqueta(Panel1, "cxLabel6", QStringLiteral("www.corvanta.com.ar"), 644, 32);
  cxLabel6->setFont(Fuente(13));
  cxLabel6->adjustSize();

  cxLabel1 = Etiqueta(Panel1, "cxLabel1", QStringLiteral("Tipo De Comprobante:"), 16, 33);
  cxComboBox1 = Crear<QComboBox>(Panel1, "cxComboBox1");
  // A plain list: nothing typed can name a type the catalogue lacks.
  cxComboBox1->setEditable(false);
  cxComboBox1->setGeometry(134, 33, 121, kAltoEdicion);
  cxLabel2 = Etiqueta(Panel1, "cxLabel2", QStringLiteral("Pto. De Venta:"), 272, 33);
  edPos = Giro(Panel1, "edPos", 353, 32);
  cxLabel3 = Etiqueta(Panel1, "cxLabel3", QStringLiteral("Comprobante Inicial:"), 16, 60);
  edInicial = Giro(Panel1, "edInicial", 134, 59);
  cxLabel4 = Etiqueta(Panel1, "cxLabel4", QStringLiteral("Cbte Final:"), 272, 60);
  edFinal = Giro(Panel1, "edFinal", 353, 59);
  cxButton1 = Crear<QPushButton>(Panel1, "cxButton1");
  cxButton1->setText(QStringLiteral("Consultar"));
  cxButton1->setGeometry(16, 82, 75, 25);

  // Progress of a running query, in the free space of the strip; hidden while none runs.
  pbConsulta = Crear<QProgressBar>(Panel1, "pbConsulta");
  // The bar ends at 134 + 206 = 340, 13 pixels before "Cancelar" at 353. Both stay hidden until
  // Progreso or IniciarIndicadoresHerramienta shows them.
  pbConsulta->setGeometry(134, 84, 206, kAltoEdicion);
  pbConsulta->setTextVisible(true);
  pbConsulta->hide();
  btnCancelar = Crear<QPushButton>(Panel1, "btnCancelar");
  btnCancelar->setText(QStringLiteral("Cancelar"));
  btnCancelar->setGeometry(353, 82, 75, 25);
  btnCancelar->hide();
  btnExportar = Crear<QPushButton>(Panel1, "btnExportar");
  btnExportar->setText(QStringLiteral("Exportar…"));
  btnExportar->setGeometry(730, 82, 75, 25);
  btnVaciar = Crear<QPushButton>(Panel1, "btnVaciar");
  btnVaciar->setText(QStringLiteral("Vaciar"));
  btnVaciar->setToolTip(
      QStringLiteral("Quita los comprobantes de la grilla, de los totales y de FACTURAS.DBF"));
  btnVaciar->setGeometry(650, 82, 75, 25);

  cxGrid1 = Crear<QTableView>(cxTabSheet1, "cxGrid1");
  // The grid only shows the table: no cell can be edited, and a click selects the whole row, which
  // is the unit that the selection's sum works with.
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGrid1->verticalHeader()->hide();
  cxGrid1->verticalHeader()->setDefaultSectionSize(19);
  consultas->addWidget(cxGrid1, 1);

  // The page was created without a parent; from here on the tab widget owns it.
  cxPageControl1->addTab(cxTabSheet1, QStringLiteral("Consultas"));

  // "Configuración": the login settings.
  cxTabSheet2 = Crear<QWidget>(nullptr, "cxTabSheet2");
  auto* configuracion = new QVBoxLayout(cxTabSheet2);
  configuracion->setContentsMargins(0, 0, 0, 0);
  configuracion->setSpacing(0);

  Panel2 = Crear<QFrame>(cxTabSheet2, "Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2->setFixedHeight(140);
  configuracion->addWidget(Panel2);
  // Takes up the free height below, so Panel2 stays at the top of the page.
  configuracion->addStretch(1);

  QAction* botonCertificado = nullptr;
  QAction* botonClave = nullptr;
  cxLabel7 = Etiqueta(Panel2, "cxLabel7", QStringLiteral("Certificado:"), 16, 24);
  edCertificado = EdicionConBoton(Panel2, "edCertificado", 82, 23, botonCertificado);
  cxLabel8 = Etiqueta(Panel2, "cxLabel8", QStringLiteral("Clave:"), 16, 56);
  edClave = EdicionConBoton(Panel2, "edClave", 82, 55, botonClave);
  cxLabel9 = Etiqueta(Panel2, "cxLabel9", QStringLiteral("CUIT:"), 16, 88);
  edCUIT = Crear<QLineEdit>(Panel2, "edCUIT");
  edCUIT->setGeometry(82, 87, 159, kAltoEdicion);
  cxCheckBox1 = Crear<QCheckBox>(Panel2, "cxCheckBox1");
  cxCheckBox1->setText(QStringLiteral("Modo Homologación"));
  cxCheckBox1->setGeometry(16, 114, 121, kAltoEdicion);
  btnAbrirCarpeta = Crear<QToolButton>(Panel2, "btnAbrirCarpeta");
  btnAbrirCarpeta->setText(QStringLiteral("Abrir carpeta…"));
  btnAbrirCarpeta->setToolTip(QStringLiteral("Usar otra carpeta del programa (Ocelar.ini, FACTURAS.DBF)"));
  // The button has two parts: the face opens the folder dialog, and the arrow opens the menu that
  // MostrarCarpetasRecientes fills.
  btnAbrirCarpeta->setPopupMode(QToolButton::MenuButtonPopup);
  btnAbrirCarpeta->setMenu(new QMenu(btnAbrirCarpeta));
  btnAbrirCarpeta->setGeometry(340, 22, 130, 23);
  btnAcercaDe = Crear<QPushButton>(Panel2, "btnAcercaDe");
  btnAcercaDe->setText(QStringLiteral("Acerca de…"));
  btnAcercaDe->setGeometry(480, 22, 100, 23);
  lbIndicacion = Crear<QLabel>(cxTabSheet2, "lbIndicacion");
  lbIndicacion->setText(QStringLiteral(
      "Carpeta nueva, sin configuración: indique el certificado y la clave privada del contribuyente, su "
      "CUIT y si se usan los servicios de prueba (Modo Homologación); luego pulse «Probar conexión»."));
  lbIndicacion->setWordWrap(true);
  lbIndicacion->setContentsMargins(16, 8, 16, 0);
  // Hidden unless the constructor finds the folder without settings and shows it.
  lbIndicacion->hide();

  cxPageControl1->addTab(cxTabSheet2, QStringLiteral("Configuración"));
  cxPageControl1->setCurrentIndex(0);
  // Set by hand because adding the first tab changed the current page before the handler was
  // connected. Connecting only after this also keeps the building of the tabs from loading or
  // saving settings.
  paginaAnterior_ = cxTabSheet1;

  ConectarEventos();
  // Connected here and not in ConectarEventos because the two actions are known only through local
  // variables of this method.
  connect(botonCertificado, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { edCertificadoPropertiesButtonClick(); }); });
  connect(botonClave, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { edClavePropertiesButtonClick(); }); });
}

// Every handler runs inside the standard error report.
void TForm2::ConectarEventos() {
  connect(cxButton1, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { cxButton1Click(); }); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { ocupacion_.Cancelar(); });
  connect(btnExportar, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { ExportarGrilla(); }); });
  connect(btnVaciar, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnVaciarClick(); }); });
  connect(edCUIT, &QLineEdit::editingFinished, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { edCUITExit(); }); });
  connect(btnAbrirCarpeta, &QToolButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnAbrirCarpetaClick(); }); });
  connect(btnAcercaDe, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnAcercaDeClick(); }); });
  // The mode switched while the table holds rows of the other: emptied first, or the switch undone.
  connect(cxCheckBox1, &QCheckBox::clicked, this, [this](bool marcado) {
    // Hangs on clicked, which only a user's action sends, so setChecked in CargarConfiguracion
    // asks nothing. By the time clicked arrives the box already has its new state, which is why
    // OrigenDeCampos reads the mode being asked for and a refusal sets the opposite of marcado.
    EjecutarProtegido(dialogos_, this, [this, marcado] {
      if (!AceptarOrigen(OrigenDeCampos(), QStringLiteral("cambiar el modo"))) {
        // Without the block, putting the mark back would send toggled once more.
        const QSignalBlocker bloqueo(cxCheckBox1);
        cxCheckBox1->setChecked(!marcado);
      }
    });
  });
  for (QLineEdit* edicion : {edCertificado, edClave, edCUIT})
    connect(edicion, &QLineEdit::textChanged, this, [this] {
      // The fields are first filled in the constructor, before herramientas_ exists, hence the
      // test for null. While a tool runs its result is not yet shown, so there is nothing to mark
      // as old.
      if (herramientas_ && !HerramientaEnCurso()) herramientas_->MarcarPruebaVieja();
    });
  connect(cxCheckBox1, &QCheckBox::toggled, this, [this] {
    if (herramientas_ && !HerramientaEnCurso()) herramientas_->MarcarPruebaVieja();
  });
  // A tab sheet is hidden when another becomes current and shown when it becomes current, in that order.
  connect(cxPageControl1, &QTabWidget::currentChanged, this, [this](int indice) {
    // Moving from "Consultas" to "Configuración" only loads the settings, and moving back only
    // saves them. The previous page is replaced before either handler runs, so a page change made
    // from within a handler compares against the right page.
    QWidget* anterior = paginaAnterior_;
    QWidget* actual = cxPageControl1->widget(indice);
    paginaAnterior_ = actual;
    if (anterior == cxTabSheet2 && actual != cxTabSheet2)
      EjecutarProtegido(dialogos_, this, [this] { cxTabSheet2Hide(); });
    if (actual == cxTabSheet2 && anterior != cxTabSheet2)
      EjecutarProtegido(dialogos_, this, [this] { cxTabSheet2Show(); });
  });
}

// Opens the table and builds a grid on it. The grid keeps working on this very table, so code that
// replaces the table must drop the old grid first, as VaciarTabla does. The signals are connected
// here rather than in ConectarEventos because each new grid needs them again.
void TForm2::AbrirTablaFacturas() {
  ADOTable1 = ocelar::AbrirTablaFacturas(carpetas_.programa);
  grilla_ = std::make_unique<GrillaFacturas>(*cxGrid1, *ADOTable1, dialogos_);
  // Points into the grid and does not own the model, so it becomes invalid once the grid is
  // destroyed; VaciarTabla sets it to null for that reason.
  DataSource1 = &grilla_->Modelo();
  connect(grilla_.get(), &GrillaFacturas::ExportarPedido, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { ExportarGrilla(); }); });
  connect(grilla_.get(), &GrillaFacturas::DetallePedido, this, [this](const QModelIndex& indice) {
    EjecutarProtegido(dialogos_, this, [this, indice] { cxGrid1DblClick(indice); });
  });
  connect(grilla_.get(), &GrillaFacturas::SeleccionCambiada, this, [this] { ActualizarSeleccion(); });
}

// Empties the table by closing it, deleting its file and opening a new one, then rebuilds what
// depended on it. Call it only when no query runs: the query's thread holds the table and the
// rates that are destroyed here.
void TForm2::VaciarTabla() {
  if (ADOTable1 && ADOTable1->HasPendingRow()) ADOTable1->Cancel();
  // The widths the user set live in the grid, so they are read before it is destroyed and given to
  // the new one further down.
  const std::map<std::string, int> anchos = grilla_->AnchosUsuario();
  // From user to used: the grid, the pointer into it, then the table. The table must be closed
  // before its file is deleted.
  grilla_.reset();
  DataSource1 = nullptr;
  ADOTable1.reset();
  // With no rows left there is no mode or CUIT to respect, so AceptarOrigen lets the next query
  // through whatever its origin.
  consultasEnTabla_ = 0;
  origen_.reset();
  std::exception_ptr fallo;
  try {
    const int noBorrada = BorrarTablaFacturas(carpetas_.programa);
    AbrirTablaFacturas();
    // Counts the rows in the reopened table when the deletion failed, so it cannot come before
    // AbrirTablaFacturas.
    AnotarTablaNoBorrada(noBorrada);
    // The rates go with their vouchers.
    alicuotas_.reset();
    (void)BorrarTablaAlicuotas(carpetas_.programa);
    alicuotas_ = ocelar::AbrirTablaAlicuotas(carpetas_.programa);
  } catch (...) {
    // The grid needs a table all the same: the file as it is, then the failure is told.
    fallo = std::current_exception();
    AbrirTablaFacturas();
  }
  grilla_->PonerAnchos(anchos);
  // The export action belongs to the new grid; the one registered earlier went with the old grid.
  ocupacion_.AgregarComando(&grilla_->AccionExportar());
  MostrarFilas(grilla_->Filas());
  ActualizarEstadoTabla();
  ActualizarSeleccion();
  // Thrown again only once the window is consistent. The exception also keeps AceptarOrigen and
  // AceptarRango from returning true, so a query that was waiting for an empty table does not
  // start.
  if (fallo) std::rethrow_exception(fallo);
}
// The mode and CUIT as saved, which is what a query works with. Dashes and surrounding spaces are
// removed so that two spellings of one number compare equal: "1-23-4" and "1234" are the same.
// Only the exact value "1" means homologation.
TForm2::OrigenTabla TForm2::OrigenGuardado() const {
  std::string cuit = LeerAjuste(archivoIni_, kCuit);
  std::erase(cuit, '-');
  return {LeerAjuste(archivoIni_, kHomo) == "1", std::string(Recortar(cuit))};
}

// The same pair read from the controls, saved or not, and cleaned in the same way so that it can
// be compared with origen_. It serves to judge a change before it reaches the file.
TForm2::OrigenTabla TForm2::OrigenDeCampos() const {
  std::string cuit = edCUIT->text().toStdString();
  std::erase(cuit, '-');
  return {cxCheckBox1->isChecked(), std::string(Recortar(cuit))};
}

// Returns whether the action may go on. It asks nothing when the table is empty, when the origin
// is the same, or when origen_ is unset, as with rows left from an earlier run that no query has
// added to. Otherwise the answer 0, the first button, empties the table and goes on, and any other
// answer refuses.
bool TForm2::AceptarOrigen(const OrigenTabla& nuevo, const QString& accion) {
  if (!origen_ || ADOTable1->RecordCount() == 0 || *origen_ == nuevo) return true;
  const QString cuit = origen_->cuit.empty()
                           ? QStringLiteral("sin CUIT")
                           : QStringLiteral("de la CUIT ") + QString::fromStdString(origen_->cuit);
  const QString texto =
      QStringLiteral(
          "La tabla tiene %1 comprobantes %2 en %3. Una tabla no mezcla modos ni contribuyentes: "
          "para %4 hay que vaciarla (la grilla, los totales y FACTURAS.DBF).")
          .arg(ADOTable1->RecordCount())
          .arg(cuit, Modo(origen_->homologacion), accion);
  if (dialogos_.Preguntar(this, texto, {QStringLiteral("Vaciar la tabla"), QStringLiteral("Cancelar")}) != 0)
    return false;
  VaciarTabla();
  return true;
}

// Returns whether the query may go on, after counting by a full pass over the table the rows of
// the same type and point of sale whose number lies in the range, both ends included. With 5, 6
// and 7 in the table, asking for 6 to 10 finds two.
bool TForm2::AceptarRango(std::int32_t tipo, std::int32_t ptoVta, std::int32_t desde, std::int32_t hasta) {
  const int campoTipo = ADOTable1->FindField("CBTETIPO"), campoPto = ADOTable1->FindField("PTOVTA"),
            campoNumero = ADOTable1->FindField("CBTEDESDE");
  // Without one of the three columns nothing can be compared, so the query goes on without a
  // question.
  if (campoTipo < 0 || campoPto < 0 || campoNumero < 0) return true;
  std::int64_t repetidos = 0;
  const auto entero = [this](std::int64_t fila, int campo) {
    const FieldValue valor = ADOTable1->Value(fila, campo);
    const auto* numero = std::get_if<std::int64_t>(&valor);
    // A cell that holds no whole number reads as -1. The caller passes a point of sale and a first
    // number above zero, so such a row never matches.
    return numero != nullptr ? *numero : std::int64_t{-1};
  };
  for (std::int64_t fila = 0; fila < ADOTable1->RecordCount(); ++fila) {
    const std::int64_t numero = entero(fila, campoNumero);
    if (entero(fila, campoTipo) == tipo && entero(fila, campoPto) == ptoVta && numero >= desde &&
        numero <= hasta)
      ++repetidos;
  }
  if (repetidos == 0) return true;
  const QString texto =
      QStringLiteral(
          "La tabla ya tiene %1 de los comprobantes %2 del punto de venta %3 entre el %4 y el %5. "
          "¿Vaciar la tabla antes de consultar, o agregarlos otra vez?")
          .arg(repetidos)
          .arg(QString::fromStdString(DescripcionTipoCmp(tipo)))
          .arg(ptoVta)
          .arg(desde)
          .arg(hasta);
  // The answers are the positions of the buttons in the list below. "Agregar" leaves the rows
  // alone and accepts the duplicates; any answer but the first two stops the query.
  switch (dialogos_.Preguntar(
      this, texto,
      {QStringLiteral("Vaciar y consultar"), QStringLiteral("Agregar"), QStringLiteral("Cancelar")})) {
    case 0:
      VaciarTabla();
      return true;
    case 1:
      return true;
    default:
      return false;
  }
}

void TForm2::btnVaciarClick() {
  if (Ocupada() || ADOTable1->RecordCount() == 0) return;
  const QString texto =
      QStringLiteral(
          "¿Vaciar la tabla? Se quitan los %1 comprobantes de la grilla, de los totales y de "
          "FACTURAS.DBF, como al iniciar.")
          .arg(ADOTable1->RecordCount());
  if (dialogos_.Preguntar(this, texto, {QStringLiteral("Vaciar"), QStringLiteral("Cancelar")}) != 0) return;
  VaciarTabla();
  // If the file could not be deleted, its rows are still there, so that message is shown in place
  // of "Tabla vaciada".
  estado_->MostrarResultado(tablaNoBorrada_.isEmpty() ? QStringLiteral("Tabla vaciada") : tablaNoBorrada_);
}

void TForm2::btnAcercaDeClick() {
  // qVersion() gives the Qt library in use at run time, which may differ from the one the program
  // was built with.
  dialogos_.Mensaje(
      this,
      QStringLiteral("Ocelar %1\n\nConsulta de comprobantes electrónicos emitidos: trae de AFIP (WSAA y "
                     "WSFEv1) los comprobantes de un tipo, punto de venta y rango de números y los guarda "
                     "en FACTURAS.DBF.\n\nCarpeta del programa: %2\nQt %3\n\nCorvanta — "
                     "www.corvanta.com.ar")
          .arg(QStringLiteral(OCELAR_VERSION),
               QDir::toNativeSeparators(QString::fromStdString(SinBarraFinal(carpetas_.programa))),
               QString::fromLatin1(qVersion())));
}

// Brings the grid and then the totals to the given number of rows; a running query calls it as
// rows arrive. The totals of the rates wait until consulta_ is empty, because the query's thread
// writes to alicuotas_ until then. AlTerminarConsulta therefore clears consulta_ before calling
// this.
void TForm2::MostrarFilas(std::int64_t filas) {
  grilla_->Mostrar(filas);
  totales_->Actualizar(*ADOTable1, filas, filasAnteriores_);
  // The rates once no query writes them.
  if (!consulta_ && alicuotas_) totales_->ActualizarAlicuotas(*ADOTable1, *alicuotas_);
}

// Records the outcome of deleting the table file: 0 clears the message and the count, any other
// value is the system's error. In that case the rows now in the table are counted as left from
// before, and the totals receive that count.
void TForm2::AnotarTablaNoBorrada(int error) {
  filasAnteriores_ = 0;
  tablaNoBorrada_.clear();
  if (error == 0) return;
  filasAnteriores_ = ADOTable1->RecordCount();
  tablaNoBorrada_ = QString::fromStdString(MotivoTablaNoBorrada(carpetas_.programa, error)) +
                    QStringLiteral(": la tabla conserva %1 de una ejecución anterior")
                        .arg(filasAnteriores_ == 1 ? QStringLiteral("1 comprobante")
                                                   : QStringLiteral("%1 comprobantes").arg(filasAnteriores_));
}

// A combo index of -1, nothing chosen, becomes a huge position in the cast, and at() throws
// instead of reading outside the list.
std::int32_t TForm2::CodigoTipoCmp(int Index) const {
  return tipos_.at(static_cast<std::size_t>(Index)).first;
}

// Replaces the list and keeps the choice by code, not by position: if the chosen code was second
// in the old list and is fifth in the new one, the fifth entry is selected. A code that is gone
// falls back to the first entry. The old code must be read before tipos_ is overwritten.
void TForm2::LlenarTipos(std::vector<TipoDescripto> tipos) {
  // 0: none chosen (AFIP's codes start at 1).
  const std::int32_t elegido =
      cxComboBox1->currentIndex() >= 0 ? CodigoTipoCmp(cxComboBox1->currentIndex()) : 0;
  tipos_ = std::move(tipos);
  cxComboBox1->clear();
  int indice = 0;
  for (std::size_t i = 0; i < tipos_.size(); ++i) {
    cxComboBox1->addItem(QString::fromStdString(tipos_[i].second));
    if (elegido != 0 && tipos_[i].first == elegido) indice = static_cast<int>(i);
  }
  cxComboBox1->setCurrentIndex(indice);
  periodo_->PonerTipos(tipos_);
}

// Fills the fields from the file, replacing whatever they hold. It reads through ParaEditar, so
// that GuardarConfiguracion can later tell an edited value from one left alone.
void TForm2::CargarConfiguracion() {
  IniFile& ini = archivoIni_;
  edCertificado->setText(QString::fromStdString(ParaEditar(ini, kCertificado)));
  edClave->setText(QString::fromStdString(ParaEditar(ini, kClave)));
  edCUIT->setText(QString::fromStdString(ParaEditar(ini, kCuit)));
  cxCheckBox1->setChecked(ParaEditar(ini, kHomo) == "1");
}

void TForm2::GuardarConfiguracion() {
  // Key by key: a value the user did not edit keeps its bytes (a path that is not UTF-8 among them).
  IniFile& ini = archivoIni_;
  ini.WriteStringIfEdited(kCertificado.seccion, kCertificado.clave, edCertificado->text().toStdString());
  ini.WriteStringIfEdited(kClave.seccion, kClave.clave, edClave->text().toStdString());
  ini.WriteStringIfEdited(kCuit.seccion, kCuit.clave, edCUIT->text().toStdString());
  ini.WriteStringIfEdited(kHomo.seccion, kHomo.clave, cxCheckBox1->isChecked() ? "1" : "0");
  // The status line tells the settings as saved, from every save on.
  if (estado_ != nullptr) ActualizarEstadoConfiguracion();
}

void TForm2::cxTabSheet2Show() { CargarConfiguracion(); }

// Leaving the page saves without asking, and that is why loading the fields again on the way back
// loses nothing that was typed.
void TForm2::cxTabSheet2Hide() { GuardarConfiguracion(); }

void TForm2::edCertificadoPropertiesButtonClick() {
  ElegirArchivo(edCertificado, QStringLiteral("Elegir el certificado"));
}

void TForm2::edClavePropertiesButtonClick() {
  ElegirArchivo(edClave, QStringLiteral("Elegir la clave privada"));
}

// Runs when editing ends in the CUIT field: first the question about rows of another CUIT, then
// the check of the number itself. A number that fails the check stays in the field; the user is
// only told.
void TForm2::edCUITExit() {
  const QString texto = edCUIT->text();
  // The message box takes the focus from the field, which would report the same text once more.
  if (texto == cuitVerificado_) return;
  if (!AceptarOrigen(OrigenDeCampos(), QStringLiteral("cambiar la CUIT"))) {
    // The CUIT of the rows stays, as it was saved.
    edCUIT->setText(QString::fromStdString(ParaEditar(archivoIni_, kCuit)));
    // The restored text counts as checked, so leaving the field again does not bring the question
    // back.
    cuitVerificado_ = edCUIT->text();
    return;
  }
  // Set before the message below can open, since the box takes the focus and makes the field
  // report once more.
  cuitVerificado_ = texto;
  std::string cuit = texto.toStdString();
  std::erase(cuit, '-');
  // An empty field is allowed and gets no message, so settings can be filled in a bit at a time.
  if (Recortar(cuit).empty()) return;
  try {
    // Called only for its check: the result is dropped, and the exception carries the text to
    // show.
    ConvertirCuit(cuit);
  } catch (const ErrorConfiguracion& e) {
    dialogos_.Mensaje(this, QString::fromStdString(e.what()));
  }
}

// The dialog starts at the file already named if it exists, else in that file's folder if that
// exists, else in the program folder. A missing file in an existing folder thus opens that folder.
// Cancelling leaves the field as it was.
void TForm2::ElegirArchivo(QLineEdit* edit, const QString& titulo) {
  QString inicio = QString::fromStdString(carpetas_.programa);
  if (const std::string actual = edit->text().toStdString(); !actual.empty()) {
    const QFileInfo archivo(QString::fromStdString(CompletarRuta(actual, carpetas_.programa)));
    if (archivo.isFile()) {
      inicio = archivo.absoluteFilePath();
    } else if (archivo.absoluteDir().exists()) {
      inicio = archivo.absolutePath();
    }
  }
  const QStringList filtros{QStringLiteral("Certificados y claves (*.crt *.cer *.pem *.key)"),
                            QStringLiteral("Todos los archivos (*)")};
  if (const std::optional<QString> elegido = dialogos_.AbrirArchivo(this, titulo, inicio, filtros))
    edit->setText(*elegido);
}

// The window does not change folder itself: it announces the choice through CarpetaElegida and
// whoever listens acts on it.
void TForm2::btnAbrirCarpetaClick() {
  if (Ocupada()) return;
  if (const std::optional<QString> elegida = dialogos_.AbrirCarpeta(this)) emit CarpetaElegida(*elegida);
}

// Rebuilds the menu from scratch. Paths are compared without their final slash, so "/a/b/" and
// "/a/b" count as the same folder and the current one is left out. n counts the entries really
// added: it numbers their object names and disables the menu when there are none.
void TForm2::MostrarCarpetasRecientes(const std::vector<std::string>& carpetas) {
  QMenu* menu = btnAbrirCarpeta->menu();
  menu->clear();
  const std::string actual = SinBarraFinal(carpetas_.programa);
  int n = 0;
  for (const std::string& carpeta : carpetas) {
    if (SinBarraFinal(carpeta) == actual) continue;
    QAction* accion = menu->addAction(QString::fromStdString(carpeta));
    accion->setObjectName(QStringLiteral("carpetaReciente%1").arg(n++));
    const QString elegida = QString::fromStdString(carpeta);
    connect(accion, &QAction::triggered, this, [this, elegida] {
      // Tested when the entry is chosen, not when the menu is filled, because work may have
      // started in between.
      if (!Ocupada()) emit CarpetaElegida(elegida);
    });
  }
  menu->setEnabled(n > 0);
}

// Clears what the previous query left for MostrarFinConsulta and fixes what AlTerminarConsulta
// compares with. It must come after AceptarOrigen and AceptarRango, which may empty the table and
// so change the row count noted here.
void TForm2::EmpezarConsulta() {
  // Noted at the start and copied to origen_ only if the query adds rows, so a later change of the
  // settings does not relabel them.
  origenConsulta_ = OrigenGuardado();
  filasAntes_ = grilla_->Filas();
  sinDatos_ = false;
  resultado_.reset();
  finPeriodo_.reset();
  progresoActual_ = 0;
  progresoTotal_ = 0;
  estado_->MostrarResultado(QStringLiteral("Consultando…"));
  IniciarIndicadoresConsulta();
}

// Starts a query by dates or by numbers. Both ways run the busy check, the questions,
// EmpezarConsulta and the thread in that order; a refusal before EmpezarConsulta leaves the window
// and the last result untouched.
void TForm2::cxButton1Click() {
  // One query at a time, and none while a tool runs, whichever way this was reached.
  if (Ocupada()) return;
  if (periodo_ && periodo_->PorFechas()) {
    const PedidoPeriodo pedido = periodo_->Pedido();
    if (!AceptarOrigen(OrigenGuardado(), QStringLiteral("consultar"))) return;
    EmpezarConsulta();
    try {
      ConsultarPeriodo(pedido);
    } catch (...) {
      // An empty consulta_ means the query never got its thread, so no callback will come and the
      // end must be handled here. The indicators are already on, and AlTerminarConsulta is what
      // turns them off.
      if (!consulta_) {
        AlTerminarConsulta(std::current_exception());
        return;
      }
      throw;
    }
    return;
  }
  // Text being typed in a spin edit counts once it reads as a number; otherwise the last value stands.
  for (QSpinBox* giro : {edInicial, edFinal, edPos}) giro->interpretText();
  const std::int32_t aDesde = edInicial->value();
  const std::int32_t aHasta = edFinal->value();
  const std::int32_t aPtoVta = edPos->value();

  const std::optional<std::int32_t> tipo = TipoElegido(true);
  if (!tipo) return;
  // A range the query's own checks refuse is told by them; one they pass asks first when the table holds
  // rows of another mode or CUIT, or of the same numbers.
  if (aDesde > 0 && aHasta >= aDesde && aPtoVta > 0) {
    // The origin is asked about first: if the answer empties the table, AceptarRango finds no
    // repeated rows, and the user is not asked twice.
    if (!AceptarOrigen(OrigenGuardado(), QStringLiteral("consultar"))) return;
    if (!AceptarRango(*tipo, aPtoVta, aDesde, aHasta)) return;
  }
  // Noted once the questions are answered, so a cancelled query does not replace the last one.
  // RecordarVentana writes it for the next start, and MostrarFinConsulta takes the first number
  // from it.
  ultimaConsulta_ = ValoresVentana::Consulta{*tipo, aPtoVta, aDesde, aHasta};
  EmpezarConsulta();
  // A query that ended within the call (or failed to start) ends here as one ended on its thread does; one
  // still running on its thread ends in AlTerminarConsulta.
  try {
    ConsultarComprobantes(*tipo, aPtoVta, aDesde, aHasta);
  } catch (...) {
    if (!consulta_) {
      AlTerminarConsulta(std::current_exception());
      return;
    }
    MostrarFinConsulta(std::current_exception());
    throw;
  }
  if (!consulta_) AlTerminarConsulta(nullptr);
}

// Returns the AFIP code of the chosen type, or nothing after telling the user. enEstado also
// leaves the message on the status line, as the query wants; the search for the last voucher shows
// only the box.
std::optional<std::int32_t> TForm2::TipoElegido(bool enEstado) {
  // The box takes typed text: only a catalogue description names a voucher type.
  const QString texto = cxComboBox1->currentText();
  const int indice = cxComboBox1->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (indice < 0) {
    if (enEstado) estado_->MostrarResultado(QStringLiteral("Tipo de comprobante no válido: ") + texto);
    dialogos_.Mensaje(this, QStringLiteral("Tipo de comprobante no válido: ") + texto);
    return std::nullopt;
  }
  if (indice != cxComboBox1->currentIndex()) cxComboBox1->setCurrentIndex(indice);
  return CodigoTipoCmp(indice);
}

// Picks one account of how the query ended: a failure first, then the line prepared for a period,
// then the result of a range, and a blank line if none of them exists. EmpezarConsulta cleared the
// old ones, so what is found here belongs to this query.
void TForm2::MostrarFinConsulta(const std::exception_ptr& fallo) {
  const std::int32_t desde = ultimaConsulta_ ? ultimaConsulta_->desde : 0;
  if (fallo) {
    estado_->MostrarResultado(QString::fromStdString(
        ResumenFallo(desde, progresoActual_, progresoTotal_, MensajeDeExcepcion(fallo).toStdString())));
  } else if (finPeriodo_) {
    estado_->MostrarResultado(*finPeriodo_, {});
  } else if (resultado_) {
    estado_->MostrarResultado(QString::fromStdString(sinDatos_ ? ResumenFinDeRango(*resultado_, desde)
                                                               : ResumenConsulta(*resultado_, desde)),
                              resultado_->avisos);
  } else {
    estado_->MostrarResultado(QString());
  }
}

void TForm2::ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                                   std::int32_t aHasta) {
  // Written on the query's thread before it ends, read on this one once it has.
  auto resultado = std::make_shared<ResultadoConsulta>();
  // The folders and numbers are copied into the work, so the thread does not read the window's
  // fields. The rates go as a plain pointer: alicuotas_ must not be replaced while the query runs,
  // which is why commands that empty the table check Ocupada() first.
  consulta_ = std::make_unique<ConsultaEnHilo>(
      *this, *this, *ADOTable1, grilla_->Filas(), ocupacion_.Cancelacion(),
      [aTipoCmp, aPtoVta, aDesde, aHasta, carpetas = carpetas_, resultado, alicuotas = alicuotas_.get()](
          InformeConsulta& informe, DataSet& tabla) {
        OpcionesConsulta opciones;
        opciones.alicuotas = alicuotas;
        *resultado = ocelar::ConsultarComprobantes(aTipoCmp, aPtoVta, aDesde, aHasta, carpetas, tabla,
                                                   informe, opciones);
      },
      [this](std::int64_t filas, std::int64_t) { MostrarFilas(filas); },
      [this, resultado](std::exception_ptr fallo) {
        // Comes before AlTerminarConsulta, which builds the status line from the noted result.
        // After a failure there is no complete result to note.
        if (!fallo) AnotarResultado(*resultado);
        AlTerminarConsulta(std::move(fallo));
      });
}

// The counterpart of ConsultarComprobantes for two dates, with the same rules for the thread. Its
// end prepares two texts: a line for the status bar in finPeriodo_ and the fuller account in
// resumenPeriodo_, which AlTerminarConsulta shows in a box.
void TForm2::ConsultarPeriodo(const PedidoPeriodo& pedido) {
  // Written on the query's thread before it ends, read on this one once it has.
  auto resultado = std::make_shared<ResultadoPeriodo>();
  consulta_ = std::make_unique<ConsultaEnHilo>(
      *this, *this, *ADOTable1, grilla_->Filas(), ocupacion_.Cancelacion(),
      [pedido, carpetas = carpetas_, resultado, alicuotas = alicuotas_.get()](InformeConsulta& informe,
                                                                              DataSet& tabla) {
        OpcionesPeriodo opciones;
        opciones.alicuotas = alicuotas;
        *resultado = ocelar::ConsultarPeriodo(pedido, carpetas, tabla, informe, opciones);
      },
      [this](std::int64_t filas, std::int64_t) { MostrarFilas(filas); },
      [this, resultado](std::exception_ptr fallo) {
        // A list of types from the service replaces the window's own only if it is not empty and
        // was saved; it is then read back from the folder, so the window shows what the next start
        // will show.
        if (!fallo) {
          if (!resultado->tiposServicio.empty() && GuardarTipos(carpetas_.programa, resultado->tiposServicio))
            LlenarTipos(TiposGuardados(carpetas_.programa));
          if (!resultado->pares.empty()) {
            resumenPeriodo_ = ResumenPeriodoVentana(*resultado);
            const auto fallidos = std::count_if(resultado->pares.begin(), resultado->pares.end(),
                                                [](const ResumenPar& p) { return p.fallo; });
            // The line is put together in pieces. A cancelled period with 12 new rows and one
            // failed pair reads "Consulta cancelada; Se agregaron 12 comprobantes del período; 1
            // con error".
            QString linea =
                resultado->filas == 1
                    ? QStringLiteral("Se agregó 1 comprobante del período")
                    : QStringLiteral("Se agregaron %1 comprobantes del período").arg(resultado->filas);
            if (resultado->fin == FinPeriodo::Cancelada)
              linea = QStringLiteral("Consulta cancelada; ") + linea;
            if (fallidos > 0) linea += QStringLiteral("; %1 con error").arg(fallidos);
            finPeriodo_ = linea;
          } else if (!resultado->mensaje.empty()) {
            // With no pairs there is nothing to count, so the query's own message, if it has one,
            // takes the place of the line.
            finPeriodo_ = QString::fromStdString(resultado->mensaje);
          }
        }
        AlTerminarConsulta(std::move(fallo));
      });
}

// The common end of a query, whether it finished, failed or never started. fallo arrives by value,
// so it survives the reset below.
void TForm2::AlTerminarConsulta(std::exception_ptr fallo) {
  // Comes first: MostrarFilas totals the rates only while consulta_ is empty, and closeEvent would
  // otherwise still see a query and refuse to close.
  consulta_.reset();
  grilla_->MostrarTabla();
  MostrarFilas(grilla_->Filas());
  // Only a query that added rows counts and gives the table its origin. With 40 rows before and 40
  // after, both stay as they were, even if the query asked for another CUIT.
  if (grilla_->Filas() > filasAntes_) {
    ++consultasEnTabla_;
    origen_ = origenConsulta_;
  }
  ActualizarEstadoTabla();
  TerminarIndicadoresConsulta();
  MostrarFinConsulta(fallo);
  if (resumenPeriodo_) {
    // Taken out of the member before the box opens, since a modal box keeps handling events and
    // the text must not be found there a second time.
    const QString resumen = std::move(*resumenPeriodo_);
    resumenPeriodo_.reset();
    dialogos_.Mensaje(this, resumen);
  }
  // After the cursor is back, as a failure of the command reaches the standard error report.
  if (fallo) EjecutarProtegido(dialogos_, this, [&fallo] { std::rethrow_exception(fallo); });
  emit ConsultaTerminada();
  // Last of all, because this carries out a close that closeEvent put off while the query ran.
  if (ocupacion_.DebeCerrar()) close();
}

// With work running, the close is refused but remembered, and the work is told to stop. When it
// ends, AlTerminarConsulta or AlTerminarHerramienta calls close() again, and this time nothing
// runs and the window closes.
void TForm2::closeEvent(QCloseEvent* evento) {
  ocupacion_.Cancelar();
  if (consulta_ || herramienta_) {
    // Closed once the thread of the query or the tool has ended, which the token makes at once.
    ocupacion_.CerrarAlTerminar();
    evento->ignore();
    return;
  }
  QMainWindow::closeEvent(evento);
}

void TForm2::IniciarIndicadoresConsulta() {
  ocupacion_.Iniciar(OcupacionVentana::Trabajo::Consulta);
  // The strip and "Cancelar" wait for the first voucher: a query that its checks or its settings refuse
  // never shows them.
  btnCancelar->setEnabled(true);
}

void TForm2::IniciarIndicadoresHerramienta(QPushButton* cancelar) {
  ocupacion_.Iniciar(OcupacionVentana::Trabajo::Herramienta);
  // The strip belongs to the "Consultas" page, so a tool with another cancel button leaves it
  // alone and shows just that button.
  if (cancelar == btnCancelar) {
    // The strip runs without a count: a tool makes one call, or a login and one call.
    pbConsulta->setRange(0, 0);
    pbConsulta->show();
  }
  cancelar->setEnabled(true);
  cancelar->show();
}

// Undoes the indicators of queries and tools alike. It hides both cancel buttons without asking
// which was in use, so it serves each kind of end, including a tool whose thread could not start.
void TForm2::TerminarIndicadoresConsulta() {
  btnCancelar->hide();
  pbConsulta->hide();
  pbConsulta->reset();
  herramientas_->CancelarPrueba()->hide();
  ocupacion_.Terminar();
}

void TForm2::Mensaje(const std::string& texto) { dialogos_.Mensaje(this, QString::fromStdString(texto)); }

void TForm2::CursorOcupado(bool ocupado) { ocupacion_.CursorOcupado(ocupado); }

void TForm2::MostrarConfiguracion() { cxPageControl1->setCurrentWidget(cxTabSheet2); }

// Each report shows the bar and "Cancelar", so they appear with the first one. The two numbers are
// kept as well, for the text of a query that fails halfway.
void TForm2::Progreso(std::int64_t actual, std::int64_t total) {
  progresoActual_ = actual;  // 0 while logging in
  progresoTotal_ = total;
  constexpr std::int64_t kMaximo = std::numeric_limits<int>::max();
  if (total > 0 && total <= kMaximo) {
    // The range is set before the value, because the bar ignores a value outside its range.
    pbConsulta->setRange(0, static_cast<int>(total));
    pbConsulta->setValue(static_cast<int>(std::clamp<std::int64_t>(actual, 0, total)));
  } else {
    // A range longer than the bar counts: shown in thousandths.
    pbConsulta->setRange(0, 1000);
    // With 1,500,000,000 of 3,000,000,000 this gives 500 of 1000. A total of zero or less gives 0
    // and never reaches the division.
    pbConsulta->setValue(
        total > 0 ? static_cast<int>(std::clamp<std::int64_t>(actual, 0, total) * 1000 / total) : 0);
  }
  pbConsulta->setFormat(actual == 0 ? QStringLiteral("Ingresando a AFIP…")
                                    : QStringLiteral("Comprobante %1 de %2").arg(actual).arg(total));
  pbConsulta->show();
  btnCancelar->show();
}

void TForm2::Aviso(const std::string& texto) { estado_->MostrarResultado(QString::fromStdString(texto)); }

void TForm2::ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) {
  constexpr std::int32_t kNoExiste = 602;
  // Each call overwrites the flag, so the last group of errors reported decides.
  // MostrarFinConsulta uses it to choose ResumenFinDeRango; the errors themselves are still passed
  // on to the base class.
  sinDatos_ =
      std::any_of(errores.begin(), errores.end(), [](const AvisoWsfev1& e) { return e.Code == kNoExiste; });
  InformeConsulta::ErroresDelServicio(descripcion, errores);
}

DataSet& TForm2::TablaFacturas() { return *ADOTable1; }

void TForm2::ExportarGrilla() {
  if (Ocupada()) return;
  const std::vector<std::int64_t> filas = grilla_->FilasMostradas(false);
  if (filas.empty()) {
    dialogos_.Mensaje(this, QStringLiteral("No hay comprobantes para exportar: la tabla está vacía."));
    return;
  }
  // The folder of the last export from this program folder, else the documents folder.
  QString carpeta = QString::fromStdString(archivoIni_.ReadString(kSeccionVentana, "CarpetaExportacion", ""));
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
    carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // If there is no usable documents folder either, the dialog opens in the home folder.
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) carpeta = QDir::homePath();
  // The CUIT for the suggested name comes from the query that filled the table if known, since the
  // saved setting may have changed afterwards.
  const std::string cuit = origen_ ? origen_->cuit : OrigenGuardado().cuit;
  const std::optional<QString> archivo = dialogos_.GuardarArchivo(
      this, QStringLiteral("Exportar comprobantes"),
      QDir(carpeta).filePath(QString::fromStdString(NombreExportacion(*ADOTable1, filas, cuit))),
      {QStringLiteral("Libro de Excel (*.xlsx)"), QStringLiteral("CSV, texto separado por comas (*.csv)")});
  if (!archivo) return;
  // The format follows from the extension, so any other ending is refused here, before anything is
  // written.
  if (!FormatoPorExtension(archivo->toStdString())) {
    dialogos_.Mensaje(this, QStringLiteral("No se exportó a %1: el nombre debe terminar en .xlsx (libro de "
                                           "Excel) o en .csv (texto separado por comas).")
                                .arg(QDir::toNativeSeparators(*archivo)));
    return;
  }
  {
    // Lives only in this block, so the wait cursor is gone before the final message opens, and
    // also if the export throws.
    const CursorEspera cursor;
    Exportar(*ADOTable1, filas, archivo->toStdString(), alicuotas_.get());
    if (acAlicuotasCsv->isChecked() && FormatoDeArchivo(archivo->toStdString()) == FormatoExportacion::Csv)
      ExportarAlicuotasCsv(*ADOTable1, filas, *alicuotas_, ArchivoAlicuotasCsv(archivo->toStdString()));
  }
  // Reached only when the export did not throw, so a folder where writing failed is not
  // remembered.
  archivoIni_.WriteString(kSeccionVentana, "CarpetaExportacion",
                          QFileInfo(*archivo).absolutePath().toStdString());
  const QString cuantos = filas.size() == 1
                              ? QStringLiteral("Se exportó 1 comprobante")
                              : QStringLiteral("Se exportaron %1 comprobantes").arg(filas.size());
  dialogos_.Mensaje(this, cuantos + QStringLiteral(" a ") + QDir::toNativeSeparators(*archivo));
}

// Asks AFIP for the last voucher of the chosen type and point of sale and puts its number in the
// range fields. The values are read here and copied into the work, so changing the fields
// meanwhile does not affect it.
void TForm2::btnUltimoClick() {
  if (Ocupada()) return;
  edPos->interpretText();
  const std::int32_t aPtoVta = edPos->value();
  const std::optional<std::int32_t> elegido = TipoElegido(false);
  if (!elegido) return;
  // The description the box now shows, the one its text named.
  const QString texto = cxComboBox1->currentText();

  // Written on the tool's thread before it ends, read on this one once it has.
  auto ultimo = std::make_shared<UltimoComprobante>();
  const std::int32_t tipo = *elegido;
  EjecutarHerramienta(
      btnCancelar,
      [ultimo, carpetas = carpetas_, tipo, aPtoVta](const std::shared_ptr<TokenCancelacion>& cancelacion) {
        *ultimo = BuscarUltimoComprobante(carpetas, tipo, aPtoVta, cancelacion);
      },
      [this, ultimo, texto, aPtoVta] {
        if (!MostrarFinHerramienta(ultimo->resultado)) return;
        // The spin edits hold an int, so the number must fit one before the conversion below.
        if (ultimo->numero <= 0 || ultimo->numero > std::numeric_limits<int>::max()) {
          dialogos_.Mensaje(
              this,
              QStringLiteral("AFIP no tiene comprobantes autorizados de tipo %1 en el punto de venta %2")
                  .arg(texto)
                  .arg(aPtoVta));
          return;
        }
        edInicial->interpretText();
        edFinal->setValue(static_cast<int>(ultimo->numero));
        // Fills the first number only when it is still 0. If the last voucher is 250, a blank
        // range becomes 1 to 250, while one starting at 200 becomes 200 to 250.
        if (edInicial->value() == 0) edInicial->setValue(1);
      });
}

// Runs trabajo on a thread and then mostrar in the window, with cancelar as the button that stops
// it. trabajo must not touch the controls: it leaves its result in shared data that mostrar reads
// afterwards.
void TForm2::EjecutarHerramienta(QPushButton* cancelar,
                                 std::function<void(const std::shared_ptr<TokenCancelacion>&)> trabajo,
                                 std::function<void()> mostrar) {
  IniciarIndicadoresHerramienta(cancelar);
  try {
    herramienta_ = std::make_unique<TareaEnHilo>(
        *this, ocupacion_.Cancelacion(),
        [trabajo = std::move(trabajo), cancelacion = ocupacion_.Cancelacion()](TareaEnHilo::Puente&) {
          trabajo(cancelacion);
        },
        [this, mostrar = std::move(mostrar)](std::exception_ptr fallo) {
          AlTerminarHerramienta(std::move(fallo), mostrar);
        });
  } catch (...) {
    // No thread: the window is free again, and the failure goes to the standard error report.
    TerminarIndicadoresConsulta();
    throw;
  }
}

void TForm2::AlTerminarHerramienta(std::exception_ptr fallo, const std::function<void()>& mostrar) {
  // "Cancelar" or the closing of the window: whatever came is left unshown. Read before the thread goes,
  // whose end sets the token.
  const bool cancelada = ocupacion_.Cancelacion() && ocupacion_.Cancelacion()->Cancelado();
  herramienta_.reset();
  TerminarIndicadoresConsulta();
  // After a cancellation neither the result nor a failure is shown, but the signal and the
  // postponed close below still happen.
  if (!cancelada) {
    if (fallo) {
      EjecutarProtegido(dialogos_, this, [&fallo] { std::rethrow_exception(fallo); });
    } else {
      EjecutarProtegido(dialogos_, this, mostrar);
    }
  }
  emit HerramientaTerminada();
  if (ocupacion_.DebeCerrar()) close();
}

// Returns true only for a tool that finished with a result, which the callers then read. Anything
// else is told here, and missing settings also bring up the page where they are entered.
bool TForm2::MostrarFinHerramienta(const ResultadoHerramienta& resultado) {
  if (resultado.fin == FinHerramienta::Listo) return true;
  dialogos_.Mensaje(this, QString::fromStdString(resultado.mensaje));
  if (resultado.fin == FinHerramienta::FaltanDatos) MostrarConfiguracion();
  return false;
}

void TForm2::btnProbarConexionClick() {
  if (Ocupada()) return;
  // The check reads the settings file, so what is typed goes there first.
  GuardarConfiguracion();
  auto prueba = std::make_shared<PruebaConexion>();
  // What is tested: the mode and the two services' hosts, as the settings now name them.
  QString destino;
  // Only the text beside the result depends on this. If the settings cannot be read in full, the
  // mode alone is shown and the test still runs, so that it can give its own account.
  try {
    const TLoginInfo login(carpetas_);
    destino = Modo(login.Homo()) + QStringLiteral(": ") + Servidor(login.WSAA()) + QStringLiteral(" y ") +
              Servidor(login.WSW());
  } catch (const std::exception&) {
    destino = Modo(cxCheckBox1->isChecked());
  }
  EjecutarHerramienta(
      herramientas_->CancelarPrueba(),
      [prueba, carpetas = carpetas_](const std::shared_ptr<TokenCancelacion>& cancelacion) {
        *prueba = ProbarConexion(carpetas, cancelacion);
      },
      [this, prueba, destino] { herramientas_->MostrarPrueba(*prueba, destino); });
}

void TForm2::cxGrid1DblClick(const QModelIndex& indice) {
  if (Ocupada() || !indice.isValid()) return;
  // The view may be sorted, so its row is not the table's: the index is translated to the source
  // model, whose rows follow the table's records.
  const std::int64_t fila = grilla_->Orden().mapToSource(indice).row();
  const std::optional<ClaveComprobante> clave = ComprobanteDeFila(*ADOTable1, fila);
  if (!clave) {
    dialogos_.Mensaje(
        this, QStringLiteral("La fila no indica el tipo, el punto de venta y el número del comprobante"));
    return;
  }
  auto resultado = std::make_shared<ResultadoDetalle>();
  EjecutarHerramienta(
      btnCancelar,
      [resultado, carpetas = carpetas_,
       clave = *clave](const std::shared_ptr<TokenCancelacion>& cancelacion) {
        *resultado = ConsultarDetalle(carpetas, clave.tipo, clave.ptoVta, clave.numero, cancelacion);
      },
      [this, resultado] {
        if (!MostrarFinHerramienta(resultado->resultado)) return;
        // Opened with show(), so it does not block, and the window stays usable with several
        // details open. The window is its parent and deletes it at the latest when it goes away
        // itself.
        auto* dialogo = new DialogoDetalle(*resultado->detalle, this);
        dialogo->show();
      });
}

// Gives the controls their Alt letters, tab order, Enter and Escape. Atajo searches the text as it
// stands, with its case, so a changed caption may lose its shortcut; the letters here must be
// checked along with it.
void TForm2::PrepararTeclado() {
  Atajo(cxLabel1, u'T', cxComboBox1);
  Atajo(cxLabel2, u'P', edPos);
  Atajo(cxLabel3, u'I', edInicial);
  Atajo(cxLabel4, u'F', edFinal);
  Atajo(cxButton1, u'C');
  Atajo(btnCancelar, u'a');
  Atajo(btnExportar, u'E');
  Atajo(cxLabel7, u'r', edCertificado);
  Atajo(cxLabel8, u'l', edClave);
  Atajo(cxLabel9, u'U', edCUIT);
  Atajo(cxCheckBox1, u'H');
  Atajo(btnAbrirCarpeta, u'A');
  Atajo(btnAcercaDe, u'd');
  Atajo(btnVaciar, u'V');
  // Escape stops what waits on AFIP, as its "Cancelar" does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setObjectName(QStringLiteral("atajoEscape"));
  connect(escape, &QShortcut::activated, this, [this] {
    // Escape is taken for the whole window but does nothing when no query or tool runs.
    if (Ocupada()) ocupacion_.Cancelar();
  });
  auto* alt = new FiltroAlt(this);
  for (QWidget* campo : std::initializer_list<QWidget*>{cxComboBox1, edPos, edInicial, edFinal, edCertificado,
                                                        edClave, edCUIT, cxGrid1})
    campo->installEventFilter(alt);
  cxPageControl1->setTabText(0, ConAtajo(cxPageControl1->tabText(0), u'n'));
  cxPageControl1->setTabText(1, ConAtajo(cxPageControl1->tabText(1), u'g'));

  // Enter on a focused "Consultar" clicks it, as in a dialog.
  cxButton1->setAutoDefault(true);
  auto* enter = new FiltroEnter(
      [this] {
        // The same guard as the button's: it cannot be clicked while a query or a tool runs.
        if (cxButton1->isEnabled() && !Ocupada()) cxButton1->click();
      },
      this);
  for (QWidget* campo : {static_cast<QWidget*>(cxComboBox1), static_cast<QWidget*>(edPos),
                         static_cast<QWidget*>(edInicial), static_cast<QWidget*>(edFinal)})
    enter->Vigilar(campo);

  // Each call places the second control right after the first, so the chain must be built from
  // left to right.
  setTabOrder(cxComboBox1, edPos);
  setTabOrder(edPos, edInicial);
  setTabOrder(edInicial, edFinal);
  setTabOrder(edFinal, cxButton1);
  setTabOrder(cxButton1, btnCancelar);
  setTabOrder(btnCancelar, btnExportar);
  setTabOrder(btnExportar, btnVaciar);
  setTabOrder(btnVaciar, cxGrid1);

  // The tools: Alt+M and Alt+B, and each button in the tab order after the field it serves.
  Atajo(herramientas_->Ultimo(), u'm');
  Atajo(herramientas_->ProbarConexion(), u'b');
  Atajo(herramientas_->CancelarPrueba(), u'a');
  // These two calls insert the button between the last number and "Consultar", which the chain
  // above had made neighbours.
  setTabOrder(edFinal, herramientas_->Ultimo());
  setTabOrder(herramientas_->Ultimo(), cxButton1);
  setTabOrder(cxCheckBox1, herramientas_->ProbarConexion());
  setTabOrder(herramientas_->ProbarConexion(), herramientas_->CancelarPrueba());
  cxComboBox1->setFocus();
}

// Reads the saved settings, not the fields, so the status line tells what the next query will use
// even while something else is being typed.
void TForm2::ActualizarEstadoConfiguracion() {
  const IniFile& ini = archivoIni_;
  estado_->MostrarConfiguracion(
      LeerAjuste(ini, kHomo) == "1", QString::fromStdString(LeerAjuste(ini, kCuit)),
      QDir::toNativeSeparators(QString::fromStdString(SinBarraFinal(carpetas_.programa))));
}

void TForm2::ActualizarEstadoTabla() {
  if (estado_ == nullptr || grilla_ == nullptr) return;
  estado_->MostrarTabla(grilla_->Filas(), consultasEnTabla_);
}

void TForm2::ActualizarSeleccion() {
  // The grid's signal is connected before the constructor makes the status line, so this can be
  // called too early and must then do nothing.
  if (estado_ == nullptr || grilla_ == nullptr) return;
  const std::vector<std::int64_t> filas = grilla_->FilasMostradas(true);
  if (filas.empty()) {
    estado_->MostrarSeleccion(QString());
    return;
  }
  // The sum is kept in centavos as a whole number and turned into text only for display. completa
  // is false when rows without an exchange rate were left out, and the text then says so.
  const SumaPesos suma = SumarEnPesos(*ADOTable1, filas);
  estado_->MostrarSeleccion(
      QStringLiteral("Selección: %1, total $ %2%3")
          .arg(filas.size())
          .arg(
              QString::fromStdString(NumeroLocal(TextoDeCentavos(suma.centavos), DataSource1->Local(), true)))
          .arg(suma.completa ? QString() : QStringLiteral(" (sin las filas sin cotización)")));
}

// Puts back the last query's values, the window's place and the column widths; whatever was not
// saved keeps its current value. The type is found by code, so a list in another order still
// selects the right one.
void TForm2::RestaurarVentana() {
  const ValoresVentana valores = ValoresVentana::Leer(archivoIni_);
  for (std::size_t i = 0; i < tipos_.size(); ++i)
    if (valores.tipo && tipos_[i].first == *valores.tipo) cxComboBox1->setCurrentIndex(static_cast<int>(i));
  if (valores.ptoVta) edPos->setValue(*valores.ptoVta);
  if (valores.desde) edInicial->setValue(*valores.desde);
  if (valores.hasta) edFinal->setValue(*valores.hasta);
  // Size and position, kept within the screen the window would be on.
  if (valores.lugar) {
    // The saved centre may lie on a screen no longer connected; screenAt then gives null and the
    // window's own screen is used. The same happens when only a size was saved.
    const QScreen* pantalla =
        valores.conPosicion ? QGuiApplication::screenAt(valores.lugar->center()) : nullptr;
    if (pantalla == nullptr) pantalla = screen();
    setGeometry(pantalla != nullptr
                    ? LugarEnPantalla(*valores.lugar, valores.conPosicion, pantalla->availableGeometry())
                    : *valores.lugar);
  }
  // Done after setGeometry, so that leaving the maximized state returns to the saved size.
  if (valores.maximizada) setWindowState(windowState() | Qt::WindowMaximized);
  grilla_->PonerAnchos(valores.anchos);
}

void TForm2::RecordarVentana() {
  // A window never shown has no place of its own to remember.
  std::optional<QRect> lugar;
  // The native window exists only once it has been shown. For a maximized one the normal geometry
  // is saved, or the next start would take the full screen as its ordinary size.
  if (windowHandle() != nullptr) lugar = isMaximized() ? normalGeometry() : geometry();
  ValoresVentana::Escribir(archivoIni_, ultimaConsulta_, lugar, isMaximized(), grilla_->AnchosUsuario());
}

}  // namespace ocelar
