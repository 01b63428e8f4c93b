// The period query over a point of sale of 100,000 vouchers (100 a day), a period of 1,000 of them (ten days
// in the middle), at 20 ms per request with 8 connections, against the simulator on 127.0.0.1. Each figure
// against a floor of the same run:
//   - requests beyond the period's vouchers (FECompUltimoAutorizado and the search's probes outside it)
//   against
//     the aim 2 x (ceil(log2 100,000) + 1) per pair;
//   - wall time against the same numbers asked for by number (the range query, same connections), plus the
//     round trips of the requests beyond: aim at most 1.2 x by-number + beyond x 20 ms.
// It checks that both tables hold the same rows. Usage: bench_consulta_periodo [VOUCHERS]  (100000 unless
// given)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComunBench.h"
#include "app/consulta/ConsultaComprobantes.h"
#include "app/consulta/ConsultaPeriodo.h"
#include "app/consulta/TablaFacturas.h"
#include "app/programa/Main.h"
#include "platform/DbfTable.h"
#include "simulador/Simulador.h"
#include "simulador/Wsfev1Periodo.h"

using namespace ocelar::bench;

namespace {

using ocelar::sim::Simulador;

// Seeds the series in Entorno and turns days into voucher numbers in Medir, so both sides must
// keep using this one value.
constexpr std::int64_t kPorDia = 100;
constexpr std::int64_t kDiasPeriodo = 10;
constexpr std::chrono::milliseconds kDemora{20};
// Written to Ocelar.ini as Conexiones and also the divisor of the by-number floor in Medir, so the
// two cannot drift apart.
constexpr int kConexiones = 8;
constexpr const char* kInicio = "20200101";

// Messages and warnings go to stderr, which keeps the results table on stdout whole; the other
// events are dropped, and no cancellation token is handed over.
class InformeMudo final : public ocelar::InformeConsulta {
 public:
  void Mensaje(const std::string& texto) override { std::fprintf(stderr, "mensaje: %s\n", texto.c_str()); }
  void CursorOcupado(bool) override {}
  void MostrarConfiguracion() override {}
  void Progreso(std::int64_t, std::int64_t) override {}
  void Aviso(const std::string& texto) override { std::fprintf(stderr, "aviso: %s\n", texto.c_str()); }
  std::shared_ptr<ocelar::TokenCancelacion> Cancelacion() override { return nullptr; }
};

// The simulator with its seeded series, and a program folder whose Ocelar.ini points at it. One
// instance serves all the runs of Medir, so each run first renews the table and clears the request
// log.
struct Entorno {
  explicit Entorno(std::int64_t total) {
    const auto certs = ocelar::sim::CrearCertificados(carpeta.Ruta() / "certs");
    ocelar::sim::Opciones o;
    o.servidorCert = certs.servidorCert;
    o.servidorKey = certs.servidorKey;
    o.caContribuyentes = certs.caCert;
    sim = std::make_unique<Simulador>(o);
    sim->Iniciar();
    // Medir counts on number n falling (n - 1) / kPorDia whole days after kInicio: 1 to 100 on
    // 20200101, 101 on 20200102.
    ocelar::sim::SerieComprobantes serie;
    serie.hasta = total;
    serie.porDia = kPorDia;
    serie.fechaInicial = kInicio;
    sim->SembrarSerie(serie);
    sim->FijarPuntosVenta({{1, "CAE", "N", "NULL"}});
    const fs::path programa = carpeta.Ruta() / "programa";
    fs::create_directories(programa);
    std::ofstream ini(programa / "Ocelar.ini");
    ini << "[Validacion]\nCertificado=" << certs.contribuyenteCert.string()
        << "\nClave=" << certs.contribuyenteKey.string()
        << "\nCUIT=20111111112\nHOMO=1\n[Servicios]\nWSAAHomo=" << sim->Host() << "\nWSWHomo=" << sim->Host()
        << "\nCA=" << certs.caCert.string() << "\nConexiones=" << kConexiones << "\n";
    // Closed here, not at the end of the scope, so that the whole text is written before the
    // application is started on this folder.
    ini.close();
    carpetaPrograma = programa.string() + "/";
    ::setenv("XDG_STATE_HOME", (carpeta.Ruta() / "estado").c_str(), 1);
    // Comes after the setenv, so that the login state is kept under the bench's folder and not the
    // user's.
    carpetas = ocelar::IniciarAplicacion(carpetaPrograma);
  }

  // FACTURAS.DBF made anew, empty.
  void TablaNueva() {
    // The old table object goes before its file is deleted and another is opened; on the first
    // call the pointer is still null and this does nothing.
    tabla.reset();
    ocelar::BorrarTablaFacturas(carpetaPrograma);
    tabla = ocelar::AbrirTablaFacturas(carpetaPrograma);
  }

  // The table's rows as their numbers, in order.
  std::vector<std::int64_t> Numeros() const {
    std::vector<std::int64_t> v;
    const int campo = tabla->FindField("CBTEDESDE");
    // The read expects CBTEDESDE to be held as a 64-bit integer; std::get throws on another type,
    // which ends the bench with status 1.
    for (std::int64_t f = 0; f < tabla->RecordCount(); ++f)
      v.push_back(std::get<std::int64_t>(tabla->Value(f, campo)));
    return v;
  }

  // Declared first, so destroyed last: the table and the simulator are gone before the folder is
  // removed.
  CarpetaTemporal carpeta;
  std::unique_ptr<Simulador> sim;
  std::string carpetaPrograma;
  ocelar::Carpetas carpetas;
  std::unique_ptr<ocelar::DbfTable> tabla;
};

struct Corrida {
  double segundos = 0;
  std::map<std::string, std::size_t> pedidos;  // requests by operation
  std::size_t total = 0;
  std::vector<std::int64_t> filas;
};

// Reads the simulator's log and the table as the run left them, so it must be called before the
// next run clears both. Requests to services other than wsfev1, such as a login, are not counted.
Corrida Contar(Entorno& e, Reloj::duration tiempo) {
  Corrida c;
  c.segundos = Segundos(tiempo);
  for (const auto& p : e.sim->Peticiones()) {
    if (p.servicio != "wsfev1") continue;
    ++c.pedidos[p.operacion];
    ++c.total;
  }
  c.filas = e.Numeros();
  return c;
}

// The table and the log are renewed before the clock starts, and the counting comes after it
// stops, so the time is the query's alone.
Corrida PorNumero(Entorno& e, std::int32_t desde, std::int32_t hasta) {
  e.TablaNueva();
  e.sim->LimpiarRegistro();
  InformeMudo informe;
  const auto inicio = Reloj::now();
  const auto r = ocelar::ConsultarComprobantes(1, 1, desde, hasta, e.carpetas, *e.tabla, informe);
  const auto tiempo = Reloj::now() - inicio;
  if (r.fin != ocelar::FinConsulta::Completa)
    throw std::runtime_error("the range query failed: " + r.mensaje);
  return Contar(e, tiempo);
}

Corrida PorFechas(Entorno& e, const std::string& desde, const std::string& hasta, bool todosLosTipos) {
  e.TablaNueva();
  e.sim->LimpiarRegistro();
  InformeMudo informe;
  // The type is left unset, which asks for every type; only the single-type run fills it in.
  ocelar::PedidoPeriodo pedido{desde, hasta, {}, 1};
  if (!todosLosTipos) pedido.tipo = 1;
  const auto inicio = Reloj::now();
  const auto r = ocelar::ConsultarPeriodo(pedido, e.carpetas, *e.tabla, informe);
  const auto tiempo = Reloj::now() - inicio;
  if (r.fin != ocelar::FinPeriodo::Completa)
    throw std::runtime_error("the period query failed: " + r.mensaje);
  return Contar(e, tiempo);
}

int Medir(std::int64_t total) {
  Entorno e(total);
  // With 100,000 vouchers this is day 500, so the period takes numbers 500 x 100 + 1 = 50001 to
  // 510 x 100 = 51000. With 2,000 it is day 10 and the numbers are 1001 to 2000, just reaching the
  // end of the series.
  const std::int64_t primerDia = total / kPorDia / 2;
  const std::string desde = ocelar::sim::SumarDias(kInicio, static_cast<long>(primerDia));
  const std::string hasta = ocelar::sim::SumarDias(kInicio, static_cast<long>(primerDia + kDiasPeriodo - 1));
  const auto primero = static_cast<std::int32_t>(primerDia * kPorDia + 1);
  const auto ultimo = static_cast<std::int32_t>((primerDia + kDiasPeriodo) * kPorDia);
  const std::int64_t periodo = ultimo - primero + 1;
  std::printf(
      "consulta_periodo: %lld vouchers of Factura A on point of sale 1 (%lld a day); period %s..%s = numbers "
      "%d..%d (%lld vouchers); %d connections, %lld ms per request\n",
      static_cast<long long>(total), static_cast<long long>(kPorDia), desde.c_str(), hasta.c_str(), primero,
      ultimo, static_cast<long long>(periodo), kConexiones, static_cast<long long>(kDemora.count()));

  PorNumero(e, 1, 1);  // the login, its ticket kept for the measured runs
  // Set only after the login run, so that seeding and login do not pay the delay.
  e.sim->FijarDemora(kDemora);

  const Corrida numero = PorNumero(e, primero, ultimo);
  const Corrida fechas = PorFechas(e, desde, hasta, false);
  const Corrida todos = PorFechas(e, desde, hasta, true);
  // The comparison includes the order of the rows. The every-type run must match too, since only
  // one type was seeded.
  if (fechas.filas != numero.filas || todos.filas != numero.filas)
    throw std::runtime_error("the period's rows are not those of its numbers");

  // For 100,000: log2 is about 16.6, rounded up to 17, so 2 x (17 + 1) = 36 requests.
  const std::int64_t cota =
      2 * (static_cast<std::int64_t>(std::ceil(std::log2(static_cast<double>(total)))) + 1);
  const double rtt = std::chrono::duration<double>(kDemora).count();
  std::printf(
      "\n| run | wall s | WSFEv1 requests | beyond the period's vouchers | aim | floor s | ratio |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  std::printf("| by number %d..%d | %.3f | %zu | - | - | %.3f (%lld x %lld ms / %d) | %.3f |\n", primero,
              ultimo, numero.segundos, numero.total, static_cast<double>(periodo) * rtt / kConexiones,
              static_cast<long long>(periodo), static_cast<long long>(kDemora.count()), kConexiones,
              numero.segundos / (static_cast<double>(periodo) * rtt / kConexiones));
  const auto cuenta = [](const Corrida& c, const char* operacion) {
    const auto it = c.pedidos.find(operacion);
    return it == c.pedidos.end() ? std::size_t{0} : it->second;
  };
  const auto linea = [&](const char* nombre, const Corrida& c) {
    const std::int64_t fuera = static_cast<std::int64_t>(c.total) - periodo;
    // Per pair: FECompUltimoAutorizado and the probes outside the period; the lists once per query.
    const std::size_t consultas = cuenta(c, "FECompConsultar"), ultimos = cuenta(c, "FECompUltimoAutorizado");
    // FECompConsultar calls beyond one per voucher of the period, plus one FECompUltimoAutorizado:
    // 1,020 calls for 1,000 vouchers give 21.
    const std::int64_t porPar = static_cast<std::int64_t>(consultas) - periodo + 1;
    // The requests beyond are charged one after another, not divided by the connections: 30 of
    // them add 0.6 s.
    const double piso = 1.2 * numero.segundos + static_cast<double>(fuera) * rtt;
    std::printf(
        "| %s | %.3f | %zu (FECompConsultar %zu, FECompUltimoAutorizado %zu, lists %zu) | %lld in all, %lld "
        "for "
        "the searched pair | <= %lld a pair | %.3f (1.2 x %.3f + %lld x %lld ms) | %.3f |\n",
        nombre, c.segundos, c.total, consultas, ultimos, c.total - consultas - ultimos,
        static_cast<long long>(fuera), static_cast<long long>(porPar), static_cast<long long>(cota), piso,
        numero.segundos, static_cast<long long>(fuera), static_cast<long long>(kDemora.count()),
        c.segundos / piso);
  };
  linea("by dates, --tipo 1 --pto-vta 1", fechas);
  linea("by dates, every type (36 pairs)", todos);
  return 0;
}

}  // namespace

// A missed aim shows only in the printed figures; the status is 1 when something throws, including
// a non-numeric argument or differing rows.
int main(int argc, char** argv) {
  try {
    return Medir(argc > 1 ? std::stoll(argv[1]) : 100000);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consulta_periodo: %s\n", e.what());
    return 1;
  }
}
