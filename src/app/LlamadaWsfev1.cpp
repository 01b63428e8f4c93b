/*
 * Runs one WSFEv1 call for a tool through three gates in order, settings, login, then the call,
 * and turns each outcome into a ResultadoHerramienta. The retry loop sits inside the session's
 * renewal rule, so each run the session makes of the call starts with a full count of tries.
 */
#include "app/LlamadaWsfev1.h"

#include "app/ConexionWsfev1.h"
#include "app/ReintentosWsfev1.h"
#include "app/SesionWsfev1.h"
#include "app/TLoginInfo.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {

ResultadoHerramienta LlamarWsfev1(ConexionWsfev1& conexion,
                                  const std::function<std::uint16_t(Twsfev1&)>& llamada,
                                  const std::function<void(const std::string&)>& aviso) {
  if (conexion.FaltanDatos()) return {FinHerramienta::FaltanDatos, "Faltan parámetros necesarios"};
  Twsfev1& facade = conexion.Facade();
  if (conexion.Ingresar() != ConexionWsfev1::Ingreso::Listo)
    return {FinHerramienta::LoginFallido, DescripcionError(facade)};
  SesionWsfev1& sesion = conexion.Sesion();
  bool dicho = false;
  PoliticaReintentos politica{conexion.Login().Configuracion().Reintentos,
                              conexion.Cancelacion(),
                              {},
                              [&](long, const std::string& causa) {
                                // The flag lives outside the retry loop, so aviso is told once
                                // even when several tries, or a second run by the session, fail.
                                if (dicho || !aviso) return;
                                dicho = true;
                                aviso(TextoReintento("el pedido a AFIP", causa));
                              }};
  const std::uint16_t ok =
      sesion.Llamar([&] { return LlamarConReintentos(facade, politica, [&] { return llamada(facade); }); });
  // Looked at before ok, so a failed renewal is reported as a login failure with its own text.
  if (const auto& fallo = sesion.RenovacionFallida()) return {FinHerramienta::LoginFallido, *fallo};
  if (ok == 0) return {FinHerramienta::ErrorServicio, DescripcionError(facade)};
  return {};
}

}  // namespace ocelar
