#include "app/gui/TForm2.h"

#include <QAction>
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
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "app/ExportarFacturas.h"
#include "app/Main.h"
#include "app/TablaFacturas.h"
#include "app/gui/AnchosGrilla.h"
#include "app/gui/ModeloFacturas.h"
#include "app/gui/ReporteErrores.h"
#include "platform/DbfTable.h"
#include "platform/IniFile.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

constexpr const char* kSeccion = "Validacion";
constexpr int kAltoEdicion = 21;

// The window's font: Tahoma 8 points, 11 pixels high; without Tahoma a condensed sans-serif of about its width
// stands in, so the labels keep clear of the controls placed after them.
QFont Fuente(int pixeles, bool negrita = false) {
  QFont fuente;
  fuente.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Sans Serif")});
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

QLineEdit* EdicionConBoton(QWidget* padre, const char* nombre, int x, int y, QAction*& boton) {
  auto* edicion = Crear<QLineEdit>(padre, nombre);
  edicion->setGeometry(x, y, 239, kAltoEdicion);
  boton = edicion->addAction(IconoPuntos(edicion->palette().color(QPalette::ButtonText)),
                             QLineEdit::TrailingPosition);
  boton->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Boton"));
  boton->setText(QStringLiteral("…"));
  return edicion;
}

}  // namespace

TForm2::TForm2(const Carpetas& carpetas, QWidget* AOwner, Dialogos& dialogos)
    : QMainWindow(AOwner),
      dialogos_(dialogos),
      carpetas_(carpetas),
      archivoIni_(carpetas.programa + kArchivoIni) {
  ConstruirComponentes();
  CargarConfiguracion();
  bloqueo_ = BloquearCarpeta(carpetas_.programa);
  BorrarTablaFacturas(carpetas_.programa);
  AbrirTablaFacturas();
  FRutaAplicacion = carpetas_.programa;
  for (const TipoCmp& tipo : TiposComprobante) cxComboBox1->addItem(QString::fromUtf8(tipo.Descripcion));
  cxComboBox1->setCurrentIndex(0);
  ConstruirExportacion();
  ConstruirTotales();
}

TForm2::~TForm2() {
  consulta_.reset();
  // A row the stopped query was filling is dropped, never written half.
  if (ADOTable1 && ADOTable1->HasPendingRow()) ADOTable1->Cancel();
  cursor_.reset();
  EjecutarProtegido(dialogos_, this, [this] { GuardarConfiguracion(); });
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

  cxLabel10 = Etiqueta(Panel1, "cxLabel10", QStringLiteral("Consulta de Comprobantes Electrónicos Emitidos"), 16, 2);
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
  const IniFile& ini = archivoIni_;
  edCertificado->setText(QString::fromStdString(ini.ReadString(kSeccion, "Certificado", "")));
  edClave->setText(QString::fromStdString(ini.ReadString(kSeccion, "Clave", "")));
  edCUIT->setText(QString::fromStdString(ini.ReadString(kSeccion, "CUIT", "")));
  cxCheckBox1->setChecked(ini.ReadString(kSeccion, "HOMO", "0") == "1");
}

void TForm2::GuardarConfiguracion() {
  IniFile& ini = archivoIni_;
  ini.WriteString(kSeccion, "Certificado", edCertificado->text().toStdString());
  ini.WriteString(kSeccion, "Clave", edClave->text().toStdString());
  ini.WriteString(kSeccion, "CUIT", edCUIT->text().toStdString());
  ini.WriteString(kSeccion, "HOMO", cxCheckBox1->isChecked() ? "1" : "0");
}

void TForm2::cxTabSheet2Show() { CargarConfiguracion(); }

void TForm2::cxTabSheet2Hide() { GuardarConfiguracion(); }

void TForm2::edCertificadoPropertiesButtonClick() { ElegirArchivo(edCertificado); }

void TForm2::edClavePropertiesButtonClick() { ElegirArchivo(edClave); }

void TForm2::ElegirArchivo(QLineEdit* edit) {
  if (const std::optional<QString> elegido = dialogos_.AbrirArchivo(this)) edit->setText(*elegido);
}

void TForm2::cxButton1Click() {
  // One query at a time, whichever way this was reached.
  if (consultando_) return;
  // Text being typed in a spin edit counts once it reads as a number; otherwise the last value stands.
  for (QSpinBox* giro : {edInicial, edFinal, edPos}) giro->interpretText();
  const std::int32_t aDesde = edInicial->value();
  const std::int32_t aHasta = edFinal->value();
  const std::int32_t aPtoVta = edPos->value();

  // The box takes typed text: only a catalogue description names a voucher type.
  const QString texto = cxComboBox1->currentText();
  const int indice = cxComboBox1->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (indice < 0) {
    dialogos_.Mensaje(this, QStringLiteral("Tipo de comprobante no válido: ") + texto);
    return;
  }
  if (indice != cxComboBox1->currentIndex()) cxComboBox1->setCurrentIndex(indice);

  IniciarIndicadoresConsulta();
  // A query that ended within the call (or failed to start) takes the indicators with it; one still running on
  // its thread leaves them to AlTerminarConsulta.
  struct Indicadores {
    TForm2& ventana;
    ~Indicadores() {
      if (!ventana.consulta_) {
        ventana.TerminarIndicadoresConsulta();
        emit ventana.ConsultaTerminada();
      }
    }
  } indicadores{*this};
  ConsultarComprobantes(CodigoTipoCmp(indice), aPtoVta, aDesde, aHasta);
}

void TForm2::ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                                   std::int32_t aHasta) {
  consulta_ = std::make_unique<ConsultaEnHilo>(
      *this, *this, *ADOTable1, cancelacion_,
      [aTipoCmp, aPtoVta, aDesde, aHasta, carpetas = carpetas_](InformeConsulta& informe, DataSet& tabla) {
        ocelar::ConsultarComprobantes(aTipoCmp, aPtoVta, aDesde, aHasta, carpetas, tabla, informe);
      },
      [this](std::exception_ptr fallo) { AlTerminarConsulta(std::move(fallo)); });
}

void TForm2::AlTerminarConsulta(std::exception_ptr fallo) {
  consulta_.reset();
  TerminarIndicadoresConsulta();
  // After the cursor is back, as a failure of the command reaches the standard error report.
  if (fallo) EjecutarProtegido(dialogos_, this, [&fallo] { std::rethrow_exception(fallo); });
  emit ConsultaTerminada();
  if (cerrarAlTerminar_) close();
}

void TForm2::closeEvent(QCloseEvent* evento) {
  if (consultando_ && cancelacion_) cancelacion_->Cancelar();
  if (consulta_) {
    // Closed once the query's thread has ended, which the token makes at once.
    cerrarAlTerminar_ = true;
    evento->ignore();
    return;
  }
  QMainWindow::closeEvent(evento);
}

void TForm2::IniciarIndicadoresConsulta() {
  consultando_ = true;
  cerrarAlTerminar_ = false;
  cancelacion_ = std::make_shared<TokenCancelacion>();
  cxButton1->setEnabled(false);
  if (btnExportar != nullptr) btnExportar->setEnabled(false);
  if (acExportar != nullptr) acExportar->setEnabled(false);
  // The strip and "Cancelar" wait for the first voucher: a query that its checks or its settings refuse
  // never shows them.
  btnCancelar->setEnabled(true);
}

void TForm2::TerminarIndicadoresConsulta() {
  cursor_.reset();
  btnCancelar->hide();
  pbConsulta->hide();
  pbConsulta->reset();
  cxButton1->setEnabled(true);
  if (btnExportar != nullptr) btnExportar->setEnabled(true);
  if (acExportar != nullptr) acExportar->setEnabled(true);
  consultando_ = false;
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
  constexpr std::int64_t kMaximo = std::numeric_limits<int>::max();
  if (total > 0 && total <= kMaximo) {
    pbConsulta->setRange(0, static_cast<int>(total));
    pbConsulta->setValue(static_cast<int>(std::clamp<std::int64_t>(actual, 0, total)));
  } else {
    // A range longer than the bar counts: shown in thousandths.
    pbConsulta->setRange(0, 1000);
    pbConsulta->setValue(total > 0 ? static_cast<int>(std::clamp<std::int64_t>(actual, 0, total) * 1000 / total)
                                   : 0);
  }
  pbConsulta->setFormat(actual == 0 ? QStringLiteral("Ingresando a AFIP…")
                                    : QStringLiteral("Comprobante %1 de %2").arg(actual).arg(total));
  pbConsulta->show();
  btnCancelar->show();
}

void TForm2::Aviso(const std::string& texto) { statusBar()->showMessage(QString::fromStdString(texto)); }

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
  AjustarAnchosIniciales(*cxGrid1);

  acCopiar = new QAction(QStringLiteral("Copiar"), cxGrid1);
  acCopiar->setObjectName(QStringLiteral("acCopiar"));
  acCopiar->setShortcut(QKeySequence::Copy);
  acCopiar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(acCopiar, &QAction::triggered, this,
          [this] { EjecutarProtegido(dialogos_, this, [this] { CopiarSeleccion(); }); });
  cxGrid1->addAction(acCopiar);
  acExportar = new QAction(QStringLiteral("Exportar…"), cxGrid1);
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
  if (consultando_) return;
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) carpeta = QDir::homePath();
  const std::optional<QString> archivo = dialogos_.GuardarArchivo(
      this, QStringLiteral("Exportar comprobantes"), QDir(carpeta).filePath(QStringLiteral("Comprobantes.xlsx")),
      {QStringLiteral("Libro de Excel (*.xlsx)"), QStringLiteral("CSV, texto separado por comas (*.csv)")});
  if (!archivo) return;
  const std::vector<std::int64_t> filas = FilasDeLaGrilla(false);
  const CursorEspera cursor;
  Exportar(*ADOTable1, filas, archivo->toStdString());
  const QString cuantos = filas.size() == 1 ? QStringLiteral("Se exportó 1 comprobante")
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

  connect(DataSource1.get(), &QAbstractItemModel::rowsInserted, this, [this] { ActualizarTotales(); });
  connect(DataSource1.get(), &QAbstractItemModel::dataChanged, this, [this] { ActualizarTotales(); });
  connect(DataSource1.get(), &QAbstractItemModel::modelReset, this, [this] { ActualizarTotales(); });
  ActualizarTotales();
}

void TForm2::ActualizarTotales() {
  totales_.Actualizar(*ADOTable1);
  const std::int64_t filas = totales_.Filas();
  lbFilas->setText(filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas));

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
      celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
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
          texto += QStringLiteral(" ($ %1)").arg(QString::fromStdString(TextoDeCentavos(linea.centavosPesos[k])));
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

}  // namespace ocelar
