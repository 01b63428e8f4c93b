#pragma once
// The last voucher number WSFEv1 authorised for a voucher type and point of sale (FECompUltimoAutorizado),
// for the window's button beside "Cbte Final".
#include <cstdint>
#include <memory>

#include "app/programa/Carpetas.h"
#include "app/sesion/LlamadaWsfev1.h"

namespace ocelar {

class TokenCancelacion;

struct UltimoComprobante {
  ResultadoHerramienta resultado;
  std::int64_t numero = 0;  // when Listo; 0 when none was authorised yet
};

// With the settings of carpetas.programa and the query's login and ticket rules (LlamarWsfev1). A point of
// sale that is not above 0 is refused with the query's message, before anything is read or sent. Once
// cancelacion is set, the call in flight ends at once with CancelledError.
UltimoComprobante BuscarUltimoComprobante(const Carpetas& carpetas, std::int32_t tipo, std::int32_t ptoVta,
                                          std::shared_ptr<TokenCancelacion> cancelacion = nullptr);

}  // namespace ocelar
