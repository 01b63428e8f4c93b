#pragma once
// The folders the start-up settles for the run, handed to whatever reads or writes files there, and the rule
// that settles them.
#include <optional>
#include <string>
#include <vector>

namespace ocelar {

struct Carpetas {
  // The program folder, ending in "/": Ocelar.ini, FACTURAS.DBF and the certificate and key given by bare
  // names.
  std::string programa;
  // The programs' own folder, ending in "/": a signing tool "openssl" there is used when the settings name
  // none.
  std::string ejecutable;
};

// The settings file of the program folder.
inline constexpr const char* kArchivoIni = "Ocelar.ini";

// The variable that names the program folder when the option --carpeta does not.
inline constexpr const char* kVariableCarpeta = "OCELAR_CARPETA";

// The folders of a run of a program in carpetaEjecutable, built for the install prefix's bin folder
// carpetaInstalacion. The program folder is, in this order:
// 1. opcion (--carpeta) when given, else $OCELAR_CARPETA when set and not empty: that folder, made absolute
//    against the current folder. One that is not an existing folder raises ErrorConfiguracion naming it.
// 2. for a program in carpetaInstalacion (installed): $XDG_DATA_HOME/ocelar (~/.local/share/ocelar), made
//    with mode 0700 when missing; one that cannot be made raises Error naming it.
// 3. otherwise (a portable copy) carpetaEjecutable itself.
// The programs' own folder is always carpetaEjecutable. Both end in "/".
Carpetas ResolverCarpetas(const std::string& carpetaEjecutable, const std::string& carpetaInstalacion,
                          const std::optional<std::string>& opcion);

// The window's command line after the program's name: nothing, "--carpeta DIR" or "--carpeta=DIR" gives the
// folder named (none when absent). Anything else, the option twice or without a folder raises
// ErrorConfiguracion with the usage.
std::optional<std::string> OpcionCarpeta(const std::vector<std::string>& argumentos);

}  // namespace ocelar
