// The "Consultar" button with the real command, against the local simulator over TLS.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include <QAction>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableWidget>

#include "app/CarpetaCli.h"
#include "app/ConsultaPrueba.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "support/LectorDbf.h"
#include "support/SimuladorPrueba.h"

namespace ocelar::test {
namespace {

// Factura C (type 11) numbers 1 to 3 of point of sale 3; number 4 does not exist.
std::string Factura(int numero) {
  const std::string n = std::to_string(numero);
  return R"({"CbteTipo": 11, "PtoVta": 3, "CbteDesde": )" + n + R"(, "CbteHasta": )" + n +
         R"(, "Concepto": 1, "DocTipo": 80, "DocNro": 20304050607, "CbteFch": "20240201",
            "ImpTotal": 123456789.12, "ImpNeto": 123456789.12, "MonId": "PES", "MonCotiz": 1,
            "Resultado": "A", "CodAutorizacion": "7403123456789)" +
         n + R"(", "EmisionTipo": "CAE",
            "FchVto": "20240211", "FchProceso": "20240201100000"})";
}

class ConsultaVentanaTest : public EntornoVentana {
 protected:
  void SetUp() override {
    EntornoVentana::SetUp();
    for (int numero = 1; numero <= 3; ++numero) simulador->SembrarComprobante(Factura(numero));
    simulador.EscribirIni(carpeta.Path());
    ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
    ventana->show();
    Control<QComboBox>(*ventana, "cxComboBox1")->setCurrentIndex(6);  // Factura C
    Control<QSpinBox>(*ventana, "edPos")->setValue(3);
  }
  // Clicks "Consultar" and leaves the query running.
  void Empezar(int desde, int hasta) {
    Control<QSpinBox>(*ventana, "edInicial")->setValue(desde);
    Control<QSpinBox>(*ventana, "edFinal")->setValue(hasta);
    Control<QPushButton>(*ventana, "cxButton1")->click();
  }
  // Runs the window's event loop until the query has ended and its outcome is shown.
  void EsperarFin() { EsperarConsulta(*ventana); }
  void Consultar(int desde, int hasta) {
    Empezar(desde, hasta);
    EsperarFin();
  }
  // Runs the window's event loop until condicion holds (false after 30 s).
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
  QAbstractItemModel& Grilla() { return *Control<QTableView>(*ventana, "cxGrid1")->model(); }
  QString Celda(int fila, int columna) { return Grilla().data(Grilla().index(fila, columna)).toString(); }

  // The window started over on its folder (a fresh table) with `conexiones`, Factura C of point of sale 3.
  void NuevaVentana(int conexiones) {
    ventana.reset();
    IniSimulador ini;
    ini.conexiones = conexiones;
    simulador.EscribirIni(carpeta.Path(), ini);
    ventana = std::make_unique<TForm2>(carpetas, nullptr, dialogos);
    ventana->show();
    Control<QComboBox>(*ventana, "cxComboBox1")->setCurrentIndex(6);
    Control<QSpinBox>(*ventana, "edPos")->setValue(3);
  }
  void Sembrar(int hasta) {
    for (int numero = 4; numero <= hasta; ++numero) simulador->SembrarComprobante(Factura(numero));
  }
  static std::string SinFecha(const std::filesystem::path& archivo) {
    std::string bytes = ReadFile(archivo);
    for (std::size_t i = 1; i < 4 && i < bytes.size(); ++i) bytes[i] = '\0';
    return bytes;
  }

  SimuladorPrueba simulador;
  std::unique_ptr<TForm2> ventana;
};

// The window's FACTURAS.DBF is the command line's for the same range, byte for byte but the header's date,
// with one connection and with eight.
TEST_F(ConsultaVentanaTest, ElArchivoEsElDeLaLineaDeComandos) {
  constexpr int kHasta = 120;
  Sembrar(kHasta);
  CarpetaCli cli;
  for (const int conexiones : {1, 8}) {
    SCOPED_TRACE(conexiones);
    IniSimulador ini;
    ini.conexiones = conexiones;
    simulador.EscribirIni(cli.programa.Path(), ini);
    const Salida salida = cli.Ejecutar(
        {"consultar", "--tipo", "11", "--pto-vta", "3", "--desde", "1", "--hasta", std::to_string(kHasta)});
    ASSERT_EQ(salida.codigo, 0) << salida.err;

    NuevaVentana(conexiones);
    Consultar(1, kHasta);
    ASSERT_EQ(Grilla().rowCount(), kHasta);
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_TRUE(dialogos.errores.empty());
    const std::string ventanaBytes = SinFecha(carpeta / "FACTURAS.DBF");
    EXPECT_EQ(ventanaBytes.size(), SinFecha(cli.programa / "FACTURAS.DBF").size());
    EXPECT_TRUE(ventanaBytes == SinFecha(cli.programa / "FACTURAS.DBF"));
  }
}

// Looked at every few milliseconds while eight connections answer and one answer is held: the grid, the
// totals and a copy of every row only ever hold whole rows, in number order, as many as the count says.
TEST_F(ConsultaVentanaTest, NadaAMediasEnLaGrillaLosTotalesNiLaCopiaDuranteLaConsulta) {
  constexpr int kHasta = 60;
  Sembrar(kHasta);
  NuevaVentana(8);
  for (int numero = 1; numero <= kHasta; ++numero)
    simulador->FijarDemoraComprobante(numero, std::chrono::milliseconds(5));
  simulador->FijarRetencion(std::chrono::milliseconds(600));
  simulador->FijarFallaComprobante(30, sim::Falla::Retenida);

  auto* vista = Control<QTableView>(*ventana, "cxGrid1");
  auto* filas = Control<QLabel>(*ventana, "lbFilas");
  auto* totales = Control<QTableWidget>(*ventana, "tvTotales");
  auto* copiar = vista->findChild<QAction*>(QStringLiteral("acCopiar"));
  ASSERT_NE(copiar, nullptr);
  int muestras = 0, muestrasConFilas = 0;
  const auto mirar = [&] {
    ++muestras;
    const int n = Grilla().rowCount();
    for (int fila = 0; fila < n; ++fila) {
      ASSERT_EQ(Celda(fila, 2), QString::number(fila + 1)) << "number order";
      ASSERT_FALSE(Celda(fila, 6).isEmpty()) << "row " << fila << " without its CAE";
    }
    EXPECT_EQ(filas->text(),
              n == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(n));
    for (int f = 0; f < totales->rowCount(); ++f) {
      EXPECT_EQ(totales->item(f, 0)->text(), "Factura C");
      EXPECT_EQ(totales->item(f, 2)->text(), QString::number(n));
    }
    if (n == 0) return;
    ++muestrasConFilas;
    vista->selectAll();
    copiar->trigger();
    const QStringList lineas = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), n + 1);
    for (int fila = 1; fila <= n; ++fila)
      ASSERT_TRUE(lineas[fila].contains(QStringLiteral("7403123456789%1").arg(fila)))
          << lineas[fila].toStdString();
  };
  QTimer reloj;
  QObject::connect(&reloj, &QTimer::timeout, mirar);
  reloj.start(3);
  Empezar(1, kHasta);
  ASSERT_TRUE(ProcesarHasta([&] { return simulador->Retenidas() == 1 && Grilla().rowCount() == 29; }));
  mirar();
  EsperarFin();
  reloj.stop();
  mirar();
  EXPECT_EQ(Grilla().rowCount(), kHasta);
  EXPECT_GT(muestrasConFilas, 1);
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
}

// Cancelled while eight connections are out and number 20 is held: the file holds the rows before it, in
// order with none missing, and the grid shows exactly them.
TEST_F(ConsultaVentanaTest, CancelarConOchoConexionesDejaUnPrefijoYLaGrillaLoMuestra) {
  constexpr int kHasta = 60;
  Sembrar(kHasta);
  NuevaVentana(8);
  simulador->FijarRetencion(std::chrono::seconds(5));
  simulador->FijarFallaComprobante(20, sim::Falla::Retenida);
  Empezar(1, kHasta);
  ASSERT_TRUE(ProcesarHasta([&] { return simulador->Retenidas() == 1 && Grilla().rowCount() == 19; }));
  Control<QPushButton>(*ventana, "btnCancelar")->click();
  EsperarFin();

  const nlohmann::json archivo = LeerDbf(carpeta / "FACTURAS.DBF");
  ASSERT_EQ(archivo.size(), 19u);
  ASSERT_EQ(Grilla().rowCount(), 19);
  for (int fila = 0; fila < 19; ++fila) {
    EXPECT_EQ(archivo[static_cast<std::size_t>(fila)]["CBTEDESDE"], std::to_string(fila + 1));
    EXPECT_EQ(Celda(fila, 2), QString::number(fila + 1));
  }
  EXPECT_EQ(Control<QLabel>(*ventana, "lbFilas")->text(), "19 comprobantes");
  EXPECT_EQ(Control<QLabel>(*ventana, "lbResultado")->text(), "Consulta cancelada en el 20 de 60");
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(ConsultaVentanaTest, TraeCadaComprobanteALaGrillaHastaElPrimerError) {
  // Looked at from inside the query, when its first voucher is about to be asked for.
  bool consultarHabilitado = true;
  QString progreso;
  QMetaObject::invokeMethod(
      ventana.get(),
      [&] {
        consultarHabilitado = Control<QPushButton>(*ventana, "cxButton1")->isEnabled();
        progreso = Control<QProgressBar>(*ventana, "pbConsulta")->text();
      },
      Qt::QueuedConnection);

  // At the shipped defaults (four in flight), the answers above the error are held far longer than the test
  // waits: the query ends without them.
  simulador->FijarRetencion(std::chrono::minutes(5));
  simulador->FijarFallaComprobante(5, sim::Falla::Retenida);
  simulador->FijarFallaComprobante(6, sim::Falla::Retenida);
  Consultar(1, 6);

  EXPECT_FALSE(consultarHabilitado);
  EXPECT_TRUE(progreso.isEmpty() || progreso == "Ingresando a AFIP…" || progreso.startsWith("Comprobante "))
      << progreso.toStdString();
  ASSERT_EQ(Grilla().rowCount(), 3);
  for (int fila = 0; fila < 3; ++fila) EXPECT_EQ(Celda(fila, 2), QString::number(fila + 1));  // CBTEDESDE
  EXPECT_EQ(Celda(0, 4), "20304050607");     // DOCNRO, a whole number
  EXPECT_EQ(Celda(0, 5), "123.456.789,12");  // IMPTOTAL, in the user's locale
  EXPECT_EQ(Celda(0, 18), "PES");            // MONID
  EXPECT_EQ(Celda(0, 0), "Factura C");       // CBTETIPO 11
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].contains("No existen datos")) << dialogos.mensajes[0].toStdString();
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_LE(simulador->CantidadPeticiones("FECompConsultar"), 6u) << "each number once, nothing after 6";
  int respondidas = 0;
  for (const auto& pedido : simulador->Peticiones())
    respondidas += pedido.operacion == "FECompConsultar" && pedido.status != 0 ? 1 : 0;
  EXPECT_EQ(respondidas, 4) << "1 to 4 answered; the held ones were cut, not waited for";
  EXPECT_TRUE(Control<QPushButton>(*ventana, "cxButton1")->isEnabled());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // A second query of the same range asks first: cancelled, nothing is sent; added, the same rows again;
  // emptied first, only them.
  // Counted by number: a cut request for 5 or 6 may reach the simulator's list after the first query ended.
  const auto pedidasHasta3 = [&] {
    const auto numeros = NumerosPedidos(simulador.Homo());
    return std::count_if(numeros.begin(), numeros.end(), [](std::int64_t n) { return n <= 3; });
  };
  const auto pedidas = pedidasHasta3();
  Consultar(1, 3);
  ASSERT_EQ(dialogos.preguntas.size(), 1u);
  EXPECT_TRUE(dialogos.preguntas[0].texto.contains("La tabla ya tiene 3 de los comprobantes Factura C"))
      << dialogos.preguntas[0].texto.toStdString();
  EXPECT_EQ(pedidasHasta3(), pedidas);
  EXPECT_EQ(Grilla().rowCount(), 3);
  dialogos.respuestasPregunta = {1};
  Consultar(1, 3);
  EXPECT_EQ(Grilla().rowCount(), 6);
  EXPECT_EQ(Control<QLabel>(*ventana, "lbTabla")->text(), "6 comprobantes de 2 consultas");
  dialogos.respuestasPregunta = {0};
  Consultar(1, 3);
  EXPECT_EQ(Grilla().rowCount(), 3);
  EXPECT_EQ(DbfTable::Open(carpeta.Folder() + "FACTURAS.DBF")->RecordCount(), 3);
  EXPECT_EQ(Control<QLabel>(*ventana, "lbTabla")->text(), "3 comprobantes de 1 consulta");
}

// Number 3 is held by the simulator for 5 s; the window is looked at while it waits.
TEST_F(ConsultaVentanaTest, CancelarCortaLaPeticionEnCursoYConservaLasFilas) {
  simulador->FijarRetencion(std::chrono::seconds(5));
  simulador->FijarFallaComprobante(3, sim::Falla::Retenida);
  Empezar(1, 3);
  ASSERT_TRUE(ProcesarHasta([&] {
    return simulador->Retenidas() == 1 && Grilla().rowCount() == 2 &&
           Control<QProgressBar>(*ventana, "pbConsulta")->text() == "Comprobante 3 de 3";
  }));

  // The window answers while the request waits: the progress shows, the rows so far come to the grid with
  // the next batch, and nothing starts a second query.
  EXPECT_TRUE(ProcesarHasta([&] {
    return Control<QProgressBar>(*ventana, "pbConsulta")->text() == "Comprobante 3 de 3" &&
           Grilla().rowCount() == 2;
  }));
  EXPECT_EQ(Grilla().rowCount(), 2);
  emit Control<QPushButton>(*ventana, "cxButton1")->clicked();
  QCoreApplication::processEvents();
  EXPECT_EQ(simulador->CantidadPeticiones("loginCms"), 1u);

  // Escape stops it as "Cancelar" does.
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : ventana.get(),
                  Qt::Key_Escape);
  EsperarFin();
  // Had the transfer not been abandoned, the answer held for 5 s would have added row 3.
  EXPECT_EQ(Grilla().rowCount(), 2);
  EXPECT_EQ(Celda(1, 2), "2");
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_TRUE(Control<QPushButton>(*ventana, "cxButton1")->isEnabled());
  EXPECT_FALSE(Control<QWidget>(*ventana, "btnCancelar")->isVisible());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(simulador->CantidadPeticiones("loginCms"), 1u);

  // The window is free: the next query runs as usual (number 1 again, added as asked).
  dialogos.respuestasPregunta = {1};
  Consultar(1, 1);
  EXPECT_EQ(Grilla().rowCount(), 3);
}

TEST_F(ConsultaVentanaTest, CerrarDuranteUnaPeticionLaCancelaYCierra) {
  simulador->FijarRetencion(std::chrono::seconds(5));
  simulador->FijarFallaComprobante(3, sim::Falla::Retenida);
  Empezar(1, 3);
  ASSERT_TRUE(ProcesarHasta([&] { return simulador->Retenidas() == 1 && Grilla().rowCount() == 2; }));

  ventana->close();
  EsperarFin();
  EXPECT_TRUE(ProcesarHasta([&] { return !ventana->isVisible(); }));
  EXPECT_EQ(Grilla().rowCount(), 2);
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(ConsultaVentanaTest, CancelarDuranteElIngresoNoPideComprobantes) {
  simulador->FijarRetencion(std::chrono::seconds(5));
  simulador->FijarFalla(sim::Falla::Retenida, 1, "wsaa");
  Empezar(1, 3);
  ASSERT_TRUE(ProcesarHasta([&] { return simulador->Retenidas() == 1; }));
  EXPECT_TRUE(ProcesarHasta([&] { return Control<QWidget>(*ventana, "btnCancelar")->isVisible(); }));
  EXPECT_EQ(Control<QProgressBar>(*ventana, "pbConsulta")->text(), "Ingresando a AFIP…");

  Control<QPushButton>(*ventana, "btnCancelar")->click();
  EsperarFin();
  EXPECT_EQ(Grilla().rowCount(), 0);
  EXPECT_TRUE(dialogos.mensajes.empty());
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_EQ(simulador->CantidadPeticiones("FECompConsultar"), 0u);
}

// Eight requests in flight, the answer for 1 the last to come: the grid fills in number order all the same.
TEST_F(ConsultaVentanaTest, ConVariasConexionesLaGrillaSigueElOrdenDeLosNumeros) {
  IniSimulador ini;
  ini.conexiones = 8;
  simulador.EscribirIni(carpeta.Path(), ini);
  // Every answer takes a while, so that each number is in flight on a connection of its own however slowly
  // the workers start; the answer for 1 comes last.
  simulador->FijarDemoraComprobante(1, std::chrono::milliseconds(300));
  for (int numero = 2; numero <= 6; ++numero)
    simulador->FijarDemoraComprobante(numero, std::chrono::milliseconds(200));
  Consultar(1, 6);
  ASSERT_EQ(Grilla().rowCount(), 3);
  for (int fila = 0; fila < 3; ++fila) EXPECT_EQ(Celda(fila, 2), QString::number(fila + 1));
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].contains("No existen datos")) << dialogos.mensajes[0].toStdString();
  EXPECT_TRUE(dialogos.errores.empty());
  EXPECT_GE(simulador->CantidadConexiones(), 6u);
}

TEST_F(ConsultaVentanaTest, LaLineaDeEstadoDiceComoTerminoCadaConsultaConLosAvisosDeAfip) {
  auto* resultado = Control<QLabel>(*ventana, "lbResultado");
  auto* avisos = Control<QLabel>(*ventana, "lbAvisos");
  simulador->FijarEventos({{37, "Se realizará una parada programada el domingo"}});
  Consultar(1, 3);
  EXPECT_EQ(resultado->text(), "Se agregaron 3 comprobantes");
  EXPECT_TRUE(avisos->isVisible());
  EXPECT_EQ(avisos->text(), "AFIP informa: 37: Se realizará una parada programada el domingo");

  simulador->FijarEventos({});
  // Numbers the table holds: added again, as asked.
  dialogos.respuestasPregunta = {1, 1, 1};
  Consultar(2, 6);
  // The 602 that ends the range is where it ended, not an error; its box stays as the service wrote it.
  EXPECT_EQ(resultado->text(),
            "Se agregaron 2 comprobantes; el rango termina en el 3: AFIP no tiene el "
            "comprobante 4 (602)");
  EXPECT_EQ(dialogos.mensajes.back(),
            "No existen datos en nuestros registros para los parametros ingresados.");
  EXPECT_FALSE(avisos->isVisible());
  EXPECT_EQ(Control<QLabel>(*ventana, "lbTabla")->text(), "5 comprobantes de 2 consultas");

  QMetaObject::invokeMethod(
      ventana.get(), [&] { Control<QPushButton>(*ventana, "btnCancelar")->click(); }, Qt::QueuedConnection);
  Consultar(1, 3);
  EXPECT_EQ(resultado->text(), "Consulta cancelada en el 1 de 3");

  // A failure of the call itself: where it happened, and the error report.
  simulador->FijarFalla(sim::Falla::Http500, -1, "wsfev1");
  Consultar(1, 3);
  EXPECT_TRUE(resultado->text().startsWith("Error en el comprobante 1 (1 de 3): "))
      << resultado->text().toStdString();
  ASSERT_EQ(dialogos.errores.size(), 1u);
  EXPECT_TRUE(resultado->text().endsWith(dialogos.errores[0])) << dialogos.errores[0].toStdString();
  simulador->FijarFalla(sim::Falla::Ninguna);
  EXPECT_EQ(Control<QLabel>(*ventana, "lbModo")->text(), "HOMOLOGACIÓN");
  EXPECT_EQ(Control<QLabel>(*ventana, "lbCuit")->text(), "CUIT 20111111112");
}

TEST_F(ConsultaVentanaTest, LosAvisosDelComandoLleganALaVentana) {
  Consultar(0, 3);
  EXPECT_EQ(dialogos.mensajes, std::vector<QString>{"El comprobante inicial debe ser mayor a 0"});

  // Settings left blank: the command says so and shows the settings tab, reloaded from the file.
  WriteFile(Ini(), "[Validacion]\nCertificado=\nClave=\nCUIT=\nHOMO=0\n");
  Consultar(1, 3);
  ASSERT_EQ(dialogos.mensajes.size(), 2u);
  EXPECT_EQ(dialogos.mensajes[1], "Faltan parámetros necesarios");
  EXPECT_EQ(Control<QTabWidget>(*ventana, "cxPageControl1")->currentIndex(), 1);
  EXPECT_EQ(Control<QLineEdit>(*ventana, "edCertificado")->text(), "");
  EXPECT_EQ(simulador->Peticiones().size(), 0u);
  EXPECT_EQ(Grilla().rowCount(), 0);
}

}  // namespace
}  // namespace ocelar::test
