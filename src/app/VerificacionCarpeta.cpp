/*
 * Asks EscrituraAjena about the program folder and then about the settings file, and throws at the
 * first one that others can write.
 */
#include "app/VerificacionCarpeta.h"

#include "app/ErrorConfiguracion.h"
#include "app/Main.h"
#include "platform/Permisos.h"

namespace ocelar {

void VerificarCarpetaPrograma(const std::string& carpeta) {
  const std::string ajenaCarpeta = EscrituraAjena(carpeta);
  if (!ajenaCarpeta.empty()) {
    throw ErrorConfiguracion("Otros usuarios pueden modificar la carpeta del programa " + carpeta + " (" +
                             ajenaCarpeta +
                             "), que guarda la configuración y el programa de firma. Quite ese permiso con "
                             "«chmod go-w " +
                             carpeta + "».");
  }
  // The file is checked separately because its own permissions count too: a group-writable file
  // can be edited in place inside a closed folder.
  const std::string ini = carpeta + kArchivoIni;
  const std::string ajenaIni = EscrituraAjena(ini);
  if (!ajenaIni.empty()) {
    throw ErrorConfiguracion("Otros usuarios pueden modificar el archivo de configuración " + ini + " (" +
                             ajenaIni + "). Quite ese permiso con «chmod go-w " + ini + "».");
  }
}

}  // namespace ocelar
