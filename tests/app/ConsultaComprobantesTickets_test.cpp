// The range query's reuse of login tickets against the simulated WSAA, which refuses a new ticket while the
// one it issued for the same certificate and service is valid.
#include "app/ConsultaComprobantes.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "ConsultaPrueba.h"
#include "app/Main.h"
#include "app/TablaFacturas.h"

namespace ocelar {
namespace {

using test::ConsultaPrueba;
using test::IniSimulador;
using test::NumerosPedidos;
using test::Sembrar;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::int32_t kFacturaA = 1;

std::filesystem::path ArchivoTickets(const ConsultaPrueba& p) { return p.programa / "tickets.json"; }

// "yyyy-mm-ddThh:mm:ss-03:00" of a time `desdeAhora` from now.
std::string HoraArgentina(std::chrono::seconds desdeAhora) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + desdeAhora -
                                                             std::chrono::hours(3));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char texto[40];
  std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  return texto;
}

// Gives every kept ticket this expiration.
void CambiarVencimientos(const ConsultaPrueba& p, const std::string& vence) {
  auto doc = nlohmann::json::parse(test::ReadFile(ArchivoTickets(p)));
  for (auto& [clave, ticket] : doc["tickets"].items()) ticket["expirationTime"] = vence;
  test::WriteFile(ArchivoTickets(p), doc.dump());
}

TEST(TicketsConsulta, QueriesAndRunsInARowShareOneLogin) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
  p.EscribirIni();
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 3).fin, FinConsulta::Completa);
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 2, 3).fin, FinConsulta::Completa);

  // A second run on the same folder: start-up again, a new table, nothing kept in memory.
  p.tabla.reset();
  p.carpetas = IniciarAplicacion(p.programa.Folder());
  BorrarTablaFacturas(p.programa.Folder());
  p.tabla = AbrirTablaFacturas(p.programa.Folder());
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 3).fin, FinConsulta::Completa);

  EXPECT_TRUE(p.informe.Mensajes().empty());
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2, 3));

  struct stat st {};
  ASSERT_EQ(::stat(ArchivoTickets(p).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TicketsConsulta, ATicketTheServiceRejectsLeadsToOneNewLoginAndTheSameVoucherAgain) {
  for (const bool olvidar : {true, false}) {
    SCOPED_TRACE(olvidar ? "rechazado" : "vencido");
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    p.EscribirIni();
    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
    if (olvidar) {
      p.sim->OlvidarTickets();
    } else {
      p.sim->ExpirarTickets();
    }
    p.sim->LimpiarRegistro();

    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 3);
    EXPECT_EQ(r.fin, FinConsulta::Completa);
    EXPECT_EQ(r.filas, 3);
    EXPECT_TRUE(p.informe.Mensajes().empty());
    EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
    EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAre(1, 1, 2, 3));

    // The new ticket was kept: the next query logs in no more.
    p.sim->LimpiarRegistro();
    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
    EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 0u);
  }
}

TEST(TicketsConsulta, AKeptTicketIsOfferedUntilTenMinutesBeforeItExpires) {
  struct Caso {
    std::chrono::minutes restan;
    std::size_t logins;  // in the second query
  };
  for (const Caso c : {Caso{std::chrono::minutes(11), 0}, Caso{std::chrono::minutes(9), 1}}) {
    SCOPED_TRACE(c.restan.count());
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
    p.EscribirIni();
    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);
    CambiarVencimientos(p, HoraArgentina(c.restan));
    // WSAA would issue a new one only once the old is over.
    if (c.logins > 0) p.sim->ExpirarTickets();
    p.sim->LimpiarRegistro();

    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);
    EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), c.logins);
    // No request went out with a ticket that was about to lapse.
    EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAre(1, 2));
  }
}

TEST(TicketsConsulta, AnAuthenticationErrorOfAFreshTicketIsShownAndAKeptOneSurvivesAFailedRenewal) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
  IniSimulador ini;
  ini.cuit = "30-71234567-8";  // a CUIT the certificate does not act for
  p.EscribirIni(ini);

  // The ticket was just issued: WSAA would refuse another, so the error is the one to show.
  ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 2);
  EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("No aparecio CUIT en lista de relaciones"));
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);

  // A kept ticket refused the same way: one new login, refused as already authenticated; both are told.
  p.informe.llamadas.clear();
  r = p.Consultar(kFacturaA, 1, 1, 2);
  EXPECT_EQ(r.fin, FinConsulta::LoginFallido);
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("No aparecio CUIT en lista de relaciones"));
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("El CEE ya posee un TA valido"));
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 2u);

  // The ticket WSAA still holds valid stayed, and serves once the CUIT is corrected.
  p.EscribirIni();
  r = p.Consultar(kFacturaA, 1, 1, 2);
  EXPECT_EQ(r.fin, FinConsulta::Completa);
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 2u);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2));
}

TEST(TicketsConsulta, ARenewedTicketRefusedAgainIsNotRenewedAndTheServiceErrorIsShown) {
  struct Caso {
    const char* nombre;
    bool cuitAjeno;                     // the renewed ticket is refused for the same voucher
    std::int64_t olvidarAlPedir;        // or WSAA forgets it before this voucher is asked for (0: never)
    const char* error;                  // what the second refusal says
    std::vector<std::int64_t> pedidos;  // numbers asked for in the query
    std::vector<std::int64_t> filas;    // after the first query's one
  };
  const Caso casos[] = {
      {"elMismoComprobante", true, 0, "No aparecio CUIT en lista de relaciones", {1, 1}, {1}},
      {"unComprobanteSiguiente", false, 2, "Error al verificar hash", {1, 1, 2}, {1, 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    p.EscribirIni();
    ASSERT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
    // The kept ticket is refused, and the new login is granted.
    p.sim->OlvidarTickets();
    if (c.cuitAjeno) {
      IniSimulador ini;
      ini.cuit = "30-71234567-8";  // a CUIT the certificate does not act for
      p.EscribirIni(ini);
    }
    p.informe.alProgreso = [&](std::int64_t actual, std::int64_t) {
      if (actual == c.olvidarAlPedir) p.sim->OlvidarTickets();
    };
    p.informe.llamadas.clear();
    p.sim->LimpiarRegistro();

    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 3);
    EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
    EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
    ASSERT_EQ(p.informe.Mensajes().size(), 1u);
    EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr(c.error));
    EXPECT_THAT(p.informe.Mensajes()[0], Not(HasSubstr("ticket de acceso nuevo")));
    EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAreArray(c.pedidos));
    EXPECT_THAT(p.Filas(), ElementsAreArray(c.filas));
  }
}

}  // namespace
}  // namespace ocelar
