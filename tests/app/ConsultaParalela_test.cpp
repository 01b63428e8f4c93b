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
  EXPECT_LE(*std::max_element(pedidos.begin(), pedidos.end()), 4 + 8) << "asked beyond the window";
  EXPECT_GT(*std::max_element(pedidos.begin(), pedidos.end()), 4) << "numbers above 4 were in flight";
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
  for (const char* linea : {"Conexiones=17", "Conexiones=0", "Conexiones=cuatro", "Reintentos=-1"}) {
    SCOPED_TRACE(linea);
    ConsultaPrueba p;
    p.EscribirIni(Conexiones(-1, -1));
    test::WriteFile(p.programa / "Ocelar.ini", test::ReadFile(p.programa / "Ocelar.ini") + linea + "\n");
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 3);
    EXPECT_EQ(r.fin, FinConsulta::AjusteRechazado);
    ASSERT_EQ(p.informe.Mensajes().size(), 1u);
    EXPECT_THAT(p.informe.Mensajes()[0],
                HasSubstr(std::string(linea).substr(0, std::string(linea).find('='))));
    EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("[Servicios]"));
    EXPECT_TRUE(p.sim->Peticiones().empty());
  }
}

}  // namespace
}  // namespace ocelar
