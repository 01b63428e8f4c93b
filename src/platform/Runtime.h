#pragma once
// The service settings (section "Servicios" of the settings file and the programs' own folder), the start-up
// values of them, and the services' fixed paths.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SeguridadTlsBaja.h"

namespace ocelar {

class IniFile;
class TokenCancelacion;

// Folder of the running executable (from /proc/self/exe), ending in "/".
std::string ExecutableFolder();

inline constexpr int kMaximoConexiones = 16;
inline constexpr int kMaximoReintentos = 10;
inline constexpr int kMaximoTimeout = 3600;  // seconds

// Section "Servicios": endpoint hosts (HOST or HOST:PORT), transport and signing-tool settings.
struct ConfiguracionServicios {
  std::string WSAAHomo = "wsaahomo.afip.gov.ar";
  std::string WSAAProd = "wsaa.afip.gov.ar";
  std::string WSWHomo = "wswhomo.afip.gov.ar";
  std::string WSWProd = "servicios1.afip.gov.ar";
  std::string CA;       // PEM bundle of the only trust anchors; empty: the system's store
  std::string OpenSSL;  // signing tool; empty: "openssl" in CarpetaEjecutable when present, else PATH
  int Timeout = 60;     // seconds, bound of each HTTP call and of the signing tool's run
  // when OpenSSL's security level is lowered to 1 (weak DH keys): "1" every host, "2" never, else AFIP's own
  SeguridadTlsBaja TLSSeguridadBaja = SeguridadTlsBaja::Automatica;
  // Not read from the file: libcurl connect-to entries "HOST:PORT:CONNECT-HOST:CONNECT-PORT", so that a test
  // reaches a named host (wswhomo.afip.gov.ar:443) at another address, the name still verified.
  std::vector<std::string> ConectarA;
  int Conexiones = 4;  // FECompConsultar requests in flight at once in a range query, 1 to kMaximoConexiones
  int Reintentos = 2;  // tries again of a FECompConsultar that failed in passing, 0 to kMaximoReintentos
  // Why a value of the file was refused ("" when none was): Conexiones, Reintentos or Timeout out of range
  // or no whole number, a TLSSeguridadBaja other than 0, 1 or 2. The first refusal's text; the default stands
  // in for the value, and the range query refuses to start with this text.
  std::string ValorRechazado;
  // Every refusal: the key's name and the text.
  std::vector<std::pair<std::string, std::string>> Rechazos;
  // The programs' own folder, ending in "/", where a signing tool "openssl" is looked for; not a setting of
  // the file. Empty: only PATH.
  std::string CarpetaEjecutable;
  // The operation's cancel token, handed to every transport and signing run made from these settings; not a
  // setting of the file. Null: nothing cancels them.
  std::shared_ptr<TokenCancelacion> Cancelacion;

  // Reads the section; a missing file, section or key gives the defaults above, and so does a key present
  // with an empty value (WSWHomo= is the default host). A value out of its range is named in ValorRechazado.
  // CarpetaEjecutable and Cancelacion stay empty. A CA given by a bare name is taken from the settings file's
  // folder.
  static ConfiguracionServicios Leer(const IniFile& ini);
};

// The service settings of the start-up (defaults until EstablecerServicios), for the WSFEv1 client made
// without settings of its own; everything else takes its settings from its maker.
const ConfiguracionServicios& Servicios();
void EstablecerServicios(ConfiguracionServicios servicios);

// Fixed paths of the two services.
inline constexpr const char* kRutaWSAA = "/ws/services/LoginCms";
inline constexpr const char* kRutaWSFEv1 = "/wsfev1/service.asmx";

// "https://" + host + path.
std::string UrlHttps(const std::string& host, const char* path);

}  // namespace ocelar
