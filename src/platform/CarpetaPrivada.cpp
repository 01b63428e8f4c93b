/*
 * Makes a locked folder for one task, empties and removes it at the end, and clears folders whose
 * owners are gone. The flock on the folder itself is the sign of life: the constructor takes it
 * before the folder is used, and LimpiarAbandonadas empties a folder only after taking that lock.
 * The path is also recorded for removal at termination, until the destructor withdraws it.
 */
#include "platform/CarpetaPrivada.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/Terminacion.h"

namespace ocelar {
namespace {

constexpr std::string_view kPrefijo = "ocelar-privada-";

std::string ConBarra(std::string carpeta) {
  if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
  return carpeta;
}

// Everything in the folder open as fd (an empty folder in it too), each entry by its name within the folder,
// never through a link.
void Vaciar(int fd) {
  // fdopendir takes over the descriptor it is given and closedir closes it, so a copy is used;
  // closing the copy leaves fd open and the lock on it held.
  const int copia = ::dup(fd);
  if (copia < 0) return;
  DIR* dir = ::fdopendir(copia);
  if (dir == nullptr) {
    ::close(copia);
    return;
  }
  // Names are gathered first, so that entries are not removed while the folder is being read.
  std::vector<std::string> nombres;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view nombre = e->d_name;
    if (nombre != "." && nombre != "..") nombres.emplace_back(nombre);
  }
  ::closedir(dir);
  for (const std::string& nombre : nombres) {
    if (::unlinkat(fd, nombre.c_str(), 0) != 0 && errno == EISDIR)
      ::unlinkat(fd, nombre.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

CarpetaPrivada::CarpetaPrivada(const std::string& dentro) {
  const std::string base = ConBarra(dentro);
  // A start elsewhere may take the lock of a folder made but not yet locked, and remove it: then another.
  for (int intento = 0; intento < 8; ++intento) {
    std::string plantilla = base + std::string(kPrefijo) + "XXXXXX";
    if (::mkdtemp(plantilla.data()) == nullptr) {
      const int error = errno;
      throw Error("No se pudo crear una carpeta temporal en " + base + ": " + std::strerror(error));
    }
    Descriptor fd(::open(plantilla.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Abierto()) {
      ::rmdir(plantilla.c_str());
      continue;
    }
    while (::flock(fd.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    // No links left means that a cleaner removed the folder while this start was waiting for the
    // lock; the next turn makes a new one.
    if (::fstat(fd.Get(), &st) != 0 || st.st_nlink == 0) continue;
    ruta_ = plantilla + "/";
    bloqueo_ = std::move(fd);
    lugar_ = RecordarArchivoAlTerminar(plantilla.c_str());
    return;
  }
  throw Error("No se pudo crear una carpeta temporal en " + base);
}

CarpetaPrivada::~CarpetaPrivada() {
  // The lock outlives this body, since bloqueo_ is destroyed only afterwards, so no cleaner enters
  // while the folder is being emptied.
  OlvidarArchivoAlTerminar(lugar_);
  Vaciar(bloqueo_.Get());
  ::rmdir(ruta_.c_str());
}

int CarpetaPrivada::LimpiarAbandonadas(const std::string& dentro) {
  const std::string base = ConBarra(dentro);
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> candidatas;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view nombre = e->d_name;
    // mkdtemp replaces the six X, so a full name has 15 + 6 = 21 characters.
    if (nombre.substr(0, kPrefijo.size()) == kPrefijo && nombre.size() == kPrefijo.size() + 6)
      candidatas.emplace_back(nombre);
  }
  ::closedir(dir);
  int borradas = 0;
  for (const std::string& nombre : candidatas) {
    const std::string ruta = base + nombre;
    Descriptor fd(::open(ruta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.Abierto() || ::fstat(fd.Get(), &st) != 0 || st.st_uid != ::geteuid()) continue;
    // Held: the folder of a program still running.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    Vaciar(fd.Get());
    if (::rmdir(ruta.c_str()) == 0) ++borradas;
  }
  return borradas;
}

}  // namespace ocelar
