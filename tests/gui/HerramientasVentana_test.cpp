// The window's tools with the real commands, against the local simulator over TLS: "Último" beside
// "Cbte Final", "Probar conexión" on the settings tab, and a voucher's detail on a double-click on its row.
// With OCELAR_CAPTURAS set to a folder, the detail and the connection check are saved there as PNG images.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <string>

#include "app/PruebaConexion.h"
#include "app/gui/DialogoDetalle.h"
#include "app/gui/HerramientasVentana.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "platform/IniFile.h"
#include "platform/TokenCancelacion.h"
#include "support/ComprobanteCompleto.h"
#include "support/SimuladorPrueba.h"

namespace ocelar::test {
namespace {

// Factura C (type 11) of point of sale 3, number n.
std::string FacturaC(int numero) {
  const std::string n = std::to_string(numero);
  return R"({"CbteTipo": 11, "PtoVta": 3, "CbteDesde": )" + n +
         R"(, "Concepto": 1, "DocTipo": 80, "DocNro": 20304050607, "CbteFch": "20240201", "ImpTotal": 100,
            "ImpNeto": 100, "MonId": "PES", "MonCotiz": 1, "Resultado": "A",
            "CodAutorizacion": "74031234567890", "EmisionTipo": "CAE", "FchVto": "20240211",
            "FchProceso": "20240201100000"})";
}

// Saves the widget as it shows now, when the run asked for images.
void Capturar(QWidget& widget, const char* nombre) {
  const QString carpeta = qEnvironmentVariable("OCELAR_CAPTURAS");
  if (carpeta.isEmpty()) return;
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget.grab().save(carpeta + QStringLiteral("/") + QString::fromLatin1(nombre)));
}

class HerramientasVentanaTest : public EntornoVentana {
 protected:
  void SetUp() override {
    EntornoVentana::SetUp();
    for (int numero = 1; numero <= 3; ++numero) simulador->SembrarComprobante(FacturaC(numero));
    simulador->SembrarComprobante(ComprobanteCompleto());
    simulador.EscribirIni(carpeta.Path());
    ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
    ventana->show();
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  }
  void Elegir(int tipo, int ptoVta) {
    Control<QComboBox>(*ventana, "cxComboBox1")->setCurrentIndex(tipo);
    Control<QSpinBox>(*ventana, "edPos")->setValue(ptoVta);
  }
  void Consultar(int desde, int hasta) {
    Control<QSpinBox>(*ventana, "edInicial")->setValue(desde);
    Control<QSpinBox>(*ventana, "edFinal")->setValue(hasta);
    Control<QPushButton>(*ventana, "cxButton1")->click();
    EsperarConsulta(*ventana);
  }
  // Runs the event loop until condicion holds (false after 30 s).
  static bool ProcesarHasta(const std::function<bool()>& condicion) {
    QEventLoop bucle;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
      if (condicion()) bucle.quit();
    });
    QTimer::singleShot(std::chrono::seconds(30), &bucle, &QEventLoop::quit);
    mirar.start(5);
    if (!condicion()) bucle.exec();
    return condicion();
  }
  QTableView& Grilla() { return *Control<QTableView>(*ventana, "cxGrid1"); }
  // A double-click on the row, and the detail's request run to its end.
  void DobleClic(int fila) {
    emit Grilla().doubleClicked(Grilla().model()->index(fila, 0));
    EsperarHerramienta(*ventana);
  }
  // Clicks the tool's button and runs its request to its end.
  void Pulsar(const char* boton) {
    Control<QPushButton>(*ventana, boton)->click();
    EsperarHerramienta(*ventana);
  }
  std::vector<DialogoDetalle*> Detalles() const {
    std::vector<DialogoDetalle*> d;
    for (DialogoDetalle* dialogo : ventana->findChildren<DialogoDetalle*>()) d.push_back(dialogo);
    return d;
  }
  int Valor(const char* giro) { return Control<QSpinBox>(*ventana, giro)->value(); }

  // A fresh window on the folder, shown.
  void AbrirVentana() {
    ventana.reset();
    ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
    ventana->show();
  }

  // One of the tools, started with a click and left running.
  struct Herramienta {
    const char* nombre;
    const char* operacion;  // its first request to WSFEv1, the one the simulator holds
    const char* cancelar;   // the "Cancelar" shown while it runs
    int pagina;             // the tab it is on
    void (HerramientasVentanaTest::*empezar)();
  };
  void EmpezarUltimo() { Control<QPushButton>(*ventana, "btnUltimo")->click(); }
  void EmpezarPrueba() { Control<QPushButton>(*ventana, "btnProbarConexion")->click(); }
  void EmpezarDetalle() { emit Grilla().doubleClicked(Grilla().model()->index(0, 0)); }
  static std::vector<Herramienta> Herramientas() {
    return {{"Último", "FECompUltimoAutorizado", "btnCancelar", 0, &HerramientasVentanaTest::EmpezarUltimo},
            {"Probar conexión", "FEDummy", "btnCancelarPrueba", 1, &HerramientasVentanaTest::EmpezarPrueba},
            {"detalle", "FECompConsultar", "btnCancelar", 0, &HerramientasVentanaTest::EmpezarDetalle}};
  }

  // The window on Factura C of point of sale 3 with row 1 in the grid (and a kept ticket), the range 0 to 1;
  // then the tool is started with its first request to WSFEv1 held by the simulator, and is looked at while
  // it waits: the window is busy, and neither "Consultar" nor any tool, however reached, starts anything.
  void EmpezarRetenida(const Herramienta& h) {
    Elegir(6, 3);
    Consultar(1, 1);
    ASSERT_EQ(Grilla().model()->rowCount(), 1);
    Control<QSpinBox>(*ventana, "edInicial")->setValue(0);
    simulador->FijarRetencion(std::chrono::seconds(5));
    simulador->FijarFalla(sim::Falla::Retenida, 1, "wsfev1");
    Control<QTabWidget>(*ventana, "cxPageControl1")->setCurrentIndex(h.pagina);
    const std::size_t antes = simulador->Peticiones().size();
    (this->*h.empezar)();
    ASSERT_TRUE(ProcesarHasta([&] { return simulador->Retenidas() == 1; })) << h.nombre;
    ASSERT_TRUE(ventana->HerramientaEnCurso()) << h.nombre;
    EXPECT_TRUE(Control<QWidget>(*ventana, h.cancelar)->isVisible()) << h.nombre;
    // Anything that started would have taken a fresh token, and the tool's would be set.
    const std::shared_ptr<TokenCancelacion> token = ventana->Cancelacion();
    ASSERT_NE(token, nullptr);
    for (const char* boton : {"cxButton1", "btnUltimo", "btnProbarConexion"}) {
      auto* pulsador = Control<QPushButton>(*ventana, boton);
      EXPECT_FALSE(pulsador->isEnabled()) << h.nombre << ": " << boton;
      emit pulsador->clicked();
    }
    EmpezarDetalle();
    QTest::keyClick(Control<QSpinBox>(*ventana, "edFinal"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ventana->ConsultaEnCurso()) << h.nombre;
    EXPECT_EQ(ventana->Cancelacion(), token) << h.nombre;
    EXPECT_FALSE(token->Cancelado()) << h.nombre;
    EXPECT_EQ(simulador->Retenidas(), 1u) << h.nombre;
    EXPECT_EQ(simulador->Peticiones().size(), antes) << h.nombre << ": nothing else was sent";
    Capturar(*ventana, (std::string("esperando-") + h.operacion + ".png").c_str());
  }

  // The held request has ended unanswered: the tool abandoned its transfer rather than wait for the answer.
  void EsperarAbandonada(const Herramienta& h, std::size_t cantidad) {
    ASSERT_TRUE(ProcesarHasta([&] { return simulador->CantidadPeticiones(h.operacion) == cantidad; }))
        << h.nombre;
    const auto peticiones = simulador->Peticiones();
    for (auto p = peticiones.rbegin(); p != peticiones.rend(); ++p) {
      if (p->operacion != h.operacion) continue;
      EXPECT_EQ(p->status, 0) << h.nombre << ": answered, so not abandoned";
      break;
    }
  }

  // Nothing of the stopped tool shows: no box, no number in the range, no results of a check, no detail.
  void NadaMostrado(const Herramienta& h) {
    EXPECT_TRUE(dialogos.mensajes.empty()) << h.nombre;
    EXPECT_TRUE(dialogos.errores.empty()) << h.nombre;
    EXPECT_EQ(Valor("edInicial"), 0) << h.nombre;
    EXPECT_EQ(Valor("edFinal"), 1) << h.nombre;
    EXPECT_EQ(Control<QTableWidget>(*ventana, "tvPrueba")->rowCount(), 0) << h.nombre;
    EXPECT_TRUE(Detalles().empty()) << h.nombre;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << h.nombre;
  }

  SimuladorPrueba simulador;
  std::unique_ptr<TForm2> ventana;
};

TEST_F(HerramientasVentanaTest, UltimoLlenaElRangoYLaConsultaUsaElMismoTicket) {
  Elegir(6, 3);  // Factura C
  Control<QSpinBox>(*ventana, "edInicial")->setValue(0);
  Control<QPushButton>(*ventana, "btnUltimo")->setFocus();
  Pulsar("btnUltimo");
  EXPECT_EQ(Valor("edFinal"), 3);
  EXPECT_EQ(Valor("edInicial"), 1) << "0 becomes 1";
  // Off while it waited, the button has the focus back.
  EXPECT_EQ(QApplication::focusWidget(), Control<QPushButton>(*ventana, "btnUltimo"));
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // A first number already chosen stays; Alt+M is "Último" (a button's shortcut clicks a moment later).
  simulador->SembrarComprobante(FacturaC(4));
  Control<QSpinBox>(*ventana, "edInicial")->setValue(2);
  QTest::keyClick(ventana.get(), Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Valor("edFinal") == 4; }));
  EXPECT_EQ(Valor("edInicial"), 2);

  Control<QPushButton>(*ventana, "cxButton1")->click();
  EsperarConsulta(*ventana);
  EXPECT_EQ(Grilla().model()->rowCount(), 3);
  EXPECT_EQ(simulador->CantidadPeticiones("loginCms"), 1u);
  EXPECT_EQ(simulador->CantidadPeticiones("FECompUltimoAutorizado"), 2u);
  Capturar(*ventana, "ultimo.png");

  // A type with none authorised: said so, the range left as it was.
  Elegir(7, 3);  // Nota Débito C
  Pulsar("btnUltimo");
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_EQ(dialogos.mensajes[0].toStdString(),
            "AFIP no tiene comprobantes autorizados de tipo Nota Débito C en el punto de venta 3");
  EXPECT_EQ(Valor("edFinal"), 4);

  // Settings left blank: the query's message and the settings tab.
  WriteFile(Ini(), "[Validacion]\nCertificado=\nClave=\nCUIT=\nHOMO=1\n");
  Pulsar("btnUltimo");
  ASSERT_EQ(dialogos.mensajes.size(), 2u);
  EXPECT_EQ(dialogos.mensajes[1], "Faltan parámetros necesarios");
  EXPECT_EQ(Control<QTabWidget>(*ventana, "cxPageControl1")->currentIndex(), 1);
  EXPECT_EQ(simulador->CantidadPeticiones("FECompUltimoAutorizado"), 3u);
}

TEST_F(HerramientasVentanaTest, ProbarConexionGuardaLoEscritoYMuestraCadaComprobacion) {
  auto* paginas = Control<QTabWidget>(*ventana, "cxPageControl1");
  paginas->setCurrentIndex(1);
  // Typed, not saved yet: the check takes it.
  Control<QLineEdit>(*ventana, "edCUIT")->setText(QStringLiteral("20-11111111-2"));
  auto* tabla = Control<QTableWidget>(*ventana, "tvPrueba");
  EXPECT_FALSE(tabla->isVisible());

  auto* homo = Control<QCheckBox>(*ventana, "cxCheckBox1");
  homo->setChecked(false);
  // The save before the check shows on the status line at once: the mode the check is about to test.
  Control<QPushButton>(*ventana, "btnProbarConexion")->click();
  EXPECT_EQ(Control<QLabel>(*ventana, "lbModo")->text(), "PRODUCCIÓN");
  EsperarHerramienta(*ventana);
  homo->setChecked(true);
  Pulsar("btnProbarConexion");
  EXPECT_EQ(Control<QLabel>(*ventana, "lbModo")->text(), "HOMOLOGACIÓN");
  EXPECT_EQ(IniFile(Ini().string()).ReadString("Validacion", "CUIT", ""), "20-11111111-2");
  EXPECT_TRUE(tabla->isVisible());
  // The results say what they tested: the mode and the two hosts.
  auto* probado = Control<QLabel>(*ventana, "lbPruebaDe");
  const QString servidor = QStringLiteral("127.0.0.1:");
  EXPECT_TRUE(probado->text().startsWith("Prueba en HOMOLOGACIÓN: " + servidor))
      << probado->text().toStdString();
  EXPECT_TRUE(probado->text().contains(" y " + servidor)) << probado->text().toStdString();
  ASSERT_EQ(tabla->rowCount(), 5);
  for (int fila = 0; fila < 5; ++fila)
    EXPECT_EQ(tabla->item(fila, 1)->text(), "Correcta") << tabla->item(fila, 0)->text().toStdString();
  EXPECT_EQ(tabla->item(3, 0)->text(), "Login en WSAA");
  const QString certificado = Control<QLabel>(*ventana, "lbCertificado")->text();
  EXPECT_TRUE(certificado.contains("CN=ocelar-test, serialNumber=CUIT 20111111112"))
      << certificado.toStdString();
  EXPECT_TRUE(certificado.contains("Válido del ")) << certificado.toStdString();
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Capturar(*ventana, "prueba-conexion.png");

  // A field changed since: the results are marked old, naming what they tested, and shown faded.
  homo->setChecked(false);
  EXPECT_TRUE(probado->text().startsWith("Resultados anteriores (HOMOLOGACIÓN: " + servidor))
      << probado->text().toStdString();
  EXPECT_FALSE(tabla->isEnabled());
  homo->setChecked(true);

  // A certificate that is not there: said in its check, and nothing goes to WSAA.
  simulador->LimpiarRegistro();
  Control<QLineEdit>(*ventana, "edCertificado")->setText(QStringLiteral("no-existe.crt"));
  Pulsar("btnProbarConexion");
  ASSERT_EQ(tabla->rowCount(), 5);
  EXPECT_EQ(tabla->item(1, 1)->text(), "Fallida");
  EXPECT_TRUE(tabla->item(1, 2)->text().contains("no-existe.crt")) << tabla->item(1, 2)->text().toStdString();
  EXPECT_EQ(tabla->item(3, 1)->text(), "Omitida");
  EXPECT_EQ(Control<QLabel>(*ventana, "lbCertificado")->text(), "No se pudo leer el certificado.");
  EXPECT_EQ(simulador->CantidadPeticiones("loginCms"), 0u);
}

TEST_F(HerramientasVentanaTest, DobleClicMuestraElComprobanteEntero) {
  Elegir(0, 2);  // Factura A
  Consultar(7, 7);
  ASSERT_EQ(Grilla().model()->rowCount(), 1);
  simulador->LimpiarRegistro();

  DobleClic(0);
  EXPECT_EQ(simulador->CantidadPeticiones("FECompConsultar"), 1u) << "asked for again";
  EXPECT_EQ(simulador->CantidadPeticiones("loginCms"), 0u) << "with the query's ticket";
  const auto detalles = Detalles();
  ASSERT_EQ(detalles.size(), 1u);
  DialogoDetalle& detalle = *detalles[0];
  EXPECT_TRUE(detalle.isVisible());
  EXPECT_FALSE(detalle.isModal());
  EXPECT_EQ(Control<QLabel>(detalle, "lbTitulo")->text(), "Factura A 00002-00000007");
  // Each element's value is a label named after the element's label.
  const auto valor = [&](const char* nombre) {
    const auto* etiqueta = detalle.findChild<QLabel*>(QString::fromUtf8(nombre));
    EXPECT_NE(etiqueta, nullptr) << nombre;
    return etiqueta ? etiqueta->text().toStdString() : std::string();
  };
  EXPECT_EQ(valor("Condición IVA del receptor"), "IVA Responsable Inscripto (1)");
  EXPECT_EQ(valor("Importe total"), "1335.50");
  EXPECT_EQ(valor("Período asociado"), "01/12/2024 a 31/12/2024");
  // One table per list, in order; the service's texts as plain text.
  const std::vector<QString> titulos = {"Alícuotas de IVA", "Tributos",    "Comprobantes asociados",
                                        "Datos opcionales", "Compradores", "Actividades",
                                        "Observaciones"};
  for (std::size_t i = 0; i < titulos.size(); ++i) {
    const std::string nombre = "tv" + std::to_string(i);
    auto* tabla = Control<QTableWidget>(detalle, nombre.c_str());
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(tabla->accessibleName(), titulos[i]);
  }
  EXPECT_EQ(Control<QTableWidget>(detalle, "tv0")->rowCount(), 2);
  EXPECT_EQ(Control<QTableWidget>(detalle, "tv1")->item(0, 1)->text(), "Percepción IIBB <b>CABA</b>");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Capturar(detalle, "detalle-comprobante.png");
  // A long observation reads whole, in a wide window and in a narrow one: wrapped in the width its column
  // has, every line of it within its row, the rows within the table, no scroll bar of its own.
  auto* observaciones = Control<QTableWidget>(detalle, "tv6");
  for (const int ancho : {820, 300}) {
    SCOPED_TRACE(ancho);
    detalle.resize(ancho, 660);
    QCoreApplication::processEvents();
    const QString texto = observaciones->item(0, 1)->text();
    const QRect ocupa = observaciones->fontMetrics().boundingRect(
        QRect(0, 0, observaciones->columnWidth(1) - 8, 10000), Qt::TextWordWrap, texto);
    EXPECT_LE(ocupa.height(), observaciones->rowHeight(0)) << texto.toStdString();
    EXPECT_FALSE(observaciones->horizontalScrollBar()->isVisible());
    EXPECT_GE(observaciones->height(),
              observaciones->horizontalHeader()->height() + observaciones->verticalHeader()->length());
  }
  // "Copiar" takes the whole detail as text.
  Control<QPushButton>(detalle, "btnCopiar")->click();
  const QString copiado = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copiado.startsWith("Factura A 00002-00000007\n")) << copiado.toStdString();
  EXPECT_TRUE(copiado.contains("Observaciones\nCódigo\tMensaje\n10217\tEl credito fiscal"))
      << copiado.toStdString();
  detalle.close();
  QCoreApplication::processEvents();

  // Enter on the row opens it as well, and so does "Ver detalle" in the grid's menu.
  simulador->LimpiarRegistro();
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  Grilla().setFocus();
  Grilla().setCurrentIndex(Grilla().model()->index(0, 0));
  QTest::keyClick(&Grilla(), Qt::Key_Return);
  EsperarHerramienta(*ventana);
  EXPECT_EQ(simulador->CantidadPeticiones("FECompConsultar"), 1u);
  ASSERT_EQ(Detalles().size(), 1u);
  Detalles()[0]->close();
  QCoreApplication::processEvents();
  ASSERT_FALSE(Grilla().actions().isEmpty());
  EXPECT_EQ(Grilla().actions()[0]->text(), "Ver &detalle");
  Grilla().actions()[0]->trigger();
  EsperarHerramienta(*ventana);
  EXPECT_EQ(simulador->CantidadPeticiones("FECompConsultar"), 2u);
  ASSERT_EQ(Detalles().size(), 1u);
  Detalles()[0]->close();
  QCoreApplication::processEvents();
  simulador->LimpiarRegistro();

  // The grid keeps its rows only: a voucher no longer at AFIP is said so, and no window opens.
  simulador->SembrarComprobante(R"({"CbteTipo": 1, "PtoVta": 2, "CbteDesde": 8})");
  Consultar(8, 8);
  ASSERT_EQ(Grilla().model()->rowCount(), 2);
  simulador->FijarFalla(sim::Falla::OtroNumero, 1, "wsfev1");
  DobleClic(1);
  EXPECT_TRUE(Detalles().empty() || !Detalles()[0]->isVisible());
  ASSERT_EQ(dialogos.errores.size(), 1u);
  EXPECT_TRUE(dialogos.errores[0].contains("otro comprobante")) << dialogos.errores[0].toStdString();
}

TEST_F(HerramientasVentanaTest, NingunaHerramientaEmpiezaMientrasCorreUnaConsulta) {
  simulador->FijarRetencion(std::chrono::seconds(5));
  simulador->FijarFallaComprobante(3, sim::Falla::Retenida);
  Elegir(6, 3);
  Consultar(1, 1);  // a row to double-click
  Control<QSpinBox>(*ventana, "edInicial")->setValue(2);
  Control<QSpinBox>(*ventana, "edFinal")->setValue(3);
  Control<QPushButton>(*ventana, "cxButton1")->click();
  ASSERT_TRUE(ProcesarHasta([&] { return simulador->Retenidas() == 1; }));

  auto* ultimo = Control<QPushButton>(*ventana, "btnUltimo");
  auto* probar = Control<QPushButton>(*ventana, "btnProbarConexion");
  EXPECT_FALSE(ultimo->isEnabled());
  EXPECT_FALSE(probar->isEnabled());
  // Reached another way, each refuses too.
  const std::size_t consultas = simulador->CantidadPeticiones("FECompConsultar");
  emit ultimo->clicked();
  emit probar->clicked();
  DobleClic(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(simulador->CantidadPeticiones("FECompUltimoAutorizado"), 0u);
  EXPECT_EQ(simulador->CantidadPeticiones("FEDummy"), 0u);
  EXPECT_EQ(simulador->CantidadPeticiones("FECompConsultar"), consultas);
  EXPECT_TRUE(Detalles().empty());
  EXPECT_TRUE(dialogos.mensajes.empty());

  Control<QPushButton>(*ventana, "btnCancelar")->click();
  EsperarConsulta(*ventana);
  EXPECT_TRUE(ultimo->isEnabled());
  EXPECT_TRUE(probar->isEnabled());
}

// Each tool waits on a request the simulator holds for 5 s; the window closes at once, the transfer
// abandoned, and nothing of the tool shows afterwards. Destroying the window meanwhile stops the tool too.
TEST_F(HerramientasVentanaTest, CerrarDuranteUnaHerramientaLaCancelaYCierraSinMostrarNada) {
  for (const Herramienta& h : Herramientas()) {
    AbrirVentana();
    simulador->LimpiarRegistro();
    EmpezarRetenida(h);
    if (HasFatalFailure()) return;
    ventana->close();
    EXPECT_TRUE(ProcesarHasta([&] { return !ventana->isVisible(); })) << h.nombre;
    EXPECT_FALSE(ventana->HerramientaEnCurso()) << h.nombre;
    EsperarAbandonada(h, h.operacion == std::string("FECompConsultar") ? 2 : 1);
    QCoreApplication::processEvents();
    NadaMostrado(h);
  }

  AbrirVentana();
  simulador->LimpiarRegistro();
  const Herramienta ultimo = Herramientas()[0];
  EmpezarRetenida(ultimo);
  if (HasFatalFailure()) return;
  ventana.reset();
  EsperarAbandonada(ultimo, 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// "Cancelar" stops the tool waiting on a held request: nothing shows, the window is free, and the same tool
// then runs to its result.
TEST_F(HerramientasVentanaTest, CancelarDetieneLaHerramientaYLaVentanaQuedaLibre) {
  for (const Herramienta& h : Herramientas()) {
    AbrirVentana();
    simulador->LimpiarRegistro();
    EmpezarRetenida(h);
    if (HasFatalFailure()) return;
    Control<QPushButton>(*ventana, h.cancelar)->click();
    EsperarHerramienta(*ventana);
    EsperarAbandonada(h, h.operacion == std::string("FECompConsultar") ? 2 : 1);
    QCoreApplication::processEvents();
    NadaMostrado(h);
    EXPECT_FALSE(Control<QWidget>(*ventana, h.cancelar)->isVisible()) << h.nombre;
    for (const char* boton : {"cxButton1", "btnUltimo", "btnProbarConexion"})
      EXPECT_TRUE(Control<QPushButton>(*ventana, boton)->isEnabled()) << h.nombre << ": " << boton;

    (this->*h.empezar)();
    EsperarHerramienta(*ventana);
    EXPECT_TRUE(dialogos.mensajes.empty()) << h.nombre;
    EXPECT_TRUE(dialogos.errores.empty()) << h.nombre;
    if (h.operacion == std::string("FECompUltimoAutorizado")) {
      EXPECT_EQ(Valor("edFinal"), 3);
      EXPECT_EQ(Valor("edInicial"), 1);
    } else if (h.operacion == std::string("FEDummy")) {
      EXPECT_EQ(Control<QTableWidget>(*ventana, "tvPrueba")->rowCount(), 5);
    } else {
      EXPECT_EQ(Detalles().size(), 1u);
    }
  }
}

// The tools' buttons and the results panel on their own: placed on the panels given, the panel hidden until
// a check is shown, each check with its state's word.
TEST(HerramientasVentanaSolas, MuestranCadaComprobacionConSuEstado) {
  Aplicacion();
  QWidget consulta, configuracion, hoja;
  auto* disposicion = new QVBoxLayout(&hoja);
  disposicion->addWidget(new QWidget(&hoja));
  HerramientasVentana herramientas(consulta, configuracion, hoja);
  EXPECT_EQ(herramientas.Ultimo()->parentWidget(), &consulta);
  EXPECT_EQ(herramientas.ProbarConexion()->parentWidget(), &configuracion);
  EXPECT_TRUE(herramientas.CancelarPrueba()->isHidden());
  auto* panel = hoja.findChild<QWidget*>(QStringLiteral("pnPrueba"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(disposicion->indexOf(panel), 1);

  PruebaConexion prueba;
  prueba.comprobaciones = {{"Certificado", EstadoComprobacion::Correcta, "vigente"},
                           {"Ingreso a WSAA", EstadoComprobacion::Fallida, "rechazado"},
                           {"WSFEv1", EstadoComprobacion::Omitida, "sin ticket"}};
  herramientas.MostrarPrueba(prueba, "HOMOLOGACIÓN: wsaahomo.afip.gov.ar y wswhomo.afip.gov.ar");
  EXPECT_FALSE(panel->isHidden());
  auto* probado = hoja.findChild<QLabel*>(QStringLiteral("lbPruebaDe"));
  EXPECT_TRUE(probado->text().startsWith(
      "Prueba en HOMOLOGACIÓN: wsaahomo.afip.gov.ar y wswhomo.afip.gov.ar, a las "));
  EXPECT_EQ(hoja.findChild<QLabel*>(QStringLiteral("lbCertificado"))->text(),
            "No se pudo leer el certificado.");
  auto* tabla = hoja.findChild<QTableWidget*>(QStringLiteral("tvPrueba"));
  ASSERT_EQ(tabla->rowCount(), 3);
  EXPECT_EQ(tabla->item(0, 1)->text(), "Correcta");
  EXPECT_EQ(tabla->item(1, 1)->text(), "Fallida");
  EXPECT_EQ(tabla->item(2, 1)->text(), "Omitida");
  EXPECT_EQ(tabla->item(1, 2)->toolTip(), "rechazado");
  herramientas.MarcarPruebaVieja();
  EXPECT_TRUE(probado->text().startsWith("Resultados anteriores (HOMOLOGACIÓN: wsaahomo.afip.gov.ar"));
  EXPECT_FALSE(tabla->isEnabled());
}

}  // namespace
}  // namespace ocelar::test
