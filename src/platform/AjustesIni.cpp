/*
 * Finds a settings key in kAjustesIni, judges a user's value against the key's kind, and reads a
 * value with its default. RechazoDe sends the value to the check for its kind and, on a refusal,
 * builds the message with DebeSer's wording. LeerAjuste hands back what the file says without
 * judging it, so a caller that needs a valid value calls RechazoDe as well. Nothing here keeps
 * state: the functions work on the constant table and their arguments.
 */
#include "platform/AjustesIni.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/IniFile.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// The whole text must be the number: "60s", " 60", an empty text and a value too large for an int
// all give nothing. A leading minus is read, so callers check the range.
std::optional<int> Entero(std::string_view texto) {
  int valor = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (ec != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
  return valor;
}

bool EsPuerto(std::string_view texto) {
  // Leading zeros pass, so "0443" is port 443.
  if (texto.empty() || !std::ranges::all_of(texto, EsDigito)) return false;
  const std::optional<int> numero = Entero(texto);
  return numero && *numero >= 1 && *numero <= 65535;
}

// HOST or HOST:PORT, as it goes between "https://" and the service's path: anything else (a scheme, a path,
// a user, a blank) would make another URL than the one meant.
bool EsServidor(std::string_view texto) {
  std::string_view resto;
  if (texto.starts_with('[')) {
    // An IPv6 address, bracketed as a URL writes it.
    const std::size_t cierre = texto.find(']');
    // No closing bracket, or "[]" with no address in it.
    if (cierre == std::string_view::npos || cierre == 1) return false;
    const bool direccion = std::ranges::all_of(texto.substr(1, cierre - 1), [](char c) {
      return EsDigito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    });
    if (!direccion) return false;
    resto = texto.substr(cierre + 1);
  } else {
    // "host:8443" splits into "host" and ":8443". An unbracketed IPv6 address fails: "::1" has an
    // empty name, and "fe80::1" leaves "::1", whose port ":1" is not all digits.
    const std::string_view nombre = texto.substr(0, texto.find(':'));
    const bool valido =
        !nombre.empty() && !nombre.starts_with('.') && !nombre.starts_with('-') &&
        std::ranges::all_of(nombre, [](char c) {
          return EsDigito(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.';
        });
    if (!valido) return false;
    resto = texto.substr(nombre.size());
  }
  return resto.empty() || (resto.starts_with(':') && EsPuerto(resto.substr(1)));
}

}  // namespace

const AjusteIni* BuscarAjuste(std::string_view seccion, std::string_view clave) {
  for (const AjusteIni& ajuste : kAjustesIni) {
    if (EqualsNoCase(ajuste.seccion, seccion) && EqualsNoCase(ajuste.clave, clave)) return &ajuste;
  }
  return nullptr;
}

std::string DebeSer(const AjusteIni& ajuste) {
  switch (ajuste.valores) {
    case ValoresAjuste::Entero:
      return "un número entero de " + std::to_string(ajuste.minimo) + " a " + std::to_string(ajuste.maximo);
    case ValoresAjuste::Servidor:
      return "un nombre de servidor, con :PUERTO o sin él (sin https:// ni ruta)";
    case ValoresAjuste::Opcion:
      return std::string(ajuste.debeSer);
    case ValoresAjuste::Texto:
    case ValoresAjuste::Cuit:
      break;
  }
  return "";
}

std::string RechazoDe(const AjusteIni& ajuste, std::string_view valor) {
  if (valor.empty()) return "";
  bool tomado = true;
  switch (ajuste.valores) {
    case ValoresAjuste::Entero: {
      const std::optional<int> numero = Entero(valor);
      tomado = numero && *numero >= ajuste.minimo && *numero <= ajuste.maximo;
      break;
    }
    case ValoresAjuste::Servidor:
      tomado = EsServidor(valor);
      break;
    case ValoresAjuste::Opcion:
      // Unused slots of opciones are empty texts; an empty valor has returned above, so it cannot
      // match one here.
      tomado = std::ranges::find(ajuste.opciones, valor) != ajuste.opciones.end();
      break;
    case ValoresAjuste::Texto:
    case ValoresAjuste::Cuit:
      break;
  }
  if (tomado) return "";
  return "El valor " + std::string(ajuste.clave) + " de la sección [" + std::string(ajuste.seccion) +
         "] de Ocelar.ini debe ser " + DebeSer(ajuste) + "; dice: " + std::string(valor);
}

std::string LeerAjuste(const IniFile& ini, const AjusteIni& ajuste) {
  std::string valor = ini.ReadString(ajuste.seccion, ajuste.clave, "");
  return valor.empty() ? std::string(ajuste.predeterminado) : valor;
}

}  // namespace ocelar
