#pragma once
// What the benches that run the programs share: starting a process with its output read, its CPU time and
// peak size measured, the simulator as a process of its own, the program folder's Ocelar.ini, and a
// FACTURAS.DBF's bytes without its header's date.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComunBench.h"

extern char** environ;

namespace ocelar::bench {

inline fs::path Bin() { return fs::path(OCELAR_BENCH_BIN_DIR); }

inline std::string Leer(const fs::path& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Proceso {
  pid_t pid = -1;
  int salida = -1;  // read end of its standard output, when asked
};

inline Proceso Lanzar(const std::vector<std::string>& args, bool leerSalida) {
  std::vector<char*> argv;
  std::vector<std::string> copia = args;
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  int tubo[2] = {-1, -1};
  if (leerSalida) {
    if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
  } else {
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  Proceso p;
  const int e = ::posix_spawn(&p.pid, argv[0], &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (leerSalida) {
    ::close(tubo[1]);
    p.salida = tubo[0];
  }
  if (e != 0) throw std::runtime_error("posix_spawn " + args[0]);
  return p;
}

// The first line the process writes.
inline std::string Linea(int fd) {
  std::string linea;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') linea += c;
  return linea;
}

struct Medida {
  double segundos = 0, cpuSegundos = 0;
  long picoKiB = 0;
};

// The client's own figures. It is started by a fresh launcher process (this program with "--lanzar"), since
// the kernel counts into a process's peak the memory of the one that spawned it, and this one holds the
// files.
inline Medida Correr(const std::vector<std::string>& args) {
  std::vector<std::string> lanzador{fs::read_symlink("/proc/self/exe").string(), "--lanzar"};
  lanzador.insert(lanzador.end(), args.begin(), args.end());
  const Proceso p = Lanzar(lanzador, true);
  const std::string linea = Linea(p.salida);
  ::close(p.salida);
  int estado = 0;
  ::waitpid(p.pid, &estado, 0);
  Medida m;
  int codigo = -1;
  if (std::sscanf(linea.c_str(), "%lf %lf %ld %d", &m.segundos, &m.cpuSegundos, &m.picoKiB, &codigo) != 4 ||
      codigo != 0 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
    throw std::runtime_error("the client failed: " + linea);
  }
  return m;
}

// "--lanzar PROGRAM ARGS...": runs it, standard output to /dev/null, and prints its wall time, user + sys
// time, peak resident size (KiB) and exit status.
inline int Lanzador(int argc, char** argv) {
  const auto inicio = Reloj::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int nulo = ::open("/dev/null", O_RDWR);
    ::dup2(nulo, 0);
    ::dup2(nulo, 1);
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  (void)argc;
  int estado = 0;
  rusage uso{};
  while (::wait4(pid, &estado, 0, &uso) < 0) {
  }
  const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  const double cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                     static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
  std::printf("%.6f %.6f %ld %d\n", segundos, cpu, uso.ru_maxrss,
              WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
  return 0;
}

class Simulador {
 public:
  Simulador(const fs::path& dir, int demoraMs) {
    p_ = Lanzar({(Bin() / "ocelar-simulador").string(), "servir", "--cert", (dir / "servidor.crt").string(),
                 "--clave", (dir / "servidor.key").string(), "--ca", (dir / "ca.crt").string(), "--cuit",
                 "20111111112", "--comprobantes", (dir / "comprobantes.json").string(), "--demora-ms",
                 std::to_string(demoraMs)},
                true);
    const std::string homo = Linea(p_.salida);  // "homologacion https://127.0.0.1:PORT"
    const auto barra = homo.rfind('/');
    if (homo.rfind("homologacion ", 0) != 0 || barra == std::string::npos) throw std::runtime_error(homo);
    host_ = homo.substr(barra + 1);
  }
  ~Simulador() {
    ::kill(p_.pid, SIGTERM);
    int estado = 0;
    ::waitpid(p_.pid, &estado, 0);
    ::close(p_.salida);
  }
  const std::string& Host() const { return host_; }

 private:
  Proceso p_;
  std::string host_;
};

inline void Ini(const fs::path& programa, const fs::path& certs, const std::string& host, int conexiones) {
  std::ofstream ini(programa / "Ocelar.ini");
  ini << "[Validacion]\nCertificado=" << (certs / "contribuyente.crt").string()
      << "\nClave=" << (certs / "contribuyente.key").string()
      << "\nCUIT=20111111112\nHOMO=1\n[Servicios]\nWSAAHomo=" << host << "\nWSWHomo=" << host
      << "\nCA=" << (certs / "ca.crt").string() << "\nTimeout=60\nReintentos=2\nConexiones=" << conexiones
      << "\n";
}

inline std::string SinFecha(const fs::path& archivo) {
  std::string bytes = Leer(archivo);
  for (std::size_t i = 1; i < 4 && i < bytes.size(); ++i) bytes[i] = '\0';
  return bytes;
}

}  // namespace ocelar::bench
