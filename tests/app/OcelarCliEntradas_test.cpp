// ocelar-cli against answers that must not be taken as they come, and beside another query of its folder; the
// table read back by python3-dbf each time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CarpetaCli.h"
#include "ConsultaPrueba.h"
#include "app/consulta/TablaFacturas.h"
#include "support/LectorDbf.h"
#include "support/SimuladorPrueba.h"

namespace ocelar {
namespace {

using test::CarpetaCli;
using test::Salida;
using test::SimuladorPrueba;
using ::testing::HasSubstr;

// Runs the command-line program against a simulated tax service and judges it by exit status, both
// output streams and the rows left in its table. Each test starts a simulator, seeds it or sets a
// failure where the case needs one, prepares the settings file in a fresh program folder, and then
// launches the command. The settings must be in place before the launch. Checks that nothing was
// sent, or that one login was enough, read the simulator's own record of requests.
std::vector<std::string> Rango(const std::string& desde, const std::string& hasta) {
  return {"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", desde, "--hasta", hasta};
}

// The defaults describe a silent run that ends with status 0, so a case names only what differs.
// The size of numeros is also the expected row count, so leaving it empty demands an empty table.
struct CasoRespuesta {
  // Becomes part of the gtest name, so it must be unique in the suite and hold only letters,
  // digits or underscores.
  const char* nombre = "";
  std::optional<sim::Falla> falla = {};  // every WSFEv1 answer altered this way
  std::string semilla2 = {};             // voucher 2 seeded from this JSON instead of the usual one
  int codigo = 0;
  const char* enErr = "";                 // part of stderr (empty: stderr empty)
  const char* linea = "";                 // the closing line on stdout
  std::vector<std::string> numeros = {};  // CBTEDESDE of each row, as the file holds it
  friend void PrintTo(const CasoRespuesta& c, std::ostream* os) { *os << c.nombre; }
};

class Respuestas : public ::testing::TestWithParam<CasoRespuesta> {};

TEST_P(Respuestas, LoadWholeRowsOfTheVoucherAskedForOrNone) {
  const CasoRespuesta& c = GetParam();
  SimuladorPrueba sim;
  test::Sembrar(sim.Homo(), 1, 1, 1, 3);
  // Comes after the usual seeding, which has already given number 2 a voucher that this one takes
  // the place of.
  if (!c.semilla2.empty()) sim->SembrarComprobante(c.semilla2);
  if (c.falla) sim->FijarFalla(*c.falla, -1, "wsfev1");
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());

  const Salida s = cli.Ejecutar(Rango("1", "3"));
  EXPECT_EQ(s.codigo, c.codigo) << s.err;
  // An empty enErr needs its own exact check: HasSubstr("") matches any text and would let an
  // unexpected message through.
  if (*c.enErr == '\0') {
    EXPECT_EQ(s.err, "");
  } else {
    EXPECT_THAT(s.err, HasSubstr(c.enErr));
  }
  // The whole of stdout is compared, in failing cases too: the closing line is still printed with
  // status 1 and must count only the rows kept.
  EXPECT_EQ(s.out, std::string(c.linea) + "\n");

  const nlohmann::json filas = test::LeerDbf(cli.programa / kArchivoFacturas);
  // Fatal on purpose: the loop indexes numeros by row, so a different count must stop the test
  // here.
  ASSERT_EQ(filas.size(), c.numeros.size()) << filas.dump();
  for (std::size_t i = 0; i < filas.size(); ++i) {
    EXPECT_EQ(filas[i]["CBTEDESDE"], c.numeros[i]);
    // Each row is whole: the voucher's first and last columns are there.
    EXPECT_EQ(filas[i]["CONCEPTO"], "1");
    EXPECT_EQ(filas[i]["CBTETIPO"], "1");
    EXPECT_EQ(filas[i]["MONID"], "PES");
  }
}

// In numeroQueNoCabe voucher 1 is stored, voucher 2 is refused and 3 is not added, hence one row
// and status 1. N 20,2 leaves 17 digits before the point and two decimals, and 9223372036854775807
// has 19. In the two failing cases set by falla the very first answer is already altered, so no
// row is added.
INSTANTIATE_TEST_SUITE_P(
    OcelarCliEntradas, Respuestas,
    ::testing::Values(
        CasoRespuesta{.nombre = "cabeceraSoap",
                      .falla = sim::Falla::CabeceraSoap,
                      .linea = "Se agregaron 3 comprobantes a FACTURAS.DBF",
                      .numeros = {"1", "2", "3"}},
        CasoRespuesta{
            .nombre = "otroNumero",
            .falla = sim::Falla::OtroNumero,
            .codigo = 1,
            .enErr = "WSFEv1 respondió por otro comprobante: se pidió el tipo 1, punto de venta 1, "
                     "número 1 y llegó el tipo 1, punto de venta 1, número 2. No se agregó la fila.",
            .linea = "Se agregaron 0 comprobantes a FACTURAS.DBF"},
        CasoRespuesta{.nombre = "textoExtenso",
                      .falla = sim::Falla::TextoExtenso,
                      .codigo = 1,
                      .enErr = "El texto de 300 caracteres no cabe en la columna FCHPROCESO (C 254)",
                      .linea = "Se agregaron 0 comprobantes a FACTURAS.DBF"},
        // DocNro comes after Concepto and DocTipo: the row was half filled when the table refused it.
        CasoRespuesta{.nombre = "numeroQueNoCabe",
                      .semilla2 = R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":2,"Concepto":1,"DocTipo":80,)"
                                  R"("DocNro":9223372036854775807,"MonId":"PES"})",
                      .codigo = 1,
                      .enErr = "El valor 9223372036854775807 no cabe en la columna DOCNRO (N 20,2)",
                      .linea = "Se agregó 1 comprobante a FACTURAS.DBF",
                      .numeros = {"1"}}),
    [](const ::testing::TestParamInfo<CasoRespuesta>& caso) { return std::string(caso.param.nombre); });

// Passing through a double would turn 9007199254740993 into 9007199254740992, and the column would
// show it. With its two decimals the number takes 19 characters, so it fits the 20 of DOCNRO.
TEST(OcelarCliEntradas, TheDocumentNumberIsStoredAsSent) {
  SimuladorPrueba sim;
  // 2^53 + 1, the first whole number a double cannot hold.
  sim->SembrarComprobante(R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":1,"DocTipo":80,"DocNro":9007199254740993,)"
                          R"("ImpTotal":1234567890123.45})");
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  const Salida s = cli.Ejecutar(Rango("1", "1"));
  ASSERT_EQ(s.codigo, 0) << s.err;
  const nlohmann::json filas = test::LeerDbf(cli.programa / kArchivoFacturas);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0]["DOCNRO"], "9007199254740993.00");
  EXPECT_EQ(filas[0]["IMPTOTAL"], "1234567890123.45");
}

TEST(OcelarCliEntradas, AQueryOwnsItsFolderWhileOtherCommandsRunBeside) {
  SimuladorPrueba sim;
  test::Sembrar(sim.Homo(), 1, 1, 1, 3);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  // The first query's first voucher is held unanswered: it runs, owning the folder, until the simulator
  // stops.
  sim->FijarFalla(sim::Falla::SinRespuesta, 1, "wsfev1");
  // Written by the thread and read only after join, so it needs no lock.
  Salida primera;
  std::thread corriendo([&] { primera = cli.Ejecutar(Rango("1", "3")); });
  // Makes sure the first query is already waiting on the service before the others start;
  // otherwise either query could be the one to get the folder.
  const bool esperando = sim->EsperarPeticiones("FECompConsultar", 1, std::chrono::seconds(60));
  Salida segunda, ultimo;
  // A failed wait is only asserted after the join: returning early would destroy a joinable
  // thread, which ends the whole test program.
  if (esperando) {
    segunda = cli.Ejecutar(Rango("1", "3"));
    // The failure was set for a single answer, which the held query has taken, so this command
    // gets a normal one.
    ultimo = cli.Ejecutar({"ultimo", "--tipo", "1", "--pto-vta", "1"});
  }
  // This count and the table check are taken while the first query still runs, so they show what
  // the refused one did or left alone.
  const std::size_t logins = sim->CantidadPeticiones("loginCms");
  const bool tablaEnPie = std::filesystem::exists(cli.programa / kArchivoFacturas);
  // Must precede join: the held query gets no answer until the simulator stops.
  sim.Homo().Detener();
  corriendo.join();
  ASSERT_TRUE(esperando) << "the first query did not reach the service";

  EXPECT_EQ(segunda.codigo, 1);
  EXPECT_EQ(segunda.err, "Ocelar ya está abierto en esta carpeta\n");
  EXPECT_EQ(segunda.out, "");
  EXPECT_EQ(ultimo.codigo, 0) << ultimo.err;
  EXPECT_EQ(ultimo.out, "3\n");
  EXPECT_EQ(logins, 1u) << "the refused query sent nothing; ultimo used the kept ticket";
  EXPECT_TRUE(tablaEnPie) << "the refused query left the running one's table alone";
  EXPECT_EQ(primera.codigo, 1) << "the held query failed when the simulator stopped";

  // Once the owner has ended, the next query takes the folder.
  SimuladorPrueba otro;
  test::Sembrar(otro.Homo(), 1, 1, 1, 1);
  // Rewrites the settings in the same folder, since the first simulator has stopped.
  otro.EscribirIni(cli.programa.Path());
  const Salida despues = cli.Ejecutar(Rango("1", "1"));
  EXPECT_EQ(despues.codigo, 0) << despues.err;
  EXPECT_EQ(test::LeerDbf(cli.programa / kArchivoFacturas).size(), 1u);
}

TEST(OcelarCliEntradas, ASettingsFileThatCannotBeReadStopsItBeforeAnything) {
  SimuladorPrueba sim;
  struct Caso {
    const char* nombre;
    // An ASSERT that fails in here leaves only the lambda, and the command is still run
    // afterwards.
    std::function<void(const std::filesystem::path&)> preparar;
    const char* enErr;
  };
  // Reading a FIFO without a writer blocks and /dev/zero never ends, so a program that simply
  // opened and read its settings would hang.
  const std::vector<Caso> casos{
      {"a FIFO", [](const std::filesystem::path& ini) { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); },
       "no es un archivo común"},
      {"/dev/zero",
       [](const std::filesystem::path& ini) { std::filesystem::create_symlink("/dev/zero", ini); },
       "no es un archivo común"},
      {"a folder", [](const std::filesystem::path& ini) { std::filesystem::create_directory(ini); },
       "es una carpeta"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A new folder for each case, with no settings written, because preparar needs the name
    // Ocelar.ini to be free.
    CarpetaCli cli;
    const std::filesystem::path ini = cli.programa / "Ocelar.ini";
    caso.preparar(ini);
    const Salida s = cli.Ejecutar(Rango("1", "1"));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_THAT(s.err, HasSubstr("No se pudo leer la configuración de " + ini.string() + ": " + caso.enErr));
    EXPECT_FALSE(std::filesystem::exists(cli.programa / kArchivoFacturas));
  }
  EXPECT_TRUE(sim->Peticiones().empty());

  // A certificate setting of blanks is a missing one, whatever the quotes around it.
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  const std::filesystem::path ini = cli.programa / "Ocelar.ini";
  std::string texto = test::ReadFile(ini);
  const std::size_t at = texto.find("Certificado=");
  // Replaces from the key up to its newline, which stays, so the other settings are untouched. If
  // the key were absent, replace would throw out_of_range and the test would fail.
  texto.replace(at, texto.find('\n', at) - at, "Certificado=\"   \"");
  test::WriteFile(ini, texto);
  const Salida s = cli.Ejecutar(Rango("1", "1"));
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr("Faltan parámetros necesarios"));
  EXPECT_TRUE(sim->Peticiones().empty());
}

TEST(OcelarCliEntradas, TextFromTheServiceReachesTheTerminalAsPlainText) {
  SimuladorPrueba sim;
  test::Sembrar(sim.Homo(), 1, 1, 1, 1);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  // Clear the screen, a backspace, a C1 control sequence introducer; the ñ stays.
  sim->FijarFaultSoap("soap:Server",
                      "Falla \x1B[2J\btapada \xC2\x9B"
                      "31m año");
  sim->FijarFalla(sim::Falla::FaultSoap, -1, "wsfev1");
  const Salida s = cli.Ejecutar(Rango("1", "1"));
  EXPECT_EQ(s.codigo, 1);
  // Each control byte becomes four visible characters: ESC is shown as \x1B, and the two UTF-8
  // bytes of the C1 character as \xC2\x9B.
  EXPECT_THAT(s.err, HasSubstr("Falla \\x1B[2J\\x08tapada \\xC2\\x9B31m año"));
  EXPECT_EQ(s.err.find_first_of("\x1B\b"), std::string::npos) << s.err;
  // Searched as a pair, since the byte C2 also begins ordinary characters such as «.
  EXPECT_EQ(s.err.find("\xC2\x9B"), std::string::npos) << s.err;
}

}  // namespace
}  // namespace ocelar
