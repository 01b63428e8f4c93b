#pragma once
// A request to stop one operation, shared by whoever may ask for it (a button, the closing of a window, a
// signal) and by the waits it must end at once (a transfer in flight, the signing tool's run). Once set it
// stays set: an operation takes a fresh token.
#include <atomic>
#include <chrono>

namespace ocelar {

class TokenCancelacion {
 public:
  // Raises Error when the descriptor behind it cannot be made.
  TokenCancelacion();
  ~TokenCancelacion();
  TokenCancelacion(const TokenCancelacion&) = delete;
  TokenCancelacion& operator=(const TokenCancelacion&) = delete;

  // Sets the token and wakes every wait on Descriptor(). Async-signal-safe, so a signal handler may call it;
  // a second call does nothing more.
  void Cancelar() noexcept;
  bool Cancelado() const noexcept { return cancelado_.load(std::memory_order_acquire); }
  // Readable (POLLIN) from the moment the token is set, for a poll() beside the descriptors a wait watches.
  // It is never read, so it stays readable for every waiter.
  int Descriptor() const noexcept { return fd_; }
  // Raises CancelledError once the token is set.
  void Verificar() const;

 private:
  std::atomic<bool> cancelado_{false};
  int fd_ = -1;
};

// Waits `tiempo`, or raises CancelledError as soon as the token is set; a null token makes it a plain wait.
void Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion* token);

// Waits until a or b is set.
void EsperarCualquiera(const TokenCancelacion& a, const TokenCancelacion& b);

}  // namespace ocelar
