// ocelar-cli ended by a signal while the signing tool runs: the tool goes with it, no file of the signing
// step is left in the temporary folder, and neither process may leave a core dump.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CarpetaCli.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

extern char** environ;

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::CarpetaCli;
using test::SimuladorPrueba;
using test::TempDir;

// The soft limit on core files of a running process, as /proc shows it ("0", "unlimited").
std::string LimiteCore(pid_t pid) {
  std::ifstream limites("/proc/" + std::to_string(pid) + "/limits");
  std::string linea;
  while (std::getline(limites, linea)) {
    if (linea.rfind("Max core file size", 0) != 0) continue;
    std::istringstream campos(linea.substr(sizeof("Max core file size") - 1));
    std::string blando;
    campos >> blando;
    return blando;
  }
  return "(no leído)";
}

// Waits until fd is readable or hung up, or the process behind pidfd ends; false on the latter, or after a
// bound that only a broken program reaches.
bool Esperar(int fd, int pidfd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {pidfd, POLLIN, 0}};
  for (;;) {
    const int listos = ::poll(fds, pidfd >= 0 ? 2 : 1, 60000);
    if (listos < 0 && errno == EINTR) continue;
    return listos > 0 && fds[0].revents != 0;
  }
}

struct Caso {
  const char* nombre;
  int senal;
  std::vector<std::string> args;
  int salida = -1;  // exit status when the program ends in order (Ctrl+C of the query); -1: by the signal
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }
};

class TerminacionCli : public ::testing::TestWithParam<Caso> {};

TEST_P(TerminacionCli, TheSigningToolAndItsFilesGoWithTheProgram) {
  const Caso& c = GetParam();
  SimuladorPrueba sim;
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  TempDir temporales;
  const fs::path aviso = temporales / "aviso";
  const fs::path tmp = temporales / "tmp";
  fs::create_directory(tmp);
  ASSERT_EQ(::mkfifo(aviso.c_str(), 0600), 0);
  // The tool beside the program: it tells its number through the FIFO, keeps it open, and never ends by
  // itself.
  const fs::path herramienta = cli.programa / "openssl";
  test::WriteFile(herramienta, "#!/bin/sh\nexec 3>'" + aviso.string() + "'\necho $$ >&3\nexec sleep 600\n");
  fs::permissions(herramienta, fs::perms::owner_all);

  // Opened before the program starts, without waiting for a writer, so that no step below can block for ever.
  const int fifo = ::open(aviso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  std::vector<std::string> entorno{"TMPDIR=" + tmp.string()};
  for (char** v = environ; *v != nullptr; ++v) {
    if (std::string_view(*v).rfind("TMPDIR=", 0) != 0) entorno.emplace_back(*v);
  }
  std::vector<char*> env;
  for (auto& e : entorno) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> argv{(cli.programa / "ocelar-cli").string()};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const std::string err = (temporales / "err").string();
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Started with core dumps allowed where this test may allow them, so that the program's own limit shows.
  rlimit limite{};
  ::getrlimit(RLIMIT_CORE, &limite);
  const rlimit permitido{1u << 20, 1u << 20};
  const bool conVolcados = ::setrlimit(RLIMIT_CORE, &permitido) == 0;
  pid_t programa = 0;
  const int lanzado = ::posix_spawn(&programa, args[0], &acciones, nullptr, args.data(), env.data());
  ::setrlimit(RLIMIT_CORE, &limite);
  posix_spawn_file_actions_destroy(&acciones);
  ASSERT_EQ(lanzado, 0);
  if (!conVolcados) std::cerr << "core dumps cannot be allowed here: the limit check proves less\n";
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, programa, 0));

  ASSERT_TRUE(Esperar(fifo, pidfd)) << "the tool did not start: " << test::ReadFile(err);
  char texto[32] = {};
  ASSERT_GT(::read(fifo, texto, sizeof texto - 1), 0);
  const pid_t herramientaPid = static_cast<pid_t>(std::stol(texto));
  // The signing's private folder, holding the request and the output while it signs.
  std::vector<fs::path> carpetas;
  for (const auto& e : fs::directory_iterator(tmp)) carpetas.push_back(e.path());
  ASSERT_EQ(carpetas.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(carpetas[0]), {}), 2)
      << "the request and the output, while it signs";
  EXPECT_EQ(LimiteCore(programa), "0");
  EXPECT_EQ(LimiteCore(herramientaPid), "0");

  ASSERT_EQ(::kill(programa, c.senal), 0);
  int estado = 0;
  while (::waitpid(programa, &estado, 0) < 0 && errno == EINTR) {
  }
  if (c.salida < 0) {
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == c.senal) << "status " << estado;
  } else {
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == c.salida) << "status " << estado;
  }
  // The FIFO's last writer was the tool: end of file once it is gone.
  bool fin = false;
  while (!fin && Esperar(fifo, -1)) {
    char resto[64];
    const ssize_t n = ::read(fifo, resto, sizeof resto);
    fin = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
  }
  EXPECT_TRUE(fin) << "the tool outlived the program";
  ::close(fifo);
  if (pidfd >= 0) ::close(pidfd);
  EXPECT_TRUE(fs::is_empty(tmp)) << "a file of the signing step was left";
  EXPECT_TRUE(sim->Peticiones().empty());
}

INSTANTIATE_TEST_SUITE_P(
    OcelarCli, TerminacionCli,
    ::testing::Values(Caso{"sigtermDuranteLaConsulta",
                           SIGTERM,
                           {"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", "1", "--hasta", "3"}},
                      Caso{"sighupDuranteConceptos", SIGHUP, {"conceptos"}},
                      Caso{"sigintDuranteConceptos", SIGINT, {"conceptos"}},
                      // Ctrl+C of the query cancels the signing at once and ends in order.
                      Caso{"sigintDuranteLaConsulta",
                           SIGINT,
                           {"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", "1", "--hasta", "3"},
                           130}),
    [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nombre); });

}  // namespace
}  // namespace ocelar
