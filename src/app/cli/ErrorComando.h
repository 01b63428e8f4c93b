#pragma once
// A command's failure whose message has not been shown yet, with the exit status it leads to.
#include <cstdint>
#include <string>

#include "app/cli/CodigoSalida.h"
#include "platform/Errors.h"

namespace ocelar {

class ErrorComando : public Error {
 public:
  // codigoAfip: the code the services gave the failure (a login's), 0 for the program's own.
  ErrorComando(CodigoSalida codigo, const std::string& mensaje, std::int32_t codigoAfip = 0)
      : Error(mensaje), codigo_(codigo), codigoAfip_(codigoAfip) {}
  CodigoSalida Codigo() const noexcept { return codigo_; }
  std::int32_t CodigoAfip() const noexcept { return codigoAfip_; }

 private:
  CodigoSalida codigo_;
  std::int32_t codigoAfip_;
};

}  // namespace ocelar
