/*
 * Every setting is read when the object is built and read again by each Load, which overwrites all
 * the loaded fields. The two URL getters compose their text on each call from the test flag and
 * the loaded hosts, so a later SetHomo redirects them without another Load.
 */
#include "app/TLoginInfo.h"

#include <algorithm>
#include <utility>

#include "app/DatosLogin.h"
#include "app/Main.h"
#include "platform/IniFile.h"

namespace ocelar {
namespace {
constexpr const char* kSeccion = "Validacion";
}  // namespace

std::unique_ptr<TLoginInfo> TLoginInfo::Create(const Carpetas& carpetas) {
  return std::make_unique<TLoginInfo>(carpetas);
}

TLoginInfo::TLoginInfo(Carpetas carpetas) : FCarpetas(std::move(carpetas)) { Load(); }

void TLoginInfo::Load() {
  const IniFile ini(FCarpetas.programa + kArchivoIni);
  // A value of blanks (quoted in the file) names no file: it stays as it is, for the blank-settings check.
  FCertificado = ini.ReadString(kSeccion, "Certificado", "");
  if (!Recortar(FCertificado).empty()) FCertificado = CompletarRuta(FCertificado, FCarpetas.programa);
  FClave = ini.ReadString(kSeccion, "Clave", "");
  if (!Recortar(FClave).empty()) FClave = CompletarRuta(FClave, FCarpetas.programa);
  FCUIT = ini.ReadString(kSeccion, "CUIT", "");
  std::erase(FCUIT, '-');
  // Only the exact text "1" selects the test hosts; an absent key or "true" means production.
  FHomo = ini.ReadString(kSeccion, "Homo", "") == "1";
  FConfiguracion = ConfiguracionServicios::Leer(ini);
  // Must follow the assignment above, which replaces the whole structure.
  FConfiguracion.CarpetaEjecutable = FCarpetas.ejecutable;
}

std::string TLoginInfo::WSAA() const {
  return UrlHttps(FHomo ? FConfiguracion.WSAAHomo : FConfiguracion.WSAAProd, kRutaWSAA);
}

std::string TLoginInfo::WSW() const {
  return UrlHttps(FHomo ? FConfiguracion.WSWHomo : FConfiguracion.WSWProd, kRutaWSFEv1);
}

}  // namespace ocelar
