#include "platform/CerrojoArchivo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ocelar {

CerrojoArchivo::CerrojoArchivo(const std::filesystem::path& archivo) {
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  int r = 0;
  while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

CerrojoArchivo::~CerrojoArchivo() {
  // Closing the only descriptor of the open file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

CerrojoArchivo::CerrojoArchivo(CerrojoArchivo&& otro) noexcept : fd_(otro.fd_) { otro.fd_ = -1; }

}  // namespace ocelar
