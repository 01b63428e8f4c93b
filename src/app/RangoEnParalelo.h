#pragma once
// The range query with several FECompConsultar in flight, apart from where its answers come from: the
// connections, the ticket's renewal and the pause between tries are a CanalesRango, so the range query builds
// it on facades and a test on scripted answers. Another query of the core (by dates, say) may run it too.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class InformeConsulta;
class TProcesadorFactura;
class TokenCancelacion;
struct ResultadoConsulta;

// One FECompConsultar answer as the range sees it.
struct RespuestaNumero {
  bool ok = false;
  std::int32_t codigo = 0;                    // the error pair's code when !ok
  std::string texto;                          // the response body when ok, else the error description
  std::vector<AvisoWsfev1> eventos, errores;  // the answer's Evt and Err
};

// What the range asks of the world. Each connection (0 to N-1) is used by one thread at a time; the other
// members are called under the range's renewal lock, one at a time.
class CanalesRango {
 public:
  virtual ~CanalesRango() = default;
  // FECompConsultar of numero on connection `conexion`, sent once. Raises what the call raises; once the
  // range's cut token is set (its first error, a cancel) the transfer in flight ends at once
  // (CancelledError).
  virtual RespuestaNumero Consultar(std::size_t conexion, std::int64_t numero) = 0;
  // Whether connection's refusal r (code 600) asks for the query's one renewal; may explain r.texto.
  virtual bool PuedeRenovar(std::size_t conexion, RespuestaNumero& r) = 0;
  // The renewal after connection's refusal: the new ticket is then the session's (and kept). nullopt when it
  // came, else the failure's text. Only the user's cancel cuts it (CancelledError), not the range's stop: a
  // ticket WSAA issued and nobody kept would lock the user out until it expires.
  virtual std::optional<std::string> Renovar(std::size_t conexion) = 0;
  // Connection takes the session's ticket (after a renewal).
  virtual void TomarTicket(std::size_t conexion) = 0;
  // The wait before a try again; raises CancelledError at once when corte is set.
  virtual void Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion& corte) = 0;
  // Connection has nothing to ask for now: the window of numbers in flight is full.
  virtual void VentanaLlena(std::size_t conexion) { (void)conexion; }
};

// What every request of the range shares.
struct PedidoRango {
  std::int32_t tipo = 0, ptoVta = 0;
  int reintentos = 0;
};

// What a query by period asks of a range besides: which answers become rows, and which numbers without a
// voucher are passed over. Empty: every answer a row, every error the range's end.
struct FiltroRango {
  // Whether the voucher of an answer goes to the table (null: every one); one left out is no row.
  std::function<bool(const std::string& respuesta)> conservar;
  // Set: a number answered with 602 (no such voucher) is told here and passed over instead of ending the
  // range.
  std::function<void(std::int64_t numero, const std::string& descripcion)> sinDatos;

  // The error answer of numero is one to pass over (told to sinDatos).
  bool Saltar(std::int64_t numero, const std::string& descripcion,
              const std::vector<AvisoWsfev1>& errores) const;
  bool Conservar(const std::string& respuesta) const { return !conservar || conservar(respuesta); }
};
// Up to `conexiones` requests in flight, one thread per connection, with the one ticket. Answers are taken
// strictly in number order: each row is written as its number comes up, and the first number that fails ends
// the query as the one-at-a-time loop would (its message, the rows below it). At that moment the requests in
// flight for higher numbers are cut, none is tried again or paused for, and a renewal already under way ends
// and is kept; the message is told once every connection has stopped. No number is asked beyond `conexiones`
// past the lowest one not yet written. A failure in passing (FallaPasajera, AFIP's ErrorPasajeroDeAfip) is
// tried again up to reintentos times; a 503 or 429 halves the connections in use.
class RangoEnParalelo {
 public:
  // usuario: the user's cancel token (null: none); corte: the token the connections' transfers end on, set by
  // the range at its end and whenever usuario is set. Both outlive the range.
  RangoEnParalelo(CanalesRango& canales, TProcesadorFactura& procesador, InformeConsulta& informe,
                  const PedidoRango& pedido, int conexiones, std::shared_ptr<TokenCancelacion> usuario,
                  std::shared_ptr<TokenCancelacion> corte, FiltroRango filtro = {});
  ~RangoEnParalelo();
  RangoEnParalelo(const RangoEnParalelo&) = delete;
  RangoEnParalelo& operator=(const RangoEnParalelo&) = delete;

  // Runs desde..hasta once. resultado counts the rows and follows the voucher in course; its end is Completa,
  // ErrorServicio, LoginFallido (the renewal failed) or Cancelada, after every thread has stopped. A failure
  // of the lowest number not written (transport, fault, loader) leaves as raised, after the threads stopped;
  // a cancel raises CancelledError.
  void Ejecutar(std::int64_t desde, std::int64_t hasta, ResultadoConsulta& resultado);

 private:
  struct Respuesta {
    enum class Tipo { Fila, Error, FalloRenovacion, Falla } tipo = Tipo::Fila;
    std::string texto;  // the response body of a row, else the message
    std::exception_ptr falla;
    std::vector<AvisoWsfev1> eventos, errores;
  };

  void Parar();
  void Detener();  // Parar, then waits for every thread
  Respuesta Esperar(std::int64_t numero);
  void Trabajar(std::size_t indice);
  RespuestaNumero ConsultarConReintentos(std::size_t indice, std::int64_t numero);
  void AlReintentar(std::int64_t numero, long status, const std::string& causa);
  int AlDia(std::size_t indice);
  Respuesta Pedir(std::size_t indice, std::int64_t numero);
  void Enlazar();  // the thread that carries the user's cancel to corte_
  // Raises CancelledError once the range stopped or the user cancelled (before corte_ hears of it).
  void VerificarCorte() const;

  CanalesRango& canales_;
  TProcesadorFactura& procesador_;
  InformeConsulta& informe_;
  const PedidoRango pedido_;
  const FiltroRango filtro_;
  const std::size_t conexiones_;
  std::shared_ptr<TokenCancelacion> usuario_, corte_;
  std::vector<std::thread> hilos_;
  std::thread enlace_;

  std::mutex mutex_;                 // what follows, up to renovacion_
  std::condition_variable trabajo_;  // for the workers: a number may be asked, or the end
  std::condition_variable listo_;    // for the coordinating thread: an answer or a notice came
  std::int64_t siguiente_ = 0;       // the next number to ask
  std::int64_t pendiente_ = 0;       // the lowest number not yet written
  std::int64_t hasta_ = 0;
  int activas_;  // connections in use; 503 and 429 halve them
  bool parar_ = false;
  std::map<std::int64_t, Respuesta> listas_;  // answers not yet taken, by number
  std::deque<std::string> avisos_;            // notices for the coordinating thread to say
  bool avisoReintento_ = false, avisoReduccion_ = false;

  std::mutex renovacion_;  // the renewal, the session's ticket and the generations
  int generacion_ = 0;
  std::optional<std::string> falloRenovacion_;  // the renewal's failure, once it failed
  // What ended the renewal before it had an outcome (a cancel): every request refused with the old ticket
  // ends the same way, as the one-at-a-time loop would.
  std::exception_ptr renovacionInterrumpida_;
  std::vector<int> generaciones_;
};

}  // namespace ocelar
