/*
 * Finds the user's data and state folders: an absolute XDG variable wins, else a fixed path below
 * the home folder, which comes from HOME or the user database. Nothing here creates a folder or
 * checks that it exists.
 */
#include "platform/CarpetasUsuario.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/Errors.h"

namespace ocelar {
namespace {

// A variable that names an absolute path; a relative one counts as not set, as the XDG rules say.
std::filesystem::path Absoluta(const char* variable) {
  const char* valor = std::getenv(variable);
  // getenv gives null for an unset variable, so that test comes first; an empty value fails the
  // second one and counts as unset too.
  if (valor == nullptr || valor[0] != '/') return {};
  return valor;
}

std::filesystem::path CarpetaPersonal() {
  std::filesystem::path home = Absoluta("HOME");
  if (!home.empty()) return home;
  if (const passwd* usuario = ::getpwuid(::getuid()); usuario != nullptr && usuario->pw_dir != nullptr &&
                                                      usuario->pw_dir[0] == '/') {
    return usuario->pw_dir;
  }
  throw Error("No se encontró la carpeta personal del usuario (variable HOME)");
}

}  // namespace

std::filesystem::path CarpetaDatosUsuario() {
  std::filesystem::path datos = Absoluta("XDG_DATA_HOME");
  if (!datos.empty()) return datos;
  return CarpetaPersonal() / ".local" / "share";
}

std::filesystem::path CarpetaEstadoUsuario() {
  std::filesystem::path estado = Absoluta("XDG_STATE_HOME");
  if (!estado.empty()) return estado;
  return CarpetaPersonal() / ".local" / "state";
}

}  // namespace ocelar
