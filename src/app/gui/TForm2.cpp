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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "app/DatosLogin.h"
#include "app/DetalleComprobante.h"
#include "app/ErrorConfiguracion.h"
#include "app/ExportarFacturas.h"
#include "app/Main.h"
#include "app/PruebaConexion.h"
#include "app/ResumenConsulta.h"
#include "app/TablaFacturas.h"
#include "app/UltimoComprobante.h"
#include "app/gui/AnchosGrilla.h"
#include "app/gui/DialogoDetalle.h"
#include "app/gui/EtiquetaRecortada.h"
#include "app/gui/FiltroEnter.h"
#include "app/gui/ModeloFacturas.h"
#include "app/gui/ReporteErrores.h"
#include "platform/DbfTable.h"
#include "platform/IniFile.h"
#include "platform/Texto.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

constexpr const char* kSeccion = "Validacion";
constexpr int kAltoEdicion = 21;

// The window's font: Tahoma 8 points, 11 pixels high; without Tahoma a condensed sans-serif of about its
// width stands in, so the labels keep clear of the controls placed after them.
QFont Fuente(int pixeles, bool negrita = false) {
  QFont fuente;
  fuente.setFamilies(
      {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Sans Serif")});
  fuente.setPixelSize(pixeles);
  fuente.setBold(negrita);
  return fuente;
}

template <typename Control>
Control* Crear(QWidget* padre, const char* nombre) {
  auto* control = new Control(padre);
  control->setObjectName(QString::fromLatin1(nombre));
  return control;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
  auto* etiqueta = Crear<QLabel>(padre, nombre);
  etiqueta->setText(texto);
  etiqueta->move(x, y);
  etiqueta->adjustSize();
  return etiqueta;
}

QSpinBox* Giro(QWidget* padre, const char* nombre, int x, int y) {
  auto* giro = Crear<QSpinBox>(padre, nombre);
  // No bounds of the program's own: the whole range of a 32-bit whole number.
  giro->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  giro->setGeometry(x, y, 121, kAltoEdicion);
  return giro;
}

// The glyph of an edit's ellipsis button.
QIcon IconoPuntos(const QColor& color) {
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
  auto* edicion = Crear<QLineEdit>(padre, nombre);
  edicion->setGeometry(x, y, 239, kAltoEdicion);
  boton =
      new QAction(IconoPuntos(edicion->palette().color(QPalette::ButtonText)), QStringLiteral("…"), edicion);
  boton->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Boton"));
  boton->setToolTip(QStringLiteral("Elegir el archivo"));
  edicion->addAction(boton);
  auto* pulsador = new QToolButton(edicion);
  pulsador->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Pulsador"));
  pulsador->setDefaultAction(boton);
  pulsador->setFocusPolicy(Qt::StrongFocus);
  pulsador->setCursor(Qt::ArrowCursor);
  const int lado = kAltoEdicion - 2;
  pulsador->setGeometry(edicion->width() - lado - 1, 1, lado, lado);
  edicion->setTextMargins(0, 0, lado, 0);
  return edicion;
}

// The text with "&" before the first `letra`, which makes Alt+letra its shortcut; unchanged without one.
QString ConAtajo(const QString& texto, QChar letra) {
  const qsizetype donde = texto.indexOf(letra);
  if (donde < 0) return texto;
  QString marcado = texto;
  marcado.insert(donde, QLatin1Char('&'));
  return marcado;
}

void Atajo(QLabel* etiqueta, QChar letra, QWidget* companero) {
  etiqueta->setText(ConAtajo(etiqueta->text(), letra));
  etiqueta->setBuddy(companero);
  etiqueta->adjustSize();
}

void Atajo(QAbstractButton* boton, QChar letra) { boton->setText(ConAtajo(boton->text(), letra)); }

constexpr const char* kSeccionVentana = "Ventana";

}  // namespace

TForm2::TForm2(const Carpetas& carpetas, QWidget* AOwner, Dialogos& dialogos)
    : QMainWindow(AOwner),
      dialogos_(dialogos),
      carpetas_(carpetas),
      archivoIni_(carpetas.programa + kArchivoIni) {
  ConstruirComponentes();
  CargarConfiguracion();
  bloqueo_ = BloquearCarpeta(carpetas_.programa);
  const int noBorrada = BorrarTablaFacturas(carpetas_.programa);
  AbrirTablaFacturas();
  if (noBorrada != 0) {
    filasAnteriores_ = ADOTable1->RecordCount();
    tablaNoBorrada_ =
        QString::fromStdString(MotivoTablaNoBorrada(carpetas_.programa, noBorrada)) +
        QStringLiteral(": la tabla conserva %1 de una ejecución anterior")
            .arg(filasAnteriores_ == 1 ? QStringLiteral("1 comprobante")
                                       : QStringLiteral("%1 comprobantes").arg(filasAnteriores_));
  }
  FRutaAplicacion = carpetas_.programa;
  setWindowTitle(QStringLiteral("Ocelar — ") + QString::fromStdString(SinBarraFinal(carpetas_.programa)));
  for (const TipoCmp& tipo : TiposComprobante) cxComboBox1->addItem(QString::fromUtf8(tipo.Descripcion));
  cxComboBox1->setCurrentIndex(0);
  ConstruirExportacion();
  ConstruirTotales();
  ConstruirLineaEstado();
  if (!tablaNoBorrada_.isEmpty()) MostrarResultado(tablaNoBorrada_, {});
  PrepararTeclado();
  ConstruirHerramientas();
  RestaurarVentana();
}

TForm2::~TForm2() {
  consulta_.reset();
  herramienta_.reset();
  // A row the stopped query was filling is dropped, never written half.
  if (ADOTable1 && ADOTable1->HasPendingRow()) ADOTable1->Cancel();
  cursor_.reset();
  EjecutarProtegido(dialogos_, this, [this] {
    GuardarConfiguracion();
    RecordarVentana();
  });
}

void TForm2::ConstruirComponentes() {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Ocelar"));
  setFont(Fuente(11));
  resize(813, 536);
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
  cxComboBox1->setEditable(true);
  cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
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
  pbConsulta->setGeometry(134, 84, 206, kAltoEdicion);
  pbConsulta->setTextVisible(true);
  pbConsulta->hide();
  btnCancelar = Crear<QPushButton>(Panel1, "btnCancelar");
  btnCancelar->setText(QStringLiteral("Cancelar"));
  btnCancelar->setGeometry(353, 82, 75, 25);
  btnCancelar->hide();

  cxGrid1 = Crear<QTableView>(cxTabSheet1, "cxGrid1");
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGrid1->verticalHeader()->hide();
  cxGrid1->verticalHeader()->setDefaultSectionSize(19);
  consultas->addWidget(cxGrid1, 1);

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
  btnAbrirCarpeta->setPopupMode(QToolButton::MenuButtonPopup);
  btnAbrirCarpeta->setMenu(new QMenu(btnAbrirCarpeta));
  btnAbrirCarpeta->setGeometry(340, 22, 130, 23);

  cxPageControl1->addTab(cxTabSheet2, QStringLiteral("Configuración"));
  cxPageControl1->setCurrentIndex(0);
  paginaAnterior_ = cxTabSheet1;

  ConectarEventos();
  connect(botonCertificado, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { edCertificadoPropertiesButtonClick(); }); });
  connect(botonClave, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { edClavePropertiesButtonClick(); }); });
}

// Every handler runs inside the standard error report.
void TForm2::ConectarEventos() {
  connect(cxButton1, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { cxButton1Click(); }); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] {
    if (cancelacion_) cancelacion_->Cancelar();
  });
  connect(edCUIT, &QLineEdit::editingFinished, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { edCUITExit(); }); });
  connect(btnAbrirCarpeta, &QToolButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnAbrirCarpetaClick(); }); });
  // A tab sheet is hidden when another becomes current and shown when it becomes current, in that order.
  connect(cxPageControl1, &QTabWidget::currentChanged, this, [this](int indice) {
    QWidget* anterior = paginaAnterior_;
    QWidget* actual = cxPageControl1->widget(indice);
    paginaAnterior_ = actual;
    if (anterior == cxTabSheet2 && actual != cxTabSheet2)
      EjecutarProtegido(dialogos_, this, [this] { cxTabSheet2Hide(); });
    if (actual == cxTabSheet2 && anterior != cxTabSheet2)
      EjecutarProtegido(dialogos_, this, [this] { cxTabSheet2Show(); });
  });
}

void TForm2::AbrirTablaFacturas() {
  ADOTable1 = ocelar::AbrirTablaFacturas(carpetas_.programa);
  DataSource1 = std::make_unique<ModeloFacturas>(*ADOTable1);
  PrepararGrilla();
}

std::int32_t TForm2::CodigoTipoCmp(int Index) const {
  return TiposComprobante.at(static_cast<std::size_t>(Index)).TipoAfip;
}

void TForm2::CargarConfiguracion() {
  IniFile& ini = archivoIni_;
  edCertificado->setText(QString::fromStdString(ini.ReadStringForEdit(kSeccion, "Certificado", "")));
  edClave->setText(QString::fromStdString(ini.ReadStringForEdit(kSeccion, "Clave", "")));
  edCUIT->setText(QString::fromStdString(ini.ReadStringForEdit(kSeccion, "CUIT", "")));
  cxCheckBox1->setChecked(ini.ReadStringForEdit(kSeccion, "HOMO", "0") == "1");
}

void TForm2::GuardarConfiguracion() {
  // Key by key: a value the user did not edit keeps its bytes (a path that is not UTF-8 among them).
  IniFile& ini = archivoIni_;
  ini.WriteStringIfEdited(kSeccion, "Certificado", edCertificado->text().toStdString());
  ini.WriteStringIfEdited(kSeccion, "Clave", edClave->text().toStdString());
  ini.WriteStringIfEdited(kSeccion, "CUIT", edCUIT->text().toStdString());
  ini.WriteStringIfEdited(kSeccion, "HOMO", cxCheckBox1->isChecked() ? "1" : "0");
}

void TForm2::cxTabSheet2Show() { CargarConfiguracion(); }

void TForm2::cxTabSheet2Hide() { GuardarConfiguracion(); }

void TForm2::edCertificadoPropertiesButtonClick() {
  ElegirArchivo(edCertificado, QStringLiteral("Elegir el certificado"));
}

void TForm2::edClavePropertiesButtonClick() {
  ElegirArchivo(edClave, QStringLiteral("Elegir la clave privada"));
}

void TForm2::edCUITExit() {
  const QString texto = edCUIT->text();
  // The message box takes the focus from the field, which would report the same text once more.
  if (texto == cuitVerificado_) return;
  cuitVerificado_ = texto;
  std::string cuit = texto.toStdString();
  std::erase(cuit, '-');
  if (Recortar(cuit).empty()) return;
  try {
    ConvertirCuit(cuit);
  } catch (const ErrorConfiguracion& e) {
    dialogos_.Mensaje(this, QString::fromStdString(e.what()));
  }
}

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

void TForm2::btnAbrirCarpetaClick() {
  if (Ocupada()) return;
  if (const std::optional<QString> elegida = dialogos_.AbrirCarpeta(this)) emit CarpetaElegida(*elegida);
}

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
      if (!Ocupada()) emit CarpetaElegida(elegida);
    });
  }
  menu->setEnabled(n > 0);
}

void TForm2::cxButton1Click() {
  // One query at a time, and none while a tool runs, whichever way this was reached.
  if (Ocupada()) return;
  // Text being typed in a spin edit counts once it reads as a number; otherwise the last value stands.
  for (QSpinBox* giro : {edInicial, edFinal, edPos}) giro->interpretText();
  const std::int32_t aDesde = edInicial->value();
  const std::int32_t aHasta = edFinal->value();
  const std::int32_t aPtoVta = edPos->value();

  const std::optional<std::int32_t> tipo = TipoElegido(true);
  if (!tipo) return;

  // The control that had the focus gets it back when the query ends ("Consultar" loses it while disabled).
  focoAntes_ = QApplication::focusWidget();
  ultimaConsulta_ = ValoresConsulta{*tipo, aPtoVta, aDesde, aHasta};
  resultado_.reset();
  progresoActual_ = 0;
  progresoTotal_ = 0;
  MostrarResultado(QStringLiteral("Consultando…"));
  IniciarIndicadoresConsulta();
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

std::optional<std::int32_t> TForm2::TipoElegido(bool enEstado) {
  // The box takes typed text: only a catalogue description names a voucher type.
  const QString texto = cxComboBox1->currentText();
  const int indice = cxComboBox1->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (indice < 0) {
    if (enEstado) MostrarResultado(QStringLiteral("Tipo de comprobante no válido: ") + texto);
    dialogos_.Mensaje(this, QStringLiteral("Tipo de comprobante no válido: ") + texto);
    return std::nullopt;
  }
  if (indice != cxComboBox1->currentIndex()) cxComboBox1->setCurrentIndex(indice);
  return CodigoTipoCmp(indice);
}

void TForm2::MostrarFinConsulta(const std::exception_ptr& fallo) {
  const std::int32_t desde = ultimaConsulta_ ? ultimaConsulta_->desde : 0;
  if (fallo) {
    MostrarResultado(QString::fromStdString(
        ResumenFallo(desde, progresoActual_, progresoTotal_, MensajeDeExcepcion(fallo).toStdString())));
  } else if (resultado_) {
    MostrarResultado(QString::fromStdString(ResumenConsulta(*resultado_, desde)), resultado_->avisos);
  } else {
    MostrarResultado(QString());
  }
}

void TForm2::RestaurarFoco() {
  if (focoAntes_ != nullptr && focoAntes_->isEnabled() && focoAntes_->isVisible()) focoAntes_->setFocus();
  focoAntes_.clear();
}

void TForm2::ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                                   std::int32_t aHasta) {
  // Written on the query's thread before it ends, read on this one once it has.
  auto resultado = std::make_shared<ResultadoConsulta>();
  consulta_ = std::make_unique<ConsultaEnHilo>(
      *this, *this, *ADOTable1, cancelacion_,
      [aTipoCmp, aPtoVta, aDesde, aHasta, carpetas = carpetas_, resultado](InformeConsulta& informe,
                                                                           DataSet& tabla) {
        *resultado =
            ocelar::ConsultarComprobantes(aTipoCmp, aPtoVta, aDesde, aHasta, carpetas, tabla, informe);
      },
      [this, resultado](std::exception_ptr fallo) {
        if (!fallo) AnotarResultado(*resultado);
        AlTerminarConsulta(std::move(fallo));
      });
}

void TForm2::AlTerminarConsulta(std::exception_ptr fallo) {
  consulta_.reset();
  TerminarIndicadoresConsulta();
  MostrarFinConsulta(fallo);
  RestaurarFoco();
  // After the cursor is back, as a failure of the command reaches the standard error report.
  if (fallo) EjecutarProtegido(dialogos_, this, [&fallo] { std::rethrow_exception(fallo); });
  emit ConsultaTerminada();
  if (cerrarAlTerminar_) close();
}

void TForm2::closeEvent(QCloseEvent* evento) {
  if (Ocupada() && cancelacion_) cancelacion_->Cancelar();
  if (consulta_ || herramienta_) {
    // Closed once the thread of the query or the tool has ended, which the token makes at once.
    cerrarAlTerminar_ = true;
    evento->ignore();
    return;
  }
  QMainWindow::closeEvent(evento);
}

void TForm2::IniciarOcupacion() {
  cerrarAlTerminar_ = false;
  cancelacion_ = std::make_shared<TokenCancelacion>();
  ActivarComandos(false);
}

void TForm2::IniciarIndicadoresConsulta() {
  consultando_ = true;
  IniciarOcupacion();
  // The strip and "Cancelar" wait for the first voucher: a query that its checks or its settings refuse
  // never shows them.
  btnCancelar->setEnabled(true);
}

void TForm2::IniciarIndicadoresHerramienta(QPushButton* cancelar) {
  IniciarOcupacion();
  cursor_.emplace();
  if (cancelar == btnCancelar) {
    // The strip runs without a count: a tool makes one call, or a login and one call.
    pbConsulta->setRange(0, 0);
    pbConsulta->show();
  }
  cancelar->setEnabled(true);
  cancelar->show();
}

void TForm2::TerminarIndicadoresConsulta() {
  cursor_.reset();
  btnCancelar->hide();
  pbConsulta->hide();
  pbConsulta->reset();
  if (btnCancelarPrueba != nullptr) btnCancelarPrueba->hide();
  consultando_ = false;
  ActivarComandos(true);
}

void TForm2::ActivarComandos(bool activos) {
  cxButton1->setEnabled(activos);
  btnAbrirCarpeta->setEnabled(activos);
  if (btnExportar != nullptr) btnExportar->setEnabled(activos);
  if (acExportar != nullptr) acExportar->setEnabled(activos);
  ActivarHerramientas(activos);
}

void TForm2::Mensaje(const std::string& texto) { dialogos_.Mensaje(this, QString::fromStdString(texto)); }

void TForm2::CursorOcupado(bool ocupado) {
  if (!ocupado) {
    cursor_.reset();
  } else if (!cursor_) {
    cursor_.emplace();
  }
}

void TForm2::MostrarConfiguracion() { cxPageControl1->setCurrentWidget(cxTabSheet2); }

void TForm2::Progreso(std::int64_t actual, std::int64_t total) {
  progresoActual_ = actual;  // 0 while logging in
  progresoTotal_ = total;
  constexpr std::int64_t kMaximo = std::numeric_limits<int>::max();
  if (total > 0 && total <= kMaximo) {
    pbConsulta->setRange(0, static_cast<int>(total));
    pbConsulta->setValue(static_cast<int>(std::clamp<std::int64_t>(actual, 0, total)));
  } else {
    // A range longer than the bar counts: shown in thousandths.
    pbConsulta->setRange(0, 1000);
    pbConsulta->setValue(
        total > 0 ? static_cast<int>(std::clamp<std::int64_t>(actual, 0, total) * 1000 / total) : 0);
  }
  pbConsulta->setFormat(actual == 0 ? QStringLiteral("Ingresando a AFIP…")
                                    : QStringLiteral("Comprobante %1 de %2").arg(actual).arg(total));
  pbConsulta->show();
  btnCancelar->show();
}

void TForm2::Aviso(const std::string& texto) { MostrarResultado(QString::fromStdString(texto)); }

DataSet& TForm2::TablaFacturas() { return *ADOTable1; }

void TForm2::PrepararGrilla() {
  ordenGrilla_ = new QSortFilterProxyModel(cxGrid1);
  ordenGrilla_->setObjectName(QStringLiteral("ordenGrilla"));
  ordenGrilla_->setSortRole(ModeloFacturas::RolOrden);
  ordenGrilla_->setSourceModel(DataSource1.get());
  cxGrid1->setModel(ordenGrilla_);
  QHeaderView* encabezado = cxGrid1->horizontalHeader();
  // No column sorts at start: the rows show in the query's order until a header is clicked.
  encabezado->setSortIndicatorClearable(true);
  encabezado->setSortIndicator(-1, Qt::AscendingOrder);
  cxGrid1->setSortingEnabled(true);
  ajustandoAnchos_ = true;
  AjustarAnchosIniciales(*cxGrid1);
  ajustandoAnchos_ = false;
  // A width the user drags is kept, and remembered at close.
  connect(encabezado, &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
    const auto& columnas = ModeloFacturas::Columnas();
    if (ajustandoAnchos_ || columna < 0 || static_cast<std::size_t>(columna) >= columnas.size()) return;
    anchosUsuario_[columnas[static_cast<std::size_t>(columna)].campo] = ancho;
  });

  acCopiar = new QAction(QStringLiteral("&Copiar"), cxGrid1);
  acCopiar->setObjectName(QStringLiteral("acCopiar"));
  acCopiar->setShortcut(QKeySequence::Copy);
  acCopiar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(acCopiar, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { CopiarSeleccion(); }); });
  cxGrid1->addAction(acCopiar);
  acExportar = new QAction(QStringLiteral("&Exportar…"), cxGrid1);
  acExportar->setObjectName(QStringLiteral("acExportar"));
  connect(acExportar, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { ExportarGrilla(); }); });
  cxGrid1->addAction(acExportar);
  cxGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

std::vector<std::int64_t> TForm2::FilasDeLaGrilla(bool soloSeleccion) const {
  std::vector<std::int64_t> filas;
  if (ordenGrilla_ == nullptr) return filas;
  const QItemSelectionModel* seleccion = cxGrid1->selectionModel();
  for (int fila = 0; fila < ordenGrilla_->rowCount(); ++fila) {
    const QModelIndex indice = ordenGrilla_->index(fila, 0);
    if (soloSeleccion && (seleccion == nullptr || !seleccion->isRowSelected(fila, QModelIndex()))) continue;
    filas.push_back(ordenGrilla_->mapToSource(indice).row());
  }
  return filas;
}

void TForm2::CopiarSeleccion() {
  const std::vector<std::int64_t> filas = FilasDeLaGrilla(true);
  if (filas.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(TextoTabulado(*ADOTable1, filas)));
}

void TForm2::ConstruirExportacion() {
  btnExportar = Crear<QPushButton>(Panel1, "btnExportar");
  btnExportar->setText(QStringLiteral("Exportar…"));
  btnExportar->setGeometry(730, 82, 75, 25);
  btnExportar->show();
  connect(btnExportar, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { ExportarGrilla(); }); });
}

void TForm2::ExportarGrilla() {
  if (Ocupada()) return;
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) carpeta = QDir::homePath();
  const std::optional<QString> archivo = dialogos_.GuardarArchivo(
      this, QStringLiteral("Exportar comprobantes"),
      QDir(carpeta).filePath(QStringLiteral("Comprobantes.xlsx")),
      {QStringLiteral("Libro de Excel (*.xlsx)"), QStringLiteral("CSV, texto separado por comas (*.csv)")});
  if (!archivo) return;
  const std::vector<std::int64_t> filas = FilasDeLaGrilla(false);
  const CursorEspera cursor;
  Exportar(*ADOTable1, filas, archivo->toStdString());
  const QString cuantos = filas.size() == 1
                              ? QStringLiteral("Se exportó 1 comprobante")
                              : QStringLiteral("Se exportaron %1 comprobantes").arg(filas.size());
  dialogos_.Mensaje(this, cuantos + QStringLiteral(" a ") + QDir::toNativeSeparators(*archivo));
}

void TForm2::ConstruirTotales() {
  auto* consultas = qobject_cast<QVBoxLayout*>(cxTabSheet1->layout());
  pnTotales = Crear<QWidget>(cxTabSheet1, "pnTotales");
  auto* disposicion = new QVBoxLayout(pnTotales);
  disposicion->setContentsMargins(4, 2, 4, 2);
  disposicion->setSpacing(2);
  lbFilas = Crear<QLabel>(pnTotales, "lbFilas");
  disposicion->addWidget(lbFilas);
  tvTotales = Crear<QTableWidget>(pnTotales, "tvTotales");
  tvTotales->setColumnCount(7);
  tvTotales->setHorizontalHeaderLabels({QStringLiteral("Comprobante"), QStringLiteral("Moneda"),
                                        QStringLiteral("Cantidad"), QStringLiteral("IMPNETO"),
                                        QStringLiteral("IMPIVA"), QStringLiteral("IMPTRIB"),
                                        QStringLiteral("IMPTOTAL")});
  tvTotales->verticalHeader()->hide();
  tvTotales->verticalHeader()->setDefaultSectionSize(19);
  tvTotales->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvTotales->setSelectionMode(QAbstractItemView::NoSelection);
  tvTotales->setFocusPolicy(Qt::NoFocus);
  tvTotales->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tvTotales->horizontalHeader()->setStretchLastSection(false);
  disposicion->addWidget(tvTotales);
  if (consultas != nullptr) consultas->addWidget(pnTotales);

  connect(DataSource1.get(), &QAbstractItemModel::rowsInserted, this, [this] { PedirTotales(); });
  connect(DataSource1.get(), &QAbstractItemModel::dataChanged, this, [this] { PedirTotales(); });
  connect(DataSource1.get(), &QAbstractItemModel::modelReset, this, [this] { PedirTotales(); });
  ActualizarTotales();
}

void TForm2::PedirTotales() {
  if (totalesPendientes_) return;
  totalesPendientes_ = true;
  QTimer::singleShot(0, this, [this] {
    totalesPendientes_ = false;
    ActualizarTotales();
  });
}

void TForm2::ActualizarTotales() {
  totales_.Actualizar(*ADOTable1);
  const std::int64_t filas = totales_.Filas();
  QString cuenta =
      filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas);
  if (filasAnteriores_ > 0) cuenta += QStringLiteral(" (%1 de una ejecución anterior)").arg(filasAnteriores_);
  lbFilas->setText(cuenta);

  const std::vector<LineaTotales>& lineas = totales_.Lineas();
  tvTotales->setRowCount(static_cast<int>(lineas.size()));
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const LineaTotales& linea = lineas[i];
    const int fila = static_cast<int>(i);
    QString tipo = QStringLiteral("Tipo %1").arg(linea.tipo);
    for (const TipoCmp& t : TiposComprobante)
      if (t.TipoAfip == linea.tipo) tipo = QString::fromUtf8(t.Descripcion);
    const auto poner = [&](int columna, const QString& texto, bool numero, const QString& ayuda = {}) {
      auto* celda = new QTableWidgetItem(texto);
      celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter)
                                     : (Qt::AlignLeft | Qt::AlignVCenter));
      if (!ayuda.isEmpty()) celda->setToolTip(ayuda);
      tvTotales->setItem(fila, columna, celda);
    };
    poner(0, tipo, false);
    poner(1, QString::fromStdString(linea.moneda), false);
    poner(2, QString::number(linea.filas), true);
    for (std::size_t k = 0; k < linea.centavos.size(); ++k) {
      QString texto = QString::fromStdString(TextoDeCentavos(linea.centavos[k]));
      QString ayuda;
      if (linea.EsExtranjera()) {
        if (linea.cotizacionCompleta) {
          texto +=
              QStringLiteral(" ($ %1)").arg(QString::fromStdString(TextoDeCentavos(linea.centavosPesos[k])));
          ayuda = QStringLiteral("Entre paréntesis, en pesos: cada importe por su MONCOTIZ");
        } else {
          texto += QStringLiteral(" ($ ?)");
          ayuda = QStringLiteral("Hay comprobantes sin una cotización (MONCOTIZ) que se pueda leer");
        }
      }
      poner(3 + static_cast<int>(k), texto, true, ayuda);
    }
  }
  // Room for up to four lines; more scroll.
  const int visibles = std::clamp(static_cast<int>(lineas.size()), 1, 4);
  tvTotales->setFixedHeight(tvTotales->horizontalHeader()->sizeHint().height() + visibles * 19 +
                            2 * tvTotales->frameWidth());
  tvTotales->setVisible(!lineas.empty());
}

void TForm2::ConstruirHerramientas() {
  btnUltimo = Crear<QPushButton>(Panel1, "btnUltimo");
  btnUltimo->setText(QStringLiteral("Último"));
  btnUltimo->setToolTip(
      QStringLiteral("Trae de AFIP el último comprobante autorizado de este tipo y punto de venta"));
  btnUltimo->setGeometry(480, 57, 75, 25);
  btnUltimo->show();
  connect(btnUltimo, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnUltimoClick(); }); });

  btnProbarConexion = Crear<QPushButton>(Panel2, "btnProbarConexion");
  btnProbarConexion->setText(QStringLiteral("Probar conexión"));
  btnProbarConexion->setToolTip(QStringLiteral(
      "Guarda la configuración y prueba el certificado, la clave, el CUIT y el acceso a AFIP"));
  btnProbarConexion->setGeometry(160, 110, 110, 25);
  btnProbarConexion->show();
  connect(btnProbarConexion, &QPushButton::clicked, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { btnProbarConexionClick(); }); });
  btnCancelarPrueba = Crear<QPushButton>(Panel2, "btnCancelarPrueba");
  btnCancelarPrueba->setText(QStringLiteral("Cancelar"));
  btnCancelarPrueba->setGeometry(280, 110, 75, 25);
  btnCancelarPrueba->hide();
  connect(btnCancelarPrueba, &QPushButton::clicked, this, [this] {
    if (herramienta_ && cancelacion_) cancelacion_->Cancelar();
  });

  // The results of the last check, under the settings; hidden until the first.
  pnPrueba = Crear<QWidget>(cxTabSheet2, "pnPrueba");
  auto* disposicion = new QVBoxLayout(pnPrueba);
  disposicion->setContentsMargins(16, 8, 16, 8);
  disposicion->setSpacing(6);
  lbCertificado = Crear<QLabel>(pnPrueba, "lbCertificado");
  lbCertificado->setTextFormat(Qt::PlainText);
  lbCertificado->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lbCertificado->setWordWrap(true);
  disposicion->addWidget(lbCertificado);
  tvPrueba = Crear<QTableWidget>(pnPrueba, "tvPrueba");
  tvPrueba->setColumnCount(3);
  tvPrueba->setHorizontalHeaderLabels(
      {QStringLiteral("Comprobación"), QStringLiteral("Resultado"), QStringLiteral("Detalle")});
  tvPrueba->verticalHeader()->hide();
  tvPrueba->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvPrueba->setSelectionBehavior(QAbstractItemView::SelectRows);
  tvPrueba->setWordWrap(false);
  tvPrueba->verticalHeader()->setDefaultSectionSize(21);
  tvPrueba->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tvPrueba->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tvPrueba->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  disposicion->addWidget(tvPrueba);
  pnPrueba->hide();
  if (auto* configuracion = qobject_cast<QVBoxLayout*>(cxTabSheet2->layout())) {
    configuracion->insertWidget(1, pnPrueba);
  }

  // Keyboard: Alt+M and Alt+B, and each button in the tab order after the field it serves.
  Atajo(btnUltimo, u'm');
  Atajo(btnProbarConexion, u'b');
  Atajo(btnCancelarPrueba, u'a');
  setTabOrder(edFinal, btnUltimo);
  setTabOrder(btnUltimo, cxButton1);
  setTabOrder(cxCheckBox1, btnProbarConexion);
  setTabOrder(btnProbarConexion, btnCancelarPrueba);

  connect(cxGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& indice) {
    EjecutarProtegido(dialogos_, this, [this, indice] { cxGrid1DblClick(indice); });
  });
}

void TForm2::ActivarHerramientas(bool activas) {
  if (btnUltimo != nullptr) btnUltimo->setEnabled(activas);
  if (btnProbarConexion != nullptr) btnProbarConexion->setEnabled(activas);
}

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
        if (edInicial->value() == 0) edInicial->setValue(1);
      });
}

void TForm2::EjecutarHerramienta(QPushButton* cancelar,
                                 std::function<void(const std::shared_ptr<TokenCancelacion>&)> trabajo,
                                 std::function<void()> mostrar) {
  // The button loses the focus while disabled; it comes back when the tool ends, as after a query.
  focoAntes_ = QApplication::focusWidget();
  IniciarIndicadoresHerramienta(cancelar);
  try {
    herramienta_ = std::make_unique<TareaEnHilo>(
        *this, cancelacion_,
        [trabajo = std::move(trabajo), cancelacion = cancelacion_](TareaEnHilo::Puente&) {
          trabajo(cancelacion);
        },
        [this, mostrar = std::move(mostrar)](std::exception_ptr fallo) {
          AlTerminarHerramienta(std::move(fallo), mostrar);
        });
  } catch (...) {
    // No thread: the window is free again, and the failure goes to the standard error report.
    TerminarIndicadoresConsulta();
    RestaurarFoco();
    throw;
  }
}

void TForm2::AlTerminarHerramienta(std::exception_ptr fallo, const std::function<void()>& mostrar) {
  // "Cancelar" or the closing of the window: whatever came is left unshown. Read before the thread goes,
  // whose end sets the token.
  const bool cancelada = cancelacion_ && cancelacion_->Cancelado();
  herramienta_.reset();
  TerminarIndicadoresConsulta();
  RestaurarFoco();
  if (!cancelada) {
    if (fallo) {
      EjecutarProtegido(dialogos_, this, [&fallo] { std::rethrow_exception(fallo); });
    } else {
      EjecutarProtegido(dialogos_, this, mostrar);
    }
  }
  emit HerramientaTerminada();
  if (cerrarAlTerminar_) close();
}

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
  EjecutarHerramienta(
      btnCancelarPrueba,
      [prueba, carpetas = carpetas_](const std::shared_ptr<TokenCancelacion>& cancelacion) {
        *prueba = ProbarConexion(carpetas, cancelacion);
      },
      [this, prueba] { MostrarPrueba(*prueba); });
}

void TForm2::MostrarPrueba(const PruebaConexion& prueba) {
  if (const auto& certificado = prueba.certificado) {
    lbCertificado->setText(QStringLiteral("Titular del certificado: %1\nEmitido por: %2\nVálido del %3 al %4")
                               .arg(QString::fromStdString(certificado->titular),
                                    QString::fromStdString(certificado->emisor),
                                    QString::fromStdString(TextoFechaUtc(certificado->validoDesde)),
                                    QString::fromStdString(TextoFechaUtc(certificado->validoHasta))));
  } else {
    lbCertificado->setText(QStringLiteral("No se pudo leer el certificado."));
  }
  tvPrueba->setRowCount(static_cast<int>(prueba.comprobaciones.size()));
  for (std::size_t i = 0; i < prueba.comprobaciones.size(); ++i) {
    const Comprobacion& c = prueba.comprobaciones[i];
    const int fila = static_cast<int>(i);
    QString estado;
    QColor color;
    switch (c.estado) {
      case EstadoComprobacion::Correcta:
        estado = QStringLiteral("Correcta");
        color = QColor(0x1b, 0x7a, 0x2e);
        break;
      case EstadoComprobacion::Fallida:
        estado = QStringLiteral("Fallida");
        color = QColor(0xb0, 0x1c, 0x1c);
        break;
      case EstadoComprobacion::Omitida:
        estado = QStringLiteral("Omitida");
        color = palette().color(QPalette::Disabled, QPalette::Text);
        break;
    }
    auto* nombre = new QTableWidgetItem(QString::fromStdString(c.nombre));
    auto* resultado = new QTableWidgetItem(estado);
    resultado->setForeground(color);
    QFont negrita = resultado->font();
    negrita.setBold(true);
    resultado->setFont(negrita);
    auto* detalle = new QTableWidgetItem(QString::fromStdString(c.detalle));
    detalle->setToolTip(detalle->text());
    tvPrueba->setItem(fila, 0, nombre);
    tvPrueba->setItem(fila, 1, resultado);
    tvPrueba->setItem(fila, 2, detalle);
  }
  // Every check shows at once; a long detail reads whole in its tooltip.
  tvPrueba->setFixedHeight(tvPrueba->horizontalHeader()->sizeHint().height() +
                           tvPrueba->rowCount() * tvPrueba->verticalHeader()->defaultSectionSize() +
                           2 * tvPrueba->frameWidth());
  pnPrueba->show();
}

void TForm2::cxGrid1DblClick(const QModelIndex& indice) {
  if (Ocupada() || !indice.isValid() || ordenGrilla_ == nullptr) return;
  const std::int64_t fila = ordenGrilla_->mapToSource(indice).row();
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
        auto* dialogo = new DialogoDetalle(*resultado->detalle, this);
        dialogo->show();
      });
}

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

  setTabOrder(cxComboBox1, edPos);
  setTabOrder(edPos, edInicial);
  setTabOrder(edInicial, edFinal);
  setTabOrder(edFinal, cxButton1);
  setTabOrder(cxButton1, btnCancelar);
  setTabOrder(btnCancelar, btnExportar);
  setTabOrder(btnExportar, cxGrid1);
  cxComboBox1->setFocus();
}

void TForm2::ConstruirLineaEstado() {
  QStatusBar* estado = statusBar();
  estado->setObjectName(QStringLiteral("stEstado"));
  lbModo = Crear<QLabel>(estado, "lbModo");
  lbModo->setAutoFillBackground(true);
  lbModo->setContentsMargins(6, 0, 6, 0);
  lbCuit = Crear<QLabel>(estado, "lbCuit");
  lbCarpeta = new EtiquetaRecortada(Qt::ElideMiddle, estado);
  lbCarpeta->setObjectName(QStringLiteral("lbCarpeta"));
  lbResultado = new EtiquetaRecortada(Qt::ElideRight, estado);
  lbResultado->setObjectName(QStringLiteral("lbResultado"));
  lbAvisos = new EtiquetaRecortada(Qt::ElideRight, estado);
  lbAvisos->setObjectName(QStringLiteral("lbAvisos"));
  estado->addWidget(lbModo);
  estado->addWidget(lbCuit);
  // The folder takes the room its text needs while there is some; the result and the notices share the rest.
  lbCarpeta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  estado->addWidget(lbCarpeta);
  estado->addWidget(lbResultado, 3);
  estado->addWidget(lbAvisos, 2);
  lbAvisos->hide();
  // After the settings tab's own handlers, which load or save the file.
  connect(cxPageControl1, &QTabWidget::currentChanged, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { ActualizarEstadoConfiguracion(); }); });
  ActualizarEstadoConfiguracion();
}

void TForm2::ActualizarEstadoConfiguracion() {
  const IniFile& ini = archivoIni_;
  const bool homologacion = ini.ReadString(kSeccion, "HOMO", "0") == "1";
  QFont fuente = lbModo->font();
  fuente.setBold(true);
  lbModo->setFont(fuente);
  QPalette colores = statusBar()->palette();
  if (homologacion) {
    // Test mode stands out: dark text on amber.
    colores.setColor(QPalette::Window, QColor(0xF5, 0xA6, 0x23));
    colores.setColor(QPalette::WindowText, Qt::black);
  }
  lbModo->setPalette(colores);
  lbModo->setText(homologacion ? QStringLiteral("HOMOLOGACIÓN") : QStringLiteral("PRODUCCIÓN"));
  lbModo->setToolTip(homologacion ? QStringLiteral("Servicios de prueba de AFIP (HOMO=1 en Ocelar.ini)")
                                  : QStringLiteral("Servicios reales de AFIP"));
  const QString cuit = QString::fromStdString(ini.ReadString(kSeccion, "CUIT", ""));
  lbCuit->setText(cuit.isEmpty() ? QStringLiteral("CUIT sin configurar") : QStringLiteral("CUIT ") + cuit);
  lbCarpeta->PonerTexto(QDir::toNativeSeparators(QString::fromStdString(SinBarraFinal(carpetas_.programa))));
}

void TForm2::MostrarResultado(const QString& texto, const std::vector<AvisoWsfev1>& avisos) {
  lbResultado->PonerTexto(texto);
  QStringList lineas;
  for (const AvisoWsfev1& aviso : avisos)
    lineas << QStringLiteral("%1: %2").arg(QString::number(aviso.Code), QString::fromStdString(aviso.Msg));
  lbAvisos->PonerTexto(
      lineas.isEmpty() ? QString() : QStringLiteral("AFIP informa: ") + lineas.join(QStringLiteral(" · ")));
  lbAvisos->setVisible(!lineas.isEmpty());
}

void TForm2::RestaurarVentana() {
  const IniFile& ini = archivoIni_;
  const int tipo = ini.ReadInteger(kSeccionVentana, "TipoCmp", 0);
  for (std::size_t i = 0; i < TiposComprobante.size(); ++i)
    if (TiposComprobante[i].TipoAfip == tipo) cxComboBox1->setCurrentIndex(static_cast<int>(i));
  edPos->setValue(ini.ReadInteger(kSeccionVentana, "PtoVta", edPos->value()));
  edInicial->setValue(ini.ReadInteger(kSeccionVentana, "Desde", edInicial->value()));
  edFinal->setValue(ini.ReadInteger(kSeccionVentana, "Hasta", edFinal->value()));

  // Size and position, kept within the screen the window would be on.
  const int ancho = ini.ReadInteger(kSeccionVentana, "Ancho", 0);
  const int alto = ini.ReadInteger(kSeccionVentana, "Alto", 0);
  if (ancho > 0 && alto > 0) {
    QRect lugar(ini.ReadInteger(kSeccionVentana, "X", 0), ini.ReadInteger(kSeccionVentana, "Y", 0), ancho,
                alto);
    const bool conPosicion = ini.ValueExists(kSeccionVentana, "X") && ini.ValueExists(kSeccionVentana, "Y");
    const QScreen* pantalla = conPosicion ? QGuiApplication::screenAt(lugar.center()) : nullptr;
    if (pantalla == nullptr) pantalla = screen();
    if (pantalla != nullptr) {
      const QRect disponible = pantalla->availableGeometry();
      // A size remembered on a larger screen: most of this one, centred, so that the frame fits too.
      if (lugar.width() > disponible.width() || lugar.height() > disponible.height()) {
        lugar.setSize(lugar.size().boundedTo(disponible.size() * 9 / 10));
        lugar.moveCenter(disponible.center());
      }
      if (!conPosicion || !disponible.intersects(lugar)) lugar.moveCenter(disponible.center());
      if (lugar.right() > disponible.right()) lugar.moveRight(disponible.right());
      if (lugar.bottom() > disponible.bottom()) lugar.moveBottom(disponible.bottom());
      if (lugar.left() < disponible.left()) lugar.moveLeft(disponible.left());
      if (lugar.top() < disponible.top()) lugar.moveTop(disponible.top());
    }
    setGeometry(lugar);
  }
  if (ini.ReadString(kSeccionVentana, "Maximizada", "0") == "1")
    setWindowState(windowState() | Qt::WindowMaximized);

  // "CAMPO:ancho,CAMPO:ancho"; a field the grid lacks or a width out of bounds is passed over.
  const QStringList anchos =
      QString::fromStdString(ini.ReadString(kSeccionVentana, "Columnas", "")).split(u',', Qt::SkipEmptyParts);
  const auto& columnas = ModeloFacturas::Columnas();
  for (const QString& par : anchos) {
    const QStringList partes = par.split(u':');
    bool numero = false;
    const int valor = partes.size() == 2 ? partes[1].trimmed().toInt(&numero) : 0;
    if (!numero || valor < 8 || valor > 4000) continue;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
      if (partes[0].trimmed().compare(QLatin1String(columnas[i].campo), Qt::CaseInsensitive) != 0) continue;
      cxGrid1->setColumnWidth(static_cast<int>(i), valor);  // recorded as the user's by sectionResized
      anchosUsuario_[columnas[i].campo] = valor;
    }
  }
}

void TForm2::RecordarVentana() {
  IniFile& ini = archivoIni_;
  if (ultimaConsulta_) {
    ini.WriteString(kSeccionVentana, "TipoCmp", std::to_string(ultimaConsulta_->tipo));
    ini.WriteString(kSeccionVentana, "PtoVta", std::to_string(ultimaConsulta_->ptoVta));
    ini.WriteString(kSeccionVentana, "Desde", std::to_string(ultimaConsulta_->desde));
    ini.WriteString(kSeccionVentana, "Hasta", std::to_string(ultimaConsulta_->hasta));
  }
  // A window never shown has no place of its own to remember.
  if (windowHandle() != nullptr) {
    const bool maximizada = isMaximized();
    const QRect lugar = maximizada ? normalGeometry() : geometry();
    ini.WriteString(kSeccionVentana, "X", std::to_string(lugar.x()));
    ini.WriteString(kSeccionVentana, "Y", std::to_string(lugar.y()));
    ini.WriteString(kSeccionVentana, "Ancho", std::to_string(lugar.width()));
    ini.WriteString(kSeccionVentana, "Alto", std::to_string(lugar.height()));
    ini.WriteString(kSeccionVentana, "Maximizada", maximizada ? "1" : "0");
  }
  if (!anchosUsuario_.empty()) {
    std::string texto;
    for (const auto& [campo, ancho] : anchosUsuario_)
      texto += (texto.empty() ? "" : ",") + campo + ":" + std::to_string(ancho);
    ini.WriteString(kSeccionVentana, "Columnas", texto);
  }
}

}  // namespace ocelar
