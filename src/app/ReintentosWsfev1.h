#pragma once
// The rule for trying a WSFEv1 call again that only reads (FECompConsultar, FECompUltimoAutorizado, the
// parameter tables): which failures pass, the pauses between tries, and the loop over a facade. The login and
// the operations that change something at AFIP are never tried again.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace ocelar {

class TokenCancelacion;
class Twsfev1;

// The wait before a try again; raises CancelledError as soon as token is set (a null token: a plain wait).
using PausaReintento = std::function<void(std::chrono::milliseconds, const TokenCancelacion*)>;

// The pause before try intento + 2 (intento counts from 0): 250 ms doubling up to 8 s.
std::chrono::milliseconds PausaDeReintento(int intento);

// AFIP's general internal errors in an answer's Errors, which its manual lists as the service's own failure
// and which its users see pass by themselves: 500 "Error interno de aplicación", 501 "Error interno de base
// de datos", 502 (the authorising back end's internal error).
bool ErrorPasajeroDeAfip(std::int32_t codigo);

// A failure of a call that a later try may well not meet: a TransientTransportError (its HTTP status, 0 when
// none came) or a TransientSoapFault. Any other failure, or none, gives false.
bool FallaPasajera(const std::exception_ptr& falla, long& status, std::string& causa);

// Rethrows the exception being handled; a failure in passing of the transport that ended `intentos` tries
// (more than one) leaves with their count added to its message. Only inside a catch block.
[[noreturn]] void RelanzarConIntentos(int intentos);

// The notice of a try again, said once per query: "Se reintenta <que>, que falló de paso: <causa>".
std::string TextoReintento(const std::string& que, const std::string& causa);

struct PoliticaReintentos {
  int reintentos = 0;                       // tries again after the first, 0 to kMaximoReintentos
  const TokenCancelacion* token = nullptr;  // cuts the pauses
  PausaReintento pausa;                     // empty: Pausar
  // Hears of each try again: the failure's HTTP status (0 when none) and its text.
  std::function<void(long, const std::string&)> alReintentar;
};

// Runs llamada (one call on facade) and, when it fails in passing (FallaPasajera, or a false result whose
// error code is ErrorPasajeroDeAfip), runs it again up to p.reintentos times after the pauses of
// PausaDeReintento, but only when the operation facade last sent may be sent again (not the login, not a
// batch, a CAEA or a report). When the tries are spent, the last failure leaves as it came: its exception, or
// the false result with AFIP's error pair.
std::uint16_t LlamarConReintentos(Twsfev1& facade, const PoliticaReintentos& p,
                                  const std::function<std::uint16_t()>& llamada);

}  // namespace ocelar
