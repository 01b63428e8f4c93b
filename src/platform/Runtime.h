#pragma once
// Process-wide values set once at start-up: the program's folder and the service settings of the section
// "Servicios" of the settings file.
#include <string>

namespace ocelar {

class IniFile;

// The folder of the running executable, ending in "/". Empty until SetRutaAplicacion.
const std::string& RutaAplicacion();
void SetRutaAplicacion(std::string folderWithTrailingSlash);

// Folder of the running executable (from /proc/self/exe), ending in "/".
std::string ExecutableFolder();

// Section "Servicios": endpoint hosts (HOST or HOST:PORT), transport and signing-tool settings.
struct ConfiguracionServicios {
  std::string WSAAHomo = "wsaahomo.afip.gov.ar";
  std::string WSAAProd = "wsaa.afip.gov.ar";
  std::string WSWHomo = "wswhomo.afip.gov.ar";
  std::string WSWProd = "servicios1.afip.gov.ar";
  std::string CA;        // PEM bundle of the only trust anchors; empty: the system's store
  std::string OpenSSL;   // signing tool; empty: "openssl" in RutaAplicacion when present, else PATH
  int Timeout = 60;      // seconds, bound of each HTTP call and of the signing tool's run
  bool TLSSeguridadBaja = false;  // lowers OpenSSL's security level to 1 for the services' hosts

  // Reads the section; a missing file, section or key gives the defaults above. A Timeout that is not a
  // positive whole number gives 60. A CA given by a bare name is taken from the settings file's folder.
  static ConfiguracionServicios Leer(const IniFile& ini);
};

// The service settings in force (defaults until EstablecerServicios).
const ConfiguracionServicios& Servicios();
void EstablecerServicios(ConfiguracionServicios servicios);

// Fixed paths of the two services.
inline constexpr const char* kRutaWSAA = "/ws/services/LoginCms";
inline constexpr const char* kRutaWSFEv1 = "/wsfev1/service.asmx";

// "https://" + host + path.
std::string UrlHttps(const std::string& host, const char* path);

}  // namespace ocelar
