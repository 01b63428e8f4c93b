#pragma once
// Ctrl+C as a request to stop: while the guard lives, the first SIGINT sets a cancel token, so that the call
// in flight ends at once and the program can end in order; a second SIGINT finds the action the program had
// before the guard (ending it).
#include <csignal>
#include <memory>

namespace ocelar {

class TokenCancelacion;

class CancelacionPorInterrupcion {
 public:
  // Takes SIGINT for the life of the guard, one guard at a time in the process. A program started with SIGINT
  // ignored (in the background of a script, under nohup) keeps it ignored.
  explicit CancelacionPorInterrupcion(std::shared_ptr<TokenCancelacion> token);
  // Gives SIGINT back its earlier action.
  ~CancelacionPorInterrupcion();
  CancelacionPorInterrupcion(const CancelacionPorInterrupcion&) = delete;
  CancelacionPorInterrupcion& operator=(const CancelacionPorInterrupcion&) = delete;

 private:
  std::shared_ptr<TokenCancelacion> token_;
  bool tomada_ = false;
};

}  // namespace ocelar
