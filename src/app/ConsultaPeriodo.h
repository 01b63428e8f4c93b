#pragma once
// Every voucher of a period (two dates), of every voucher type and point of sale or of the ones named, into
// the table, with no window toolkit. For each pair of type and point of sale: FECompUltimoAutorizado, then
// on a point of sale that issues with CAE the binary search on CbteFch for the first and last number of the
// period, then that range through the range query, every answer of the search reused. Where the date order
// cannot be trusted (a CAEA point of sale, or a probe that breaks it) the whole range 1..last is read and
// only the period's vouchers kept. One pair's failure ends that pair only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Carpetas.h"
#include "app/ConsultaComprobantes.h"
#include "platform/DataSet.h"

namespace ocelar {

struct PedidoPeriodo {
  std::string desde, hasta;            // yyyymmdd, both included
  std::optional<std::int32_t> tipo;    // none: every type of FEParamGetTiposCbte
  std::optional<std::int32_t> ptoVta;  // none: every point of sale of FEParamGetPtosVenta
};

struct OpcionesPeriodo {
  // Requests in flight at once, 1 to kMaximoConexiones, instead of the setting Conexiones.
  std::optional<int> conexiones;
  // The table of VAT rates the loader fills beside the vouchers; null: none.
  DataSet* alicuotas = nullptr;
  // The wait before a try again (it must end with CancelledError once its token is set); empty: Pausar.
  std::function<void(std::chrono::milliseconds, const TokenCancelacion*)> pausa;
};

// How one pair of voucher type and point of sale ended.
struct ResumenPar {
  std::int32_t tipo = 0, ptoVta = 0;
  std::string descripcionTipo;  // the service's name of the type, else the catalogue's; may be empty
  bool caea = false;            // FEParamGetPtosVenta gives the point of sale as CAEA
  std::int64_t ultimo = 0;      // FECompUltimoAutorizado; 0: none issued
  // Why 1..ultimo was read whole (empty: the search bounded it): a CAEA point of sale, or the date order.
  std::string leidoEntero;
  std::int64_t primero = 0,
               hasta = 0;        // the numbers of the period that were asked for (none: primero > hasta)
  std::int64_t sondeos = 0;      // FECompConsultar sent by the search
  std::int64_t encontrados = 0;  // rows appended
  std::vector<std::int64_t> sinComprobante;  // numbers answered 602 and passed over (CAEA points of sale)
  bool fallo = false;
  std::string mensaje;  // the failure that ended the pair
};

enum class FinPeriodo {
  Completa,         // every pair ended without failure (possibly with no voucher)
  ConFallas,        // at least one pair failed; the others' rows are in
  Validacion,       // a date, the type or the point of sale was refused; nothing was sent
  FaltanDatos,      // certificate, key or CUIT setting blank; nothing was sent
  AjusteRechazado,  // a value of the section "Servicios" is out of its range; nothing was sent
  LoginFallido,     // the login failed
  SinPuntosVenta,   // no point of sale named and FEParamGetPtosVenta lists none: the user must name one
  SinTipos,         // no type named and FEParamGetTiposCbte failed
  Cancelada,        // the user stopped it; the rows appended so far stay
};

struct ResultadoPeriodo {
  FinPeriodo fin = FinPeriodo::Completa;
  std::vector<ResumenPar> pares;  // by point of sale, then type
  std::int64_t filas = 0;         // rows appended
  std::string mensaje;            // the message shown when it ended before the pairs
  // The service's voucher types (FEParamGetTiposCbte), when this query asked for them: code, description.
  std::vector<std::pair<std::int32_t, std::string>> tiposServicio;
};

// "Factura A (1), punto de venta 2: 340 comprobantes del período", or the pair's error, or "ningún
// comprobante", with a note when the range was read whole.
std::string LineaResumen(const ResumenPar& par);

// Progreso reports the vouchers of each pair's range as the range query does, after Progreso(0, 0) for the
// login; the pairs' failures and the notes on ranges read whole come through Aviso as they happen. Failures
// raised by the login or the lists leave as exceptions after the cursor is restored, as in the range query.
ResultadoPeriodo ConsultarPeriodo(const PedidoPeriodo& pedido, const Carpetas& carpetas, DataSet& tabla,
                                  InformeConsulta& informe, const OpcionesPeriodo& opciones = {});

}  // namespace ocelar
