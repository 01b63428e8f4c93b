#pragma once
// The program folder holds what Ocelar trusts by its place (the settings file, bare certificate and key
// names, the signing tool beside the program), so a folder or settings file of another user, or that others
// can change, is not used.
#include <string>

namespace ocelar {

// Raises ErrorConfiguracion, naming the folder or the file and what to do, when carpeta (ending in "/") or
// carpeta + "Ocelar.ini" belongs to a user other than the one running the program and root (naming the
// owner), or when users other than the owner and root can write it (naming its permissions and the command
// that mends them). A settings file that does not exist yet, or that is not a file, is not looked at (its
// reader says so).
void VerificarCarpetaPrograma(const std::string& carpeta);

}  // namespace ocelar
