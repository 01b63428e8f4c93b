// ocelar-cli never reports as done what the user did not get: a standard output that cannot be written, a
// table that still holds an earlier run's rows, a file-size limit.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CarpetaCli.h"
#include "ConsultaPrueba.h"
#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "platform/IniFile.h"
#include "support/CarpetaSinBorrado.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::CarpetaCli;
using test::Salida;
using test::SimuladorPrueba;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

class ProgramaCli : public CarpetaCli {
 public:
  explicit ProgramaCli(const SimuladorPrueba& sim) { sim.EscribirIni(programa.Path()); }
  std::string Archivo(const std::string& nombre, const std::string& texto) const {
    test::WriteFile(datos / nombre, texto);
    return (datos / nombre).string();
  }
  test::TempDir datos;
};

// A batch of one Factura A of 100 plus 21% VAT dated in the first half of January 2024; with a CAEA for the
// CAEA report.
std::string Lote(int numero, const std::string& caea = {}) {
  return R"([{"concepto": 1, "docTipo": 80, "docNro": 30500010912, "cbteDesde": )" + std::to_string(numero) +
         R"(, "cbteFch": "20240110", "impTotal": 121, "impNeto": 100, "condicionIVAReceptorId": 1,)" +
         (caea.empty() ? std::string() : R"( "caea": ")" + caea + R"(", "cbteFchHsGen": "20240110093000",)") +
         R"( "iva": [{"id": 5, "baseImp": 100, "importe": 21}]}])";
}

struct CasoSalidaLlena {
  const char* nombre;
  // The command line, made once the simulator and the folder are there.
  std::function<std::vector<std::string>(ProgramaCli&, SimuladorPrueba&)> args;
  const char* respaldo;  // a pattern the result must match on standard error; empty: none
  friend void PrintTo(const CasoSalidaLlena& c, std::ostream* os) { *os << c.nombre; }
};

class SalidaLlena : public ::testing::TestWithParam<CasoSalidaLlena> {};

// A full disk under standard output: exit 1 and the reason on standard error, and a result that exists only
// there (the CAEs of a batch authorised at AFIP) written to standard error with how to check it.
TEST_P(SalidaLlena, ExitsOneAndSaysSoAndKeepsWhatOnlyItHeld) {
  const CasoSalidaLlena& c = GetParam();
  SimuladorPrueba sim;
  test::Sembrar(sim.Homo(), 1, 1, 1, 2);
  ProgramaCli cli(sim);
  const std::vector<std::string> args = c.args(cli, sim);
  cli.salidaEstandar = "/dev/full";
  const Salida s = cli.Ejecutar(args);
  EXPECT_EQ(s.codigo, 1) << s.err;
  EXPECT_THAT(s.err,
              HasSubstr("ocelar-cli: no se pudo escribir en la salida estándar: No space left on device"));
  if (*c.respaldo != '\0') {
    EXPECT_THAT(s.err, MatchesRegex(c.respaldo));
  } else {
    EXPECT_THAT(s.err, Not(HasSubstr("ocelar-cli comprobante")));
  }
}

std::vector<std::string> Autorizar(ProgramaCli& cli, bool json) {
  std::vector<std::string> args{"autorizar", "--tipo", "1",
                                "--pto-vta", "1",      cli.Archivo("lote.json", Lote(3))};
  if (json) args.emplace_back("--json");
  return args;
}

INSTANTIATE_TEST_SUITE_P(
    OcelarCliEscrituras, SalidaLlena,
    ::testing::Values(
        CasoSalidaLlena{"autorizar", [](ProgramaCli& cli, SimuladorPrueba&) { return Autorizar(cli, false); },
                        "(.|\n)*Comprobante 3: Resultado A, CAE [0-9]{14}, CAEFchVto [0-9]{8}\nLos CAE de "
                        "arriba no llegaron a la salida estándar: verifique cada comprobante del lote con "
                        "«ocelar-cli comprobante --tipo 1 --pto-vta 1 --numero N».\n"},
        CasoSalidaLlena{
            "autorizarJson", [](ProgramaCli& cli, SimuladorPrueba&) { return Autorizar(cli, true); },
            "(.|\n)*Comprobante 3: Resultado A, CAE [0-9]{14}(.|\n)*ocelar-cli comprobante(.|\n)*"},
        CasoSalidaLlena{"caeaInformar",
                        [](ProgramaCli& cli, SimuladorPrueba& sim) {
                          // A CAEA is asked for before its period begins.
                          sim->FijarHoy(std::chrono::sys_days{std::chrono::year{2023} / 12 / 29});
                          const Salida pedido = cli.Ejecutar(
                              {"caea", "solicitar", "--periodo", "202401", "--orden", "1", "--json"});
                          sim->FijarHoy(test::kHoyPrueba);
                          const std::string caea =
                              nlohmann::json::parse(pedido.out).at("ResultGet").at("CAEA").get<std::string>();
                          return std::vector<std::string>{"caea",
                                                          "informar",
                                                          "--tipo",
                                                          "1",
                                                          "--pto-vta",
                                                          "3",
                                                          cli.Archivo("informe.json", Lote(1, caea))};
                        },
                        "(.|\n)*Comprobante 1: Resultado A, CAEA [0-9]{14}\nLos resultados de arriba no "
                        "llegaron(.|\n)*"},
        CasoSalidaLlena{"consultar",
                        [](ProgramaCli&, SimuladorPrueba&) {
                          return std::vector<std::string>{"consultar", "--tipo", "1",       "--pto-vta", "1",
                                                          "--desde",   "1",      "--hasta", "2"};
                        },
                        ""},
        CasoSalidaLlena{"consultarJson",
                        [](ProgramaCli&, SimuladorPrueba&) {
                          return std::vector<std::string>{"consultar", "--tipo",  "1", "--pto-vta",
                                                          "1",         "--desde", "1", "--hasta",
                                                          "2",         "--json"};
                        },
                        ""},
        CasoSalidaLlena{
            "estado", [](ProgramaCli&, SimuladorPrueba&) { return std::vector<std::string>{"estado"}; }, ""},
        CasoSalidaLlena{
            "ayuda", [](ProgramaCli&, SimuladorPrueba&) { return std::vector<std::string>{"--help"}; }, ""}),
    [](const ::testing::TestParamInfo<CasoSalidaLlena>& caso) { return std::string(caso.param.nombre); });

TEST(OcelarCliEscrituras, WithNeitherOutputWritableAFinishedCommandStillExitsOne) {
  SimuladorPrueba sim;
  ProgramaCli cli(sim);
  cli.salidaEstandar = "/dev/full";
  cli.errorEstandar = "/dev/full";
  EXPECT_EQ(cli.Ejecutar({"estado"}).codigo, 1);
  // Standard error alone: nothing was said there, so the command's own status stands.
  cli.salidaEstandar.clear();
  const Salida s = cli.Ejecutar({"estado"});
  EXPECT_EQ(s.codigo, 0);
  EXPECT_THAT(s.out, HasSubstr("AppServer: OK"));
}

// A FACTURAS.DBF that stays would hold an earlier run's rows, which a script reading the file takes for this
// query's: the query refuses before anything is sent and the old rows stay as they were.
TEST(OcelarCliEscrituras, ATableThatCannotBeDeletedIsRefusedBeforeAnythingIsSent) {
  SimuladorPrueba sim;
  test::Sembrar(sim.Homo(), 1, 1, 1, 3);
  ProgramaCli cli(sim);
  const std::vector<std::string> rango{"consultar", "--tipo", "1",       "--pto-vta", "1",
                                       "--desde",   "1",      "--hasta", "3"};
  ASSERT_EQ(
      cli.Ejecutar({"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", "2", "--hasta", "3"}).codigo, 0);
  ASSERT_THAT(cli.Filas(), ::testing::ElementsAre(2, 3));
  sim->LimpiarRegistro();

  const test::CarpetaSinBorrado protegida(cli.programa.Path());
  if (!protegida.Activa()) GTEST_SKIP() << protegida.Motivo();
  const Salida s = cli.Ejecutar(rango);
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err,
              HasSubstr("ocelar-cli: No se pudo borrar " + cli.programa.Folder() + kArchivoFacturas + " ("));
  EXPECT_THAT(s.err, HasSubstr("de una ejecución anterior"));
  EXPECT_THAT(s.out, IsEmpty());
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
  EXPECT_THAT(cli.Filas(), ::testing::ElementsAre(2, 3));
}

// Past the file-size limit the table's write fails with the system's own words, instead of SIGXFSZ ending the
// program without one.
TEST(OcelarCliEscrituras, AFileSizeLimitIsAFailedWriteWithItsMessage) {
  SimuladorPrueba sim;
  ProgramaCli cli(sim);
  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  Salida s;
  {
    // The limit passes to the program, and SIGXFSZ at its default, which the program must change itself; the
    // test writes no file meanwhile.
    struct sigaction predeterminada {
    }, previa{};
    predeterminada.sa_handler = SIG_DFL;
    ::sigaction(SIGXFSZ, &predeterminada, &previa);
    rlimit limite = antes;
    limite.rlim_cur = 512;  // below the table's header
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    s = cli.Ejecutar({"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", "1", "--hasta", "1"});
    ::setrlimit(RLIMIT_FSIZE, &antes);
    ::sigaction(SIGXFSZ, &previa, nullptr);
  }
  EXPECT_EQ(s.codigo, 1) << "-1: ended by a signal";
  EXPECT_THAT(s.err, HasSubstr(kArchivoFacturas));
  EXPECT_THAT(s.err, HasSubstr("File too large"));
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
}

// A run killed outright (SIGKILL, which no handler sees) while the signing tool holds the key: the tool dies
// with it, and what the signing left in the temporary folder goes at the next start of the program.
TEST(OcelarCliEscrituras, KilledDuringTheSigningTheToolDiesAndTheNextStartRemovesItsFiles) {
  SimuladorPrueba sim;
  ProgramaCli cli(sim);
  const test::TempDir temporal, herramientas;
  const fs::path pidHerramienta = herramientas / "pid";
  const fs::path script = herramientas / "openssl-colgada";
  test::WriteFile(script, "#!/bin/sh\necho $$ > '" + pidHerramienta.string() + "'.tmp\nmv '" +
                              pidHerramienta.string() + "'.tmp '" + pidHerramienta.string() +
                              "'\nexec sleep 300\n");
  fs::permissions(script, fs::perms::owner_all);
  IniFile(cli.programa.Folder() + "Ocelar.ini").WriteString("Servicios", "OpenSSL", script.string());

  // The tool, orphaned, comes to this process, which can then wait for it.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const char* const antes = std::getenv("TMPDIR");
  const std::string tmpdirAntes = antes != nullptr ? antes : "";
  ::setenv("TMPDIR", temporal.Path().c_str(), 1);
  const pid_t programa = cli.Lanzar({"ultimo", "--tipo", "1", "--pto-vta", "1"});
  if (antes != nullptr) {
    ::setenv("TMPDIR", tmpdirAntes.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_GT(programa, 0);
  // Bounded waits for what another process does; the test asserts what happened, not how soon.
  const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(pidHerramienta) && std::chrono::steady_clock::now() < hasta)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(pidHerramienta)) << "the tool never started: " << cli.Esperar(programa).err;
  const pid_t herramienta = std::stoi(test::ReadFile(pidHerramienta));

  ASSERT_EQ(::kill(programa, SIGKILL), 0);
  EXPECT_EQ(cli.Esperar(programa).codigo, -1);
  int estado = 0;
  pid_t visto = 0;
  while ((visto = ::waitpid(herramienta, &estado, WNOHANG)) == 0 && std::chrono::steady_clock::now() < hasta)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  if (visto == 0) ::kill(herramienta, SIGKILL);
  ASSERT_EQ(visto, herramienta) << "the signing tool outlived the program";
  EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);

  // The signing's folder, with the request in it, is what the killed run left.
  std::vector<fs::path> dejadas;
  for (const auto& e : fs::directory_iterator(temporal.Path())) dejadas.push_back(e.path());
  ASSERT_EQ(dejadas.size(), 1u);
  EXPECT_EQ(dejadas[0].filename().string().rfind("ocelar-privada-", 0), 0u) << dejadas[0];
  EXPECT_FALSE(fs::is_empty(dejadas[0]));

  cli.entorno = {"TMPDIR=" + temporal.Path().string()};
  EXPECT_EQ(cli.Ejecutar({"--help"}).codigo, 0);
  EXPECT_TRUE(fs::is_empty(temporal.Path())) << "the next start left the signing files";
}

}  // namespace
}  // namespace ocelar
