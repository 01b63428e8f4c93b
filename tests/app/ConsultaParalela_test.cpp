// The range query with several requests in flight, against the simulator: the same file, grid and messages as
// one request at a time, the first error's rule, retries of failures in passing, one renewal, and a cancel.
#include "app/ConsultaComprobantes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "ConsultaPrueba.h"
#include "app/TablaFacturas.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

using namespace std::chrono_literals;
using test::ConsultaPrueba;
using test::IniSimulador;
using test::NumerosPedidos;
using test::Sembrar;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr std::int32_t kFacturaA = 1;

IniSimulador Conexiones(int conexiones, int reintentos = 0) {
  IniSimulador ini;
  ini.conexiones = conexiones;
  ini.reintentos = reintentos;
  return ini;
}

std::vector<std::int64_t> Uno(std::int64_t desde, std::int64_t hasta) {
  std::vector<std::int64_t> v;
  for (std::int64_t n = desde; n <= hasta; ++n) v.push_back(n);
  return v;
}

// The table file's bytes, the header's date of last update (bytes 1 to 3) blanked.
std::string SinFecha(const ConsultaPrueba& p) {
  std::string bytes = test::ReadFile(p.programa / kArchivoFacturas);
  if (bytes.size() > 4) bytes.replace(1, 3, 3, '\0');
  return bytes;
}

TEST(ConsultaParalela, AnswersInReverseOrderGiveTheSameFileAndReportsAsOneAtATime) {
  std::vector<std::string> archivos, llamadas;
  for (const int conexiones : {1, 8}) {
    SCOPED_TRACE(conexiones);
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 12);
    // The lower the number, the later its answer; long enough that each of the first eight is in flight on a
    // connection of its own however slowly the workers start.
    for (std::int64_t n = 1; n <= 12; ++n)
      p.sim->FijarDemoraComprobante(n, std::chrono::milliseconds((13 - n) * 25));
    p.EscribirIni(Conexiones(conexiones));
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 12);
    EXPECT_EQ(r.fin, FinConsulta::Completa);
    EXPECT_THAT(p.Filas(), ElementsAreArray(Uno(1, 12)));
    archivos.push_back(SinFecha(p));
    std::string todas;
    for (const auto& l : p.informe.llamadas) todas += l + "\n";
    llamadas.push_back(todas);
    if (conexiones == 8) {
      EXPECT_GE(p.sim->CantidadConexiones(), 8u) << "eight connections in flight";
    }
  }
  EXPECT_TRUE(archivos[0] == archivos[1]) << "FACTURAS.DBF differs";
  EXPECT_EQ(llamadas[0], llamadas[1]);
}

// Number 4 answers 602, after the answers above it: they wait, and none is written.
TEST(ConsultaParalela, TheFirstErrorKeepsTheRowsBelowItAndNothingAbove) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
  Sembrar(p.sim.Homo(), kFacturaA, 1, 5, 40);
  p.sim->FijarDemoraComprobante(4, 150ms);
  p.EscribirIni(Conexiones(8));
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 40);
  EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
  EXPECT_EQ(r.filas, 3);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3));
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("No existen datos"));
  const std::vector<std::int64_t> pedidos = NumerosPedidos(p.sim.Homo());
  // With 4 the lowest not written, eight in flight reach 11 at most.
  EXPECT_LE(*std::max_element(pedidos.begin(), pedidos.end()), 4 + 8 - 1) << "asked beyond the window";
  EXPECT_GT(*std::max_element(pedidos.begin(), pedidos.end()), 4) << "numbers above 4 were in flight";
}

// At the shipped defaults and with 16 connections: number 4 answers 602 while the answers above it are held
// for longer than the test lasts. The query returns without them (they are cut, not answered), with rows 1 to
// 3 and the one message, each number asked once.
TEST(ConsultaParalela, TheFirstErrorReturnsBeforeTheHeldAnswersAbove) {
  for (const int conexiones : {0, 16}) {
    SCOPED_TRACE(conexiones == 0 ? "valores de fábrica" : "16 conexiones");
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    Sembrar(p.sim.Homo(), kFacturaA, 1, 5, 40);
    p.sim->FijarRetencion(5min);
    for (std::int64_t n = 5; n <= 40; ++n) p.sim->FijarFallaComprobante(n, sim::Falla::Retenida, -1);
    IniSimulador ini;
    ini.conexiones = conexiones;
    p.EscribirIni(ini);
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 40);
    EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
    EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3));
    EXPECT_THAT(p.informe.Mensajes(),
                ElementsAre("No existen datos en nuestros registros para los parametros ingresados."));
    std::vector<std::int64_t> pedidos = NumerosPedidos(p.sim.Homo());
    std::sort(pedidos.begin(), pedidos.end());
    EXPECT_EQ(std::adjacent_find(pedidos.begin(), pedidos.end()), pedidos.end()) << "a number asked twice";
    EXPECT_EQ(p.pausas, 0);
    for (const auto& pedido : p.sim->Peticiones()) {
      if (pedido.operacion == "FECompConsultar" && std::stoll(test::TextoDe(pedido.cuerpo, "CbteNro")) > 4) {
        EXPECT_EQ(pedido.status, 0) << "an answer above the error was waited for";
      }
    }
  }
}

// AFIP's internal error or a soap:Server fault once at number 3: every row with the default two retries (one
// pause, said once); without retries the first error's stop, the rows below it kept.
TEST(ConsultaParalela, AfipsPassingErrorsAreTriedAgainWithinReintentos) {
  for (const auto falla : {sim::Falla::Err501, sim::Falla::Err502, sim::Falla::FaultSoap}) {
    for (const int conexiones : {1, 0}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(falla)) + (conexiones == 1 ? " una conexión" : " cuatro"));
      ConsultaPrueba p;
      Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 6);
      p.sim->FijarFallaComprobante(3, falla, 1);
      IniSimulador ini;
      ini.conexiones = conexiones;
      p.EscribirIni(ini);
      const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 6);
      EXPECT_EQ(r.fin, FinConsulta::Completa);
      EXPECT_THAT(p.Filas(), ElementsAreArray(Uno(1, 6)));
      EXPECT_TRUE(p.informe.Mensajes().empty());
      EXPECT_EQ(p.pausas, 1);
      const auto avisos =
          std::count_if(p.informe.llamadas.begin(), p.informe.llamadas.end(), [](const std::string& l) {
            return l.rfind("Aviso:Se reintenta el pedido del comprobante 3", 0) == 0;
          });
      EXPECT_EQ(avisos, 1);

      ConsultaPrueba sin;
      Sembrar(sin.sim.Homo(), kFacturaA, 1, 1, 6);
      sin.sim->FijarFallaComprobante(3, falla, 1);
      ini.reintentos = 0;
      sin.EscribirIni(ini);
      if (falla == sim::Falla::FaultSoap) {
        EXPECT_THROW(sin.Consultar(kFacturaA, 1, 1, 6), SoapFault);
      } else {
        const ResultadoConsulta e = sin.Consultar(kFacturaA, 1, 1, 6);
        EXPECT_EQ(e.fin, FinConsulta::ErrorServicio);
        ASSERT_EQ(sin.informe.Mensajes().size(), 1u);
        EXPECT_THAT(sin.informe.Mensajes()[0], HasSubstr("Error interno de base de datos"));
      }
      EXPECT_THAT(sin.Filas(), ElementsAre(1, 2));
      EXPECT_EQ(sin.pausas, 0);
    }
  }
}

// The same error more times than Reintentos allows: the error at the end is the one AFIP gave.
TEST(ConsultaParalela, WhenTheRetriesAreSpentTheErrorIsAfips) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 6);
  p.sim->FijarFallaComprobante(3, sim::Falla::Err501, 3);
  p.EscribirIni();
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 6);
  EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
  EXPECT_EQ(r.mensaje, "Error interno de base de datos");
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2));
  const std::vector<std::int64_t> pedidos = NumerosPedidos(p.sim.Homo());
  EXPECT_EQ(std::count(pedidos.begin(), pedidos.end(), 3), 3) << "the first try and two more";
  EXPECT_EQ(p.pausas, 2);
}

TEST(ConsultaParalela, AFailureInPassingIsTriedAgainWithinTheBudget) {
  for (const int conexiones : {1, 4}) {
    SCOPED_TRACE(conexiones);
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 6);
    // Twice: a kept connection that dies without a byte of answer is tried again once by the transport
    // itself, so the second cut is the one the query sees.
    p.sim->FijarFallaComprobante(3, sim::Falla::ConexionCortada, 2);
    p.EscribirIni(Conexiones(conexiones, 2));
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 6);
    EXPECT_EQ(r.fin, FinConsulta::Completa);
    EXPECT_THAT(p.Filas(), ElementsAreArray(Uno(1, 6)));
    EXPECT_TRUE(p.informe.Mensajes().empty());
    const auto avisos = std::count_if(p.informe.llamadas.begin(), p.informe.llamadas.end(),
                                      [](const std::string& l) { return l.rfind("Aviso:", 0) == 0; });
    EXPECT_EQ(avisos, 1);

    // Without retries: the one-at-a-time loop's stop, the rows below it kept.
    ConsultaPrueba sin;
    Sembrar(sin.sim.Homo(), kFacturaA, 1, 1, 6);
    sin.sim->FijarFallaComprobante(3, sim::Falla::ConexionCortada, 2);
    sin.EscribirIni(Conexiones(conexiones, 0));
    EXPECT_THROW(sin.Consultar(kFacturaA, 1, 1, 6), TransportError);
    EXPECT_THAT(sin.Filas(), ElementsAre(1, 2));

    // Failing past the budget: the failure that ends the query counts the tries it was given.
    ConsultaPrueba agotada;
    Sembrar(agotada.sim.Homo(), kFacturaA, 1, 1, 6);
    agotada.sim->FijarFallaComprobante(3, sim::Falla::ConexionCortada, 20);
    agotada.EscribirIni(Conexiones(conexiones, 2));
    try {
      agotada.Consultar(kFacturaA, 1, 1, 6);
      ADD_FAILURE() << "the query did not fail";
    } catch (const TransientTransportError& e) {
      EXPECT_THAT(e.what(), HasSubstr("cerró la conexión sin responder; falló en los 3 intentos"));
    }
    EXPECT_THAT(agotada.Filas(), ElementsAre(1, 2));
  }
}

TEST(ConsultaParalela, A503OrA429HalvesTheConnectionsAndSaysSoOnce) {
  for (const auto falla : {sim::Falla::Http503, sim::Falla::Http429}) {
    SCOPED_TRACE(falla == sim::Falla::Http503 ? "503" : "429");
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 10);
    p.sim->FijarFallaComprobante(2, falla, 1);
    p.EscribirIni(Conexiones(8, 2));
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 10);
    EXPECT_EQ(r.fin, FinConsulta::Completa);
    EXPECT_THAT(p.Filas(), ElementsAreArray(Uno(1, 10)));
    std::vector<std::string> avisos;
    for (const auto& l : p.informe.llamadas)
      if (l.rfind("Aviso:", 0) == 0) avisos.push_back(l);
    EXPECT_THAT(avisos, ::testing::Contains(HasSubstr("se sigue con 4 conexiones")));
    EXPECT_TRUE(p.informe.Mensajes().empty());
  }
}

TEST(ConsultaParalela, OneRenewalForTheWholeQueryWithSeveralInFlight) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 12);
  p.EscribirIni(Conexiones(6));
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  p.sim->OlvidarTickets();
  p.sim->LimpiarRegistro();

  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 12);
  EXPECT_EQ(r.fin, FinConsulta::Completa);
  EXPECT_THAT(p.Filas(), ElementsAreArray([] {
                auto v = Uno(1, 1);
                const auto resto = Uno(1, 12);
                v.insert(v.end(), resto.begin(), resto.end());
                return v;
              }()));
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_TRUE(p.informe.Mensajes().empty());
}

TEST(ConsultaParalela, AFailedRenewalIsToldOnceAsOneAtATime) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 12);
  p.EscribirIni(Conexiones(6));
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  p.sim->OlvidarTickets();
  p.sim->FijarFalla(sim::Falla::FaultSoap, -1, "wsaa");
  p.informe.llamadas.clear();
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 12);
  EXPECT_EQ(r.fin, FinConsulta::LoginFallido);
  EXPECT_EQ(r.filas, 0);
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("No se pudo obtener un ticket de acceso nuevo"));
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 2u) << "the first query's and the one renewal";
}

// The renewal's login is held and the query cancelled meanwhile: the other requests refused with the old
// ticket end the query as cancelled too, not with the service's refusal.
TEST(ConsultaParalela, ACancelDuringTheRenewalEndsTheQueryCancelled) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 12);
  p.EscribirIni(Conexiones(6));
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  p.sim->OlvidarTickets();
  p.sim->FijarRetencion(5min);
  p.sim->FijarFalla(sim::Falla::Retenida, 1, "wsaa");
  p.informe.llamadas.clear();
  auto consulta = std::async(std::launch::async, [&] { return p.Consultar(kFacturaA, 1, 1, 12); });
  ASSERT_TRUE(p.sim->EsperarRetenidas(1, 30s));
  p.informe.token->Cancelar();
  const ResultadoConsulta r = consulta.get();
  EXPECT_EQ(r.fin, FinConsulta::Cancelada);
  EXPECT_EQ(r.filas, 0);
  EXPECT_TRUE(p.informe.Mensajes().empty());
}

// Number 5 is held; the cancel comes while 1 to 4 are in and others are in flight.
TEST(ConsultaParalela, ACancelMidRangeLeavesTheRowsInOrder) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 30);
  p.sim->FijarRetencion(5min);
  p.sim->FijarFallaComprobante(5, sim::Falla::Retenida);
  p.EscribirIni(Conexiones(8));
  // Number 5 comes up once 1 to 4 are written.
  std::promise<void> enCinco;
  p.informe.alProgreso = [&](std::int64_t actual, std::int64_t) {
    if (actual == 5) enCinco.set_value();
  };
  auto consulta = std::async(std::launch::async, [&] { return p.Consultar(kFacturaA, 1, 1, 30); });
  ASSERT_EQ(enCinco.get_future().wait_for(30s), std::future_status::ready);
  ASSERT_TRUE(p.sim->EsperarRetenidas(1, 30s));
  p.informe.token->Cancelar();
  const ResultadoConsulta r = consulta.get();
  EXPECT_EQ(r.fin, FinConsulta::Cancelada);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3, 4));
  EXPECT_TRUE(p.informe.Mensajes().empty());
}

TEST(ConsultaParalela, ASettingOutOfItsRangeIsRefusedBeforeAnythingIsSent) {
  for (const char* linea :
       {"Conexiones=17", "Conexiones=0", "Conexiones=cuatro", "Reintentos=-1", "Timeout=0", "Timeout=sesenta",
        "Timeout=3601", "TLSSeguridadBaja=3", "TLSSeguridadBaja=baja"}) {
    SCOPED_TRACE(linea);
    ConsultaPrueba p;
    p.EscribirIni(Conexiones(-1, -1));
    // In place of the fixture's own line for the key (Timeout), else added.
    std::string ini = test::ReadFile(p.programa / "Ocelar.ini");
    const std::string clave = std::string(linea).substr(0, std::string(linea).find('=') + 1);
    if (const auto donde = ini.find("\n" + clave); donde != std::string::npos) {
      ini.erase(donde + 1, ini.find('\n', donde + 1) - donde);
    }
    test::WriteFile(p.programa / "Ocelar.ini", ini + linea + "\n");
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 3);
    EXPECT_EQ(r.fin, FinConsulta::AjusteRechazado);
    ASSERT_EQ(p.informe.Mensajes().size(), 1u);
    EXPECT_THAT(p.informe.Mensajes()[0],
                HasSubstr(std::string(linea).substr(0, std::string(linea).find('='))));
    EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("[Servicios]"));
    EXPECT_TRUE(p.sim->Peticiones().empty());
  }
}

// The caller's number of connections answers a refused Conexiones of the file; any other refusal still stops
// the query.
TEST(ConsultaParalela, TheCallersConnectionsAnswerARefusedConexiones) {
  for (const bool otroRechazo : {false, true}) {
    SCOPED_TRACE(otroRechazo ? "y TLSSeguridadBaja rechazado" : "solo Conexiones");
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    p.EscribirIni();
    test::WriteFile(p.programa / "Ocelar.ini", test::ReadFile(p.programa / "Ocelar.ini") + "Conexiones=40\n" +
                                                   (otroRechazo ? "TLSSeguridadBaja=9\n" : ""));
    OpcionesConsulta opciones;
    opciones.conexiones = 2;
    const ResultadoConsulta r =
        ConsultarComprobantes(kFacturaA, 1, 1, 3, p.carpetas, *p.tabla, p.informe, opciones);
    if (otroRechazo) {
      EXPECT_EQ(r.fin, FinConsulta::AjusteRechazado);
      ASSERT_EQ(p.informe.Mensajes().size(), 1u);
      EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("TLSSeguridadBaja"));
      EXPECT_TRUE(p.sim->Peticiones().empty());
    } else {
      EXPECT_EQ(r.fin, FinConsulta::Completa);
      EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3));
    }
  }
}

}  // namespace
}  // namespace ocelar
