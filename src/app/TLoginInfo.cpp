#include "app/TLoginInfo.h"

#include <algorithm>
#include <utility>

#include "app/DatosLogin.h"
#include "app/Main.h"
#include "platform/AjustesIni.h"
#include "platform/IniFile.h"
#include "platform/Texto.h"

namespace ocelar {

std::unique_ptr<TLoginInfo> TLoginInfo::Create(const Carpetas& carpetas) {
  return std::make_unique<TLoginInfo>(carpetas);
}

TLoginInfo::TLoginInfo(Carpetas carpetas) : FCarpetas(std::move(carpetas)) { Load(); }

void TLoginInfo::Load() {
  const IniFile ini(FCarpetas.programa + kArchivoIni);
  // A value of blanks (quoted in the file) names no file: it stays as it is, for the blank-settings check.
  FCertificado = LeerAjuste(ini, Ajuste(kSeccionValidacion, "Certificado"));
  if (!Recortar(FCertificado).empty()) FCertificado = CompletarRuta(FCertificado, FCarpetas.programa);
  FClave = LeerAjuste(ini, Ajuste(kSeccionValidacion, "Clave"));
  if (!Recortar(FClave).empty()) FClave = CompletarRuta(FClave, FCarpetas.programa);
  FCUIT = LeerAjuste(ini, Ajuste(kSeccionValidacion, "CUIT"));
  std::erase(FCUIT, '-');
  // Only "1" is the test mode: any other value, the default among them, is production.
  FHomo = LeerAjuste(ini, Ajuste(kSeccionValidacion, "HOMO")) == "1";
  FConfiguracion = ConfiguracionServicios::Leer(ini);
  FConfiguracion.CarpetaEjecutable = FCarpetas.ejecutable;
}

std::string TLoginInfo::WSAA() const {
  return UrlHttps(FHomo ? FConfiguracion.WSAAHomo : FConfiguracion.WSAAProd, kRutaWSAA);
}

std::string TLoginInfo::WSW() const {
  return UrlHttps(FHomo ? FConfiguracion.WSWHomo : FConfiguracion.WSWProd, kRutaWSFEv1);
}

}  // namespace ocelar
