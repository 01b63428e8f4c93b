#pragma once
// Who besides its owner can change a file or folder, for what the program trusts by its place: the program
// folder, its settings file, and a signing tool found beside the program. Access control lists are not read.
#include <sys/stat.h>

#include <string>

namespace ocelar {

// Whether users other than the owner and root can write what st describes: its write bit for others, or for
// its group when that group may hold someone else (any group but the owner's own primary group with no other
// member listed).
bool EscribiblePorOtros(const struct stat& st);

// Why users other than the owner and root can change ruta ("permisos 0777"), or "" when they cannot, when
// ruta does not exist, or when it is neither a file nor a folder (a device, a FIFO). Symbolic links are
// followed.
std::string EscrituraAjena(const std::string& ruta);

// Raises Error, naming ruta and the reason, unless the program file at ruta belongs to the user running this
// process or to root and neither it nor its folder can be written by anyone else. It is run by path, so its
// folder must keep others from replacing it between this check and the run.
void VerificarProgramaPropio(const std::string& ruta);

}  // namespace ocelar
