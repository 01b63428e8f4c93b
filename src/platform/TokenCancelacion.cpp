/*
 * Pairs an atomic flag with an eventfd that poll can watch. Cancelar sets the flag before it
 * writes the descriptor, so a wait woken by that write finds the flag set. Both waits loop on the
 * flag, so a poll that returns early just goes round again.
 */
#include "platform/TokenCancelacion.h"

#include <poll.h>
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

void Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion* token) {
  const auto hasta = std::chrono::steady_clock::now() + tiempo;
  for (;;) {
    // Checked before the time left, so a set token raises even when tiempo is zero or has run out.
    if (token != nullptr) token->Verificar();
    // Recomputed from a fixed deadline, so an interrupted poll does not lengthen the pause; a
    // remainder under 1 ms truncates to 0 and ends it.
    const auto falta =
        std::chrono::duration_cast<std::chrono::milliseconds>(hasta - std::chrono::steady_clock::now());
    if (falta.count() <= 0) return;
    pollfd fd{token != nullptr ? token->Descriptor() : -1, POLLIN, 0};
    ::poll(&fd, token != nullptr ? 1 : 0, static_cast<int>(falta.count()));
  }
}

void EsperarCualquiera(const TokenCancelacion& a, const TokenCancelacion& b) {
  pollfd fds[2] = {{a.Descriptor(), POLLIN, 0}, {b.Descriptor(), POLLIN, 0}};
  while (!a.Cancelado() && !b.Cancelado()) ::poll(fds, 2, -1);
}

}  // namespace ocelar
