/*
 * Prepares the process before any window: bindings, folder check, numeric locale and service
 * settings, in that order, and holds two small lookups for voucher names and paths. The overload
 * taking a single path fills both folders with it and hands over to the other.
 */
#include "app/Main.h"

#include <clocale>
#include <utility>

#include "app/VerificacionCarpeta.h"
#include "platform/IniFile.h"
#include "platform/Runtime.h"

#include "wsaa/LoginCms1.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {

Carpetas IniciarAplicacion(const std::string& rutaAplicacion) {
  const std::string carpeta = rutaAplicacion.empty() ? ExecutableFolder() : rutaAplicacion;
  return IniciarAplicacion(Carpetas{carpeta, carpeta});
}

Carpetas IniciarAplicacion(Carpetas carpetas) {
  // Binding registration: WSAA first, then WSFEv1.
  RegistrarLoginCms1();
  RegistrarServicefev1();
  // Later code appends file names by plain concatenation, so "/opt/ocelar" must become
  // "/opt/ocelar/" before kArchivoIni is added.
  for (std::string* carpeta : {&carpetas.programa, &carpetas.ejecutable}) {
    if (carpeta->empty() || carpeta->back() != '/') *carpeta += '/';
  }
  // Comes before the read of the ini file, so a refused folder raises before any setting is taken
  // from it.
  VerificarCarpetaPrograma(carpetas.programa);
  std::setlocale(LC_NUMERIC, "C");
  ConfiguracionServicios servicios = ConfiguracionServicios::Leer(IniFile(carpetas.programa + kArchivoIni));
  servicios.CarpetaEjecutable = carpetas.ejecutable;
  EstablecerServicios(std::move(servicios));
  return carpetas;
}

std::string DescripcionTipoCmp(std::int32_t codigo, const std::string& otro) {
  for (const TipoCmp& tipo : TiposComprobante)
    if (tipo.TipoAfip == codigo) return tipo.Descripcion;
  return otro.empty() ? "Tipo " + std::to_string(codigo) : otro;
}

std::string CompletarRuta(const std::string& ruta, const std::string& carpetaPrograma) {
  if (ruta.find('/') == std::string::npos) return carpetaPrograma + ruta;
  return ruta;
}

}  // namespace ocelar
