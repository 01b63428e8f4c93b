#pragma once
// The service settings (section "Servicios" of the settings file and the programs' own folder), the start-up
// values of them, and the services' fixed paths.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/AjustesIni.h"
#include "platform/SeguridadTlsBaja.h"

namespace ocelar {

class IniFile;
class TokenCancelacion;

// Folder of the running executable (from /proc/self/exe), ending in "/".
std::string ExecutableFolder();

inline constexpr int kMaximoConexiones = Ajuste(kSeccionServicios, "Conexiones").maximo;
inline constexpr int kMaximoReintentos = Ajuste(kSeccionServicios, "Reintentos").maximo;
inline constexpr int kMaximoTimeout = Ajuste(kSeccionServicios, "Timeout").maximo;  // seconds

// Section "Servicios" as the program uses it; the keys, their defaults and ranges are those of kAjustesIni.
struct ConfiguracionServicios {
  // Endpoint hosts, HOST or HOST:PORT.
  std::string WSAAHomo{Ajuste(kSeccionServicios, "WSAAHomo").predeterminado};
  std::string WSAAProd{Ajuste(kSeccionServicios, "WSAAProd").predeterminado};
  std::string WSWHomo{Ajuste(kSeccionServicios, "WSWHomo").predeterminado};
  std::string WSWProd{Ajuste(kSeccionServicios, "WSWProd").predeterminado};
  std::string CA;       // PEM bundle of the only trust anchors; empty: the system's store
  std::string OpenSSL;  // signing tool; empty: "openssl" in CarpetaEjecutable when present, else PATH
  int Timeout = Ajuste(kSeccionServicios, "Timeout").EnteroPredeterminado();  // seconds
  SeguridadTlsBaja TLSSeguridadBaja =
      LeerSeguridadTlsBaja(Ajuste(kSeccionServicios, "TLSSeguridadBaja").predeterminado);
  // Not read from the file: libcurl connect-to entries "HOST:PORT:CONNECT-HOST:CONNECT-PORT", so that a test
  // reaches a named host (wswhomo.afip.gov.ar:443) at another address, the name still verified.
  std::vector<std::string> ConectarA;
  int Conexiones = Ajuste(kSeccionServicios, "Conexiones").EnteroPredeterminado();
  int Reintentos = Ajuste(kSeccionServicios, "Reintentos").EnteroPredeterminado();
  // The first refusal's text ("" when no value was refused); the default stands in for a refused value, and
  // nothing is sent until it is corrected.
  std::string ValorRechazado;
  // Every refusal: the key's name and the text.
  std::vector<std::pair<std::string, std::string>> Rechazos;
  // The programs' own folder, ending in "/", where a signing tool "openssl" is looked for; not a setting of
  // the file. Empty: only PATH.
  std::string CarpetaEjecutable;
  // The operation's cancel token, handed to every transport and signing run made from these settings; not a
  // setting of the file. Null: nothing cancels them.
  std::shared_ptr<TokenCancelacion> Cancelacion;

  // Reads the section; a missing file, section or key gives the defaults, and so does a key present with an
  // empty value (WSWHomo= is the default host). A value the key does not take is refused (RechazoDe).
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
