#pragma once
// A piece of the window's work run on a thread of its own, so that the window repaints and answers (a click
// on "Cancelar", its closing) while a request or the login waits. What the work must do on the window's
// thread goes through its bridge and is waited for there; its end, and the failure that left it, are reported
// on the window's thread. No exception crosses the event loop.
#include <QObject>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ocelar {

class TokenCancelacion;

class TareaEnHilo {
 public:
  // The way from the work's thread to the window's.
  class Puente : public std::enable_shared_from_this<Puente> {
   public:
    explicit Puente(QObject& ventana) : ventana_(&ventana) {}
    // Runs accion on the window's thread and waits for it; its failure is raised here again. Once the window
    // stopped waiting for the work, raises CancelledError without running it.
    void Ejecutar(std::function<void()> accion);
    // Returns what funcion gives on the window's thread, as Ejecutar.
    template <class F>
    auto Valor(F funcion) {
      decltype(funcion()) valor{};
      Ejecutar([&valor, funcion] { valor = funcion(); });
      return valor;
    }

   private:
    friend class TareaEnHilo;
    // The window is going: nothing more runs there for the work, and a wait in Ejecutar gives up.
    void Abandonar();
    bool Abandonado();

    QObject* ventana_;  // outlives the work's thread
    std::mutex mutex_;
    std::condition_variable cambio_;
    bool abandonado_ = false;
  };

  // What runs on the work's thread.
  using Trabajo = std::function<void(Puente& puente)>;
  // Runs on the window's thread once the work has ended, with the failure that left it (null when none).
  using AlTerminar = std::function<void(std::exception_ptr fallo)>;

  // Starts trabajo at once on a new thread. ventana must outlive the object. cancelacion is the work's token
  // (null: it cannot be stopped).
  TareaEnHilo(QObject& ventana, std::shared_ptr<TokenCancelacion> cancelacion, Trabajo trabajo,
              AlTerminar alTerminar);
  // Sets the token and waits for the thread. A call of the work still waiting for the window's thread gives
  // up (CancelledError inside the work), so this never waits on the window, and alTerminar does not run.
  ~TareaEnHilo();
  TareaEnHilo(const TareaEnHilo&) = delete;
  TareaEnHilo& operator=(const TareaEnHilo&) = delete;

  // Sets the work's token: the call in flight ends at once.
  void Cancelar() noexcept;

 private:
  std::shared_ptr<TokenCancelacion> cancelacion_;
  std::shared_ptr<Puente> puente_;
  std::thread hilo_;
};

}  // namespace ocelar
