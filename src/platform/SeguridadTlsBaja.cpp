/*
 * Turns a setting's text into a rule and applies it; the host name is examined only under
 * Automatica.
 */
#include "platform/SeguridadTlsBaja.h"

#include <string>

#include "platform/Texto.h"

namespace ocelar {

SeguridadTlsBaja LeerSeguridadTlsBaja(std::string_view valor) {
  if (valor == "1") return SeguridadTlsBaja::Siempre;
  if (valor == "2") return SeguridadTlsBaja::Nunca;
  return SeguridadTlsBaja::Automatica;
}

bool BajaSeguridadTls(SeguridadTlsBaja regla, std::string_view host) {
  switch (regla) {
    case SeguridadTlsBaja::Siempre:
      return true;
    case SeguridadTlsBaja::Nunca:
      return false;
    case SeguridadTlsBaja::Automatica:
      break;
  }
  std::string nombre(host);
  for (char& c : nombre) c = MinusculaAscii(c);
  // A trailing dot names the same host.
  if (!nombre.empty() && nombre.back() == '.') nombre.pop_back();
  constexpr std::string_view kDominio = ".afip.gov.ar";
  // The leading dot ties the match to a label boundary: "ws.afip.gov.ar" passes, while
  // "xafip.gov.ar" and the bare "afip.gov.ar" do not.
  return nombre.size() > kDominio.size() && nombre.ends_with(kDominio);
}

}  // namespace ocelar
