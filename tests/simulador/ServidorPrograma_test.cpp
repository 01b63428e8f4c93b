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

extern char** environ;

namespace ocelar::test {
namespace {

const std::string kPrograma = std::string(OCELAR_BIN_DIR) + "/ocelar-simulador";

// A child process whose standard output is read through a pipe.
class Proceso {
 public:
  explicit Proceso(std::vector<std::string> argv) {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    const int e = posix_spawn(&pid_, args[0], &acciones, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (e != 0) throw std::runtime_error("posix_spawn " + argv[0]);
    salida_ = fdopen(tubo[0], "r");
  }
  ~Proceso() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Esperar();
    }
    if (salida_ != nullptr) fclose(salida_);
  }
  std::string Linea() {
    char b[512];
    return fgets(b, sizeof b, salida_) != nullptr ? std::string(b) : std::string();
  }
  void Senal(int s) { kill(pid_, s); }
  // Exit status; -1 when it ended by a signal.
  int Esperar() {
    int estado = 0;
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
  EXPECT_EQ(std::filesystem::status(tmp / "contribuyente.key").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  Proceso servidor({kPrograma, "servir", "--cert", (tmp / "servidor.crt").string(), "--clave",
                    (tmp / "servidor.key").string(), "--ca", (tmp / "ca.crt").string(), "--cuit",
                    "20333333334", "--log", (tmp / "sim.log").string()});
  const std::uint16_t homo = PuertoDe(servidor.Linea(), "homologacion");
  const std::uint16_t prod = PuertoDe(servidor.Linea(), "produccion");
  EXPECT_NE(homo, prod);

  for (const std::uint16_t puerto : {homo, prod}) {
    httplib::SSLClient c("127.0.0.1", puerto);
    c.set_ca_cert_path((tmp / "ca.crt").c_str());
    c.enable_server_certificate_verification(true);
    const auto r = c.Post(kRutaWSAA, "<x/>", "text/xml");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 500);
  }
  // A second simulator on a port in use is refused, and the first one goes on.
  {
    Proceso segundo({kPrograma, "servir", "--cert", (tmp / "servidor.crt").string(), "--clave",
                     (tmp / "servidor.key").string(), "--ca", (tmp / "ca.crt").string(), "--cuit",
                     "20333333334", "--puerto-homo", std::to_string(homo)});
    const std::string linea = segundo.Linea();
    EXPECT_EQ(linea, "");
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
  EXPECT_EQ(servidor.Esperar(), 0);

  const std::string log = ReadFile(tmp / "sim.log");
  EXPECT_NE(log.find("homologacion conexion=1 wsaa"), std::string::npos) << log;
  EXPECT_NE(log.find("produccion conexion=1 wsaa"), std::string::npos) << log;
}

}  // namespace
}  // namespace ocelar::test
