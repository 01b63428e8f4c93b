/*
 * Runs the work on its own thread and lets it borrow the window's thread through queued calls.
 * Ejecutar posts an action and sleeps until it is done or the bridge is abandoned; the work's end
 * is posted likewise, without a wait. The flag abandonado_, guarded by the bridge's mutex, decides
 * whether a queued call still acts, and shared ownership keeps the bridge alive for calls left in
 * the queue.
 */
#include "app/gui/TareaEnHilo.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {

void TareaEnHilo::Puente::Ejecutar(std::function<void()> accion) {
  struct Tarea {
    std::function<void()> accion;
    bool hecha = false;
    std::exception_ptr fallo;
  };
  auto tarea = std::make_shared<Tarea>();
  tarea->accion = std::move(accion);
  if (Abandonado()) throw CancelledError("La ventana ya no espera la consulta");
  // The task may still wait in the window's queue after the work gave up on it: it holds the bridge.
  const bool puesta = QMetaObject::invokeMethod(
      ventana_,
      [self = shared_from_this(), tarea] {
        if (self->Abandonado()) return;
        try {
          tarea->accion();
        } catch (...) {
          tarea->fallo = std::current_exception();
        }
        {
          // Set under the mutex, so that the change cannot fall between the waiter's test and its
          // sleep and lose the wake-up.
          std::lock_guard lock(self->mutex_);
          tarea->hecha = true;
        }
        self->cambio_.notify_all();
      },
      Qt::QueuedConnection);
  if (!puesta) throw CancelledError("La ventana ya no espera la consulta");
  std::unique_lock lock(mutex_);
  cambio_.wait(lock, [&] { return tarea->hecha || abandonado_; });
  if (!tarea->hecha) throw CancelledError("La ventana ya no espera la consulta");
  lock.unlock();
  if (tarea->fallo) std::rethrow_exception(tarea->fallo);
}

void TareaEnHilo::Puente::Abandonar() {
  {
    std::lock_guard lock(mutex_);
    abandonado_ = true;
  }
  cambio_.notify_all();
}

bool TareaEnHilo::Puente::Abandonado() {
  std::lock_guard lock(mutex_);
  return abandonado_;
}

TareaEnHilo::TareaEnHilo(QObject& ventana, std::shared_ptr<TokenCancelacion> cancelacion, Trabajo trabajo,
                         AlTerminar alTerminar)
    : cancelacion_(std::move(cancelacion)), puente_(std::make_shared<Puente>(ventana)) {
  hilo_ = std::thread([puente = puente_, trabajo = std::move(trabajo), alTerminar = std::move(alTerminar)] {
    std::exception_ptr fallo;
    try {
      trabajo(*puente);
    } catch (...) {
      // Carried to the window's thread, where the window shows it: no exception crosses the loop.
      fallo = std::current_exception();
    }
    // Held across the test and the post: Abandonar comes either before, and nothing is queued, or
    // after, and the queued call finds the flag set.
    std::lock_guard lock(puente->mutex_);
    if (puente->abandonado_) return;
    QMetaObject::invokeMethod(
        puente->ventana_,
        [puente, alTerminar, fallo] {
          if (puente->Abandonado()) return;
          alTerminar(fallo);
        },
        Qt::QueuedConnection);
  });
}

TareaEnHilo::~TareaEnHilo() {
  Cancelar();
  // Must come before the join: the work may be waiting for an action that only the window's thread
  // can run, and both would wait forever.
  puente_->Abandonar();
  if (hilo_.joinable()) hilo_.join();
}

void TareaEnHilo::Cancelar() noexcept {
  if (cancelacion_) cancelacion_->Cancelar();
}

}  // namespace ocelar
