/*
 * Takes an flock lock on a file and hands it over as an object whose descriptor keeps it. Tomar
 * tries once; Esperar waits, blocking in the kernel without a token and trying again at intervals
 * with one. The descriptor is local until the lock is held, so a refused, failed or cancelled
 * attempt closes the file on its way out.
 */
#include "platform/BloqueoArchivo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

// flock again after EINTR; 0 or the errno.
int Bloquear(int fd, int operacion) {
  while (::flock(fd, operacion) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// O_CLOEXEC matters for the lock: a program started by this one would otherwise inherit the open
// file and keep the lock alive after this holder closes it. O_NOFOLLOW refuses an archivo that is
// itself a symbolic link.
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

std::unique_ptr<BloqueoArchivo> BloqueoArchivo::Esperar(const std::filesystem::path& archivo,
                                                        const TokenCancelacion* cancelacion) {
  const auto cancelada = [&] {
    return CancelledError("Se canceló la espera del archivo " + archivo.string() +
                          ", que otro programa de Ocelar tiene en uso");
  };
  Descriptor fd = Abrir(archivo.c_str(), 0600);
  if (!fd.Abierto()) return nullptr;
  if (cancelacion == nullptr) {
    // Bloquear starts again after a signal, so without a token a signal handler cannot end this
    // wait.
    if (Bloquear(fd.Get(), LOCK_EX) != 0) return nullptr;
    return std::unique_ptr<BloqueoArchivo>(new BloqueoArchivo(std::move(fd)));
  }
  // flock cannot watch the token: the lock is tried again every few milliseconds, and between tries the wait
  // is on the token's descriptor, which a cancel makes readable at once.
  for (;;) {
    const int error = Bloquear(fd.Get(), LOCK_EX | LOCK_NB);
    if (error == 0) return std::unique_ptr<BloqueoArchivo>(new BloqueoArchivo(std::move(fd)));
    if (error != EWOULDBLOCK) return nullptr;
    if (cancelacion->Cancelado()) throw cancelada();
    // The 20 ms timeout is what brings the loop back to try the lock when no cancel comes.
    pollfd despertar{cancelacion->Descriptor(), POLLIN, 0};
    (void)::poll(&despertar, 1, 20);
    if (cancelacion->Cancelado()) throw cancelada();
  }
}

}  // namespace ocelar
