#pragma once
// "Probar conexión": whether the settings of a program folder work, before the first query. Each check is
// reported with its result; the login goes through the user's ticket store, so the next query reuses its
// ticket. Neither the token nor the sign is ever part of what is reported.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/programa/Carpetas.h"
#include "wsaa/DatosCertificado.h"

namespace ocelar {

class TokenCancelacion;

enum class EstadoComprobacion {
  Correcta,
  Fallida,
  Omitida,  // not tried, because an earlier check it needs failed
};

struct Comprobacion {
  std::string nombre;
  EstadoComprobacion estado = EstadoComprobacion::Omitida;
  std::string detalle;  // what was found, or why it failed or was not tried
};

struct PruebaConexion {
  std::vector<Comprobacion> comprobaciones;
  std::optional<DatosCertificado> certificado;  // when the certificate file could be read

  // Every check passed.
  bool Correcta() const;
  // The check named nombre; nullptr when there is none.
  const Comprobacion* Buscar(const std::string& nombre) const;
};

// Reads carpetas.programa + "Ocelar.ini" anew and checks, in this order: the CUIT (its check digit), the
// certificate and the key (VerificarCertificadoYClave: files, match, no pass phrase, validity now), WSFEv1's
// health check FEDummy (no credentials), the login (kept ticket or a new one, kept), and WSFEv1's acceptance
// of the ticket for the CUIT. The login and the last check are tried only when the CUIT and the certificate
// and key passed, so that nothing is sent to WSAA with settings known to be wrong. Failures of any kind are
// reported in their check, never raised. Once cancelacion is set, the call in flight ends at once and the
// check stops with CancelledError: a stopped check is no result.
PruebaConexion ProbarConexion(const Carpetas& carpetas,
                              std::shared_ptr<TokenCancelacion> cancelacion = nullptr);

}  // namespace ocelar
