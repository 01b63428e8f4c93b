/*
 * Decides which failures deserve another try, how long to wait, and runs the loop that applies
 * both. Failures reach the loop in two forms, a zero result with an error code on the facade or an
 * exception, and both pass the same two tests: tries left, and an operation that may be resent.
 */
#include "app/ReintentosWsfev1.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/HttpTransport.h"
#include "platform/TokenCancelacion.h"
#include "wsfev1/Iwsfev1Soap.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {

namespace {

constexpr std::chrono::milliseconds kPrimeraPausa{250};
constexpr std::chrono::milliseconds kPausaMaxima{8000};

}  // namespace

std::chrono::milliseconds PausaDeReintento(int intento) {
  // The clamp bounds the shift: intento 0 gives 250 ms, 3 gives 2000, and 5 or more gives 250 * 32
  // = 8000.
  return std::min<std::chrono::milliseconds>(kPrimeraPausa * (1 << std::clamp(intento, 0, 5)), kPausaMaxima);
}

std::string TextoReintento(const std::string& que, const std::string& causa) {
  return "Se reintenta " + que + ", que falló de paso: " + causa;
}

bool ErrorPasajeroDeAfip(std::int32_t codigo) { return codigo >= 500 && codigo <= 502; }

bool FallaPasajera(const std::exception_ptr& falla, long& status, std::string& causa) {
  if (!falla) return false;
  try {
    std::rethrow_exception(falla);
  } catch (const TransientTransportError& e) {
    status = e.Status();
    causa = e.what();
    return true;
  } catch (const TransientSoapFault& e) {
    // The fault is reported with a fixed 500, the HTTP status SOAP 1.1 sets for faults.
    status = 500;
    causa = e.what();
    return true;
  } catch (...) {
    return false;
  }
}

void RelanzarConIntentos(int intentos) {
  try {
    // Rethrows to find the type: whatever the handler below does not match leaves unchanged. With
    // no exception being handled, this would end the process.
    throw;
  } catch (const TransientTransportError& e) {
    // One time-out quoted after three would read as one: the message says how many tries it ended.
    if (intentos <= 1) throw;
    throw TransientTransportError(std::string(e.what()) + "; falló en los " + std::to_string(intentos) +
                                      " intentos (valor Reintentos de la sección [Servicios])",
                                  e.Status());
  }
}

std::uint16_t LlamarConReintentos(Twsfev1& facade, const PoliticaReintentos& p,
                                  const std::function<std::uint16_t()>& llamada) {
  for (int intento = 0;; ++intento) {
    long status = 0;
    std::string causa;
    try {
      const std::uint16_t ok = llamada();
      if (ok != 0 || !ErrorPasajeroDeAfip(facade.Get_ErrorCode())) return ok;
      // Returning here leaves the facade's error pair in place for the caller to read.
      if (intento >= p.reintentos || ReenvioDe(facade.UltimaOperacion()) != Reenvio::Permitido) return ok;
      facade.Get_ErrorDesc(causa);
      causa = "Err " + std::to_string(facade.Get_ErrorCode()) + ": " + causa;
    } catch (...) {
      const std::exception_ptr falla = std::current_exception();
      if (intento >= p.reintentos || !FallaPasajera(falla, status, causa) ||
          ReenvioDe(facade.UltimaOperacion()) != Reenvio::Permitido) {
        // Does not return, so the code after the handler runs only for a failure to be tried
        // again. With reintentos 2, the third failure arrives with intento 2 and is reported as 3
        // tries.
        RelanzarConIntentos(intento + 1);
      }
    }
    if (p.alReintentar) p.alReintentar(status, causa);
    if (p.pausa) {
      p.pausa(PausaDeReintento(intento), p.token);
    } else {
      Pausar(PausaDeReintento(intento), p.token);
    }
  }
}

}  // namespace ocelar
