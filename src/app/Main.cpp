#include "app/Main.h"

#include <clocale>
#include <utility>

#include "app/VerificacionCarpeta.h"
#include "platform/Runtime.h"

#include "wsaa/LoginCms1.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {
namespace {

IniFile& ArchivoIniDelProceso() {
  static IniFile archivo(RutaAplicacion() + kArchivoIni);
  return archivo;
}

}  // namespace

void IniciarAplicacion(const std::string& rutaAplicacion) {
  // Binding registration: WSAA first, then WSFEv1.
  RegistrarLoginCms1();
  RegistrarServicefev1();
  SetRutaAplicacion(rutaAplicacion.empty() ? ExecutableFolder() : rutaAplicacion);
  VerificarCarpetaPrograma(RutaAplicacion());
  // Assigned, not replaced: references taken by an earlier start-up stay valid.
  ArchivoIniDelProceso() = IniFile(RutaAplicacion() + kArchivoIni);
  std::setlocale(LC_NUMERIC, "C");
  EstablecerServicios(ConfiguracionServicios::Leer(ArchivoIni()));
}

IniFile& ArchivoIni() { return ArchivoIniDelProceso(); }

std::string CompletarRuta(const std::string& ruta) {
  if (ruta.find('/') == std::string::npos) return RutaAplicacion() + ruta;
  return ruta;
}

}  // namespace ocelar
