/*
 * Runs the facade's lookup through LlamarWsfev1 on a connection object local to the call.
 */
#include "app/consulta/UltimoComprobante.h"

#include <utility>

#include "app/sesion/ConexionWsfev1.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {

UltimoComprobante BuscarUltimoComprobante(const Carpetas& carpetas, std::int32_t tipo, std::int32_t ptoVta,
                                          std::shared_ptr<TokenCancelacion> cancelacion) {
  UltimoComprobante ultimo;
  if (ptoVta <= 0) {
    ultimo.resultado = {FinHerramienta::Validacion, "El Punto de Venta final debe ser mayor 0"};
    return ultimo;
  }
  ConexionWsfev1 conexion(carpetas, std::move(cancelacion));
  std::int64_t numero = 0;
  // The facade takes ptoVta before tipo, the reverse of this function's parameters.
  ultimo.resultado =
      LlamarWsfev1(conexion, [&](Twsfev1& facade) { return facade.RecuperaLastCMP(ptoVta, tipo, numero); });
  // On failure the number stays 0, as when none was authorised, so callers must check fin first.
  if (ultimo.resultado.fin == FinHerramienta::Listo) ultimo.numero = numero;
  return ultimo;
}

}  // namespace ocelar
