// The range query over 2,000 vouchers against the simulator on 127.0.0.1, each figure against a floor
// measured in the same run:
//   - no delay: the time of the same request bytes posted with libcurl alone over one kept-alive connection;
//   - 20 ms per request: 2,000 x 20 ms, what the server's delay alone costs;
//   - peak memory (VmHWM, the counter behind ru_maxrss, reset after the set-up) of a query of 500 and of
//   2,000
//     vouchers, each in a process of its own, against processes that only append the same rows to the table:
//     from 500 to 2,000 the query should grow by no more than its rows.
#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComunBench.h"
#include "app/consulta/ConsultaComprobantes.h"
#include "app/consulta/TProcesadorFactura.h"
#include "app/consulta/TablaFacturas.h"
#include "app/programa/Main.h"
#include "platform/DbfTable.h"
#include "simulador/Simulador.h"

extern char** environ;

using namespace ocelar::bench;

namespace {

using ocelar::sim::Simulador;

constexpr std::int32_t kFacturaA = 1;
constexpr std::int32_t kRango = 2000;
constexpr std::chrono::milliseconds kDemora{20};

// Reports nothing; clears the simulator's request log as it goes when asked, so that its memory stays flat.
class InformeMudo final : public ocelar::InformeConsulta {
 public:
  explicit InformeMudo(Simulador* limpiar = nullptr) : limpiar_(limpiar) {}
  void Mensaje(const std::string& texto) override { std::fprintf(stderr, "mensaje: %s\n", texto.c_str()); }
  void CursorOcupado(bool) override {}
  void MostrarConfiguracion() override {}
  void Progreso(std::int64_t actual, std::int64_t) override {
    if (limpiar_ != nullptr && actual % 100 == 0) limpiar_->LimpiarRegistro();
  }
  void Aviso(const std::string& texto) override { std::fprintf(stderr, "aviso: %s\n", texto.c_str()); }
  std::shared_ptr<ocelar::TokenCancelacion> Cancelacion() override { return nullptr; }

 private:
  Simulador* limpiar_;
};

// A simulator with kRango seeded vouchers and a program folder whose Ocelar.ini points at it, logged in once.
struct Entorno {
  Entorno() {
    const auto certs = ocelar::sim::CrearCertificados(carpeta.Ruta() / "certs");
    ocelar::sim::Opciones o;
    o.servidorCert = certs.servidorCert;
    o.servidorKey = certs.servidorKey;
    o.caContribuyentes = certs.caCert;
    sim = std::make_unique<Simulador>(o);
    sim->Iniciar();
    for (std::int32_t n = 1; n <= kRango; ++n) {
      sim->SembrarComprobante(
          R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":)" + std::to_string(n) +
          R"(,"Concepto":1,"DocTipo":80,"DocNro":30712345678,"CbteFch":"20250102","ImpTotal":1210,)"
          R"("ImpNeto":1000,"ImpIVA":210,"MonId":"PES","MonCotiz":1,"Iva":[{"Id":5,"BaseImp":1000,"Importe":210}],)"
          R"("Resultado":"A","CodAutorizacion":"75011234569007","EmisionTipo":"CAE","FchVto":"20250112",)"
          R"("FchProceso":"20250102103001"})");
    }
    ca = certs.caCert.string();
    const fs::path programa = carpeta.Ruta() / "programa";
    fs::create_directories(programa);
    std::ofstream ini(programa / "Ocelar.ini");
    ini << "[Validacion]\nCertificado=" << certs.contribuyenteCert.string()
        << "\nClave=" << certs.contribuyenteKey.string()
        << "\nCUIT=20111111112\nHOMO=1\n[Servicios]\nWSAAHomo=" << sim->Host() << "\nWSWHomo=" << sim->Host()
        << "\nCA=" << ca << "\n";
    ini.close();
    carpetaPrograma = programa.string() + "/";
    // The login ticket goes to a store of the benchmark's own, not the user's.
    ::setenv("XDG_STATE_HOME", (carpeta.Ruta() / "estado").c_str(), 1);
    carpetas = ocelar::IniciarAplicacion(carpetaPrograma);
    tabla = ocelar::AbrirTablaFacturas(carpetaPrograma);
    // The login, and the ticket kept for the measured queries.
    Consultar(1, 1);
  }

  ocelar::ResultadoConsulta Consultar(std::int32_t desde, std::int32_t hasta, Simulador* limpiar = nullptr) {
    InformeMudo informe(limpiar);
    auto r = ocelar::ConsultarComprobantes(kFacturaA, 1, desde, hasta, carpetas, *tabla, informe);
    if (r.fin != ocelar::FinConsulta::Completa || r.filas != hasta - desde + 1) {
      throw std::runtime_error("the query did not load the whole range");
    }
    return r;
  }

  CarpetaTemporal carpeta;
  std::unique_ptr<Simulador> sim;
  std::string ca, carpetaPrograma;
  ocelar::Carpetas carpetas;
  std::unique_ptr<ocelar::DbfTable> tabla;
};

std::size_t Descartar(char*, std::size_t tam, std::size_t n, void*) { return tam * n; }

// The requests posted again with libcurl alone: one easy handle, one kept-alive connection, peer verified.
Reloj::duration PisoCurl(const Entorno& e, const std::vector<ocelar::sim::Peticion>& peticiones) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) throw std::runtime_error("curl_easy_init");
  curl_easy_setopt(curl, CURLOPT_URL, e.sim->UrlWSFE().c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, e.ca.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Descartar);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  const auto inicio = Reloj::now();
  for (const auto& p : peticiones) {
    curl_slist* cabeceras = nullptr;
    cabeceras = curl_slist_append(cabeceras, ("Content-Type: " + p.contentType).c_str());
    cabeceras = curl_slist_append(cabeceras, ("SOAPAction: " + p.soapAction).c_str());
    cabeceras = curl_slist_append(cabeceras, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, p.cuerpo.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p.cuerpo.size()));
    const CURLcode r = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(cabeceras);
    if (r != CURLE_OK || status != 200) throw std::runtime_error("curl floor: request failed");
  }
  const auto fin = Reloj::now();
  curl_easy_cleanup(curl);
  return fin - inicio;
}

// A line "Clave:   N kB" of /proc/self/status.
long EstadoKiB(const char* clave) {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  const std::string prefijo = std::string(clave) + ":";
  while (std::getline(estado, linea)) {
    if (linea.rfind(prefijo, 0) == 0) return std::stol(linea.substr(prefijo.size()));
  }
  throw std::runtime_error(std::string("/proc/self/status without ") + clave);
}

// Sets the peak resident size (VmHWM, what ru_maxrss reports) back to the current one, so that the peak of
// what follows is measured apart from the set-up's (certificates, seeds).
void ReiniciarPico() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.close();
  if (!clearRefs) throw std::runtime_error("cannot reset the peak through /proc/self/clear_refs");
}

// Child process: a query of n vouchers ("consulta"), or the same n rows appended by the loader alone from one
// response ("tabla"); prints the peak resident size in KiB reached while doing it (the set-up's excluded).
int MedirMemoria(const std::string& modo, std::int32_t n) {
  Entorno e;
  std::string respuesta;
  for (const auto& p : e.sim->Peticiones()) {
    if (p.operacion == "FECompConsultar") respuesta = p.respuesta;
  }
  e.sim->LimpiarRegistro();
  ReiniciarPico();
  if (modo == "consulta") {
    e.Consultar(1, n, e.sim.get());
  } else {
    const auto procesador = ocelar::TProcesadorFactura::Create(*e.tabla);
    for (std::int32_t i = 0; i < n; ++i) procesador->Procesa(respuesta);
  }
  std::printf("%ld\n", EstadoKiB("VmHWM"));
  return 0;
}

long Hijo(const std::string& modo, std::int32_t n) {
  int tubo[2];
  if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  std::string opcion = "--memoria", m = modo, cantidad = std::to_string(n);
  char* argv[] = {exe.data(), opcion.data(), m.data(), cantidad.data(), nullptr};
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
  posix_spawn_file_actions_addclose(&acciones, tubo[0]);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, exe.c_str(), &acciones, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&acciones);
  ::close(tubo[1]);
  if (error != 0) throw std::runtime_error("posix_spawn");
  std::string salida;
  char bloque[256];
  for (ssize_t leido; (leido = ::read(tubo[0], bloque, sizeof bloque)) > 0;) {
    salida.append(bloque, static_cast<std::size_t>(leido));
  }
  ::close(tubo[0]);
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) throw std::runtime_error("memory child failed");
  return std::stol(salida);
}

int Medir() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  Entorno e;
  std::printf("consulta_rango: %d vouchers (Factura A, point of sale 1) against the simulator on 127.0.0.1\n",
              kRango);

  e.sim->LimpiarRegistro();
  auto inicio = Reloj::now();
  e.Consultar(1, kRango);
  const auto sinDemora = Reloj::now() - inicio;
  std::vector<ocelar::sim::Peticion> peticiones = e.sim->Peticiones();
  const auto curl = PisoCurl(e, peticiones);
  peticiones.clear();
  std::printf(
      "no delay:      %7.3f s, %8.1f vouchers/s; curl floor (same bytes, one connection) %7.3f s"
      " -> ratio %.2f\n",
      Segundos(sinDemora), kRango / Segundos(sinDemora), Segundos(curl),
      Segundos(sinDemora) / Segundos(curl));

  e.sim->FijarDemora(kDemora);
  e.sim->LimpiarRegistro();
  inicio = Reloj::now();
  e.Consultar(1, kRango);
  const auto conDemora = Reloj::now() - inicio;
  peticiones = e.sim->Peticiones();
  const auto curlDemora = PisoCurl(e, peticiones);
  const double piso = static_cast<double>(kRango) * std::chrono::duration<double>(kDemora).count();
  std::printf(
      "20 ms/request: %7.3f s, %8.1f vouchers/s; floor %d x 20 ms = %.3f s -> ratio %.3f (aim <= 1.1)\n",
      Segundos(conDemora), kRango / Segundos(conDemora), kRango, piso, Segundos(conDemora) / piso);
  std::printf(
      "               curl with the same delay %7.3f s (ratio %.3f to the floor) -> query/curl %.3f\n",
      Segundos(curlDemora), Segundos(curlDemora) / piso, Segundos(conDemora) / Segundos(curlDemora));

  const long c500 = Hijo("consulta", 500), c2000 = Hijo("consulta", kRango);
  const long t500 = Hijo("tabla", 500), t2000 = Hijo("tabla", kRango);
  std::printf(
      "peak memory (VmHWM from the query's start): query 500 %ld KiB, %d %ld KiB (+%ld);\n"
      "               rows alone 500 %ld KiB, %d %ld KiB (+%ld) -> growth beyond the rows %+ld KiB\n",
      c500, kRango, c2000, c2000 - c500, t500, kRango, t2000, t2000 - t500, (c2000 - c500) - (t2000 - t500));
  curl_global_cleanup();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--memoria") return MedirMemoria(argv[2], std::stoi(argv[3]));
    return Medir();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consulta_rango: %s\n", e.what());
    return 1;
  }
}
