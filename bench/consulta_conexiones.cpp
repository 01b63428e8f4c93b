// The range query with 1, 4, 8 and 16 connections over 2,000 vouchers at 0, 20 and 100 ms per request, the
// simulator (ocelar-simulador servir) and the client (ocelar-cli consultar) each in a process of its own. The
// floor with K connections is 2,000 x delay / K, what the server's delay alone costs; at 0 ms the figure is
// the ratio to one connection. It prints vouchers per second, the ratio, the client's CPU per voucher (user +
// sys of its process) and its peak resident size, and checks that every FACTURAS.DBF is the one of one
// connection (the header's date aside). Usage: bench_consulta_conexiones [VOUCHERS]   (2000 unless given)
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

// Handed to posix_spawn so that the children inherit this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

// The folder comes from a macro set at build time; ocelar-simulador and ocelar-cli must both be in
// it.
fs::path Bin() { return fs::path(OCELAR_BENCH_BIN_DIR); }

// A file that cannot be opened gives an empty string, not an error; the comparison in main counts
// that as a mismatch.
std::string Leer(const fs::path& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Proceso {
  pid_t pid = -1;
  // Whoever receives the Proceso must close this descriptor; it stays -1 when no output was asked
  // for.
  int salida = -1;  // read end of its standard output, when asked
};

// args[0] must be a path, since posix_spawn does not search PATH. The child's standard error is
// left as it is, so its messages still show.
Proceso Lanzar(const std::vector<std::string>& args, bool leerSalida) {
  std::vector<char*> argv;
  std::vector<std::string> copia = args;
  // The pointers go into the strings of copia, which must not change until the spawn is done. The
  // copy is there because argv wants writable char pointers.
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  int tubo[2] = {-1, -1};
  if (leerSalida) {
    if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
    // The child's standard output becomes the write end of the pipe. The parent closes its own
    // write end after the spawn; otherwise a read would never see the end of the output when the
    // child exits.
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
  // posix_spawn returns the error number itself. The check waits until the file actions have been
  // destroyed.
  if (e != 0) throw std::runtime_error("posix_spawn " + args[0]);
  return p;
}

// The first line the process writes.
std::string Linea(int fd) {
  // Reading one byte at a time takes nothing beyond the newline. If the process ends without
  // writing, the result is empty, which both callers reject.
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
Medida Correr(const std::vector<std::string>& args) {
  // The link resolves to the running binary, so the relaunch does not depend on argv[0] or the
  // current folder.
  std::vector<std::string> lanzador{fs::read_symlink("/proc/self/exe").string(), "--lanzar"};
  lanzador.insert(lanzador.end(), args.begin(), args.end());
  const Proceso p = Lanzar(lanzador, true);
  const std::string linea = Linea(p.salida);
  ::close(p.salida);
  int estado = 0;
  ::waitpid(p.pid, &estado, 0);
  Medida m;
  int codigo = -1;
  // A line "1.250000 0.310000 20480 0" gives 1.25 s of wall time, 0.31 s of CPU and 20480 KiB. A
  // line with fewer than four figures, a program that ended with a code other than 0 or a launcher
  // that failed all throw.
  if (std::sscanf(linea.c_str(), "%lf %lf %ld %d", &m.segundos, &m.cpuSegundos, &m.picoKiB, &codigo) != 4 ||
      codigo != 0 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
    throw std::runtime_error("the client failed: " + linea);
  }
  return m;
}

// "--lanzar PROGRAM ARGS...": runs it, standard output to /dev/null, and prints its wall time, user + sys
// time, peak resident size (KiB) and exit status.
int Lanzador(int argc, char** argv) {
  // The clock starts before the fork, so the time includes starting the program, not just its
  // queries.
  const auto inicio = Reloj::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // If execv fails, the child leaves with 127 through _exit, which skips the parent's inherited
    // exit handlers and buffers. Correr then sees a code other than 0 and throws.
    const int nulo = ::open("/dev/null", O_RDWR);
    ::dup2(nulo, 0);
    ::dup2(nulo, 1);
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  (void)argc;
  int estado = 0;
  // wait4 fills this with the usage of that one child, so the launcher's own time and memory stay
  // out of the figures.
  rusage uso{};
  while (::wait4(pid, &estado, 0, &uso) < 0) {
  }
  const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  // Whole seconds and microseconds are added apart: 1 s + 600,000 us of user time and 0 s +
  // 700,000 us of system time give 2.3 s.
  const double cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                     static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
  // Linux gives ru_maxrss in KiB. A program killed by a signal has no exit status and is printed
  // as -1, which Correr rejects.
  std::printf("%.6f %.6f %ld %d\n", segundos, cpu, uso.ru_maxrss,
              WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
  return 0;
}

class Simulador {
 public:
  Simulador(const fs::path& dir, int demoraMs) {
    // The output is piped because the port is learnt only from what the simulator prints.
    p_ = Lanzar({(Bin() / "ocelar-simulador").string(), "servir", "--cert", (dir / "servidor.crt").string(),
                 "--clave", (dir / "servidor.key").string(), "--ca", (dir / "ca.crt").string(), "--cuit",
                 "20111111112", "--comprobantes", (dir / "comprobantes.json").string(), "--demora-ms",
                 std::to_string(demoraMs)},
                true);
    // Blocks until the simulator prints its address, so a client is not started before then.
    const std::string homo = Linea(p_.salida);  // "homologacion https://127.0.0.1:PORT"
    const auto barra = homo.rfind('/');
    if (homo.rfind("homologacion ", 0) != 0 || barra == std::string::npos) throw std::runtime_error(homo);
    host_ = homo.substr(barra + 1);
  }
  // Waits for the process to end before returning, so the simulator of one delay is gone before
  // the next one starts. The pipe is closed last, so output written while stopping still has a
  // reader.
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

// Rewrites the whole file for every run; with the same simulator only Conexiones changes. The
// stream closes on return, so the file is complete before the client starts.
void Ini(const fs::path& programa, const fs::path& certs, const std::string& host, int conexiones) {
  std::ofstream ini(programa / "Ocelar.ini");
  ini << "[Validacion]\nCertificado=" << (certs / "contribuyente.crt").string()
      << "\nClave=" << (certs / "contribuyente.key").string()
      << "\nCUIT=20111111112\nHOMO=1\n[Servicios]\nWSAAHomo=" << host << "\nWSWHomo=" << host
      << "\nCA=" << (certs / "ca.crt").string() << "\nTimeout=60\nReintentos=2\nConexiones=" << conexiones
      << "\n";
}

// Bytes 1 to 3 of a DBF header hold the date of the last update, so runs on either side of
// midnight would otherwise differ. The size test leaves an empty file empty.
std::string SinFecha(const fs::path& archivo) {
  std::string bytes = Leer(archivo);
  for (std::size_t i = 1; i < 4 && i < bytes.size(); ++i) bytes[i] = '\0';
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that a relaunched copy only runs the given program and does not start a
  // benchmark of its own. argc > 2 makes sure argv[2] exists.
  if (argc > 2 && std::string(argv[1]) == "--lanzar") return Lanzador(argc, argv);
  try {
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    char plantilla[] = "/tmp/ocelar-bench-XXXXXX";
    if (::mkdtemp(plantilla) == nullptr) throw std::runtime_error("mkdtemp");
    const fs::path dir = plantilla;
    const fs::path certs = dir / "certs", programa = dir / "programa";
    fs::create_directories(programa);
    // Used here only for its check that the program succeeded; the figures are dropped.
    Correr({(Bin() / "ocelar-simulador").string(), "certificados", "--carpeta", certs.string(), "--cuit",
            "20111111112"});
    {
      // The inner block closes the file, and so writes it out in full, before a simulator reads
      // it.
      std::ofstream json(certs / "comprobantes.json");
      json << "[";
      for (int i = 1; i <= n; ++i) {
        json
            << (i > 1 ? "," : "") << R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":)" << i
            << R"(,"Concepto":1,"DocTipo":80,"DocNro":30712345678,"CbteFch":"20250102","ImpTotal":1210,)"
               R"("ImpNeto":1000,"ImpIVA":210,"MonId":"PES","MonCotiz":1,"Iva":[{"Id":5,"BaseImp":1000,"Importe":210}],)"
               R"("Resultado":"A","CodAutorizacion":"75011234569007","EmisionTipo":"CAE","FchVto":"20250112",)"
               R"("FchProceso":"20250102103001"})";
      }
      json << "]\n";
    }
    // The client runs from the folder where Ini writes its settings and where FACTURAS.DBF is read
    // back.
    fs::copy_file(Bin() / "ocelar-cli", programa / "ocelar-cli");
    // The value of --hasta must stay last: the login run below drops the final element and puts
    // "1" in its place.
    const std::vector<std::string> consulta{(programa / "ocelar-cli").string(),
                                            "consultar",
                                            "--tipo",
                                            "1",
                                            "--pto-vta",
                                            "1",
                                            "--desde",
                                            "1",
                                            "--hasta",
                                            std::to_string(n)};

    std::printf("consulta_conexiones: %d vouchers, simulator and client each in a process of its own\n\n", n);
    std::printf(
        "| delay | conn. | time (s) | vouchers/s | floor (s) | ratio | CPU ms/voucher | peak MiB | same file "
        "|\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|:---:|\n");
    bool todoBien = true;
    std::map<int, std::map<int, Medida>> medidas;
    for (const int demora : {0, 20, 100}) {
      // One simulator serves the four connection counts of a delay and stops at the end of the
      // iteration.
      Simulador sim(certs, demora);
      std::string referencia;
      for (const int k : {1, 4, 8, 16}) {
        Ini(programa, certs, sim.Host(), k);
        // Each delay has a new simulator, so this one-voucher query is repeated for each. Without
        // it the login would be charged to the one-connection run, which is the base of the
        // comparisons.
        if (k == 1) {
          // The login and the ticket kept for the measured runs.
          std::vector<std::string> uno(consulta.begin(), consulta.end() - 1);
          uno.emplace_back("1");
          Correr(uno);
        }
        const Medida m = Correr(consulta);
        medidas[demora][k] = m;
        const std::string archivo = SinFecha(programa / "FACTURAS.DBF");
        if (k == 1) referencia = archivo;
        // The test for empty matters at k == 1, where the file is compared with itself and a
        // missing one would pass.
        const bool igual = archivo == referencia && !archivo.empty();
        todoBien = todoBien && igual;
        // 2,000 vouchers at 20 ms over 8 connections give 2000 x 20 / 1000 / 8 = 5 s.
        const double piso = n * demora / 1000.0 / k;
        // With no delay the floor is zero, so the time is divided by that of one connection. That
        // entry is already in the map because k == 1 runs first.
        const double ratio = demora > 0 ? m.segundos / piso : m.segundos / medidas[demora][1].segundos;
        // The floor is cut to six characters, so 5.000000 prints as 5.0000. Its temporary string
        // lives until printf returns, which keeps the pointer valid.
        std::printf("| %d ms | %d | %.3f | %.0f | %s | %.2f%s | %.3f | %.1f | %s |\n", demora, k, m.segundos,
                    n / m.segundos, demora > 0 ? std::to_string(piso).substr(0, 6).c_str() : "-", ratio,
                    demora > 0 ? "" : " (to 1 conn.)", m.cpuSegundos * 1000.0 / n,
                    static_cast<double>(m.picoKiB) / 1024.0, igual ? "yes" : "NO");
        std::fflush(stdout);
      }
    }
    // 20 and 8 must stay among the values looped over above; operator[] would otherwise insert an
    // empty Medida with zero times.
    const Medida& m20 = medidas[20][8];
    const double piso20 = n * 20 / 1000.0 / 8;
    // The highest CPU cost per voucher over every delay and connection count, so a single costly
    // run is enough to miss the aim.
    const double cpuMax = [&] {
      double c = 0;
      for (const auto& [d, porK] : medidas)
        for (const auto& [k, m] : porK) c = std::max(c, m.cpuSegundos * 1000.0 / n);
      return c;
    }();
    std::printf(
        "\naims: 20 ms, 8 conn. within 1.15 x floor: %.2f %s; at least 6 x faster than 1 conn.: %.1f %s;\n",
        m20.segundos / piso20, m20.segundos / piso20 <= 1.15 ? "ok" : "MISSED",
        medidas[20][1].segundos / m20.segundos,
        medidas[20][1].segundos / m20.segundos >= 6 ? "ok" : "MISSED");
    // The slowest of 4, 8 and 16 connections over the time of one. The aim below allows 5% on top
    // for noise: 1.04 is ok, 1.06 is missed.
    const double peor0 =
        std::max(std::max(medidas[0][4].segundos, medidas[0][8].segundos), medidas[0][16].segundos) /
        medidas[0][1].segundos;
    std::printf(
        "      0 ms no slower than 1 conn.: worst %.2f %s; client CPU at most 0.3 ms/voucher: %.3f %s\n",
        peor0, peor0 <= 1.05 ? "ok" : "MISSED", cpuMax, cpuMax <= 0.3 ? "ok" : "MISSED");
    std::printf("files identical to one connection's: %s\n", todoBien ? "yes" : "NO");
    fs::remove_all(dir);
    // Only a differing or empty file makes the exit status 1; a missed time or CPU aim is just
    // printed.
    return todoBien ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_consulta_conexiones: %s\n", e.what());
    return 1;
  }
}
