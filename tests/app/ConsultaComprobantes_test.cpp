/*
 * Runs a voucher range query against a local simulator and checks four things after it: the
 * result, the rows in the table, the calls logged by the reporting object, and the requests the
 * simulator received. A test builds a ConsultaPrueba, seeds vouchers where it needs them, writes
 * the settings file and then calls Consultar, since the query works from settings already on disk.
 * The checks follow the query's own order: arguments, settings, CUIT, login, then the vouchers.
 * Stops that the query handles come back as a FinConsulta value, while bad CUITs and transport or
 * SOAP failures leave it as exceptions. Rows loaded before a stop stay in the table.
 */
#include "app/ConsultaComprobantes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ConsultaPrueba.h"
#include "app/ErrorConfiguracion.h"
#include "platform/DbfTable.h"
#include "platform/Errors.h"

namespace ocelar {
namespace {

using test::ConsultaPrueba;
using test::IniSimulador;
using test::NumerosPedidos;
using test::Sembrar;
using test::TextoDe;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Goes out as CbteTipo in the request, where the load test expects the text "1".
constexpr std::int32_t kFacturaA = 1;

struct CasoValidacion {
  std::int32_t desde, hasta, ptoVta;
  const char* mensaje;
  // GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
  // as raw bytes, including the address held in mensaje.
  friend void PrintTo(const CasoValidacion& c, std::ostream* os) {
    *os << "desde " << c.desde << ", hasta " << c.hasta << ", punto de venta " << c.ptoVta;
  }
};

class Validaciones : public ::testing::TestWithParam<CasoValidacion> {};

TEST_P(Validaciones, RefuseWithTheirMessageBeforeTheCursorTheSettingsOrAnyRequest) {
  const CasoValidacion& c = GetParam();
  ConsultaPrueba p;
  // These settings are good enough for a complete query in other tests, so a refusal here comes
  // from the arguments alone.
  p.EscribirIni();
  const ResultadoConsulta r = p.Consultar(kFacturaA, c.ptoVta, c.desde, c.hasta);
  EXPECT_EQ(r.fin, FinConsulta::Validacion);
  EXPECT_EQ(r.filas, 0);
  // ElementsAre matches the whole log, so the single entry also proves that the cursor was not
  // touched: there is no "Cursor:1" before the message and no "Cursor:0" after it.
  EXPECT_THAT(p.informe.llamadas, ElementsAre(std::string("Mensaje:") + c.mensaje));
  EXPECT_TRUE(p.sim->Peticiones().empty());
  EXPECT_EQ(p.tabla->RecordCount(), 0);
}

constexpr const char* kInicial = "El comprobante inicial debe ser mayor a 0";
// A range whose ends are equal is not refused with this text: the query from 1 to 1 further down
// completes.
constexpr const char* kFinal = "El comprobante final debe ser mayor al inicial";
constexpr const char* kPuntoVenta = "El Punto de Venta final debe ser mayor 0";

// The last case would break a range size computed in 32 bits before the start is checked: 1 -
// (-2147483648) is 2147483649, above the largest int32. The start's message must come out first.
INSTANTIATE_TEST_SUITE_P(
    ConsultaComprobantes, Validaciones,
    ::testing::Values(CasoValidacion{0, 10, 1, kInicial}, CasoValidacion{-3, 10, 1, kInicial},
                      CasoValidacion{5, 4, 1, kFinal}, CasoValidacion{1, 10, 0, kPuntoVenta},
                      CasoValidacion{1, 10, -1, kPuntoVenta},
                      // the range's messages come first when the point of sale is wrong too
                      CasoValidacion{0, 10, 0, kInicial}, CasoValidacion{5, 4, 0, kFinal},
                      CasoValidacion{std::numeric_limits<std::int32_t>::min(), 1, 1, kInicial}));

TEST(ConsultaComprobantes, MissingSettingsShowTheConfigurationAndSendNothing) {
  // The three cases are no file at all, a CUIT made of blanks and a tab, and a certificate made of
  // blanks. A value of white space counts as missing, just like an absent file.
  for (const std::string& ini :
       {std::string(), std::string("[Validacion]\nCertificado=c.crt\nClave=c.key\nCUIT= \t\n"),
        std::string("[Validacion]\nCertificado=  \nClave=c.key\nCUIT=20111111112\n")}) {
    SCOPED_TRACE(ini);
    ConsultaPrueba p;
    if (!ini.empty()) test::WriteFile(p.programa / "Ocelar.ini", ini);
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 10);
    EXPECT_EQ(r.fin, FinConsulta::FaltanDatos);
    EXPECT_THAT(p.informe.llamadas,
                ElementsAre("Cursor:1", "Mensaje:Faltan parámetros necesarios", "Configuracion", "Cursor:0"));
    EXPECT_TRUE(p.sim->Peticiones().empty());
  }
}

// Vouchers 1 to 5 exist but 2 to 4 are asked for, so a slip at either end of the range would show
// as an extra or missing row. Both ends are included: 4 - 2 + 1 = 3 rows.
TEST(ConsultaComprobantes, LoadsEachNumberInOrderWithTheCuitSentAsANumber) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 5);
  IniSimulador ini;
  ini.cuit = "20-11111111-2";
  p.EscribirIni(ini);

  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 2, 4);
  EXPECT_EQ(r.fin, FinConsulta::Completa);
  EXPECT_EQ(r.filas, 3);
  EXPECT_THAT(p.Filas(), ElementsAre(2, 3, 4));
  EXPECT_THAT(p.informe.llamadas, ElementsAre("Cursor:1", "Progreso:0/3", "Progreso:1/3", "Progreso:2/3",
                                              "Progreso:3/3", "Cursor:0"));
  // In flight at once at the shipped defaults: each asked once, in any order.
  EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ::testing::UnorderedElementsAre(2, 3, 4));
  // The log also holds the login, so other operations are skipped before the voucher fields are
  // read from the body.
  for (const auto& pedido : p.sim->Peticiones()) {
    if (pedido.operacion != "FECompConsultar") continue;
    EXPECT_EQ(TextoDe(pedido.cuerpo, "Cuit"), "20111111112");
    EXPECT_EQ(TextoDe(pedido.cuerpo, "PtoVta"), "1");
    EXPECT_EQ(TextoDe(pedido.cuerpo, "CbteTipo"), "1");
  }
  // Every row is in the file, as another reader sees it.
  const auto leida = DbfTable::Open(p.programa.Folder() + kArchivoFacturas);
  EXPECT_EQ(leida->RecordCount(), 3);
}

TEST(ConsultaComprobantes, TheTestModeSwitchPicksTheEndpoints) {
  for (const bool homo : {true, false}) {
    SCOPED_TRACE(homo ? "homologación" : "producción");
    test::OpcionesSimulador opciones;
    // With two instances the traffic of each environment is logged apart, which lets the test
    // prove that the other one received nothing, not even a login.
    opciones.dosInstancias = true;
    ConsultaPrueba p(opciones);
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
    Sembrar(p.sim.Prod(), kFacturaA, 1, 1, 2);
    IniSimulador ini;
    ini.homo = homo;
    p.EscribirIni(ini);

    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);
    sim::Simulador& usado = homo ? p.sim.Homo() : p.sim.Prod();
    sim::Simulador& otro = homo ? p.sim.Prod() : p.sim.Homo();
    EXPECT_EQ(usado.CantidadPeticiones("loginCms"), 1u);
    EXPECT_EQ(usado.CantidadPeticiones("FECompConsultar"), 2u);
    EXPECT_TRUE(otro.Peticiones().empty());
  }
}

// The seeding leaves a hole at number 4, so a range from 1 to 10 loads three rows and stops there
// with 7 numbers unused or discarded.
TEST(ConsultaComprobantes, TheFirstReportedErrorStopsTheLoopAndKeepsTheRowsBefore) {
  for (const bool unaPorVez : {true, false}) {
    SCOPED_TRACE(unaPorVez ? "una conexión" : "los valores de fábrica");
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    Sembrar(p.sim.Homo(), kFacturaA, 1, 5, 10);
    // The codes are deliberately out of numeric order: 37 before 12 must come back in that same
    // order.
    p.sim.Homo().FijarEventos({{37, "Aviso de prueba"}, {12, "Otro aviso"}});
    p.EscribirIni(unaPorVez ? test::UnaConexion() : IniSimulador{});

    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 10);
    EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
    EXPECT_EQ(r.filas, 3);
    // Where it stopped, why, and AFIP's notices of that last answer.
    EXPECT_EQ(r.enCurso, 4);
    EXPECT_EQ(r.total, 10);
    EXPECT_EQ(r.mensaje, "No existen datos en nuestros registros para los parametros ingresados.");
    // An ASSERT, because the lines below index into the vector and must not run if it is shorter.
    ASSERT_EQ(r.avisos.size(), 2u);
    EXPECT_EQ(r.avisos[0].Code, 37);
    EXPECT_EQ(r.avisos[0].Msg, "Aviso de prueba");
    EXPECT_EQ(r.avisos[1].Code, 12);
    EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3));
    EXPECT_THAT(p.informe.Mensajes(),
                ElementsAre("No existen datos en nuestros registros para los parametros ingresados."));
    std::vector<std::int64_t> pedidos = NumerosPedidos(p.sim.Homo());
    if (unaPorVez) {
      EXPECT_THAT(pedidos, ElementsAre(1, 2, 3, 4));
    } else {
      // Four in flight: none beyond the window of 4 to 7, none asked twice, none tried again.
      std::sort(pedidos.begin(), pedidos.end());
      // adjacent_find sees only neighbouring duplicates, hence the sort first. The limit below is
      // the lowest unwritten number plus the other three in flight: 4 + 4 - 1 = 7.
      EXPECT_EQ(std::adjacent_find(pedidos.begin(), pedidos.end()), pedidos.end());
      EXPECT_LE(pedidos.back(), 7);
      EXPECT_EQ(p.pausas, 0);
    }
    EXPECT_EQ(p.informe.llamadas.back(), "Cursor:0");
  }
}

// The query appends and does not look for vouchers already present, so two runs over 1 to 3 leave
// six rows in the same table.
TEST(ConsultaComprobantes, RepeatingARangeAddsEveryVoucherAgain) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
  p.EscribirIni();
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 3).fin, FinConsulta::Completa);
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 3).fin, FinConsulta::Completa);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3, 1, 2, 3));
}

// A 32-bit counter that steps past the end before comparing would overflow at 2147483647. The
// query must ask for 2147483646 and 2147483647 and then stop.
TEST(ConsultaComprobantes, TheRangeMayEndAtTheLargest32BitNumber) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, kMax - 1, kMax);
  p.EscribirIni();
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, kMax - 1, kMax);
  EXPECT_EQ(r.fin, FinConsulta::Completa);
  EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ::testing::UnorderedElementsAre(kMax - 1, kMax));
  EXPECT_THAT(p.Filas(), ElementsAre(kMax - 1, kMax));
}

TEST(ConsultaComprobantes, ACuitWithLettersFailsBeforeAnyRequest) {
  ConsultaPrueba p;
  IniSimulador ini;
  ini.cuit = "20-ABC";
  p.EscribirIni(ini);
  try {
    p.Consultar(kFacturaA, 1, 1, 3);
    // Reached when no exception came. FAIL returns from the test, so the checks after the catch do
    // not run in that case.
    FAIL() << "no error";
  } catch (const ErrorConfiguracion& e) {
    EXPECT_NE(std::string(e.what()).find("20ABC"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(p.sim->Peticiones().empty());
  // The cursor is restored although an exception leaves the query, and no message is logged:
  // showing this error is left to the caller.
  EXPECT_THAT(p.informe.llamadas, ElementsAre("Cursor:1", "Cursor:0"));
}

// The check digit is the modulo 11 one. For 20-11111111 the weights 5,4,3,2,7,6,5,4,3,2 add up to
// 42; 42 mod 11 is 9, and 11 - 9 gives 2. The 3 used here is therefore refused, while the 2 of the
// load test passes.
TEST(ConsultaComprobantes, ACuitWithAWrongCheckDigitFailsBeforeAnyRequest) {
  ConsultaPrueba p;
  IniSimulador ini;
  ini.cuit = "20-11111111-3";
  p.EscribirIni(ini);
  try {
    p.Consultar(kFacturaA, 1, 1, 3);
    FAIL() << "no error";
  } catch (const ErrorConfiguracion& e) {
    EXPECT_NE(std::string(e.what()).find("20111111113 no es válido: revise los once dígitos"),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(p.sim->Peticiones().empty());
}

TEST(ConsultaComprobantes, AFailedLoginShowsItsMessageAndAsksForNoVoucher) {
  ConsultaPrueba p;
  IniSimulador ini;
  ini.clave = p.sim.ClaveAjena();
  p.EscribirIni(ini);
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 3);
  EXPECT_EQ(r.fin, FinConsulta::LoginFallido);
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  EXPECT_FALSE(p.informe.Mensajes()[0].empty());
  // Counts voucher requests instead of expecting an empty log, because a login attempt may have
  // reached the simulator.
  EXPECT_EQ(p.sim->CantidadPeticiones("FECompConsultar"), 0u);
  EXPECT_EQ(p.informe.llamadas.back(), "Cursor:0");
}

TEST(ConsultaComprobantes, CancellingStopsAfterTheCurrentVoucher) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 5);
  // One connection makes the request list exact. With several, number 3 could already be in flight
  // when the cancel is noticed.
  p.EscribirIni(test::UnaConexion());
  p.informe.cancelarTras = 2;
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 5);
  EXPECT_EQ(r.fin, FinConsulta::Cancelada);
  EXPECT_EQ(r.filas, 2);
  // After a cancel enCurso is the last voucher loaded, 2 here. After a service error it is the
  // number that failed, one past the rows kept.
  EXPECT_EQ(r.enCurso, 2);
  EXPECT_EQ(r.total, 5);
  EXPECT_TRUE(r.avisos.empty());
  EXPECT_EQ(r.mensaje, "");
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2));
  EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAre(1, 2));
}

TEST(ConsultaComprobantes, ACancelAfterTheLastVoucherLeavesTheQueryComplete) {
  struct Caso {
    std::int32_t hasta;
    std::vector<std::int64_t> numeros;
  };
  // The one-voucher range checks the case where the first voucher is also the last. Three are
  // seeded in both cases, so a request past hasta would find data and show up in the rows.
  for (const Caso& c : {Caso{1, {1}}, Caso{3, {1, 2, 3}}}) {
    SCOPED_TRACE(c.hasta);
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    p.EscribirIni(test::UnaConexion());
    // "Cancelar" pressed once the last voucher was loaded: only a question after it would see it.
    p.informe.cancelarTras = c.hasta;
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, c.hasta);
    EXPECT_EQ(r.fin, FinConsulta::Completa);
    EXPECT_EQ(r.filas, c.hasta);
    EXPECT_THAT(p.Filas(), ElementsAreArray(c.numeros));
    EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAreArray(c.numeros));
    EXPECT_TRUE(p.informe.Mensajes().empty());
  }
}

class FallasLevantadas : public ::testing::TestWithParam<sim::Falla> {};

TEST_P(FallasLevantadas, LeaveTheCommandAndKeepTheRowsSoFar) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 6);
  p.EscribirIni(test::UnaConexion());
  // The fault is set from inside the query, when number 4 comes up, so the login and numbers 1 to
  // 3 go through untouched.
  p.informe.alProgreso = [&](std::int64_t actual, std::int64_t) {
    // From the fourth on: the transport may try a dropped connection once more.
    if (actual == 4) p.sim->FijarFalla(GetParam(), -1, "wsfev1");
  };
  EXPECT_THROW(p.Consultar(kFacturaA, 1, 1, 6), Error);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3));
  const std::vector<std::int64_t> pedidos = NumerosPedidos(p.sim.Homo());
  // Guards the begin() + 4 below, which would be undefined on a shorter vector. Whatever follows
  // the first four must be 4 again, which proves that the query did not go on to 5.
  ASSERT_GE(pedidos.size(), 4u);
  EXPECT_THAT(std::vector<std::int64_t>(pedidos.begin(), pedidos.begin() + 4), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(std::vector<std::int64_t>(pedidos.begin() + 3, pedidos.end()), ::testing::Each(4));
  EXPECT_EQ(p.informe.llamadas.back(), "Cursor:0");
  EXPECT_TRUE(p.informe.Mensajes().empty());
}

INSTANTIATE_TEST_SUITE_P(ConsultaComprobantes, FallasLevantadas,
                         ::testing::Values(sim::Falla::FaultSoap, sim::Falla::Http500,
                                           sim::Falla::ConexionCortada, sim::Falla::CuerpoTruncado),
                         [](const ::testing::TestParamInfo<sim::Falla>& caso) -> std::string {
                           // GoogleTest requires unique test names, so a fault added to the list
                           // needs its own case: two of them falling through to "Otra" would
                           // clash.
                           switch (caso.param) {
                             case sim::Falla::FaultSoap:
                               return "FaultSoap";
                             case sim::Falla::Http500:
                               return "Http500";
                             case sim::Falla::ConexionCortada:
                               return "ConexionCortada";
                             case sim::Falla::CuerpoTruncado:
                               return "CuerpoTruncado";
                             default:
                               return "Otra";
                           }
                         });

TEST(ConsultaComprobantes, ASoapFaultReachesTheCallerAsOne) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
  p.EscribirIni(test::UnaConexion(0));
  p.informe.alProgreso = [&](std::int64_t actual, std::int64_t) {
    if (actual == 2) p.sim->FijarFalla(sim::Falla::FaultSoap, 1, "wsfev1");
  };
  // EXPECT_THROW also accepts derived classes, so the suite above proves just some Error. This one
  // pins the type, which a caller needs to tell a SOAP fault from a broken connection.
  EXPECT_THROW(p.Consultar(kFacturaA, 1, 1, 2), SoapFault);
  EXPECT_THAT(p.Filas(), ElementsAre(1));
}

}  // namespace
}  // namespace ocelar
