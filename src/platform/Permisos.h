#pragma once
// Who owns a file or folder and who besides its owner can change it, for what the program trusts: the program
// folder, its settings file, the signing tool and the ticket store. Access control lists are not read.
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

// The owner of what st describes when it is neither the user running this process nor root: the user's name
// and uid ("ana (uid 1001)", "uid 4242" for one without a name); "" otherwise.
std::string DuenoAjeno(const struct stat& st);

// Raises Error, naming ruta and the reason, unless the program file at ruta belongs to the user running this
// process or to root and neither it nor its folder can be written by anyone else. It is run by path, so its
// folder must keep others from replacing it between this check and the run.
void VerificarProgramaPropio(const std::string& ruta);

}  // namespace ocelar
