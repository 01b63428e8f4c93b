#include "platform/BloqueoArchivo.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace ocelar {
namespace {

// flock again after EINTR; 0 or the errno.
int Bloquear(int fd, int operacion) {
  while (::flock(fd, operacion) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

Descriptor Abrir(const char* archivo, mode_t modo) {
  return Descriptor(::open(archivo, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, modo));
}

}  // namespace

std::unique_ptr<BloqueoArchivo> BloqueoArchivo::Tomar(const std::string& archivo) {
  Descriptor fd = Abrir(archivo.c_str(), 0666);
  if (!fd.Abierto()) {
    throw DataError("No se pudo abrir el archivo de bloqueo " + archivo + ": " + std::strerror(errno));
  }
  if (const int error = Bloquear(fd.Get(), LOCK_EX | LOCK_NB)) {
    if (error == EWOULDBLOCK) return nullptr;
    throw DataError("No se pudo bloquear " + archivo + ": " + std::strerror(error));
  }
  return std::unique_ptr<BloqueoArchivo>(new BloqueoArchivo(std::move(fd)));
}

std::unique_ptr<BloqueoArchivo> BloqueoArchivo::Esperar(const std::filesystem::path& archivo) {
  Descriptor fd = Abrir(archivo.c_str(), 0600);
  if (!fd.Abierto() || Bloquear(fd.Get(), LOCK_EX) != 0) return nullptr;
  return std::unique_ptr<BloqueoArchivo>(new BloqueoArchivo(std::move(fd)));
}

}  // namespace ocelar
