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

#include "app/consulta/ResultadoConsulta.h"
#include "app/programa/Carpetas.h"
#include "platform/DataSet.h"
#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class ConexionWsfev1;
class TProcesadorFactura;
class TokenCancelacion;

struct OpcionesConsulta {
  // FECompConsultar in flight at once, 1 to kMaximoConexiones, instead of the setting Conexiones (also when
  // the file's value was refused: this is the user's answer to that refusal).
  std::optional<int> conexiones;
  // The wait before a try again (it must end with CancelledError once its token is set); empty: Pausar.
  std::function<void(std::chrono::milliseconds, const TokenCancelacion*)> pausa;
  // The companion table of VAT rates (ALICUOTAS) that the loader fills beside the vouchers; null: none.
  DataSet* alicuotas = nullptr;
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
