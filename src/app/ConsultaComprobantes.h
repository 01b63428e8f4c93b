#pragma once
// The voucher range query behind "Consultar" and `ocelar-cli consultar`, with no window toolkit: it reports
// through InformeConsulta. Failures raised by the services' calls or by the loader leave it as exceptions,
// after the cursor is restored; rows appended before stay.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Carpetas.h"
#include "platform/DataSet.h"
#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class ConexionWsfev1;
class TProcesadorFactura;
class TokenCancelacion;

// How the command talks to its user.
class InformeConsulta {
 public:
  virtual ~InformeConsulta() = default;
  // A message for the user (a modal box in the window, a line on stderr in the command-line program).
  virtual void Mensaje(const std::string& texto) = 0;
  // Busy cursor on (true) or back to the default (false).
  virtual void CursorOcupado(bool ocupado) = 0;
  // Makes the "Configuración" tab the active page.
  virtual void MostrarConfiguracion() = 0;
  // Voucher `actual` (1-based) of `total` is about to be asked for; 0 of `total`: the login is about to start
  // (the settings passed their check).
  virtual void Progreso(std::int64_t actual, std::int64_t total) = 0;
  // A notice that needs no answer (a request tried again, fewer connections): the window's status line, a
  // line on stderr. Each kind comes once per query.
  virtual void Aviso(const std::string& texto) = 0;
  // The query's cancel token, asked for once as the query starts. Once it is set ("Cancelar", the window
  // closed, Ctrl+C) the call in flight ends at once (the login's signing tool and WSAA call too), nothing
  // more is sent, and the query ends Cancelada with the rows appended so far. Null: the query cannot be
  // stopped.
  virtual std::shared_ptr<TokenCancelacion> Cancelacion() = 0;
  // The service reported an error for a voucher: descripcion is the facade's error description, errores every
  // Err of the answer with its code. By default the description is shown as a message.
  virtual void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) {
    (void)errores;
    Mensaje(descripcion);
  }
  // The notices (Evt) of each answer; by default not shown.
  virtual void Eventos(const std::vector<AvisoWsfev1>& eventos) { (void)eventos; }
};

enum class FinConsulta {
  Completa,         // every number of the range was loaded
  Validacion,       // one of the three checks of the numbers refused the query; nothing was sent
  FaltanDatos,      // certificate, key or CUIT setting blank; nothing was sent
  LoginFallido,     // the login failed (its message was shown)
  ErrorServicio,    // the service reported an error for a voucher (its message was shown)
  Cancelada,        // the user stopped it
  AjusteRechazado,  // a value of the section "Servicios" is out of its range (its message was shown); nothing
                    // sent
};

struct OpcionesConsulta {
  // FECompConsultar in flight at once, 1 to kMaximoConexiones, instead of the setting Conexiones (also when
  // the file's value was refused: this is the user's answer to that refusal).
  std::optional<int> conexiones;
  // The wait before a try again (it must end with CancelledError once its token is set); empty: Pausar.
  std::function<void(std::chrono::milliseconds, const TokenCancelacion*)> pausa;
  // The companion table of VAT rates (ALICUOTAS) that the loader fills beside the vouchers; null: none.
  DataSet* alicuotas = nullptr;
};

struct ResultadoConsulta {
  FinConsulta fin = FinConsulta::Completa;
  std::int64_t filas = 0;  // rows appended by this query
  // Position in the range (1-based) of the voucher asked for last; 0 when none was asked for.
  std::int64_t enCurso = 0;
  std::int64_t total = 0;           // vouchers in the range; 0 when the validations refused it
  std::string mensaje;              // the message shown when it ended otherwise than complete or cancelled
  std::vector<AvisoWsfev1> avisos;  // AFIP's notices (Evt) in the last WSFEv1 answer
};

// The range query: validations, the settings of carpetas.programa, login, FECompConsultar for each number,
// one row per voucher in `tabla` in ascending order. With one connection (Conexiones=1) one request at a
// time; with N, up to N in flight on N connections with the one ticket, the result the same: rows strictly in
// number order, and at the first number that fails the rows below it, its message, and no request sent after
// it is known (the requests in flight above it are cut at once, not tried again). A failure in passing of
// FECompConsultar (connection refused or cut, time-out, HTTP 5xx without a fault, 429, a soap:Server fault
// with HTTP 500, AFIP's internal errors 500 to 502) is tried again up to Reintentos times; a 503 or 429
// halves the connections in use.
ResultadoConsulta ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                                        std::int32_t aHasta, const Carpetas& carpetas, DataSet& tabla,
                                        InformeConsulta& informe, const OpcionesConsulta& opciones = {});

// One pair's number range asked for inside a query that is already logged in (the period query), with the
// range's connections, retries, renewal, stop rule and loader.
struct RangoConectado {
  std::int32_t tipo = 0, ptoVta = 0;
  std::int64_t desde = 0, hasta = 0;
  // Answers of FECompConsultar already at hand for numbers of the range (raw bodies, by number): loaded as
  // they stand and never asked for again.
  const std::map<std::int64_t, std::string>* traidas = nullptr;
  // Whether the voucher of an answer goes to the table (null: every one); a voucher left out is no row.
  std::function<bool(const std::string& respuesta)> conservar;
  // Set: a number the service answers with 602 (no such voucher) is told here and passed over instead of
  // ending the range.
  std::function<void(std::int64_t numero, const std::string& descripcion)> sinDatos;
};

// The range on conexion (Ingresar answered Listo): up to `conexiones` requests in flight, each failure in
// passing tried again up to `reintentos` times (opciones.pausa between tries). Ends as ConsultarComprobantes
// does after its login, but a cancel leaves as CancelledError; rows through procesador.
ResultadoConsulta ConsultarRangoConectado(ConexionWsfev1& conexion, TProcesadorFactura& procesador,
                                          InformeConsulta& informe, const RangoConectado& rango,
                                          int conexiones, int reintentos, const OpcionesConsulta& opciones,
                                          const std::shared_ptr<TokenCancelacion>& cancelacion);

}  // namespace ocelar
