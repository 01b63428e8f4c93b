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

#include "ProcesosBench.h"

using namespace ocelar::bench;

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
