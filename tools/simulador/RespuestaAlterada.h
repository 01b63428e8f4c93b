#pragma once
// The switches that alter a normal WSFEv1 answer after it is written (Falla::CabeceraSoap, OtroNumero,
// TextoExtenso), so that tests see what a client must not take at face value.
#include <string>

#include "simulador/Simulador.h"

namespace ocelar::sim {

// The answer as `falla` alters it: a soap:Header with the service's FEHeaderInfo before the Body
// (CabeceraSoap); a FECompConsultar ResultGet that says the next number, CbteDesde and CbteHasta one more
// (OtroNumero); a FECompConsultar ResultGet whose FchProceso holds 300 characters (TextoExtenso). An answer
// without what the switch alters (no ResultGet, a fault) and any other switch leave it as it is.
std::string AlterarRespuesta(Falla falla, const std::string& respuesta, bool produccion);

}  // namespace ocelar::sim
