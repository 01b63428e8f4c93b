/*
 * Judges from stat data whether anyone besides the owner and root could alter a path, and refuses
 * a program when so. VerificarProgramaPropio looks at the file's owner, then its mode, then its
 * folder's mode, and throws Error at the first that fails. Both mode checks meet in
 * EscribiblePorOtros, which consults the user and group databases only when the group write bit is
 * set and the one for others is not. Nothing is kept between calls.
 */
#include "platform/Permisos.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Errors.h"

namespace ocelar {
namespace {

// Whether the group gid may hold a user other than `dueno`: it is not dueno's primary group, or it lists a
// member by another name.
bool GrupoConOtros(gid_t gid, uid_t dueno) {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* usuario = nullptr;
  // An owner without a passwd entry, or a lookup that fails (ERANGE for a full buffer included),
  // counts as a group with others, so doubt leads to refusal.
  if (::getpwuid_r(dueno, &pw, buffer.data(), buffer.size(), &usuario) != 0 || usuario == nullptr)
    return true;
  if (usuario->pw_gid != gid) return true;
  const std::string nombre = usuario->pw_name;
  std::vector<char> bufferGrupo(65536);
  group gr{};
  group* grupo = nullptr;
  if (::getgrgid_r(gid, &gr, bufferGrupo.data(), bufferGrupo.size(), &grupo) != 0 || grupo == nullptr)
    return true;
  for (char** miembro = grupo->gr_mem; miembro != nullptr && *miembro != nullptr; ++miembro) {
    if (nombre != *miembro) return true;
  }
  return false;
}

std::string Permisos(mode_t modo) {
  char texto[8];
  // The mask drops the file type bits: mode 0100775 gives "permisos 0775".
  std::snprintf(texto, sizeof texto, "%04o", static_cast<unsigned>(modo & 07777));
  return std::string("permisos ") + texto;
}

std::string CarpetaDe(const std::string& ruta) {
  const std::size_t barra = ruta.rfind('/');
  if (barra == std::string::npos) return ".";
  // For "/openssl" the slash is at 0, and the substr below would give an empty path instead of the
  // root.
  if (barra == 0) return "/";
  return ruta.substr(0, barra);
}

}  // namespace

bool EscribiblePorOtros(const struct stat& st) {
  if ((st.st_mode & S_IWOTH) != 0) return true;
  return (st.st_mode & S_IWGRP) != 0 && GrupoConOtros(st.st_gid, st.st_uid);
}

std::string EscrituraAjena(const std::string& ruta) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return {};
  return EscribiblePorOtros(st) ? Permisos(st.st_mode) : std::string();
}

std::string DuenoAjeno(const struct stat& st) {
  if (st.st_uid == ::geteuid() || st.st_uid == 0) return {};
  const std::string uid = "uid " + std::to_string(st.st_uid);
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* usuario = nullptr;
  if (::getpwuid_r(st.st_uid, &pw, buffer.data(), buffer.size(), &usuario) != 0 || usuario == nullptr)
    return uid;
  return std::string(usuario->pw_name) + " (" + uid + ")";
}

void VerificarProgramaPropio(const std::string& ruta) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0) {
    throw Error("No se ejecuta " + ruta + ": no se pudo examinar (" + std::strerror(errno) + ")");
  }
  // An owner can change the mode at will, so the mode bits below count only once the owner is
  // accepted.
  if (const std::string dueno = DuenoAjeno(st); !dueno.empty()) {
    throw Error("No se ejecuta " + ruta + ": pertenece a otro usuario (" + dueno +
                "); debe ser suyo o de root");
  }
  if (EscribiblePorOtros(st)) {
    throw Error("No se ejecuta " + ruta + ": otros usuarios pueden modificarlo (" + Permisos(st.st_mode) +
                ")");
  }
  const std::string carpeta = CarpetaDe(ruta);
  const std::string ajena = EscrituraAjena(carpeta);
  if (!ajena.empty()) {
    throw Error("No se ejecuta " + ruta + ": otros usuarios pueden modificar su carpeta " + carpeta + " (" +
                ajena + ")");
  }
}

}  // namespace ocelar
