/*
 * Signs a login request through TOpenSSL::Execute and checks what the child process is given, what
 * comes back and what is left on disk. TOpenSSLTest mostly uses shell scripts as the tool:
 * HerramientaFalsa writes one that leaves its arguments, the request and the folder's mode in
 * files under dir_, which the test reads after Execute returns. TOpenSSLRealTest runs the real
 * openssl on certificates made once for the suite. Tests fill `servicios` first and make the
 * TOpenSSL from it afterwards. TMPDIR points into dir_ for the length of each test, so TearDown
 * can tell whether Execute cleaned up, on success and on error alike.
 */
#include "wsaa/TOpenSSL.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iostream>

#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "platform/PruebaTls.h"
#include "platform/Runtime.h"
#include "platform/TokenCancelacion.h"
#include "support/VariableTemporal.h"
#include "wsaa/uXmlObject.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A final line break adds no empty element, so a file of eleven printed arguments gives eleven
// entries. An argument holding a line break would count as two.
std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> lineas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  return lineas;
}

// "yyyy-mm-ddThh:mm:ss-03:00" back to a date-time.
FechaHora LeeFecha(const std::string& t) {
  // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. A
  // malformed text therefore goes on to the substr and stoi calls, which may throw.
  EXPECT_EQ(t.size(), 25u) << t;
  EXPECT_EQ(t.substr(19), "-03:00") << t;
  // Fields are cut by position: in 2024-05-01T10:20:30-03:00 the hour starts at 11 and the offset
  // at 19. The offset is checked but not applied, so the result stays in Argentine local time and
  // compares directly with AhoraArgentina().
  return ArmaFechaHora(std::stoi(t.substr(0, 4)), static_cast<unsigned>(std::stoi(t.substr(5, 2))),
                       static_cast<unsigned>(std::stoi(t.substr(8, 2))), std::stoi(t.substr(11, 2)),
                       std::stoi(t.substr(14, 2)), std::stoi(t.substr(17, 2)));
}

class TOpenSSLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of the test's own, so whatever is found in it at the end was left by the code under
    // test and not by another process.
    fs::create_directory(temporales_);
    antesTmpdir_ = getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "";
    setenv("TMPDIR", temporales_.c_str(), 1);
  }
  void TearDown() override {
    // Runs after the tests that expect an exception too, so each of them also checks that a failed
    // Execute removes its files.
    EXPECT_TRUE(fs::is_empty(temporales_)) << "a temporary file outlived Execute";
    // Empty stands for "was not set"; a TMPDIR that was set but empty is therefore restored as
    // unset.
    if (antesTmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", antesTmpdir_.c_str(), 1);
    }
  }

  // Changes the settings only, so call it before making the TOpenSSL that should use them. The
  // timeout is in seconds.
  void UsarHerramienta(const std::string& ruta, int timeout = 10) {
    servicios.OpenSSL = ruta;
    servicios.Timeout = timeout;
  }

  // A stand-in for the tool, in a folder with a blank in its name: it records its arguments and the request
  // it was given, and writes `salida` to the output file.
  std::string HerramientaFalsa(const std::string& salida, const std::string& nombre = "herramienta falsa") {
    // The blank in the folder name makes every test using this tool also check that the tool's own
    // path is not split.
    fs::create_directories(dir_ / "bin dir");
    const fs::path script = dir_ / "bin dir" / nombre;
    // The script reads this file each time it runs, so a test can change the answer by rewriting
    // salida.txt without making the script again.
    test::WriteFile(dir_ / "salida.txt", salida);
    // Depends on the argument order that the first test pins down: $4 is the path after -in and $6
    // the path after -out. printf repeats its format for each argument, giving one per line. The
    // request has to be copied here, while the tool runs, because Execute deletes it before
    // returning.
    test::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir_ / "args.txt").string() +
                                "'\nstat -c %a \"$(dirname \"$4\")\" > '" + (dir_ / "modo.txt").string() +
                                "'\ncp \"$4\" '" + (dir_ / "entrada.xml").string() + "'\ncat '" +
                                (dir_ / "salida.txt").string() + "' > \"$6\"\n");
    // Mode 0700: the script needs the execute bit, and a tool that other users can write to would
    // be refused.
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }

  std::vector<std::string> mensajes_;
  // The lambda writes to mensajes_, so mensajes_ stays declared above: members are destroyed in
  // reverse order and the sink must go first. Tests expect the list to stay empty, since failures
  // are to reach the caller as an exception or an empty result.
  ScopedMessageSink sink_{[this](const std::string& m) { mensajes_.push_back(m); }};
  test::TempDir dir_;
  // Built from dir_, which must stay declared before it.
  const fs::path temporales_ = dir_ / "tmp";
  // What each TOpenSSL of the test is made with.
  ConfiguracionServicios servicios;

 private:
  std::string antesTmpdir_;
};

TEST_F(TOpenSSLTest, ArgumentsAreTheCommandLineWithEachPathWhole) {
  struct Caso {
    std::string cert, clave;
    std::string certArg, claveArg;
  };
  // Blanks and quotes must arrive unchanged, with no shell-style splitting or unquoting. A name
  // starting with a dash gets "./" in front, as "-out.crt" becomes "./-out.crt"; otherwise the
  // tool would take it for an option.
  const std::vector<Caso> casos = {
      {"/certs/empresa.crt", "/certs/empresa.key", "/certs/empresa.crt", "/certs/empresa.key"},
      {"/mis certs/la empresa.crt", "/mis certs/clave privada.key", "/mis certs/la empresa.crt",
       "/mis certs/clave privada.key"},
      {"-out.crt", "-inkey", "./-out.crt", "./-inkey"},
      {"cert \"2024\".crt", "it's.key", "cert \"2024\".crt", "it's.key"},
  };
  UsarHerramienta(HerramientaFalsa(""));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cert);
    TOpenSSL openssl(servicios);
    EXPECT_EQ(openssl.Execute(c.cert, c.clave, "wsfe"), "");
    const std::vector<std::string> args = Lineas(test::ReadFile(dir_ / "args.txt"));
    // ASSERT, because the lines below index up to args[10] and would read past the end of a
    // shorter list.
    ASSERT_EQ(args.size(), 11u);
    EXPECT_EQ(args[0], "cms");
    EXPECT_EQ(args[1], "-sign");
    EXPECT_EQ(args[2], "-in");
    // Both in one private folder of this signing's, in the temporary folder.
    const fs::path privada = fs::path(args[3]).parent_path();
    // The signing's folder lies directly inside TMPDIR, and both files share it. Its mode, read by
    // the script while the files were there, lets only the owner in.
    EXPECT_EQ(privada.parent_path(), temporales_);
    EXPECT_EQ(test::ReadFile(dir_ / "modo.txt"), "700\n");
    EXPECT_EQ(args[4], "-out");
    EXPECT_EQ(fs::path(args[5]).parent_path(), privada);
    EXPECT_NE(args[3], args[5]);
    EXPECT_EQ(args[6], "-signer");
    EXPECT_EQ(args[7], c.certArg);
    EXPECT_EQ(args[8], "-inkey");
    EXPECT_EQ(args[9], c.claveArg);
    EXPECT_EQ(args[10], "-nodetach");
    // Parses the copy the script made, which shows that the request was complete on disk before
    // the tool started.
    TTicketAcceso pedido(test::ReadFile(dir_ / "entrada.xml"));
    EXPECT_EQ(pedido.service(), "wsfe");
  }
  EXPECT_TRUE(mensajes_.empty());
}

TEST_F(TOpenSSLTest, ResultIsTheBase64BodyAfterTheMarker) {
  const std::string cabecera =
      "MIME-Version: 1.0\nContent-Disposition: attachment; filename=\"smime.p7m\"\n"
      "Content-Type: application/pkcs7-mime; smime-type=signed-data; name=\"smime.p7m\"\n"
      "Content-Transfer-Encoding: base64\n\n";
  // Turns each LF into CR LF, to give the same answer as a tool that writes Windows line ends.
  auto crlf = [](const std::string& s) {
    std::string r;
    for (char ch : s) r += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return r;
  };
  struct Caso {
    const char* nombre;
    std::string salida;
    std::string resultado;
  };
  // The result begins after the marker line and the blank line under it. Its lines are joined with
  // CR LF whatever the input used, and none is left at the end: "MIIB1a", "MIIB2b" and "AAA=" come
  // back with two breaks between them. The marker is matched with its exact letter case, and
  // without it the result is empty, not an error.
  const std::vector<Caso> casos = {
      {"S/MIME output", cabecera + "MIIB1a\nMIIB2b\nAAA=\n\n", "MIIB1a\r\nMIIB2b\r\nAAA="},
      {"CR LF lines", crlf(cabecera + "MIIB1a\nAAA=\n\n"), "MIIB1a\r\nAAA="},
      {"byte-order mark, no final line break", "\xEF\xBB\xBF" + cabecera + "QUJD", "QUJD"},
      {"empty output of a failed run", "", ""},
      {"output without the marker", "Error: no se pudo leer la clave\n", ""},
      {"marker with nothing after it", cabecera, ""},
      {"marker in other letter case", "content-transfer-encoding: base64\n\nQUJD\n", ""},
  };
  UsarHerramienta(HerramientaFalsa(""));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Replaces the empty answer HerramientaFalsa was given; the script picks it up on its next
    // run.
    test::WriteFile(dir_ / "salida.txt", c.salida);
    TOpenSSL openssl(servicios);
    EXPECT_EQ(openssl.Execute("c.crt", "c.key", "wsfe"), c.resultado);
  }
}

// A tool that cannot be started is an exception, unlike one that starts and fails, which gives the
// empty text. The message begins with the errno: 2 is ENOENT, 13 is EACCES.
TEST_F(TOpenSSLTest, AToolThatCannotStartRaisesItsErrnoNamingTheTool) {
  const std::string sinPermiso = (dir_ / "openssl").string();
  test::WriteFile(sinPermiso, "#!/bin/sh\n");
  // No execute bit for anyone, so starting it is denied even when the tests run as root.
  fs::permissions(sinPermiso, fs::perms::owner_read | fs::perms::owner_write);
  // A bare name not found anywhere is ENOENT only when every folder of PATH could be searched.
  const test::VariableTemporal path("PATH", test::kPathDelSistema);
  struct Caso {
    std::string herramienta;
    const char* error;
  };
  for (const Caso& c : std::vector<Caso>{{(dir_ / "no-existe" / "openssl").string(), "Error 2\n"},
                                         {"ocelar-openssl-inexistente", "Error 2\n"},
                                         {sinPermiso, "Error 13\n"}}) {
    SCOPED_TRACE(c.herramienta);
    mensajes_.clear();
    UsarHerramienta(c.herramienta);
    TOpenSSL openssl(servicios);
    try {
      openssl.Execute("c.crt", "c.key", "wsfe");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      const std::string mensaje = e.what();
      // rfind with position 0 can only match at the start, so this is a "begins with" check.
      EXPECT_EQ(mensaje.rfind(c.error, 0), 0u) << mensaje;
      EXPECT_NE(mensaje.find(c.herramienta), std::string::npos) << mensaje;
    }
    EXPECT_TRUE(mensajes_.empty());
    // Checked here per case, since TearDown alone could not tell which of the tools left something
    // behind.
    EXPECT_TRUE(fs::is_empty(temporales_));
  }
}

// An empty OpenSSL setting means the file "openssl" in CarpetaEjecutable, which is given with its
// final slash.
TEST_F(TOpenSSLTest, ToolInTheProgramFolderUnlessTheSettingNamesOne) {
  const std::string enCarpeta = HerramientaFalsa("", "openssl");
  servicios.CarpetaEjecutable = (dir_ / "bin dir").string() + "/";
  UsarHerramienta("");
  TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
  EXPECT_TRUE(fs::exists(dir_ / "args.txt")) << "the tool next to the program was not used";
  // Without this the record of the first run would still be there and the last check could not
  // tell whether the tool ran again.
  fs::remove(dir_ / "args.txt");

  // The tool in the program folder still exists at this point, so the error shows that a named
  // tool that is missing does not fall back to it.
  UsarHerramienta((dir_ / "otra" / "openssl").string());
  EXPECT_THROW(TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe"), Error);
  EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
}

// The program the OpenSSL setting names, by path or by a bare name found on PATH, is held to the rule of the
// one beside the programs: a settings file could name anyone's.
TEST_F(TOpenSSLTest, TheToolTheSettingNamesRunsOnlyWhenNoOneElseCouldHaveChangedIt) {
  const fs::path herramienta = HerramientaFalsa("", "openssl-propio");
  // Mode 0755; adding others_write makes the 0757 that the messages quote.
  const fs::perms propia = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
  const std::string antesPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  // Put in front, so the bare name finds this script, while the rest of PATH stays for the
  // commands the script itself calls.
  setenv("PATH", (herramienta.parent_path().string() + ":" + antesPath).c_str(), 1);
  struct Caso {
    const char* nombre;
    std::string ajuste;  // the OpenSSL setting
    fs::perms permisos;
    bool otroDueno;         // the tool given to another user (needs root)
    std::string enMensaje;  // empty: it runs
  };
  for (const Caso& c : std::vector<Caso>{
           {"by path, writable by all", herramienta.string(), propia | fs::perms::others_write, false,
            "otros usuarios pueden modificarlo (permisos 0757)"},
           {"on PATH, writable by all", "openssl-propio", propia | fs::perms::others_write, false,
            "otros usuarios pueden modificarlo (permisos 0757)"},
           {"by path, another user's", herramienta.string(), propia, true,
            "pertenece a otro usuario (uid 4242)"},
           {"on PATH, another user's", "openssl-propio", propia, true, "pertenece a otro usuario (uid 4242)"},
           {"by path, the user's", herramienta.string(), propia, false, ""},
           {"on PATH, the user's", "openssl-propio", propia, false, ""},
       }) {
    SCOPED_TRACE(c.nombre);
    // Only this case is left out without root; the permission cases still run.
    if (c.otroDueno && ::geteuid() != 0) {
      std::cout << "[ SKIPPED CASE ] " << c.nombre << ": giving a file to another user needs root\n";
      continue;
    }
    fs::remove(dir_ / "args.txt");
    // Sets the owner in every case, which also gives the tool back after a case that handed it to
    // uid 4242. A group of -1 leaves the group as it is.
    ASSERT_EQ(::chown(herramienta.c_str(), c.otroDueno ? 4242 : ::geteuid(), static_cast<gid_t>(-1)), 0);
    fs::permissions(herramienta, c.permisos);
    UsarHerramienta(c.ajuste);
    if (c.enMensaje.empty()) {
      TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
      EXPECT_TRUE(fs::exists(dir_ / "args.txt"));
      continue;
    }
    try {
      TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      // The message carries the full path even when the setting was a bare name, so the user
      // learns which file on PATH was refused.
      EXPECT_NE(std::string(e.what()).find("No se ejecuta " + herramienta.string() + ": " + c.enMensaje),
                std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(fs::exists(dir_ / "args.txt")) << "the tool ran";
  }
  setenv("PATH", antesPath.c_str(), 1);
}

TEST_F(TOpenSSLTest, AToolBesideTheProgramThatOthersCouldHavePlantedIsNotRun) {
  const fs::path carpeta = dir_ / "bin dir";
  const fs::path herramienta = HerramientaFalsa("", "openssl");
  servicios.CarpetaEjecutable = carpeta.string() + "/";
  UsarHerramienta("");
  const fs::perms propia = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
  struct Caso {
    const char* nombre;
    fs::perms carpeta, herramienta;
    uid_t dueno;            // of the tool
    std::string enMensaje;  // empty: it runs
  };
  // Another user's tool needs a second uid: only root can give a file away.
  const bool otroDueno = ::chown(herramienta.c_str(), 4242, static_cast<gid_t>(-1)) == 0;
  // The folder is judged as well as the file: whoever can write to the folder can put another file
  // in the tool's place, whatever the tool's own mode. The last fixed case is the one that must
  // run, so a check that refused everything would fail too.
  std::vector<Caso> casos{
      {"folder writable by all", propia | fs::perms::others_write, propia, ::geteuid(),
       "otros usuarios pueden modificar su carpeta"},
      {"tool writable by all", propia, propia | fs::perms::others_write, ::geteuid(),
       "otros usuarios pueden modificarlo (permisos 0757)"},
      {"the user's or root's, writable by nobody else", propia, propia, ::geteuid(), ""},
  };
  if (otroDueno)
    casos.push_back({"tool of another user", propia, propia, 4242, "pertenece a otro usuario (uid 4242)"});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove(dir_ / "args.txt");
    ASSERT_EQ(::chown(herramienta.c_str(), c.dueno, static_cast<gid_t>(-1)), 0);
    // Set again on each turn, so the folder opened to all in the first case does not spoil the
    // later ones.
    fs::permissions(carpeta, c.carpeta);
    fs::permissions(herramienta, c.herramienta);
    if (c.enMensaje.empty()) {
      TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
      EXPECT_TRUE(fs::exists(dir_ / "args.txt"));
      continue;
    }
    try {
      TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("No se ejecuta " + herramienta.string() + ": " + c.enMensaje),
                std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(fs::exists(dir_ / "args.txt")) << "the tool ran";
  }
  EXPECT_TRUE(mensajes_.empty());
  // Comes last, so the other cases have already been checked when the test is reported as skipped.
  if (!otroDueno)
    GTEST_SKIP() << "the case of a tool of another user was not run: giving a file to another uid needs root "
                    "(this runs as uid "
                 << ::geteuid() << ")";
}

TEST_F(TOpenSSLTest, WhatTheToolWritesIsReadWithABound) {
  // Output file past 1 MiB: refused, not taken into memory.
  UsarHerramienta(
      HerramientaFalsa("Content-Transfer-Encoding: base64\n\n" + std::string((1u << 20) + 1, 'A')));
  // The body alone is 1048577 letters, one past the limit of 1048576, and the marker line comes on
  // top.
  try {
    TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("supera el límite de 1048576 bytes"), std::string::npos) << e.what();
  }
  // What it prints: kept for the caller, to 16 KiB.
  const fs::path ruidosa = dir_ / "ruidosa";
  // Writes one line to standard error, then 100000 letters to standard output, and never touches
  // the output file, so the result is empty.
  test::WriteFile(
      ruidosa,
      "#!/bin/sh\necho 'Could not read signer certificate' >&2\nhead -c 100000 /dev/zero | tr '\\0' x\n");
  fs::permissions(ruidosa, fs::perms::owner_all);
  UsarHerramienta(ruidosa.string());
  // Kept in a variable, since the printed text is asked of the same object after Execute.
  TOpenSSL openssl(servicios);
  EXPECT_EQ(openssl.Execute("c.crt", "c.key", "wsfe"), "");
  // Exactly 16384 bytes remain of more than 100000. The beginning is what is kept, where the
  // tool's first complaint stands, and the excess is no error.
  EXPECT_EQ(openssl.SalidaHerramienta().size(), 16u * 1024u);
  EXPECT_EQ(openssl.SalidaHerramienta().rfind("Could not read signer certificate", 0), 0u);
}

TEST_F(TOpenSSLTest, ToolPastTheTimeoutIsStoppedWithAClearError) {
  const fs::path script = dir_ / "lenta";
  // exec lets sleep take over the shell's process, so stopping the tool ends the sleep as well.
  test::WriteFile(script, "#!/bin/sh\nexec sleep 30\n");
  fs::permissions(script, fs::perms::owner_all);
  UsarHerramienta(script.string(), 1);
  const auto inicio = std::chrono::steady_clock::now();
  try {
    TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe");
    FAIL() << "no error";
  } catch (const ProcessError& e) {
    const std::string m = e.what();
    // The blank after "segundo" is part of the check: it rules out the plural for a timeout of 1.
    // The message must also name the setting to change.
    EXPECT_NE(m.find("en 1 segundo "), std::string::npos) << m;
    EXPECT_NE(m.find("Timeout"), std::string::npos) << m;
  }
  // Lies between the timeout of 1 second and the 30 of the sleep, with room for a slow machine, so
  // it holds only if the tool was stopped.
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
}

// The tool says it runs through a FIFO, then waits; the settings' token set then ends it at once, and the
// request and output files are gone (TearDown).
TEST_F(TOpenSSLTest, ACancelStopsTheToolAtOnce) {
  const fs::path fifo = dir_ / "corriendo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path script = dir_ / "colgada";
  test::WriteFile(script, "#!/bin/sh\necho si > '" + fifo.string() + "'\nexec sleep 600\n");
  fs::permissions(script, fs::perms::owner_all);
  // Far beyond what the test should take, so the exception below comes from the cancel and not
  // from the timeout.
  UsarHerramienta(script.string(), 300);
  servicios.Cancelacion = std::make_shared<TokenCancelacion>();
  // Has to be a second thread, started first, because Execute blocks. Opening the FIFO for reading
  // waits until the script opens it for writing, so the cancel comes once the tool is really
  // running.
  std::thread vigia([&] {
    char c = 0;
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    if (fd >= 0) {
      (void)::read(fd, &c, 1);
      ::close(fd);
    }
    // Done even if the FIFO could not be opened; otherwise Execute would wait for the whole
    // timeout.
    servicios.Cancelacion->Cancelar();
  });
  EXPECT_THROW(TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe"), CancelledError);
  // The thread uses `fifo` and `servicios`, so it must end before they are destroyed.
  vigia.join();
  EXPECT_TRUE(mensajes_.empty());
}

TEST_F(TOpenSSLTest, UnwritableTemporaryFolderRaises) {
  setenv("TMPDIR", (dir_ / "no-existe").c_str(), 1);
  UsarHerramienta(HerramientaFalsa(""));
  EXPECT_THROW(TOpenSSL(servicios).Execute("c.crt", "c.key", "wsfe"), Error);
  // The request is written before the tool is started, so a failure to write it means that no tool
  // runs.
  EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
}

// The real tool with a test CA and a taxpayer certificate.
class TOpenSSLRealTest : public TOpenSSLTest {
 protected:
  // Runs once for the suite, as the tests only read these files. The authority comes first because
  // it signs both certificates. The protected key is the taxpayer's own key encrypted, so it
  // differs from the working one in nothing but its pass phrase.
  static void SetUpTestSuite() {
    pki_ = new test::TempDir();
    ca_ = test::CrearCa(pki_->Path(), "ca");
    contribuyente_ = test::CrearCertificado(pki_->Path(), "contribuyente", ca_,
                                            "/CN=prueba/serialNumber=CUIT 20111111112", "");
    otro_ = test::CrearCertificado(pki_->Path(), "otro", ca_, "/CN=otro", "");
    claveConFrase_ = pki_->Path() / "con-frase.key";
    test::Openssl({"pkey", "-in", contribuyente_.key.string(), "-aes256", "-passout", "pass:secreta", "-out",
                   claveConFrase_.string()});
  }
  static void TearDownTestSuite() {
    delete pki_;
    pki_ = nullptr;
  }
  void SetUp() override {
    // Still needed for the private TMPDIR that the inherited TearDown checks and restores.
    TOpenSSLTest::SetUp();
    UsarHerramienta("openssl", 5);
  }

  static test::TempDir* pki_;
  static test::ParClave ca_, contribuyente_, otro_;
  static fs::path claveConFrase_;
};
test::TempDir* TOpenSSLRealTest::pki_ = nullptr;
test::ParClave TOpenSSLRealTest::ca_;
test::ParClave TOpenSSLRealTest::contribuyente_;
test::ParClave TOpenSSLRealTest::otro_;
fs::path TOpenSSLRealTest::claveConFrase_;

TEST_F(TOpenSSLRealTest, SignedStructureVerifiesAndCarriesTheRequest) {
  // Cut to whole seconds because the request carries no fractions. Taken at 10:00:00.7 and not
  // cut, it would be later than a request made in that same second, which says 10:00:00, and the
  // lower bound would fail.
  const FechaHora antes = std::chrono::floor<std::chrono::seconds>(AhoraArgentina());
  const std::string cms =
      TOpenSSL(servicios).Execute(contribuyente_.cert.string(), contribuyente_.key.string(), "wsfe");
  const FechaHora despues = AhoraArgentina();
  ASSERT_FALSE(cms.empty());
  // If there were no line break at all, the left side would be npos and the right side npos + 1,
  // which wraps to 0, so this also demands more than one line.
  EXPECT_EQ(cms.find('\n'), cms.find("\r\n") + 1) << "lines are joined with CR LF";

  // Execute returns the bare base64, so the PEM lines are put back for openssl to read it.
  test::WriteFile(dir_ / "cms.pem", "-----BEGIN CMS-----\n" + cms + "\n-----END CMS-----\n");
  test::Openssl({"cms", "-verify", "-inform", "PEM", "-in", (dir_ / "cms.pem").string(), "-CAfile",
                 ca_.cert.string(), "-purpose", "any", "-out", (dir_ / "contenido.xml").string()});
  TTicketAcceso pedido(test::ReadFile(dir_ / "contenido.xml"));
  EXPECT_EQ(pedido.service(), "wsfe");
  EXPECT_GE(pedido.UniqueId(), 0);
  const pugi::xml_node header = pedido.BuscaNodo("loginTicketRequest.header");
  const FechaHora generacion = LeeFecha(header.child("generationTime").text().get());
  const FechaHora expiracion = LeeFecha(header.child("expirationTime").text().get());
  // The ticket's life is centred on the moment of signing: signed at 15:00, it is valid from 03:00
  // that day to 03:00 the next. Adding 12 hours to the generation time must therefore land between
  // the two clock readings.
  EXPECT_EQ(expiracion - generacion, std::chrono::hours(24));
  EXPECT_GE(generacion + 12h, antes);
  EXPECT_LE(generacion + 12h, despues);
}

TEST_F(TOpenSSLRealTest, ToolFailuresGiveTheEmptyText) {
  struct Caso {
    const char* nombre;
    std::string cert, clave;
  };
  const std::vector<Caso> casos = {
      {"key of another certificate", otro_.cert.string(), contribuyente_.key.string()},
      {"key protected by a pass phrase", contribuyente_.cert.string(), claveConFrase_.string()},
      {"certificate missing", (dir_ / "no-existe.crt").string(), contribuyente_.key.string()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto inicio = std::chrono::steady_clock::now();
    // The tool does start here, so its failure is the empty text and not an exception.
    EXPECT_EQ(TOpenSSL(servicios).Execute(c.cert, c.clave, "wsfe"), "");
    // The same 5 seconds as the timeout set in SetUp: a tool that stopped to ask for the pass
    // phrase would use them up.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s) << "the tool waited for input";
  }
  EXPECT_TRUE(mensajes_.empty());
}

}  // namespace
}  // namespace ocelar
