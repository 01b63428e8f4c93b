/*
 * Turns the first SIGINT into a cancel request. The constructor saves the old action and publishes
 * the token in globals the handler can reach; the handler cancels the token and puts the old
 * action back, as the destructor does too.
 */
#include "platform/CancelacionPorInterrupcion.h"

#include <atomic>
#include <utility>

#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

std::atomic<TokenCancelacion*> gToken{nullptr};
struct sigaction gAnterior {};

// Only async-signal-safe steps: an atomic load, the token's own write, sigaction.
extern "C" void AlInterrumpir(int) {
  if (TokenCancelacion* token = gToken.load()) token->Cancelar();
  ::sigaction(SIGINT, &gAnterior, nullptr);
}

}  // namespace

CancelacionPorInterrupcion::CancelacionPorInterrupcion(std::shared_ptr<TokenCancelacion> token)
    : token_(std::move(token)) {
  struct sigaction actual {};
  ::sigaction(SIGINT, nullptr, &actual);
  if (actual.sa_handler == SIG_IGN || !token_) return;
  gAnterior = actual;
  // The saved action and the token must be in place before the handler, since a SIGINT may arrive
  // at once.
  gToken.store(token_.get());
  struct sigaction accion {};
  accion.sa_handler = AlInterrumpir;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &accion, nullptr);
  tomada_ = true;
}

CancelacionPorInterrupcion::~CancelacionPorInterrupcion() {
  if (!tomada_) return;
  ::sigaction(SIGINT, &gAnterior, nullptr);
  // Cleared after the handler is gone, while token_ still keeps the object alive.
  gToken.store(nullptr);
}

}  // namespace ocelar
