// The range with several requests in flight through its seam: scripted connections, renewal and pause, so
// that the window of numbers in flight, the stop at the first error, a pause cut by the stop or a cancel, and
// a renewal that meets a stop or a cancel happen in the order each test sets, every run.
#include "app/RangoEnParalelo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ConsultaPrueba.h"
#include "app/ConsultaComprobantes.h"
#include "app/TProcesadorFactura.h"
#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Long enough never to pass in a run that works; a wait that reaches it is a failure the test reports.
constexpr auto kNunca = 30s;

// FECompConsultar's answer for voucher numero of type 1, point of sale 1.
std::string Fila(std::int64_t numero) {
  static const std::string modelo =
      test::ReadFile(std::string(OCELAR_TEST_DATA) + "/wsfev1/FECompConsultar-ok.xml");
  std::string texto = modelo;
  for (const char* etiqueta : {"CbteDesde", "CbteHasta"}) {
    const std::string viejo = std::string("<") + etiqueta + ">15<";
    texto.replace(texto.find(viejo), viejo.size(),
                  std::string("<") + etiqueta + ">" + std::to_string(numero) + "<");
  }
  return texto;
}

RespuestaNumero Ok(std::int64_t numero) { return {true, 0, Fila(numero), {}, {}}; }
RespuestaNumero Err(std::int32_t codigo, const std::string& texto) {
  return {false, codigo, texto, {}, {{codigo, texto}}};
}

// Connections whose answers a test scripts; what the range asked and did, in order, under one lock.
class CanalesGuion final : public CanalesRango {
 public:
  explicit CanalesGuion(std::shared_ptr<TokenCancelacion> corte) : corte_(std::move(corte)) {}

  // The answer for numero, the vez-th time it is asked (1-based); unset: a row.
  std::function<RespuestaNumero(std::int64_t numero, int vez)> responder;
  // Runs inside Renovar; unset: the renewal comes at once.
  std::function<std::optional<std::string>()> renovar;
  // Runs inside Pausar; unset: the pause ends at once (unless the cut token is set).
  std::function<void(const TokenCancelacion& corte)> pausar;

  RespuestaNumero Consultar(std::size_t, std::int64_t numero) override {
    int vez = 0;
    {
      std::lock_guard lock(mutex_);
      vez = ++veces_[numero];
      pedidos_.push_back(numero);
    }
    Anotar("pide " + std::to_string(numero));
    RespuestaNumero r = responder ? responder(numero, vez) : Ok(numero);
    Anotar("responde " + std::to_string(numero));
    return r;
  }
  bool PuedeRenovar(std::size_t, RespuestaNumero&) override {
    std::lock_guard lock(mutex_);
    return renovaciones_ == 0;
  }
  std::optional<std::string> Renovar(std::size_t) override {
    {
      std::lock_guard lock(mutex_);
      ++renovaciones_;
    }
    Anotar("renueva");
    std::optional<std::string> r = renovar ? renovar() : std::nullopt;
    Anotar("renovado");
    return r;
  }
  void TomarTicket(std::size_t) override {}
  void Pausar(std::chrono::milliseconds, const TokenCancelacion& corte) override {
    Anotar("pausa");
    if (pausar) pausar(corte);
    corte.Verificar();
  }
  void VentanaLlena(std::size_t conexion) override {
    std::lock_guard lock(mutex_);
    llenas_.insert(conexion);
    cambio_.notify_all();
  }

  // Waits until the log holds evento (false after kNunca).
  bool EsperarEvento(const std::string& evento) {
    std::unique_lock lock(mutex_);
    return cambio_.wait_for(lock, kNunca, [&] { return std::count(log_.begin(), log_.end(), evento) > 0; });
  }
  // Waits until `cantidad` connections found the window full.
  bool EsperarLlenas(std::size_t cantidad) {
    std::unique_lock lock(mutex_);
    return cambio_.wait_for(lock, kNunca, [&] { return llenas_.size() >= cantidad; });
  }
  // Holds a request until the cut token is set: CancelledError then, as a cut transfer; a row if it never
  // comes (the test then fails on "sin cortar").
  RespuestaNumero Retener(std::int64_t numero) {
    try {
      ocelar::Pausar(kNunca, corte_.get());
    } catch (const CancelledError&) {
      Anotar("cortado " + std::to_string(numero));
      throw;
    }
    Anotar("sin cortar " + std::to_string(numero));
    return Ok(numero);
  }
  void Anotar(const std::string& evento) {
    std::lock_guard lock(mutex_);
    log_.push_back(evento);
    cambio_.notify_all();
  }

  std::vector<std::int64_t> Pedidos() {
    std::lock_guard lock(mutex_);
    return pedidos_;
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }
  int Renovaciones() {
    std::lock_guard lock(mutex_);
    return renovaciones_;
  }

 private:
  std::shared_ptr<TokenCancelacion> corte_;
  std::mutex mutex_;
  std::condition_variable cambio_;
  std::map<std::int64_t, int> veces_;
  std::vector<std::int64_t> pedidos_;
  std::vector<std::string> log_;
  std::set<std::size_t> llenas_;
  int renovaciones_ = 0;
};

// The user's report, each message also in the connections' log.
class InformeRango final : public test::InformePrueba {
 public:
  explicit InformeRango(CanalesGuion& canales) : canales_(canales) {}
  void Mensaje(const std::string& texto) override {
    InformePrueba::Mensaje(texto);
    canales_.Anotar("mensaje");
  }

 private:
  CanalesGuion& canales_;
};

// A table in a folder of its own, the user's report and cancel, the cut token and the scripted connections.
struct Rango {
  explicit Rango(int enVuelo, int tries = 2) : conexiones(enVuelo), reintentos(tries) {
    tabla = AbrirTablaFacturas(carpeta.Folder());
    procesador = TProcesadorFactura::Create(*tabla);
  }
  // Runs desde..hasta as the range query does (a cancel that leaves it ends it Cancelada); another failure
  // that leaves the range is kept in falla.
  ResultadoConsulta Ejecutar(std::int64_t desde, std::int64_t hasta) {
    ResultadoConsulta r;
    try {
      RangoEnParalelo(canales, *procesador, informe, {1, 1, reintentos}, conexiones, informe.token, corte)
          .Ejecutar(desde, hasta, r);
    } catch (const CancelledError&) {
      r.fin = FinConsulta::Cancelada;
    } catch (...) {
      falla = std::current_exception();
    }
    canales.Anotar("fin");
    return r;
  }
  std::vector<std::int64_t> Filas() const {
    std::vector<std::int64_t> numeros;
    const int campo = tabla->FindField("CbteDesde");
    for (std::int64_t i = 0; i < tabla->RecordCount(); ++i)
      numeros.push_back(std::get<std::int64_t>(tabla->Value(i, campo)));
    return numeros;
  }

  const int conexiones, reintentos;
  test::TempDir carpeta;
  std::unique_ptr<DbfTable> tabla;
  std::unique_ptr<TProcesadorFactura> procesador;
  std::shared_ptr<TokenCancelacion> corte = std::make_shared<TokenCancelacion>();
  CanalesGuion canales{corte};
  InformeRango informe{canales};
  std::exception_ptr falla;
};

std::vector<std::int64_t> DeA(std::int64_t desde, std::int64_t hasta) {
  std::vector<std::int64_t> v;
  for (std::int64_t n = desde; n <= hasta; ++n) v.push_back(n);
  return v;
}

std::ptrdiff_t Posicion(const std::vector<std::string>& log, const std::string& evento) {
  const auto it = std::find(log.begin(), log.end(), evento);
  return it == log.end() ? -1 : it - log.begin();
}

// Number 1 is held while the others answer at once: with N connections exactly 1 to N are asked before it is
// written, then the rest, each once.
TEST(RangoEnParalelo, NoNumberIsAskedMoreThanTheConnectionsPastTheLowestNotWritten) {
  for (const int n : {2, 4, 16}) {
    SCOPED_TRACE(n);
    Rango r(n);
    std::promise<void> soltar;
    std::shared_future<void> suelto = soltar.get_future().share();
    r.canales.responder = [&](std::int64_t numero, int) {
      if (numero == 1) suelto.wait_for(kNunca);
      return Ok(numero);
    };
    auto consulta = std::async(std::launch::async, [&] { return r.Ejecutar(1, 3 * n); });
    // Every other connection waits: the window is full.
    ASSERT_TRUE(r.canales.EsperarLlenas(static_cast<std::size_t>(n - 1)));
    std::vector<std::int64_t> antes = r.canales.Pedidos();
    std::sort(antes.begin(), antes.end());
    EXPECT_THAT(antes, ElementsAreArray(DeA(1, n)));
    soltar.set_value();
    const ResultadoConsulta res = consulta.get();
    EXPECT_EQ(res.fin, FinConsulta::Completa);
    EXPECT_THAT(r.Filas(), ElementsAreArray(DeA(1, 3 * n)));
    std::vector<std::int64_t> todos = r.canales.Pedidos();
    std::sort(todos.begin(), todos.end());
    EXPECT_THAT(todos, ElementsAreArray(DeA(1, 3 * n))) << "each number once";
  }
}

// Number 4 answers 602 once every number above it that the window lets in is in flight and held: the query
// returns with rows 1 to 3 and the message, the held requests cut (not answered, not tried again), and the
// message told only after every request has ended.
TEST(RangoEnParalelo, TheFirstErrorCutsTheRequestsAboveItAndIsToldWhenAllHaveEnded) {
  for (const int n : {4, 16}) {
    SCOPED_TRACE(n);
    Rango r(n);
    const std::int64_t hasta = 3 + n;  // 5 .. 3+n: the n - 1 numbers in flight with 4
    std::mutex m;
    std::condition_variable cv;
    int retenidos = 0;
    r.canales.responder = [&](std::int64_t numero, int) {
      if (numero < 4) return Ok(numero);
      if (numero == 4) {
        std::unique_lock lock(m);
        cv.wait_for(lock, kNunca, [&] { return retenidos == n - 1; });
        return Err(602, "No existen datos en nuestros registros para los parametros ingresados.");
      }
      {
        std::lock_guard lock(m);
        ++retenidos;
      }
      cv.notify_all();
      return r.canales.Retener(numero);
    };
    const ResultadoConsulta res = r.Ejecutar(1, hasta);
    EXPECT_EQ(res.fin, FinConsulta::ErrorServicio);
    EXPECT_FALSE(r.falla);
    EXPECT_THAT(r.Filas(), ElementsAre(1, 2, 3));
    EXPECT_THAT(r.informe.Mensajes(),
                ElementsAre("No existen datos en nuestros registros para los parametros ingresados."));
    // Each held request was cut, before the user was told.
    const std::vector<std::string> log = r.canales.Log();
    for (std::int64_t numero = 5; numero <= hasta; ++numero) {
      const auto cortado = Posicion(log, "cortado " + std::to_string(numero));
      EXPECT_GE(cortado, 0) << numero << " was not cut";
      EXPECT_LT(cortado, Posicion(log, "mensaje")) << numero << " still in flight when the message came";
    }
    EXPECT_EQ(Posicion(log, "pausa"), -1) << "nothing is paused for after the error";
    std::vector<std::int64_t> pedidos = r.canales.Pedidos();
    std::sort(pedidos.begin(), pedidos.end());
    EXPECT_THAT(pedidos, ElementsAreArray(DeA(1, hasta))) << "each number once";
  }
}

// A request that failed in passing waits its pause; the stop (an error below it) or the user's cancel ends
// the pause at once, and the request is not tried again.
TEST(RangoEnParalelo, APauseBeforeATryAgainEndsAtOnceOnTheStopOrACancel) {
  for (const bool cancelar : {false, true}) {
    SCOPED_TRACE(cancelar ? "cancelación" : "error más abajo");
    Rango r(4);
    r.canales.responder = [&](std::int64_t numero, int) {
      if (numero == 3) throw TransientTransportError("Se cortó la comunicación con wswhomo.afip.gov.ar", 0);
      if (numero == 2) {
        r.canales.EsperarEvento("pausa");
        if (cancelar) return r.canales.Retener(numero);
        return Err(602, "No existen datos");
      }
      return Ok(numero);
    };
    r.canales.pausar = [&](const TokenCancelacion& corte) {
      if (cancelar) r.informe.token->Cancelar();
      try {
        Pausar(kNunca, &corte);
      } catch (const CancelledError&) {
        r.canales.Anotar("pausa cortada");
        throw;
      }
    };
    const ResultadoConsulta res = r.Ejecutar(1, 4);
    EXPECT_EQ(res.fin, cancelar ? FinConsulta::Cancelada : FinConsulta::ErrorServicio);
    EXPECT_FALSE(r.falla);
    EXPECT_THAT(r.Filas(), ElementsAre(1));
    EXPECT_GE(Posicion(r.canales.Log(), "pausa cortada"), 0);
    const std::vector<std::int64_t> pedidos = r.canales.Pedidos();
    EXPECT_EQ(std::count(pedidos.begin(), pedidos.end(), 3), 1) << "not tried again";
  }
}

// Number 3's ticket is refused and its renewal is under way when number 2 answers 602: the renewal is not
// cut, it ends before the query does, and nothing is asked with the new ticket.
TEST(RangoEnParalelo, ARenewalUnderWayWhenTheRangeStopsEndsAndAsksNothingMore) {
  Rango r(4);
  r.canales.responder = [&](std::int64_t numero, int vez) {
    if (numero == 3 && vez == 1) return Err(600, "ValidacionDeToken: Error al verificar hash");
    if (numero == 2) {
      r.canales.EsperarEvento("renueva");
      return Err(602, "No existen datos");
    }
    return Ok(numero);
  };
  r.canales.renovar = [&]() -> std::optional<std::string> {
    // WSAA is answering: the stop comes meanwhile, and the renewal still ends with its ticket.
    try {
      Pausar(kNunca, r.corte.get());
    } catch (const CancelledError&) {
    }
    return std::nullopt;
  };
  const ResultadoConsulta res = r.Ejecutar(1, 4);
  EXPECT_EQ(res.fin, FinConsulta::ErrorServicio);
  EXPECT_FALSE(r.falla);
  EXPECT_THAT(r.Filas(), ElementsAre(1));
  EXPECT_EQ(r.canales.Renovaciones(), 1);
  const std::vector<std::string> log = r.canales.Log();
  EXPECT_LT(Posicion(log, "renovado"), Posicion(log, "mensaje"))
      << "the renewal ends before the user is told";
  const std::vector<std::int64_t> pedidos = r.canales.Pedidos();
  EXPECT_EQ(std::count(pedidos.begin(), pedidos.end(), 3), 1) << "asked again after the stop";
}

// Number 2's refusal starts the renewal; number 1 is refused with the old ticket while it runs; the user
// cancels: every request refused meanwhile ends cancelled, so the query does (not with the service's
// refusal).
TEST(RangoEnParalelo, ACancelDuringTheRenewalEndsTheQueryCancelled) {
  Rango r(4);
  r.canales.responder = [&](std::int64_t numero, int) {
    if (numero == 1) r.canales.EsperarEvento("renueva");
    if (numero <= 2) return Err(600, "ValidacionDeToken: Error al verificar hash");
    return Ok(numero);
  };
  r.canales.renovar = [&]() -> std::optional<std::string> {
    r.canales.EsperarEvento("responde 1");
    r.informe.token->Cancelar();  // "Cancelar" while WSAA is answering
    Pausar(kNunca, r.informe.token.get());
    return std::nullopt;
  };
  const ResultadoConsulta res = r.Ejecutar(1, 4);
  EXPECT_EQ(res.fin, FinConsulta::Cancelada);
  EXPECT_FALSE(r.falla);
  EXPECT_EQ(res.filas, 0);
  EXPECT_TRUE(r.informe.Mensajes().empty());
  EXPECT_EQ(r.canales.Renovaciones(), 1);
}

// AFIP's errors in passing and a soap:Server fault are tried again within Reintentos; the error is AFIP's
// once the tries are spent; other errors are never tried again.
TEST(RangoEnParalelo, AfipsErrorsInPassingAreTriedAgainWithinTheBudget) {
  struct Caso {
    const char* nombre;
    int reintentos, fallas;  // tries again allowed; times number 3 fails
    std::function<RespuestaNumero()> falla;
    FinConsulta fin;
    int pedidos3;  // times number 3 was asked
  };
  const auto err501 = [] { return Err(501, "Error interno de base de datos"); };
  const auto err502 = [] { return Err(502, "Error interno de base de datos - Autorizador"); };
  const auto fault = []() -> RespuestaNumero {
    throw TransientSoapFault("soap:Server", "Server was unable to process request.");
  };
  const auto err602 = [] { return Err(602, "No existen datos"); };
  const Caso casos[] = {
      {"501 una vez", 2, 1, err501, FinConsulta::Completa, 2},
      {"502 dos veces", 2, 2, err502, FinConsulta::Completa, 3},
      {"501 más que los reintentos", 2, 3, err501, FinConsulta::ErrorServicio, 3},
      {"501 sin reintentos", 0, 1, err501, FinConsulta::ErrorServicio, 1},
      {"fault una vez", 2, 1, fault, FinConsulta::Completa, 2},
      {"602 no se reintenta", 2, 1, err602, FinConsulta::ErrorServicio, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Rango r(4, c.reintentos);
    r.canales.responder = [&](std::int64_t numero, int vez) {
      if (numero == 3 && vez <= c.fallas) return c.falla();
      return Ok(numero);
    };
    const ResultadoConsulta res = r.Ejecutar(1, 6);
    EXPECT_EQ(res.fin, c.fin);
    const std::vector<std::int64_t> pedidos = r.canales.Pedidos();
    EXPECT_EQ(std::count(pedidos.begin(), pedidos.end(), 3), c.pedidos3);
    if (c.fin == FinConsulta::Completa) {
      EXPECT_EQ(res.fin, FinConsulta::Completa);
      EXPECT_THAT(r.Filas(), ElementsAreArray(DeA(1, 6)));
      EXPECT_TRUE(r.informe.Mensajes().empty());
    } else {
      EXPECT_THAT(r.Filas(), ElementsAre(1, 2));
      ASSERT_EQ(r.informe.Mensajes().size(), 1u);
      EXPECT_EQ(r.informe.Mensajes()[0], res.mensaje);
    }
  }
}

}  // namespace
}  // namespace ocelar
