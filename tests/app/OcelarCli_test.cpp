// ocelar-cli run as a program from a folder of its own, against the simulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CarpetaCli.h"
#include "ConsultaPrueba.h"
#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "support/EstadoTemporal.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::CarpetaCli;
using test::IniSimulador;
using test::Salida;
using test::Sembrar;
using test::SimuladorPrueba;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Numbers travel as text, so a test can also pass what the program must refuse, such as "tres".
// The point of sale is fixed at 1, the same as in the vouchers the tests seed.
std::vector<std::string> Rango(const std::string& desde, const std::string& hasta,
                               const std::string& tipo = "1") {
  return {"consultar", "--tipo", tipo, "--pto-vta", "1", "--desde", desde, "--hasta", hasta};
}

TEST(OcelarCli, LoadsTheRangeIntoTheTableAndSaysHowMany) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 3);
  CarpetaCli cli;
  IniSimulador ini;
  // The hyphens are accepted. The last digit is the check digit: weights 5,4,3,2,7,6,5,4,3,2 over
  // 2011111111 add up to 42, 42 mod 11 is 9, and 11 - 9 gives 2.
  ini.cuit = "20-11111111-2";
  sim.EscribirIni(cli.programa.Path(), ini);

  const Salida s = cli.Ejecutar(Rango("1", "3"));
  EXPECT_EQ(s.codigo, 0) << s.err;
  // Compared whole, not by substring: one extra line on standard output breaks this test. Three
  // rows take the plural wording; the single row of the second run takes "Se agregó 1
  // comprobante".
  EXPECT_EQ(s.out, "Se agregaron 3 comprobantes a FACTURAS.DBF\n");
  EXPECT_THAT(s.err, IsEmpty());
  EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(1, 2, 3));

  // A second run starts from an empty table and reuses the kept ticket.
  const Salida otra = cli.Ejecutar(Rango("2", "2"));
  EXPECT_EQ(otra.codigo, 0) << otra.err;
  EXPECT_EQ(otra.out, "Se agregó 1 comprobante a FACTURAS.DBF\n");
  // Had the rows of the first run stayed, this would read 1, 2, 3, 2.
  EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(2));
  // The count covers both runs, so a second login by the second run would make it 2.
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);
}

TEST(OcelarCli, TwoRunsStartedTogetherInTwoFoldersLogInOnce) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 2);
  CarpetaCli a, b;
  // One user: both runs share one ticket store.
  const test::EstadoTemporal estado;
  sim.EscribirIni(a.programa.Path());
  sim.EscribirIni(b.programa.Path());
  // Each answer takes a while, so that both runs are under way at once.
  sim->FijarDemora(std::chrono::milliseconds(300));

  Salida sa, sb;
  // One run needs a thread of its own because Ejecutar returns only once it has the run's result.
  // The thread writes sa and this one writes sb; sa may be read only after the join.
  std::thread hilo([&] { sa = a.Ejecutar(Rango("1", "2")); });
  sb = b.Ejecutar(Rango("1", "2"));
  hilo.join();
  EXPECT_EQ(sa.codigo, 0) << sa.err;
  EXPECT_EQ(sb.codigo, 0) << sb.err;
  EXPECT_THAT(a.Filas(), ::testing::ElementsAre(1, 2));
  EXPECT_THAT(b.Filas(), ::testing::ElementsAre(1, 2));
  // The runs have separate folders and tables, so only the shared ticket store can keep this at
  // one login.
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_TRUE(fs::exists(estado.Tickets()));
}

// The third voucher is held by the simulator until its client goes away; Ctrl+C must not wait for it.
TEST(OcelarCli, CtrlCAbortsTheRequestInFlightAndKeepsTheRows) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 3);
  CarpetaCli cli;
  IniSimulador ini;
  ini.timeout = 60;
  ini.conexiones = 1;  // one at a time: 1 and 2 are in when 3 is held
  sim.EscribirIni(cli.programa.Path(), ini);
  sim->FijarRetencion(std::chrono::minutes(5));
  sim->FijarFallaComprobante(3, sim::Falla::Retenida);

  const pid_t pid = cli.Lanzar(Rango("1", "3"));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(sim->EsperarRetenidas(1, std::chrono::seconds(30)));
  ::kill(pid, SIGINT);
  const Salida s = cli.Esperar(pid);

  EXPECT_EQ(s.codigo, 130) << s.err;
  EXPECT_EQ(s.out, "Se agregaron 2 comprobantes a FACTURAS.DBF\n");
  EXPECT_THAT(s.err, HasSubstr("Consulta cancelada"));
  EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(1, 2));
  // Its connection closed, the simulator let the held request go unanswered.
  EXPECT_TRUE(sim->EsperarRetenidas(0, std::chrono::seconds(30)));
}

TEST(OcelarCli, ConexionesChoosesTheRequestsInFlightWithinItsRange) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 9);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  // Each answer takes a while, so that eight numbers are in flight at once however slowly the workers start.
  for (std::int64_t n = 1; n <= 9; ++n) sim->FijarDemoraComprobante(n, std::chrono::milliseconds(200));
  std::vector<std::string> args = Rango("1", "9");
  args.insert(args.end(), {"--conexiones", "8"});
  const Salida s = cli.Ejecutar(args);
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
  // A floor rather than an exact count, so further connections, for example for the login, do not
  // break the test.
  EXPECT_GE(sim->CantidadConexiones(), 8u);

  // Forgets the requests of the good run, so that the check after the loop sees only what the
  // refused runs sent.
  sim->LimpiarRegistro();
  // Both numbers lie outside the accepted range and the last value is not a number. Each must end
  // with code 2 and name the option.
  for (const char* malo : {"0", "17", "ocho"}) {
    std::vector<std::string> otro = Rango("1", "3");
    otro.insert(otro.end(), {"--conexiones", malo});
    const Salida r = cli.Ejecutar(otro);
    EXPECT_EQ(r.codigo, 2) << malo;
    EXPECT_THAT(r.err, HasSubstr("--conexiones")) << malo;
  }
  EXPECT_TRUE(sim->Peticiones().empty());
}

// At the shipped defaults and with --conexiones 16, number 4 answers 602 while the answers above it are held
// for minutes: the program prints the message and exits at once, rows 1 to 3 in the file, the held requests
// cut.
TEST(OcelarCli, TheFirstErrorEndsTheRunWithoutWaitingForTheAnswersAbove) {
  for (const char* conexiones : {"", "16"}) {
    SCOPED_TRACE(conexiones);
    SimuladorPrueba sim;
    Sembrar(sim.Homo(), 1, 1, 1, 3);
    Sembrar(sim.Homo(), 1, 1, 5, 30);
    CarpetaCli cli;
    IniSimulador ini;
    ini.timeout = 600;
    sim.EscribirIni(cli.programa.Path(), ini);
    sim->FijarRetencion(std::chrono::minutes(5));
    for (std::int64_t n = 5; n <= 30; ++n) sim->FijarFallaComprobante(n, sim::Falla::Retenida, -1);
    std::vector<std::string> args = Rango("1", "30");
    if (*conexiones != '\0') args.insert(args.end(), {"--conexiones", conexiones});
    const Salida s = cli.Ejecutar(args);
    EXPECT_EQ(s.codigo, 1) << s.err;
    EXPECT_THAT(s.err, HasSubstr("No existen datos"));
    EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(1, 2, 3));
    std::size_t respondidas = 0;
    for (const auto& p : sim->Peticiones())
      respondidas += p.operacion == "FECompConsultar" && p.status != 0 ? 1u : 0u;
    EXPECT_EQ(respondidas, 4u) << "1 to 4 answered, the held ones cut";
  }
}

// --conexiones is the answer to a Conexiones of the file that was refused.
TEST(OcelarCli, ConexionesAnswersARefusedConexionesOfTheFile) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 3);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  test::WriteFile(cli.programa / "Ocelar.ini",
                  test::ReadFile(cli.programa / "Ocelar.ini") + "Conexiones=40\n");
  const Salida rechazo = cli.Ejecutar(Rango("1", "3"));
  EXPECT_EQ(rechazo.codigo, 2) << rechazo.err;
  EXPECT_THAT(rechazo.err, HasSubstr("El valor Conexiones de la sección [Servicios]"));
  EXPECT_TRUE(sim->Peticiones().empty());

  std::vector<std::string> args = Rango("1", "3");
  args.insert(args.end(), {"--conexiones", "2"});
  const Salida s = cli.Ejecutar(args);
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(1, 2, 3));
}

// A refused setting stops every command that reaches the services before anything is sent, not only the range
// query: a default standing in for it would reach another host, or wait another time, than the file says.
TEST(OcelarCli, ARefusedSettingStopsEveryCommandBeforeAnythingIsSent) {
  SimuladorPrueba sim;
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  const std::string ini = test::ReadFile(cli.programa / "Ocelar.ini");
  for (const std::string clave : {"Timeout=0", "WSAAProd=https://wsaa.afip.gov.ar"}) {
    // The key's line of the simulator's file, written again with the refused value.
    const std::size_t linea = ini.find("\n" + clave.substr(0, clave.find('=') + 1)) + 1;
    ASSERT_NE(linea, 0u) << clave;
    test::WriteFile(cli.programa / "Ocelar.ini",
                    ini.substr(0, linea) + clave + ini.substr(ini.find('\n', linea)));
    for (const std::vector<std::string>& comando :
         {Rango("1", "3"), {"ultimo", "--tipo", "1", "--pto-vta", "1"}, {"estado"}}) {
      SCOPED_TRACE(clave + ", " + comando.front());
      const Salida s = cli.Ejecutar(comando);
      EXPECT_EQ(s.codigo, 2) << s.err;
      EXPECT_THAT(s.err, HasSubstr("El valor " + clave.substr(0, clave.find('=')) +
                                   " de la sección [Servicios] de Ocelar.ini debe ser "));
      EXPECT_TRUE(sim->Peticiones().empty());
    }
  }
}

// Killed while eight requests are in flight and number 12 is held: the file holds a prefix of the range.
TEST(OcelarCli, AKillMidRangeLeavesAPrefixOfTheRange) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 30);
  CarpetaCli cli;
  IniSimulador ini;
  // Here the eight connections come from the settings file, not from the command line.
  ini.conexiones = 8;
  ini.timeout = 60;
  sim.EscribirIni(cli.programa.Path(), ini);
  sim->FijarRetencion(std::chrono::minutes(5));
  // With eight requests in flight, numbers after 12 may be answered while 12 is still held. Their
  // rows must not reach the table ahead of it.
  sim->FijarFallaComprobante(12, sim::Falla::Retenida);

  const pid_t pid = cli.Lanzar(Rango("1", "30"));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(sim->EsperarRetenidas(1, std::chrono::seconds(30)));
  ::kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so the program gets no chance to tidy up. The table is read only
  // after the wait, as the kill left it.
  cli.Esperar(pid);
  const std::vector<std::int64_t> filas = cli.Filas();
  // Number 12 is never answered, so 11 rows is the most there can be. Fewer are fine, since the
  // kill may land before all the earlier rows are written.
  ASSERT_LE(filas.size(), 11u);
  // Row i must hold number i + 1, from 1 at index 0 up to 11 at index 10 at most; a gap or a
  // swapped pair fails.
  for (std::size_t i = 0; i < filas.size(); ++i) EXPECT_EQ(filas[i], static_cast<std::int64_t>(i + 1));
}

// One run and its expected outcome. The defaults let a case name only what differs, but designated
// initializers must follow the order of declaration, so moving a field means reordering the cases.
struct CasoSalida {
  const char* nombre = "";
  std::vector<std::string> args = {};
  int codigo = 0;
  const char* enErr = "";        // part of stderr
  std::size_t filas = 0;         // rows left in the table
  bool ini = true;               // write Ocelar.ini
  std::string cuit = {};         // CUIT setting (empty: the simulator's)
  bool claveAjena = false;       // a key that does not match the certificate
  bool fallaTransporte = false;  // every WSFEv1 request answered with HTTP 500
  // The case's name in test output, instead of its bytes.
  friend void PrintTo(const CasoSalida& c, std::ostream* os) { *os << c.nombre; }
};

class CodigosDeSalida : public ::testing::TestWithParam<CasoSalida> {};

TEST_P(CodigosDeSalida, TellTheOutcomeWithTheMessageOnStandardError) {
  const CasoSalida& c = GetParam();
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 3);
  // Number 4 is left out on purpose. The case that asks for 1 to 6 stops there with the service's
  // error and keeps rows 1, 2 and 3, although 5 and 6 exist.
  Sembrar(sim.Homo(), 1, 1, 5, 6);
  CarpetaCli cli;
  if (c.ini) {
    IniSimulador ini;
    ini.cuit = c.cuit;
    if (c.claveAjena) ini.clave = sim.ClaveAjena();
    sim.EscribirIni(cli.programa.Path(), ini);
  }
  // Limited to WSFEv1, so the login still works and the failure shows up in the query itself.
  if (c.fallaTransporte) sim->FijarFalla(sim::Falla::Http500, -1, "wsfev1");

  const Salida s = cli.Ejecutar(c.args);
  EXPECT_EQ(s.codigo, c.codigo) << s.err;
  EXPECT_THAT(s.err, HasSubstr(c.enErr));
  // Code 2 means the run was refused before anything was sent, not even a login; code 1 is for
  // runs that failed later.
  if (c.codigo == 2) {
    EXPECT_THAT(sim->Peticiones(), IsEmpty());
  }
  // A run refused early may leave no table at all, so the rows are counted only if the file is
  // there.
  if (fs::exists(cli.programa / kArchivoFacturas)) {
    EXPECT_EQ(cli.Filas().size(), c.filas);
  }
}

INSTANTIATE_TEST_SUITE_P(
    OcelarCli, CodigosDeSalida,
    ::testing::Values(
        CasoSalida{.nombre = "errorDelServicio",
                   .args = Rango("1", "6"),
                   .codigo = 1,
                   .enErr = "No existen datos en nuestros registros para los parametros ingresados.",
                   .filas = 3},
        CasoSalida{.nombre = "ingresoFallido",
                   .args = Rango("1", "3"),
                   .codigo = 1,
                   .enErr = "no corresponde al certificado",
                   .filas = 0,
                   .claveAjena = true},
        CasoSalida{.nombre = "transporte",
                   .args = Rango("1", "3"),
                   .codigo = 1,
                   .enErr = "500",
                   .filas = 0,
                   .fallaTransporte = true},
        // The explanation the window gives of a 600 for a CUIT the certificate does not act for, in the
        // range query and in a single call.
        CasoSalida{.nombre = "cuitSinRelacion",
                   .args = Rango("1", "3"),
                   .codigo = 1,
                   .enErr = "El certificado no actúa por la CUIT 30712345671. Revise el valor CUIT",
                   .filas = 0,
                   .cuit = "30-71234567-1"},
        CasoSalida{.nombre = "cuitSinRelacionEnUnaLlamada",
                   .args = {"ultimo", "--tipo", "1", "--pto-vta", "1"},
                   .codigo = 1,
                   .enErr = "El certificado no actúa por la CUIT 30712345671. Revise el valor CUIT",
                   .filas = 0,
                   .cuit = "30-71234567-1"},
        CasoSalida{.nombre = "validacion",
                   .args = Rango("0", "3"),
                   .codigo = 2,
                   .enErr = "El comprobante inicial debe ser mayor a 0",
                   .filas = 0},
        CasoSalida{.nombre = "faltanParametros",
                   .args = Rango("1", "3"),
                   .codigo = 2,
                   .enErr = "Faltan parámetros necesarios",
                   .filas = 0,
                   .ini = false},
        CasoSalida{.nombre = "cuitConLetras",
                   .args = Rango("1", "3"),
                   .codigo = 2,
                   .enErr = "La CUIT configurada no es un número: 20ABC",
                   .filas = 0,
                   .cuit = "20-ABC"},
        CasoSalida{.nombre = "digitoVerificador",
                   .args = Rango("1", "3"),
                   .codigo = 2,
                   .enErr = "la CUIT configurada 20111111113 no es válido: revise los once dígitos",
                   .filas = 0,
                   .cuit = "20-11111111-3"},
        CasoSalida{.nombre = "tipoFueraDelCatalogo",
                   .args = Rango("1", "3", "4"),
                   .codigo = 2,
                   .enErr = "--tipo",
                   .filas = 0},
        CasoSalida{.nombre = "numeroIlegible",
                   .args = Rango("1", "tres"),
                   .codigo = 2,
                   .enErr = "--hasta debe ser un número entero",
                   .filas = 0},
        CasoSalida{.nombre = "faltaOpcion",
                   .args = {"consultar", "--tipo", "1"},
                   .codigo = 2,
                   .enErr = "falta la opción obligatoria --pto-vta",
                   .filas = 0},
        CasoSalida{.nombre = "sinComando", .args = {}, .codigo = 2, .enErr = "falta el comando", .filas = 0},
        CasoSalida{
            .nombre = "argumentoDeMas",
            .args = {"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", "1", "--hasta", "2", "otro"},
            .codigo = 2,
            .enErr = "argumento no esperado: otro",
            .filas = 0}),
    [](const ::testing::TestParamInfo<CasoSalida>& caso) { return std::string(caso.param.nombre); });

// A folder in the table's place cannot be deleted: refused as any table that stays (exit 2), before anything
// is sent.
TEST(OcelarCli, ATableInTheWayThatCannotBeDeletedEndsWithItsMessage) {
  SimuladorPrueba sim;
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  fs::create_directories(cli.programa / kArchivoFacturas / "ocupado");
  const Salida s = cli.Ejecutar(Rango("1", "3"));
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr("No se pudo borrar " + cli.programa.Folder() + kArchivoFacturas +
                               " (Is a directory)"));
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
}

TEST(OcelarCli, HelpIsInSpanish) {
  CarpetaCli cli;
  // Both the program's own help and that of the command are checked, and neither needs a settings
  // file or a simulator.
  for (const auto& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"consultar", "--help"}}) {
    const Salida s = cli.Ejecutar(args);
    EXPECT_EQ(s.codigo, 0);
    EXPECT_THAT(s.out, HasSubstr("Uso: ocelar-cli"));
    EXPECT_THAT(s.out, HasSubstr("Muestra esta ayuda y termina"));
    EXPECT_THAT(s.out, ::testing::Not(HasSubstr("Options")));
    EXPECT_THAT(s.out, ::testing::Not(HasSubstr("REQUIRED")));
  }
  EXPECT_THAT(cli.Ejecutar({"consultar", "--help"}).out, HasSubstr("--pto-vta N (obligatoria)"));
}

TEST(OcelarCli, DrawsAProgressBarOnlyOnATerminal) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 3);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());

  // The second argument runs the program with a terminal; the later call leaves it out and must
  // find standard error empty.
  const Salida terminal = cli.Ejecutar(Rango("1", "3"), true);
  EXPECT_EQ(terminal.codigo, 0) << terminal.err;
  EXPECT_THAT(terminal.err, HasSubstr("comprobante 3 de 3"));
  EXPECT_THAT(terminal.err, HasSubstr("100%"));

  const Salida archivo = cli.Ejecutar(Rango("1", "3"));
  EXPECT_EQ(archivo.codigo, 0);
  EXPECT_THAT(archivo.err, IsEmpty());
}

}  // namespace
}  // namespace ocelar
