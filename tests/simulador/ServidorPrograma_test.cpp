// The ocelar-simulador program: it makes its certificates, serves both instances and stops on a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "support/TempDir.h"

// Handed to posix_spawn as its last argument, so the child runs with this test's own environment.
// POSIX leaves the declaration to the program.
extern char** environ;

namespace ocelar::test {
namespace {

const std::string kPrograma = std::string(OCELAR_BIN_DIR) + "/ocelar-simulador";

// A child process whose standard output is read through a pipe.
class Proceso {
 public:
  // argv is taken by value because args holds writable pointers into its strings, which must stay
  // alive until posix_spawn returns. posix_spawn does no PATH search, so argv[0] has to be the
  // program's path.
  explicit Proceso(std::vector<std::string> argv) {
    int tubo[2];
    // Close-on-exec keeps both pipe ends out of the child, and out of children spawned later. Only
    // the copy that adddup2 makes on descriptor 1 lacks the flag and survives the exec. A stray
    // copy of the write end would keep Linea from seeing the end of the output.
    if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    // Standard input is empty, so the child can't wait on the terminal. Standard error is not
    // redirected and shows up among the test's own messages.
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    // posix_spawn returns the error number instead of setting errno, hence the check of e and not
    // of a negative result.
    const int e = posix_spawn(&pid_, args[0], &acciones, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (e != 0) throw std::runtime_error("posix_spawn " + argv[0]);
    // The stream takes over the read end, so the destructor's fclose closes the descriptor too.
    salida_ = fdopen(tubo[0], "r");
  }
  // Kills and reaps a child nobody waited for, so a test that leaves early through an ASSERT
  // leaves no simulator running. After Esperar pid_ is -1 and the kill is skipped.
  ~Proceso() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Esperar();
    }
    if (salida_ != nullptr) fclose(salida_);
  }
  // Blocks until the child writes a line or closes its output. The line keeps its newline; an
  // empty string means the output ended with nothing more to read, which the tests take as "it
  // never served".
  std::string Linea() {
    char b[512];
    return fgets(b, sizeof b, salida_) != nullptr ? std::string(b) : std::string();
  }
  // Only for a child not yet waited for: after Esperar pid_ is -1, which kill takes as every
  // process the user may signal.
  void Senal(int s) { kill(pid_, s); }
  // Exit status; -1 when it ended by a signal.
  int Esperar() {
    int estado = 0;
    // waitpid can be interrupted by a signal, so it is called again until it succeeds. Call
    // Esperar once per child, since a pid of -1 would mean any child.
    while (waitpid(pid_, &estado, 0) < 0) {
    }
    pid_ = -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* salida_ = nullptr;
};

std::uint16_t PuertoDe(const std::string& linea, const std::string& instancia) {
  const std::string prefijo = instancia + " https://127.0.0.1:";
  EXPECT_EQ(linea.rfind(prefijo, 0), 0u) << linea;
  return static_cast<std::uint16_t>(std::stoi(linea.substr(prefijo.size())));
}

TEST(ServidorPrograma, ServesBothInstancesAndStopsOnSigterm) {
  TempDir tmp;
  {
    Proceso certificados(
        {kPrograma, "certificados", "--carpeta", tmp.Path().string(), "--cuit", "20333333334"});
    ASSERT_EQ(certificados.Esperar(), 0);
  }
  for (const char* f : {"ca.crt", "servidor.crt", "servidor.key", "contribuyente.crt", "contribuyente.key"}) {
    EXPECT_TRUE(std::filesystem::exists(tmp / f)) << f;
  }
  // The mask drops the file type and special bits, so the key must be exactly readable and
  // writable by its owner, 0600.
  EXPECT_EQ(std::filesystem::status(tmp / "contribuyente.key").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  Proceso servidor({kPrograma, "servir", "--cert", (tmp / "servidor.crt").string(), "--clave",
                    (tmp / "servidor.key").string(), "--ca", (tmp / "ca.crt").string(), "--cuit",
                    "20333333334", "--log", (tmp / "sim.log").string()});
  // The lines are read in the order the program prints them, homologacion first. Reading them also
  // waits for the server to be ready to name its ports.
  const std::uint16_t homo = PuertoDe(servidor.Linea(), "homologacion");
  const std::uint16_t prod = PuertoDe(servidor.Linea(), "produccion");
  EXPECT_NE(homo, prod);

  for (const std::uint16_t puerto : {homo, prod}) {
    httplib::SSLClient c("127.0.0.1", puerto);
    c.set_ca_cert_path((tmp / "ca.crt").c_str());
    c.enable_server_certificate_verification(true);
    const auto r = c.Post(kRutaWSAA, "<x/>", "text/xml");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    // A body that is no SOAP is enough here: any HTTP status proves that TLS, the certificate
    // check and the route work on that port.
    EXPECT_EQ(r->status, 500);
  }
  // A second simulator on a port in use is refused, and the first one goes on.
  {
    Proceso segundo({kPrograma, "servir", "--cert", (tmp / "servidor.crt").string(), "--clave",
                     (tmp / "servidor.key").string(), "--ca", (tmp / "ca.crt").string(), "--cuit",
                     "20333333334", "--puerto-homo", std::to_string(homo)});
    const std::string linea = segundo.Linea();
    EXPECT_EQ(linea, "");
    // Without this, a second server that did start would make Esperar block forever instead of
    // failing the test.
    if (!linea.empty()) segundo.Senal(SIGTERM);  // it serves: stop it
    EXPECT_EQ(segundo.Esperar(), 1);
  }
  // A day that is not AAAAMMDD is a usage error.
  {
    Proceso mal({kPrograma, "servir", "--cert", (tmp / "servidor.crt").string(), "--clave",
                 (tmp / "servidor.key").string(), "--ca", (tmp / "ca.crt").string(), "--cuit", "20333333334",
                 "--hoy", "2024-01-15"});
    EXPECT_EQ(mal.Linea(), "");
    EXPECT_NE(mal.Esperar(), 0);
  }

  servidor.Senal(SIGTERM);
  // Status 0 shows that the program handled SIGTERM and left by itself; dying of the signal would
  // give -1. The log is read only after this, when nothing more can be written to it.
  EXPECT_EQ(servidor.Esperar(), 0);

  const std::string log = ReadFile(tmp / "sim.log");
  EXPECT_NE(log.find("homologacion conexion=1 wsaa"), std::string::npos) << log;
  EXPECT_NE(log.find("produccion conexion=1 wsaa"), std::string::npos) << log;
}

// A WSFEv1 request for operacion with the body's element text; the Auth is any, which the switched answers
// never look at.
httplib::Result PedirWsfev1(httplib::SSLClient& c, const std::string& operacion, const std::string& dentro) {
  // operacion and dentro go in unescaped, so dentro must already be well-formed XML. The
  // operation's name has to agree in three places: the opening tag, the closing tag and the
  // SOAPAction.
  const std::string cuerpo =
      R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soap:Body><)" +
      operacion + R"( xmlns="http://ar.gov.afip.dif.FEV1/">)" + dentro + "</" + operacion +
      "></soap:Body></soap:Envelope>";
  const httplib::Headers cabeceras = {{"SOAPAction", "\"http://ar.gov.afip.dif.FEV1/" + operacion + "\""}};
  return c.Post(kRutaWSFEv1, cabeceras, cuerpo, "text/xml; charset=utf-8");
}

// --falla and --falla-comprobante: a soap:Server fault for the next request, AFIP's Err 501 for voucher 3 the
// next two times; FEDummy still answers; a switch it does not know stops it with its message.
TEST(ServidorPrograma, ServirTakesTheFailureSwitches) {
  TempDir tmp;
  {
    Proceso certificados({kPrograma, "certificados", "--carpeta", tmp.Path().string()});
    ASSERT_EQ(certificados.Esperar(), 0);
  }
  const std::vector<std::string> base = {kPrograma, "servir",
                                         "--cert",  (tmp / "servidor.crt").string(),
                                         "--clave", (tmp / "servidor.key").string(),
                                         "--ca",    (tmp / "ca.crt").string(),
                                         "--cuit",  "20111111112"};
  std::vector<std::string> args = base;
  // Each switch ends in its count: one fault for the next request, and two errors for voucher 3.
  args.insert(args.end(), {"--falla", "fault:1", "--falla-comprobante", "3=err501:2"});
  Proceso servidor(args);
  const std::uint16_t homo = PuertoDe(servidor.Linea(), "homologacion");
  httplib::SSLClient c("127.0.0.1", homo);
  c.set_ca_cert_path((tmp / "ca.crt").c_str());
  c.enable_server_certificate_verification(true);

  // This request uses up the single fault, so the same call right after it gets the service's
  // answer.
  auto r = PedirWsfev1(c, "FEDummy", "");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  EXPECT_NE(r->body.find("<faultcode>soap:Server</faultcode>"), std::string::npos) << r->body;
  r = PedirWsfev1(c, "FEDummy", "");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_NE(r->body.find("<AppServer>OK</AppServer>"), std::string::npos) << r->body;
  const std::string tres =
      "<Auth><Token>t</Token><Sign>s</Sign><Cuit>20111111112</Cuit></Auth>"
      "<FeCompConsReq><CbteTipo>1</CbteTipo><CbteNro>3</CbteNro><PtoVta>1</PtoVta></FeCompConsReq>";
  // Rounds 1 and 2 use up the two errors and round 3 must come without one. The status is 200 each
  // time, because the error travels inside the answer's body.
  for (int vez = 1; vez <= 3; ++vez) {
    SCOPED_TRACE(vez);
    r = PedirWsfev1(c, "FECompConsultar", tres);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const bool interno =
        r->body.find("<Code>501</Code><Msg>Error interno de base de datos</Msg>") != std::string::npos;
    EXPECT_EQ(interno, vez <= 2) << r->body;
  }
  servidor.Senal(SIGTERM);
  EXPECT_EQ(servidor.Esperar(), 0);

  // An unknown name, a count of zero and a count that is no number. Each must end the program by
  // itself, as Esperar sends no signal.
  for (const char* malo : {"nada", "err501:0", "err501:x"}) {
    std::vector<std::string> otro = base;
    otro.insert(otro.end(), {"--falla", malo});
    Proceso rechazado(otro);
    EXPECT_EQ(rechazado.Esperar(), 1) << malo;
  }
}

}  // namespace
}  // namespace ocelar::test
