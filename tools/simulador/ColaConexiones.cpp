/*
 * Serves each queued connection on a new thread between the two hooks. The thread sets `terminado`
 * as its last step, which lets a later enqueue join it with hardly any wait. shutdown joins
 * whatever threads remain.
 */
#include "simulador/ColaConexiones.h"

#include <utility>

namespace ocelar::sim {

ColaConexiones::ColaConexiones(std::function<void()> alIniciar, std::function<void()> alTerminar)
    : alIniciar_(std::move(alIniciar)), alTerminar_(std::move(alTerminar)) {}

ColaConexiones::~ColaConexiones() { shutdown(); }

void ColaConexiones::enqueue(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  // Threads of connections already closed are joined here, so a long run does not pile them up.
  for (auto it = hilos_.begin(); it != hilos_.end();) {
    if (it->terminado->load()) {
      it->hilo.join();
      it = hilos_.erase(it);
    } else {
      ++it;
    }
  }
  auto terminado = std::make_shared<std::atomic<bool>>(false);
  std::thread hilo([this, fn = std::move(fn), terminado] {
    alIniciar_();
    fn();
    alTerminar_();
    terminado->store(true);
  });
  hilos_.push_back(Hilo{std::move(hilo), std::move(terminado)});
}

void ColaConexiones::shutdown() {
  // The threads are moved out and joined without the mutex, so a connection that takes long to end
  // does not block the lock.
  std::list<Hilo> hilos;
  {
    std::lock_guard lock(mutex_);
    hilos.swap(hilos_);
  }
  for (auto& h : hilos) h.hilo.join();
}

}  // namespace ocelar::sim
