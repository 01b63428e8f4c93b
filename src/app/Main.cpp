#include "app/Main.h"

#include <clocale>
#include <utility>

#include "platform/IniFile.h"
#include "platform/Runtime.h"

#include "wsaa/LoginCms1.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {

Carpetas IniciarAplicacion(const std::string& rutaAplicacion) {
  // Binding registration: WSAA first, then WSFEv1.
  RegistrarLoginCms1();
  RegistrarServicefev1();
  std::string carpeta = rutaAplicacion.empty() ? ExecutableFolder() : rutaAplicacion;
  if (carpeta.back() != '/') carpeta += '/';
  std::setlocale(LC_NUMERIC, "C");
  ConfiguracionServicios servicios = ConfiguracionServicios::Leer(IniFile(carpeta + kArchivoIni));
  servicios.CarpetaEjecutable = carpeta;
  EstablecerServicios(std::move(servicios));
  return Carpetas{carpeta, carpeta};
}

std::string CompletarRuta(const std::string& ruta, const std::string& carpetaPrograma) {
  if (ruta.find('/') == std::string::npos) return carpetaPrograma + ruta;
  return ruta;
}

}  // namespace ocelar
