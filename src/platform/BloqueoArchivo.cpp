/*
 * Takes an exclusive flock on a file without waiting. open creates the file if needed, flock tries
 * the lock, and the descriptor that holds it passes to the returned object. A busy lock gives
 * null; other failures raise DataError.
 */
#include "platform/BloqueoArchivo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace ocelar {

std::unique_ptr<BloqueoArchivo> BloqueoArchivo::Tomar(const std::string& archivo) {
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    throw DataError("No se pudo abrir el archivo de bloqueo " + archivo + ": " + std::strerror(errno));
  }
  int resultado = 0;
  while ((resultado = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (resultado != 0) {
    // close can change errno, so the value is kept first.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw DataError("No se pudo bloquear " + archivo + ": " + std::strerror(error));
  }
  return std::unique_ptr<BloqueoArchivo>(new BloqueoArchivo(fd));
}

BloqueoArchivo::~BloqueoArchivo() { ::close(fd_); }

}  // namespace ocelar
