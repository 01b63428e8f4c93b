#include "app/VerificacionCarpeta.h"

#include <sys/stat.h>

#include "app/ErrorConfiguracion.h"
#include "app/Main.h"
#include "platform/Permisos.h"

namespace ocelar {
namespace {

// The owner of ruta when it is another user's (DuenoAjeno); "" when it is this user's or root's, or when it
// does not exist or is neither a file nor a folder.
std::string Ajeno(const std::string& ruta) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return {};
  return DuenoAjeno(st);
}

}  // namespace

void VerificarCarpetaPrograma(const std::string& carpeta) {
  const std::string ini = carpeta + kArchivoIni;
  // Another user's folder or settings file would choose the key, the servers, the trust anchors and the
  // signing program of this one.
  if (const std::string dueno = Ajeno(carpeta); !dueno.empty()) {
    throw ErrorConfiguracion(
        "La carpeta del programa " + carpeta + " pertenece a otro usuario (" + dueno +
        "), y su configuración decidiría qué clave, qué servidores y qué programa de firma "
        "usa Ocelar. Use una carpeta suya (--carpeta o la variable OCELAR_CARPETA), o copie "
        "en ella lo que necesite de esta.");
  }
  if (const std::string dueno = Ajeno(ini); !dueno.empty()) {
    throw ErrorConfiguracion("El archivo de configuración " + ini + " pertenece a otro usuario (" + dueno +
                             "). Hágalo suyo (por ejemplo, cópielo con otro nombre, borre el original y dele "
                             "el nombre " +
                             kArchivoIni + ") o use una carpeta suya.");
  }
  const std::string ajenaCarpeta = EscrituraAjena(carpeta);
  if (!ajenaCarpeta.empty()) {
    throw ErrorConfiguracion("Otros usuarios pueden modificar la carpeta del programa " + carpeta + " (" +
                             ajenaCarpeta +
                             "), que guarda la configuración y el programa de firma. Quite ese permiso con "
                             "«chmod go-w " +
                             carpeta + "».");
  }
  const std::string ajenaIni = EscrituraAjena(ini);
  if (!ajenaIni.empty()) {
    throw ErrorConfiguracion("Otros usuarios pueden modificar el archivo de configuración " + ini + " (" +
                             ajenaIni + "). Quite ese permiso con «chmod go-w " + ini + "».");
  }
}

}  // namespace ocelar
