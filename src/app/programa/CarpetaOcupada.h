#pragma once
// Another window or `ocelar-cli consultar` holds the program folder's table: "Ocelar ya está abierto en esta
// carpeta".
#include "platform/Errors.h"

namespace ocelar {

class CarpetaOcupada : public Error {
 public:
  CarpetaOcupada() : Error("Ocelar ya está abierto en esta carpeta") {}
};

}  // namespace ocelar
