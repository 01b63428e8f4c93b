#pragma once
// When the transport may lower OpenSSL's security level to 1, which accepts the 1024-bit Diffie-Hellman keys
// that some of AFIP's servers still offer. The level is lowered on the system's own cipher list, so what the
// system's policy excludes stays excluded. Certificate and host-name verification stay on whatever the rule.
#include <string_view>

namespace ocelar {

enum class SeguridadTlsBaja {
  // For AFIP's own hosts only (names ending in ".afip.gov.ar"), and only when the system's list without DHE
  // shares no suite with the server; the system's context as it is for any other host
  Automatica,
  Siempre,  // for every host
  Nunca,
};

// The rule of a TLSSeguridadBaja value: "1" Siempre, "2" Nunca; empty, "0" or anything else Automatica.
SeguridadTlsBaja LeerSeguridadTlsBaja(std::string_view valor);

// Whether the level may be lowered for host (a name or address, without port; case does not matter).
bool BajaSeguridadTls(SeguridadTlsBaja regla, std::string_view host);

}  // namespace ocelar
