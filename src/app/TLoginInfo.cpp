#include "app/TLoginInfo.h"

#include <algorithm>

#include "app/DatosLogin.h"
#include "app/Main.h"
#include "platform/IniFile.h"
#include "platform/Runtime.h"

namespace ocelar {
namespace {
constexpr const char* kSeccion = "Validacion";
}  // namespace

std::unique_ptr<TLoginInfo> TLoginInfo::Create() { return std::make_unique<TLoginInfo>(); }

TLoginInfo::TLoginInfo() { Load(); }

void TLoginInfo::Load() {
  const IniFile ini(RutaAplicacion() + kArchivoIni);
  // A value of blanks (quoted in the file) names no file: it stays as it is, for the blank-settings check.
  FCertificado = ini.ReadString(kSeccion, "Certificado", "");
  if (!Recortar(FCertificado).empty()) FCertificado = CompletarRuta(FCertificado);
  FClave = ini.ReadString(kSeccion, "Clave", "");
  if (!Recortar(FClave).empty()) FClave = CompletarRuta(FClave);
  FCUIT = ini.ReadString(kSeccion, "CUIT", "");
  std::erase(FCUIT, '-');
  FHomo = ini.ReadString(kSeccion, "Homo", "") == "1";
  EstablecerServicios(ConfiguracionServicios::Leer(ini));
}

std::string TLoginInfo::WSAA() const {
  return UrlHttps(FHomo ? Servicios().WSAAHomo : Servicios().WSAAProd, kRutaWSAA);
}

std::string TLoginInfo::WSW() const {
  return UrlHttps(FHomo ? Servicios().WSWHomo : Servicios().WSWProd, kRutaWSFEv1);
}

}  // namespace ocelar
