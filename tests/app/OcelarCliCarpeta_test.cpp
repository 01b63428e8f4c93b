// Which program folder ocelar-cli uses: its own (a portable copy), the one --carpeta or OCELAR_CARPETA
// names, or the user's data folder when it runs from the install prefix's bin folder.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CarpetaCli.h"
#include "support/SimuladorPrueba.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::CarpetaCli;
using test::Salida;
using test::SimuladorPrueba;
using test::TempDir;
using ::testing::HasSubstr;

// A query that needs no service: with no settings it stops at "Faltan parámetros necesarios" (exit 2), after
// the table was made in the program folder.
const std::vector<std::string> kConsulta = {"consultar", "--tipo", "1",       "--pto-vta", "1",
                                            "--desde",   "1",      "--hasta", "1"};

std::vector<std::string> Con(std::vector<std::string> antes, const std::vector<std::string>& despues) {
  antes.insert(antes.end(), despues.begin(), despues.end());
  return antes;
}

bool TieneTabla(const fs::path& carpeta) { return fs::exists(carpeta / "FACTURAS.DBF"); }

TEST(OcelarCliCarpeta, TheOptionBeforeOrAfterTheCommandOrTheVariableNameTheFolderAndTheOptionWins) {
  CarpetaCli cli;
  TempDir opcion, variable;
  struct Caso {
    const char* nombre;
    std::vector<std::string> args;
    bool conVariable;
    const TempDir* usada;  // null: the program's own folder
  };
  const std::vector<Caso> casos{
      {"portable copy", kConsulta, false, nullptr},
      {"--carpeta before the command", Con({"--carpeta", opcion.Path().string()}, kConsulta), false, &opcion},
      {"--carpeta after the command", Con(kConsulta, {"--carpeta=" + opcion.Path().string()}), false,
       &opcion},
      {"OCELAR_CARPETA", kConsulta, true, &variable},
      {"both: the option wins", Con(kConsulta, {"--carpeta", opcion.Path().string()}), true, &opcion},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const fs::path& f : {cli.programa.Path(), opcion.Path(), variable.Path()})
      fs::remove(f / "FACTURAS.DBF");
    cli.entorno = {c.conVariable ? "OCELAR_CARPETA=" + variable.Path().string() : "OCELAR_CARPETA"};
    const Salida s = cli.Ejecutar(c.args);
    EXPECT_EQ(s.codigo, 2) << s.err;
    const fs::path usada = c.usada != nullptr ? c.usada->Path() : cli.programa.Path();
    EXPECT_THAT(s.err, HasSubstr("de " + (usada / "Ocelar.ini").string())) << "the settings file named";
    EXPECT_TRUE(TieneTabla(usada));
    for (const fs::path& f : {cli.programa.Path(), opcion.Path(), variable.Path()}) {
      if (f != usada) {
        EXPECT_FALSE(TieneTabla(f)) << f;
      }
    }
  }
}

TEST(OcelarCliCarpeta, AFolderThatIsNotThereIsAUsageError) {
  CarpetaCli cli;
  for (const auto& entorno :
       {std::vector<std::string>{"OCELAR_CARPETA"},
        std::vector<std::string>{"OCELAR_CARPETA=" + (cli.salidas / "no-existe").string()}}) {
    cli.entorno = entorno;
    const std::vector<std::string> args = entorno[0].find('=') == std::string::npos
                                              ? Con({"--carpeta", "no-existe"}, {"estado"})
                                              : std::vector<std::string>{"estado"};
    const Salida s = cli.Ejecutar(args);
    EXPECT_EQ(s.codigo, 2);
    EXPECT_THAT(s.err, HasSubstr("no existe o no es una carpeta"));
    EXPECT_THAT(s.err, HasSubstr("no-existe"));
    EXPECT_FALSE(TieneTabla(cli.programa.Path()));
  }
}

TEST(OcelarCliCarpeta, AnInstalledProgramMakesAndUsesTheUsersDataFolder) {
  CarpetaCli cli;
  cli.ejecutable = fs::path(OCELAR_BIN_INSTALADO) / "ocelar-cli";
  TempDir usuario;
  struct Caso {
    const char* nombre;
    std::vector<std::string> entorno;
    fs::path carpeta;
  };
  for (const Caso& c : {Caso{"XDG_DATA_HOME",
                             {"XDG_DATA_HOME=" + (usuario / "datos").string(), "OCELAR_CARPETA"},
                             usuario / "datos" / "ocelar"},
                        Caso{"HOME",
                             {"XDG_DATA_HOME", "HOME=" + usuario.Path().string(), "OCELAR_CARPETA"},
                             usuario / ".local" / "share" / "ocelar"}}) {
    SCOPED_TRACE(c.nombre);
    cli.entorno = c.entorno;
    const Salida s = cli.Ejecutar(kConsulta);
    EXPECT_EQ(s.codigo, 2) << s.err;
    EXPECT_THAT(s.err, HasSubstr("de " + (c.carpeta / "Ocelar.ini").string()));
    EXPECT_TRUE(TieneTabla(c.carpeta));
    struct stat st {};
    ASSERT_EQ(::stat(c.carpeta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(TieneTabla(fs::path(OCELAR_BIN_INSTALADO))) << "nothing is written beside the program";
  }
  // The option still wins over the rule.
  TempDir otra;
  cli.entorno = {"XDG_DATA_HOME=" + (usuario / "datos").string(), "OCELAR_CARPETA"};
  EXPECT_EQ(cli.Ejecutar(Con(kConsulta, {"--carpeta", otra.Path().string()})).codigo, 2);
  EXPECT_TRUE(TieneTabla(otra.Path()));
}

// The settings of the folder named, with the certificate and key given by bare names beside them; an
// "openssl" in that data folder is not run (the signing tool is looked for beside the program only).
TEST(OcelarCliCarpeta, TheNamedFolderHoldsTheSettingsTheCertificateAndTheKeyButNotTheSigningTool) {
  SimuladorPrueba sim;
  sim->SembrarComprobante(R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":1,"Concepto":1,"DocTipo":80,)"
                          R"("DocNro":30712345678,"CbteFch":"20240105","ImpTotal":1.25,"MonId":"PES"})");
  CarpetaCli cli;
  TempDir contribuyente;
  fs::copy_file(sim.Certificado(), contribuyente / "empresa.crt");
  fs::copy_file(sim.Clave(), contribuyente / "empresa.key");
  test::IniSimulador ini;
  ini.certificado = "empresa.crt";
  ini.clave = "empresa.key";
  sim.EscribirIni(contribuyente.Path(), ini);
  const fs::path marca = contribuyente / "usado.txt";
  test::WriteFile(contribuyente / "openssl", "#!/bin/sh\ntouch '" + marca.string() + "'\nexit 1\n");
  fs::permissions(contribuyente / "openssl", fs::perms::owner_all);

  cli.entorno = {"OCELAR_CARPETA"};
  const Salida s = cli.Ejecutar(Con(kConsulta, {"--carpeta", contribuyente.Path().string()}));
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_EQ(DbfTable::Open((contribuyente / "FACTURAS.DBF").string())->RecordCount(), 1);
  EXPECT_FALSE(fs::exists(marca));
  EXPECT_FALSE(TieneTabla(cli.programa.Path()));
}

// Two taxpayer folders with the same certificate, queried in turn: WSAA gives one ticket per certificate and
// service, so the second folder must reuse the first one's ticket from the user's ticket store.
TEST(OcelarCliCarpeta, TwoTaxpayerFoldersWithOneCertificateShareOneLogin) {
  SimuladorPrueba sim;
  sim->SembrarComprobante(R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":1,"Concepto":1,"DocTipo":80,)"
                          R"("DocNro":30712345678,"CbteFch":"20240105","ImpTotal":1.25,"MonId":"PES"})");
  CarpetaCli cli;
  TempDir a, b, estado;
  sim.EscribirIni(a.Path());
  sim.EscribirIni(b.Path());
  cli.entorno = {"OCELAR_CARPETA", "XDG_STATE_HOME=" + estado.Path().string()};

  const Salida primera = cli.Ejecutar(Con(kConsulta, {"--carpeta", a.Path().string()}));
  ASSERT_EQ(primera.codigo, 0) << primera.err;
  EXPECT_FALSE(fs::exists(a / "tickets.json")) << "the ticket is kept in the user's store";
  for (const TempDir* carpeta : {&b, &a, &b}) {
    const Salida s = cli.Ejecutar(Con(kConsulta, {"--carpeta", carpeta->Path().string()}));
    EXPECT_EQ(s.codigo, 0) << s.err;
  }
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_EQ(sim->CantidadPeticiones("FECompConsultar"), 4u);
}

}  // namespace
}  // namespace ocelar
