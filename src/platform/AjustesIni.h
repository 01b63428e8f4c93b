#pragma once
// The keys of the settings file Ocelar.ini that a user writes, each once: its section, name, default, the
// values it takes and what it is. Every reader takes its key's name and default from here, a value it does
// not take is refused here with one message, and the README, the guide and the man page are tested against
// this table, so a default or a range is changed in one line.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ocelar {

class IniFile;

inline constexpr std::string_view kSeccionValidacion = "Validacion";
inline constexpr std::string_view kSeccionServicios = "Servicios";

// The values a key takes; an empty value always stands for the default.
enum class ValoresAjuste {
  Texto,     // any text: a path, or a flag whose every other value has a meaning of its own
  Cuit,      // a CUIT with or without hyphens, checked with its check digit when a login needs it
  Servidor,  // HOST or HOST:PORT: a name, an IPv4 address or a bracketed IPv6 address, a port from 1 to 65535
  Entero,    // a whole number from minimo to maximo
  Opcion,    // one of opciones
};

struct AjusteIni {
  std::string_view seccion{};
  std::string_view clave{};  // as the window writes it; matched without regard to case
  std::string_view predeterminado{};
  ValoresAjuste valores = ValoresAjuste::Texto;
  int minimo = 0;
  int maximo = 0;
  std::array<std::string_view, 3> opciones{};
  // What a refused value of an Opcion must be, after "debe ser" (Spanish, as the refusal and the Spanish
  // documents say it); the other kinds' texts are built from their kind (and minimo and maximo).
  std::string_view debeSer{};
  // What the key is, in one line.
  std::string_view descripcion{};

  constexpr int EnteroPredeterminado() const {
    int valor = 0;
    for (const char c : predeterminado) valor = valor * 10 + (c - '0');
    return valor;
  }
};

inline constexpr std::array<AjusteIni, 14> kAjustesIni{{
    {.seccion = kSeccionValidacion,
     .clave = "Certificado",
     .predeterminado = "",
     .valores = ValoresAjuste::Texto,
     .descripcion = "the AFIP certificate file; a bare name is a file of the program folder"},
    {.seccion = kSeccionValidacion,
     .clave = "Clave",
     .predeterminado = "",
     .valores = ValoresAjuste::Texto,
     .descripcion = "the certificate's private-key file; a bare name is a file of the program folder"},
    {.seccion = kSeccionValidacion,
     .clave = "CUIT",
     .predeterminado = "",
     .valores = ValoresAjuste::Cuit,
     .descripcion = "the taxpayer's CUIT, hyphens allowed"},
    {.seccion = kSeccionValidacion,
     .clave = "HOMO",
     .predeterminado = "0",
     .valores = ValoresAjuste::Texto,
     .descripcion = "\"1\": AFIP's test endpoints (homologación); any other value: production"},
    {.seccion = kSeccionServicios,
     .clave = "WSAAHomo",
     .predeterminado = "wsaahomo.afip.gov.ar",
     .valores = ValoresAjuste::Servidor,
     .descripcion = "WSAA's test host"},
    {.seccion = kSeccionServicios,
     .clave = "WSAAProd",
     .predeterminado = "wsaa.afip.gov.ar",
     .valores = ValoresAjuste::Servidor,
     .descripcion = "WSAA's production host"},
    {.seccion = kSeccionServicios,
     .clave = "WSWHomo",
     .predeterminado = "wswhomo.afip.gov.ar",
     .valores = ValoresAjuste::Servidor,
     .descripcion = "WSFEv1's test host"},
    {.seccion = kSeccionServicios,
     .clave = "WSWProd",
     .predeterminado = "servicios1.afip.gov.ar",
     .valores = ValoresAjuste::Servidor,
     .descripcion = "WSFEv1's production host"},
    {.seccion = kSeccionServicios,
     .clave = "CA",
     .predeterminado = "",
     .valores = ValoresAjuste::Texto,
     .descripcion = "PEM bundle of the only TLS trust anchors; empty: the system's store"},
    {.seccion = kSeccionServicios,
     .clave = "OpenSSL",
     .predeterminado = "",
     .valores = ValoresAjuste::Texto,
     .descripcion =
         "the signing tool; empty: openssl beside the programs when present, else the one on PATH"},
    {.seccion = kSeccionServicios,
     .clave = "Timeout",
     .predeterminado = "60",
     .valores = ValoresAjuste::Entero,
     .minimo = 1,
     .maximo = 3600,
     .descripcion = "seconds, the bound of each web-service call and of the signing tool's run"},
    {.seccion = kSeccionServicios,
     .clave = "Conexiones",
     .predeterminado = "4",
     .valores = ValoresAjuste::Entero,
     .minimo = 1,
     .maximo = 16,
     .descripcion = "FECompConsultar requests of a range query in flight at once"},
    {.seccion = kSeccionServicios,
     .clave = "Reintentos",
     .predeterminado = "2",
     .valores = ValoresAjuste::Entero,
     .minimo = 0,
     .maximo = 10,
     .descripcion = "tries again of a read-only request that failed in passing"},
    {.seccion = kSeccionServicios,
     .clave = "TLSSeguridadBaja",
     .predeterminado = "",
     .valores = ValoresAjuste::Opcion,
     .opciones = {"0", "1", "2"},
     .debeSer = "0 (solo los servidores de AFIP), 1 (todos) o 2 (ninguno)",
     .descripcion =
         "when OpenSSL's security level is lowered to 1: empty or 0 automatic, 1 every host, 2 never"},
}};

// The key of the table, looked up as the program is compiled: a name that is not in it does not compile.
consteval const AjusteIni& Ajuste(std::string_view seccion, std::string_view clave) {
  for (const AjusteIni& ajuste : kAjustesIni) {
    if (ajuste.seccion == seccion && ajuste.clave == clave) return ajuste;
  }
  throw std::logic_error("a key that is not in the settings table");
}

// The key of the table named so in the file (case does not matter); null when there is none.
const AjusteIni* BuscarAjuste(std::string_view seccion, std::string_view clave);

// What a value of the key must be, as the refusal says it ("" for a key that takes any text).
std::string DebeSer(const AjusteIni& ajuste);

// The refusal of valor, naming the key, its section and what it must be; "" when the key takes it. An
// empty value is taken (it stands for the default). A CUIT is refused by the login's own check, with its
// check digit, not here.
std::string RechazoDe(const AjusteIni& ajuste, std::string_view valor);

// The key's value in ini, its default when the key is absent or empty.
std::string LeerAjuste(const IniFile& ini, const AjusteIni& ajuste);

}  // namespace ocelar
