// The range query's reuse of login tickets against the simulated WSAA, which refuses a new ticket while the
// one it issued for the same certificate and service is valid (coe.alreadyAuthenticated).
#include "app/ConsultaComprobantes.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <future>
#include <string>
#include <vector>

#include "ConsultaPrueba.h"
#include "app/AlmacenTickets.h"
#include "app/Main.h"
#include "app/TablaFacturas.h"
#include "platform/BloqueoArchivo.h"
#include "platform/Runtime.h"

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

std::filesystem::path ArchivoTickets(const ConsultaPrueba& p) { return p.estado.Tickets(); }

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

  // The user's store, not the program folder.
  EXPECT_FALSE(std::filesystem::exists(p.programa / "tickets.json"));
  struct stat st {};
  ASSERT_EQ(::stat(ArchivoTickets(p).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(ArchivoTickets(p).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TicketsConsulta, TwoProgramFoldersWithOneCertificateShareOneTicket) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
  p.EscribirIni();
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);

  // A second taxpayer's folder with the same delegated certificate.
  test::TempDir otra;
  p.sim.EscribirIni(otra.Path());
  p.tabla.reset();
  IniciarAplicacion(otra.Folder());
  p.tabla = AbrirTablaFacturas(otra.Folder());
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);
  EXPECT_TRUE(p.informe.Mensajes().empty());
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2));
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
}

// WSAA keeps one ticket per computer (the certificate's subject) and service: the same certificate saved with
// Windows line ends in a second folder, whose settings write the WSAA host in capitals, the same computer's
// renewed certificate, and a store an earlier version wrote under its own key all find the one ticket.
TEST(TicketsConsulta, OneLoginForACertificateHowEverItIsSavedAndTheHostWritten) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 1);
  // The settings of a folder with WSAA's host written as `host`.
  const auto escribir = [&](const std::filesystem::path& carpeta, const IniSimulador& ini,
                            const std::string& host) {
    const auto archivo = p.sim.EscribirIni(carpeta, ini);
    std::string texto = test::ReadFile(archivo);
    const std::string antes = "WSAAHomo=" + p.sim->Host();
    texto.replace(texto.find(antes), antes.size(),
                  "WSAAHomo=" + host + ":" + std::to_string(p.sim->Puerto()));
    test::WriteFile(archivo, texto);
  };
  const auto abrir = [&](const test::TempDir& carpeta) {
    p.tabla.reset();
    p.carpetas = IniciarAplicacion(carpeta.Folder());
    p.tabla = AbrirTablaFacturas(carpeta.Folder());
  };
  escribir(p.programa.Path(), {}, "localhost");
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);

  test::TempDir otra;
  std::string crlf;
  for (const char c : test::ReadFile(p.sim.Certificado()))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  test::WriteFile(otra / "copia.crt", crlf);
  IniSimulador ini;
  ini.certificado = otra / "copia.crt";
  escribir(otra.Path(), ini, "LOCALHOST");
  abrir(otra);
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);

  ini.certificado =
      p.sim.CertificadoConFechas("renovado.crt", -std::chrono::hours(1), std::chrono::hours(48));
  escribir(otra.Path(), ini, "LocalHost");
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);

  // The store as the previous version wrote it: the entry under the file's bytes and the URL as written.
  auto doc = nlohmann::json::parse(test::ReadFile(ArchivoTickets(p)));
  ASSERT_EQ(doc["tickets"].size(), 1u);
  const std::string url = "https://localhost:" + std::to_string(p.sim->Puerto()) + kRutaWSAA;
  const auto anterior = AlmacenTickets::ClaveAnterior(p.sim.Certificado(), "wsfe", url);
  ASSERT_TRUE(anterior.has_value());
  doc["tickets"] = {{*anterior, doc["tickets"].begin().value()}};
  test::WriteFile(ArchivoTickets(p), doc.dump());
  abrir(p.programa);
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  const auto despues = nlohmann::json::parse(test::ReadFile(ArchivoTickets(p)))["tickets"];
  EXPECT_FALSE(despues.contains(*anterior));
  EXPECT_TRUE(despues.contains(*AlmacenTickets::Clave(p.sim.Certificado(), "wsfe", url)));

  EXPECT_THAT(p.informe.Mensajes(), ElementsAre());
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
}

// A ticket answer with empty credentials is a failed login: no voucher is asked for, nothing is kept, and the
// next run logs in again.
TEST(TicketsConsulta, ATicketWithoutCredentialsIsAFailedLoginAndIsNotKept) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 1);
  p.EscribirIni();
  p.sim->FijarFalla(sim::Falla::TicketSinCredenciales, 1, "wsaa");
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::LoginFallido);
  EXPECT_THAT(p.informe.Mensajes(), ElementsAre(HasSubstr("WSAA respondió un ticket de acceso sin token")));
  EXPECT_EQ(p.sim->CantidadPeticiones("FECompConsultar"), 0u);
  const bool guardado = std::filesystem::exists(ArchivoTickets(p)) &&
                        !nlohmann::json::parse(test::ReadFile(ArchivoTickets(p)))["tickets"].empty();
  EXPECT_FALSE(guardado);

  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 2u);
  EXPECT_THAT(p.Filas(), ElementsAre(1));
}

// While another program holds the store's lock (one stopped with Ctrl+Z, say), a cancel ends the query's
// wait at once, and nothing is sent.
TEST(TicketsConsulta, ACancelWhileAnotherProgramHoldsTheStoresLockEndsTheQueryAtOnce) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 1);
  p.EscribirIni();
  std::filesystem::create_directories(ArchivoTickets(p).parent_path());
  auto otro = BloqueoArchivo::Tomar(ArchivoTickets(p).string() + ".lock");
  ASSERT_NE(otro, nullptr);
  auto consulta = std::async(std::launch::async, [&] { return p.Consultar(kFacturaA, 1, 1, 1); });
  p.informe.token->Cancelar();
  const bool termino = consulta.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!termino) otro.reset();  // so that the wait ends and the test with it
  ASSERT_TRUE(termino) << "the wait went on";
  EXPECT_EQ(consulta.get().fin, FinConsulta::Cancelada);
  EXPECT_TRUE(p.sim->Peticiones().empty());
}

TEST(TicketsConsulta, ATicketFileInTheProgramFolderIsTakenOverOnceAndRemovedThere) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 1);
  p.EscribirIni();
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  // As an earlier version left it: the store in the program folder, none in the user's.
  const auto enCarpeta = p.programa / "tickets.json";
  std::filesystem::rename(ArchivoTickets(p), enCarpeta);
  p.sim->LimpiarRegistro();

  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  EXPECT_TRUE(p.informe.Mensajes().empty());
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 0u);
  EXPECT_FALSE(std::filesystem::exists(enCarpeta));
  EXPECT_TRUE(std::filesystem::exists(ArchivoTickets(p)));
}

TEST(TicketsConsulta, ATicketTheServiceRejectsLeadsToOneNewLoginAndTheSameVoucherAgain) {
  for (const bool olvidar : {true, false}) {
    SCOPED_TRACE(olvidar ? "rechazado" : "vencido");
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 3);
    p.EscribirIni(test::UnaConexion());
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

TEST(TicketsConsulta, AKeptTicketInItsLastTenMinutesIsRenewedOrUsedUntilItExpires) {
  struct Caso {
    std::chrono::minutes restan;
    bool wsaaLoRetiene;  // WSAA still holds the ticket valid and refuses a new one
    std::size_t logins;  // in the second query
  };
  for (const Caso c : {Caso{std::chrono::minutes(11), true, 0}, Caso{std::chrono::minutes(9), false, 1},
                       Caso{std::chrono::minutes(9), true, 1}}) {
    SCOPED_TRACE(std::to_string(c.restan.count()) + (c.wsaaLoRetiene ? " retenido" : " vencido en WSAA"));
    ConsultaPrueba p;
    Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
    p.EscribirIni(test::UnaConexion());
    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);
    CambiarVencimientos(p, HoraArgentina(c.restan));
    const std::string antes = test::ReadFile(ArchivoTickets(p));
    if (!c.wsaaLoRetiene) p.sim->ExpirarTickets();
    p.sim->LimpiarRegistro();

    EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 2).fin, FinConsulta::Completa);
    EXPECT_TRUE(p.informe.Mensajes().empty());
    EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), c.logins);
    // Each voucher asked once: no request went out with a ticket that was refused.
    EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAre(1, 2));
    // A refused login leaves the kept ticket as it was.
    if (c.wsaaLoRetiene) {
      EXPECT_EQ(test::ReadFile(ArchivoTickets(p)), antes);
    }
  }
}

TEST(TicketsConsulta, WithTheTicketFileGoneAnAlreadyIssuedTicketIsExplained) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 1);
  p.EscribirIni();
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  std::filesystem::remove(ArchivoTickets(p));
  p.sim->LimpiarRegistro();

  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 1);
  EXPECT_EQ(r.fin, FinConsulta::LoginFallido);
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  const std::string mensaje = p.informe.Mensajes()[0];
  EXPECT_THAT(mensaje,
              HasSubstr("AFIP ya emitió un ticket de acceso para este certificado y el servicio wsfe"));
  EXPECT_THAT(mensaje, HasSubstr("a lo sumo doce horas"));
  EXPECT_THAT(mensaje, HasSubstr(ArchivoTickets(p).string()));
  EXPECT_THAT(mensaje, HasSubstr("El CEE ya posee un TA valido"));
  // One login for the attempt, and nothing sent to WSFEv1.
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_TRUE(NumerosPedidos(p.sim.Homo()).empty());
}

TEST(TicketsConsulta, ACuitTheCertificateDoesNotActForIsNoBadTicket) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 2);
  IniSimulador ini;
  ini.cuit = "30-71234567-1";  // a CUIT the certificate does not act for
  p.EscribirIni(ini);

  // A fresh ticket, then a kept one: the same error each time, shown with the CUIT and the setting, and no
  // login beyond the first.
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez == 0 ? "ticket nuevo" : "ticket guardado");
    p.informe.llamadas.clear();
    const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 2);
    EXPECT_EQ(r.fin, FinConsulta::ErrorServicio);
    ASSERT_EQ(p.informe.Mensajes().size(), 1u);
    const std::string mensaje = p.informe.Mensajes()[0];
    EXPECT_THAT(mensaje, HasSubstr("No aparecio CUIT en lista de relaciones"));
    EXPECT_THAT(mensaje, HasSubstr("no actúa por la CUIT 30712345671"));
    EXPECT_THAT(mensaje, HasSubstr("CUIT de la sección [Validacion]"));
    EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
  }

  // The ticket serves once the CUIT is corrected.
  p.EscribirIni();
  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 2);
  EXPECT_EQ(r.fin, FinConsulta::Completa);
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_THAT(p.Filas(), ElementsAre(1, 2));
}

TEST(TicketsConsulta, AKeptTicketRefusedWhileWsaaHoldsItShowsBothMessages) {
  ConsultaPrueba p;
  Sembrar(p.sim.Homo(), kFacturaA, 1, 1, 1);
  p.EscribirIni();
  EXPECT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
  // WSFEv1 no longer takes the ticket, but WSAA still holds one valid for the certificate: its next answer is
  // refused as already issued (the simulator forgets tickets for both halves; the login fault is set by
  // hand).
  p.sim->OlvidarTickets();
  p.sim->FijarFalla(sim::Falla::FaultSoap, 1, "wsaa");
  p.sim->FijarFaultSoap("ns1:coe.alreadyAuthenticated",
                        "El CEE ya posee un TA valido para el acceso al WSN solicitado");
  p.sim->LimpiarRegistro();

  const ResultadoConsulta r = p.Consultar(kFacturaA, 1, 1, 1);
  EXPECT_EQ(r.fin, FinConsulta::LoginFallido);
  ASSERT_EQ(p.informe.Mensajes().size(), 1u);
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("Error al verificar hash"));
  EXPECT_THAT(p.informe.Mensajes()[0], HasSubstr("AFIP ya emitió un ticket de acceso"));
  EXPECT_EQ(p.sim->CantidadPeticiones("loginCms"), 1u);
  // The refused ticket was not offered again as if it were another.
  EXPECT_THAT(NumerosPedidos(p.sim.Homo()), ElementsAre(1));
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
    p.EscribirIni(test::UnaConexion());
    ASSERT_EQ(p.Consultar(kFacturaA, 1, 1, 1).fin, FinConsulta::Completa);
    // The kept ticket is refused, and the new login is granted.
    p.sim->OlvidarTickets();
    if (c.cuitAjeno) {
      IniSimulador ini = test::UnaConexion();
      ini.cuit = "30-71234567-1";  // a CUIT the certificate does not act for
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
