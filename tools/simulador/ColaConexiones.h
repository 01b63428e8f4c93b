#pragma once
// The HTTP server's task queue: each accepted connection is served on a thread of its own, so that a held
// request never starves the others, between two hooks that run on that thread.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace ocelar::sim {

class ColaConexiones : public httplib::TaskQueue {
 public:
  // alIniciar runs on the connection's thread before the connection is served, alTerminar after it closed.
  ColaConexiones(std::function<void()> alIniciar, std::function<void()> alTerminar);
  ~ColaConexiones() override;  // shutdown()

  void enqueue(std::function<void()> fn) override;
  // Waits for every connection's thread.
  void shutdown() override;

 private:
  struct Hilo {
    std::thread hilo;
    std::shared_ptr<std::atomic<bool>> terminado;
  };

  std::function<void()> alIniciar_, alTerminar_;
  std::mutex mutex_;
  std::list<Hilo> hilos_;
};

}  // namespace ocelar::sim
