/*
 * Closes an owned descriptor at most once: the field turns -1 before close() runs, whatever its
 * result.
 */
#include "platform/Descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace ocelar {

void Descriptor::Reset(int fd) noexcept {
  Cerrar();
  fd_ = fd;
}

int Descriptor::Cerrar() noexcept {
  if (fd_ < 0) return 0;
  const int r = ::close(std::exchange(fd_, -1));
  return r == 0 ? 0 : errno;
}

}  // namespace ocelar
