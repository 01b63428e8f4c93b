/*
 * Checks how Ocelar.ini becomes login data, service endpoints and process-wide service settings,
 * and when start-up refuses to go on. Tests write the file into a temporary program folder through
 * the fixture and read it by one of two ways: TLoginInfo, which keeps the service settings it read
 * to itself, or IniciarAplicacion, which also makes them the ones Servicios() returns. The
 * permission tests change the group, owner and mode of that real folder, so some of their cases
 * depend on the user who runs them.
 */
#include "app/sesion/TLoginInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/programa/ErrorConfiguracion.h"
#include "app/programa/Main.h"
#include "app/sesion/DatosLogin.h"
#include "platform/Runtime.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using test::TempDir;
using test::WriteFile;

// A fresh temporary folder as the program folder; the programs' own folder is another one.
class TLoginInfoTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ended the test early, so the services that IniciarAplicacion put in
  // force do not reach the next test of the process.
  ~TLoginInfoTest() override { EstablecerServicios(ConfiguracionServicios{}); }
  // Writes the settings file; an empty text removes it.
  void Ini(const std::string& texto) {
    if (texto.empty()) {
      std::filesystem::remove(dir_ / "Ocelar.ini");
    } else {
      WriteFile(dir_ / "Ocelar.ini", texto);
    }
  }
  // Must stay before carpetas_, which is built from it: members are initialised in the order of
  // their declaration.
  TempDir dir_;
  // Two different folders show where a value came from: bare file names must resolve to the first,
  // and CarpetaEjecutable must be the second.
  const Carpetas carpetas_{dir_.Folder(), "/opt/ocelar/bin/"};
};

TEST_F(TLoginInfoTest, ReadsTheValidationSettings) {
  struct Caso {
    std::string nombre, ini, certificado, clave, cuit;
    bool homo;
  };
  const std::string carpeta = dir_.Folder();
  // Each row gives the file's text and then the certificate, key, CUIT and mode expected from it.
  // Of the values tried, only 1 turns Homo on; "true", 0 and a missing key mean production. The
  // CUIT loses its hyphens and nothing else inside it: "-20-1-" becomes "201", while "20 111 111a"
  // keeps its inner blanks and its letter.
  const std::vector<Caso> casos{
      {"no file", "", "", "", "", false},
      {"Homo=1, bare names from the program's folder",
       "[Validacion]\nCertificado=cert.crt\nClave=clave.key\nCUIT=20111111112\nHomo=1\n",
       carpeta + "cert.crt", carpeta + "clave.key", "20111111112", true},
      {"the key written HOMO by the window", "[VALIDACION]\nHOMO=1\nCUIT=20-11111111-2\n", "", "",
       "20111111112", true},
      {"true is production", "[Validacion]\nHomo=true\n", "", "", "", false},
      {"0 is production", "[Validacion]\nHOMO=0\n", "", "", "", false},
      {"absolute and relative paths stay as they are",
       "[Validacion]\nCertificado=/etc/ocelar/cert.crt\nClave=claves/clave.key\nCUIT=-20-1-\n",
       "/etc/ocelar/cert.crt", "claves/clave.key", "201", false},
      {"only hyphens are removed from the CUIT", "[Validacion]\nCUIT= 20 111 111a \n", "", "", "20 111 111a",
       false},
      {"a bare name with blanks inside", "[Validacion]\nCertificado=mi cert.crt\n", carpeta + "mi cert.crt",
       "", "", false},
      {"quoted blanks name no file", "[Validacion]\nCertificado=\"   \"\nClave=\" \t \"\nCUIT=20111111112\n",
       "   ", " \t ", "20111111112", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The cases share one folder, so this replaces or removes the file of the case before.
    Ini(caso.ini);
    const auto info = TLoginInfo::Create(carpetas_);
    EXPECT_EQ(info->Certificado(), caso.certificado);
    EXPECT_EQ(info->Clave(), caso.clave);
    EXPECT_EQ(info->CUIT(), caso.cuit);
    EXPECT_EQ(info->Homo(), caso.homo);
  }
}

// Quoted blanks come through the reading as they are, so a test for an empty text alone would take
// "   " for a file name.
TEST_F(TLoginInfoTest, ACertificateOrKeyOfBlanksIsAMissingSetting) {
  for (const char* ini : {"[Validacion]\nCertificado=\"   \"\nClave=clave.key\nCUIT=20111111112\n",
                          "[Validacion]\nCertificado=cert.crt\nClave=\"\t\"\nCUIT=20111111112\n"}) {
    SCOPED_TRACE(ini);
    Ini(ini);
    EXPECT_TRUE(FaltanDatosLogin(*TLoginInfo::Create(carpetas_)));
  }
  // The counterpart with both names filled. Neither cert.crt nor clave.key exists in the folder:
  // what counts as missing is the setting, not the file it names.
  Ini("[Validacion]\nCertificado=cert.crt\nClave=clave.key\nCUIT=20111111112\n");
  EXPECT_FALSE(FaltanDatosLogin(*TLoginInfo::Create(carpetas_)));
}

TEST_F(TLoginInfoTest, PicksEndpointsByModeFromTheServiceHosts) {
  TLoginInfo porDefecto(carpetas_);
  EXPECT_EQ(porDefecto.WSAA(), "https://wsaa.afip.gov.ar/ws/services/LoginCms");
  EXPECT_EQ(porDefecto.WSW(), "https://servicios1.afip.gov.ar/wsfev1/service.asmx");
  // Changing the mode changes both addresses at once, with no new Load in between.
  porDefecto.SetHomo(true);
  EXPECT_EQ(porDefecto.WSAA(), "https://wsaahomo.afip.gov.ar/ws/services/LoginCms");
  EXPECT_EQ(porDefecto.WSW(), "https://wswhomo.afip.gov.ar/wsfev1/service.asmx");

  // Four different ports tell the host keys apart: with Homo=1 the addresses must carry 4431 and
  // 4433, and after SetHomo(false) 4432 and 4434. Only the host and port come from the file; the
  // scheme and the path stay the same.
  Ini("[Validacion]\nHomo=1\n"
      "[Servicios]\nWSAAHomo=127.0.0.1:4431\nWSAAProd=127.0.0.1:4432\nWSWHomo=127.0.0.1:4433\n"
      "WSWProd=localhost:4434\nTimeout=7\n");
  TLoginInfo info(carpetas_);
  EXPECT_EQ(info.WSAA(), "https://127.0.0.1:4431/ws/services/LoginCms");
  EXPECT_EQ(info.WSW(), "https://127.0.0.1:4433/wsfev1/service.asmx");
  info.SetHomo(false);
  EXPECT_EQ(info.WSAA(), "https://127.0.0.1:4432/ws/services/LoginCms");
  EXPECT_EQ(info.WSW(), "https://localhost:4434/wsfev1/service.asmx");
  EXPECT_EQ(info.Configuracion().Timeout, 7) << "the service settings kept are the file's";
  EXPECT_EQ(info.Configuracion().CarpetaEjecutable, "/opt/ocelar/bin/");
  EXPECT_EQ(Servicios().Timeout, 60) << "reading them changes nothing process-wide";

  // Each Load sees the file as it is now.
  Ini("[Validacion]\nHomo=0\n[Servicios]\nWSWProd=127.0.0.1:9999\n");
  info.Load();
  EXPECT_FALSE(info.Homo());
  EXPECT_EQ(info.WSW(), "https://127.0.0.1:9999/wsfev1/service.asmx");
  // The new file has no Timeout, so Load goes back to the default of 60 and does not keep the 7
  // read before.
  EXPECT_EQ(info.Configuracion().Timeout, 60);
}

// A key written with nothing after its equals sign counts as one that is not there, in both modes.
TEST_F(TLoginInfoTest, AnEmptyHostKeyIsTheDefaultHost) {
  Ini("[Validacion]\nHomo=1\n[Servicios]\nWSAAHomo=\nWSWHomo=\nWSAAProd=\nWSWProd=\n");
  TLoginInfo info(carpetas_);
  EXPECT_EQ(info.WSAA(), "https://wsaahomo.afip.gov.ar/ws/services/LoginCms");
  EXPECT_EQ(info.WSW(), "https://wswhomo.afip.gov.ar/wsfev1/service.asmx");
  info.SetHomo(false);
  EXPECT_EQ(info.WSAA(), "https://wsaa.afip.gov.ar/ws/services/LoginCms");
  EXPECT_EQ(info.WSW(), "https://servicios1.afip.gov.ar/wsfev1/service.asmx");
  // The empty keys are not reported as refused values either.
  EXPECT_EQ(info.Configuracion().ValorRechazado, "");
}

// A value the program cannot use is refused by its key's name and what it must be, its default standing in;
// an empty value is the default, with nothing refused.
TEST_F(TLoginInfoTest, ValuesOutOfTheirRangeAreRefusedByName) {
  struct Caso {
    const char* linea;
    const char* debe;  // "" when accepted
  };
  // Both sides of a limit are tried: Timeout takes 3600 and refuses 0 and 3601. "60s" is refused
  // as a whole and not read as 60.
  for (const Caso& c :
       {Caso{"Timeout=0", "un número entero de 1 a 3600"}, Caso{"Timeout=60s", "de 1 a 3600"},
        Caso{"Timeout=3601", "de 1 a 3600"}, Caso{"Timeout=", ""}, Caso{"Timeout=3600", ""},
        Caso{"TLSSeguridadBaja=3", "0 (solo los servidores de AFIP), 1 (todos) o 2 (ninguno)"},
        Caso{"TLSSeguridadBaja=si", "0 (solo"}, Caso{"TLSSeguridadBaja=2", ""},
        Caso{"Reintentos=11", "de 0 a 10"}, Caso{"Conexiones=", ""}}) {
    SCOPED_TRACE(c.linea);
    Ini(std::string("[Servicios]\n") + c.linea + "\n");
    const ConfiguracionServicios s = TLoginInfo(carpetas_).Configuracion();
    // The key is what stands before the equals sign: "Timeout=60s" gives "Timeout".
    const std::string clave = std::string(c.linea).substr(0, std::string(c.linea).find('='));
    if (*c.debe == '\0') {
      EXPECT_EQ(s.ValorRechazado, "");
      EXPECT_TRUE(s.Rechazos.empty());
      continue;
    }
    // A search with rfind from position 0 can match only at the very start, so this checks how the
    // message begins, key name included.
    EXPECT_EQ(
        s.ValorRechazado.rfind("El valor " + clave + " de la sección [Servicios] de Ocelar.ini debe ser ", 0),
        0u)
        << s.ValorRechazado;
    EXPECT_NE(s.ValorRechazado.find(c.debe), std::string::npos) << s.ValorRechazado;
    // ASSERT and not EXPECT, because the next line reads the first element.
    ASSERT_EQ(s.Rechazos.size(), 1u);
    EXPECT_EQ(s.Rechazos[0].first, clave);
    // The default stands in for the refused value: Timeout is 60 after 3601, and TLSSeguridadBaja
    // is Automatica after 3. In the other cases these two settings were not in the file at all.
    EXPECT_EQ(s.Timeout, 60);
    EXPECT_EQ(s.TLSSeguridadBaja, SeguridadTlsBaja::Automatica);
  }
}

TEST_F(TLoginInfoTest, StartUpGivesTheFoldersAndTheStartUpServices) {
  // The section is in lower case here and must still be found.
  Ini("[servicios]\nWSWHomo=127.0.0.1:4433\n");
  const Carpetas carpetas = IniciarAplicacion(dir_.Path().string());
  EXPECT_EQ(carpetas.programa, dir_.Folder()) << "with a trailing slash";
  // Start-up is given a single folder, which serves both as the program's folder and as the
  // executable's.
  EXPECT_EQ(carpetas.ejecutable, dir_.Folder());
  EXPECT_EQ(Servicios().WSWHomo, "127.0.0.1:4433");
  EXPECT_EQ(Servicios().CarpetaEjecutable, dir_.Folder());
  EXPECT_EQ(Servicios().WSAAHomo, "wsaahomo.afip.gov.ar");
  // A null locale only asks for the one in force and changes nothing.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Ocelar.ini, written above, is the one entry allowed in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1)
      << "start-up writes nothing";
}

TEST_F(TLoginInfoTest, ABareCaNameIsAFileOfTheProgramFolder) {
  // The empty name has to stay empty: joined to the folder like a bare name, it would turn into
  // the folder's own path.
  for (const auto& [escrito, esperado] :
       std::vector<std::pair<std::string, std::string>>{{"ca.pem", dir_.Folder() + "ca.pem"},
                                                        {"/etc/ocelar/ca.pem", "/etc/ocelar/ca.pem"},
                                                        {"certs/ca.pem", "certs/ca.pem"},
                                                        {"", ""}}) {
    SCOPED_TRACE(escrito);
    Ini("[Servicios]\nCA=" + escrito + "\n");
    TLoginInfo info(carpetas_);
    EXPECT_EQ(info.Configuracion().CA, esperado);
    // Start-up reads the same file by itself, so the rule for bare names is checked on that way
    // too.
    IniciarAplicacion(dir_.Folder());
    EXPECT_EQ(Servicios().CA, esperado) << "at start-up too";
  }
}

// A group other than the user's own that the folder can be given to, so that its members may write it: any
// gid as root, else one of the user's other groups; 0 when there is none (a new user with no other group).
gid_t OtroGrupo(const std::filesystem::path& carpeta) {
  // An owner of -1 leaves the owner as it is. A call that succeeds really changes the folder's
  // group, so the caller must set the group it wants afterwards.
  if (::chown(carpeta.c_str(), static_cast<uid_t>(-1), 54321) == 0) return 54321;
  // A size of 0 only asks how many groups there are. A failure gives -1, which max turns into an
  // empty list.
  const int cuantos = ::getgroups(0, nullptr);
  std::vector<gid_t> grupos(static_cast<std::size_t>(std::max(cuantos, 0)));
  if (cuantos > 0 && ::getgroups(cuantos, grupos.data()) == cuantos) {
    // The user's own group is passed over, since the refusal under test is about a group with
    // other members. The first other group that chown accepts is the answer.
    for (const gid_t g : grupos)
      if (g != ::getegid() && ::chown(carpeta.c_str(), static_cast<uid_t>(-1), g) == 0) return g;
  }
  return 0;
}

TEST_F(TLoginInfoTest, StartUpRefusesAFolderOrSettingsFileOthersCanWrite) {
  namespace fs = std::filesystem;
  Ini("[Validacion]\nCUIT=20111111112\n");
  // With 0 the case that needs another group is left out of the loop and reported at the end.
  const gid_t otroGrupo = OtroGrupo(dir_.Path());
  struct Caso {
    const char* nombre;
    fs::perms carpeta, ini;
    std::vector<std::string> enMensaje;
    gid_t grupo = 0;         // group of the folder; 0: as made (the owner's own group)
    bool otroGrupo = false;  // needs a group other than the user's own
  };
  const fs::perms dueno = fs::perms::owner_all;
  // This is mode 0644; with others_write it becomes the 0646 expected in the message, just as 0700
  // with others_all becomes 0707.
  const fs::perms lectura =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  for (const Caso& c : std::vector<Caso>{
           {"folder writable by all",
            dueno | fs::perms::others_all,
            lectura,
            {"carpeta del programa " + dir_.Folder(), "permisos 0707", "chmod go-w"}},
           {"folder writable by a group with other members",
            dueno | fs::perms::group_all,
            lectura,
            {"carpeta del programa", "permisos 0770"},
            otroGrupo,
            true},
           {"settings file writable by all",
            dueno,
            lectura | fs::perms::others_write,
            {"archivo de configuración " + dir_.Folder() + "Ocelar.ini", "permisos 0646"}},
       }) {
    if (c.otroGrupo && otroGrupo == 0) continue;
    SCOPED_TRACE(c.nombre);
    // Each case sets its group anew, because OtroGrupo or an earlier case may have left another
    // one on the folder.
    ASSERT_EQ(::chown(dir_.Path().c_str(), static_cast<uid_t>(-1), c.grupo != 0 ? c.grupo : ::getegid()), 0);
    fs::permissions(dir_.Path(), c.carpeta);
    fs::permissions(dir_ / "Ocelar.ini", c.ini);
    try {
      IniciarAplicacion(dir_.Folder());
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "started";
    } catch (const ErrorConfiguracion& e) {
      for (const std::string& parte : c.enMensaje)
        EXPECT_NE(std::string(e.what()).find(parte), std::string::npos) << e.what();
    }
  }
  // Puts back the owner's group and then modes 0644 and 0755, since the last case left the
  // settings file writable by all.
  ASSERT_EQ(::chown(dir_.Path().c_str(), static_cast<uid_t>(-1), ::getegid()), 0);
  fs::permissions(dir_ / "Ocelar.ini", lectura);
  fs::permissions(dir_.Path(), dueno | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  EXPECT_NO_THROW(IniciarAplicacion(dir_.Folder())) << "readable by all, writable by the owner alone";
  // The owner's own group, with no member but the owner, writes for nobody else.
  fs::permissions(dir_.Path(), dueno | fs::perms::group_all);
  // The same mode 0770 that was refused above under another group is accepted under the owner's
  // own.
  EXPECT_NO_THROW(IniciarAplicacion(dir_.Folder()));
  // The skip comes last so that the checks that can run have run, and the report still shows that
  // one case did not.
  if (otroGrupo == 0)
    GTEST_SKIP() << "the case of a folder writable by another group was not run: this user (uid "
                 << ::geteuid() << ") belongs to no other group to give it to, and any other gid needs root";
}

// Another user's folder or settings file decides nothing, however readable: its settings would choose the
// key, the servers and the signing program. Giving a file to another user needs root.
TEST_F(TLoginInfoTest, StartUpRefusesAFolderOrSettingsFileOfAnotherUser) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user (chown) needs root";
  Ini("[Validacion]\nCUIT=20111111112\n");
  const fs::perms abierta = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;
  // Modes 0755 and 0644 let nobody but the owner write, so a refusal below can come only from who
  // the owner is.
  fs::permissions(dir_.Path(), abierta);
  fs::permissions(dir_ / "Ocelar.ini", fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
  struct Caso {
    const char* nombre;
    fs::path ajeno;
    std::string enMensaje;
  };
  for (const Caso& c :
       {Caso{"folder, mode 0755", dir_.Path(),
             "La carpeta del programa " + dir_.Folder() + " pertenece a otro usuario (uid 4242)"},
        Caso{"settings file, mode 0644", dir_ / "Ocelar.ini",
             "El archivo de configuración " + dir_.Folder() +
                 "Ocelar.ini pertenece a otro usuario (uid 4242)"}}) {
    SCOPED_TRACE(c.nombre);
    // The uid needs no account behind it; it only has to differ from the one running the test. A
    // group of -1 leaves the group unchanged.
    ASSERT_EQ(::chown(c.ajeno.c_str(), 4242, static_cast<gid_t>(-1)), 0);
    try {
      IniciarAplicacion(dir_.Folder());
      ADD_FAILURE() << "started";
    } catch (const ErrorConfiguracion& e) {
      EXPECT_NE(std::string(e.what()).find(c.enMensaje), std::string::npos) << e.what();
    }
    // Ownership goes back before the next case; otherwise the folder would still belong to uid
    // 4242 when the settings file is the one to be refused.
    ASSERT_EQ(::chown(c.ajeno.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
  }
  // Root's own folder is as good as the user's.
  ASSERT_EQ(::chown(dir_.Path().c_str(), 0, static_cast<gid_t>(-1)), 0);
  EXPECT_NO_THROW(IniciarAplicacion(dir_.Folder()));
}

// A slash anywhere keeps the path as written, so "./cert.crt" is not joined to the program folder
// although it names a file with no subfolder.
TEST_F(TLoginInfoTest, CompletarRutaTakesBareNamesFromTheProgramFolder) {
  EXPECT_EQ(CompletarRuta("cert.crt", dir_.Folder()), dir_.Folder() + "cert.crt");
  EXPECT_EQ(CompletarRuta("/abs/cert.crt", dir_.Folder()), "/abs/cert.crt");
  EXPECT_EQ(CompletarRuta("sub/cert.crt", dir_.Folder()), "sub/cert.crt");
  EXPECT_EQ(CompletarRuta("./cert.crt", dir_.Folder()), "./cert.crt");
}

}  // namespace
}  // namespace ocelar
