#pragma once
// One call of the window's tools on WSFEv1, with the login and ticket rules of the range query: the
// missing-settings check, the kept ticket or a login that keeps its ticket, and the one renewal after a 600.
#include <cstdint>
#include <functional>
#include <string>

namespace ocelar {

class ConexionWsfev1;
class Twsfev1;

// How a tool's call ended.
enum class FinHerramienta {
  Listo,          // the service answered without errors
  Validacion,     // a value of the window was refused; nothing was sent
  FaltanDatos,    // certificate, key or CUIT setting blank; nothing was sent
  LoginFallido,   // the login (or the renewal after a 600) failed
  ErrorServicio,  // the service reported an error
};

struct ResultadoHerramienta {
  FinHerramienta fin = FinHerramienta::Listo;
  std::string mensaje;  // what to tell the user; empty when Listo
};

// Logs conexion in and runs llamada (a call that only reads) on its facade under the session's renewal rule,
// tried again after a failure in passing within the setting Reintentos (LlamarConReintentos); aviso, when
// given, hears of the first try again. The messages are the query's: "Faltan parámetros necesarios", the
// login's or the service's error description, the failed renewal's text. A CUIT setting that is not a valid
// CUIT raises ErrorConfiguracion before anything is sent; failures of the call itself (transport, fault)
// leave as raised once the tries are spent.
ResultadoHerramienta LlamarWsfev1(ConexionWsfev1& conexion,
                                  const std::function<std::uint16_t(Twsfev1&)>& llamada,
                                  const std::function<void(const std::string&)>& aviso = {});

}  // namespace ocelar
