#pragma once
// When the transport lowers OpenSSL's security level to 1, which accepts the 1024-bit Diffie-Hellman keys
// that some of AFIP's servers still offer. Certificate and host-name verification stay on whatever the rule.
#include <string_view>

namespace ocelar {

enum class SeguridadTlsBaja {
  Automatica,  // for AFIP's own hosts only (names ending in ".afip.gov.ar"); level 2 for any other
  Siempre,     // for every host
  Nunca,
};

// The rule of a TLSSeguridadBaja value: "1" Siempre, "2" Nunca; empty, "0" or anything else Automatica.
SeguridadTlsBaja LeerSeguridadTlsBaja(std::string_view valor);

// Whether the level is lowered for host (a name or address, without port; case does not matter).
bool BajaSeguridadTls(SeguridadTlsBaja regla, std::string_view host);

}  // namespace ocelar
