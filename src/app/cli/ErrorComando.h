#pragma once
// A command's failure whose message has not been shown yet, with the exit status it leads to.
#include <stdexcept>
#include <string>

#include "app/cli/CodigoSalida.h"

namespace ocelar {

class ErrorComando : public std::runtime_error {
 public:
  ErrorComando(CodigoSalida codigo, const std::string& mensaje)
      : std::runtime_error(mensaje), codigo_(codigo) {}
  CodigoSalida Codigo() const noexcept { return codigo_; }

 private:
  CodigoSalida codigo_;
};

}  // namespace ocelar
