#include "platform/TokenCancelacion.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/Errors.h"

namespace ocelar {

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the token");

TokenCancelacion::TokenCancelacion() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw Error(std::string("No se pudo preparar la cancelación: ") + std::strerror(errno));
}

TokenCancelacion::~TokenCancelacion() { ::close(fd_); }

void TokenCancelacion::Cancelar() noexcept {
  if (cancelado_.exchange(true, std::memory_order_acq_rel)) return;
  const std::uint64_t uno = 1;
  // The counter cannot overflow with one write, so the only failure left is EINTR.
  while (::write(fd_, &uno, sizeof uno) < 0 && errno == EINTR) {
  }
}

void TokenCancelacion::Verificar() const {
  if (Cancelado()) throw CancelledError("Operación cancelada");
}

}  // namespace ocelar
