#pragma once
// A setting of Ocelar.ini that cannot be used as it stands (a CUIT that is not a number): raised before any
// request is sent, so the user only has to correct the setting.
#include "platform/Errors.h"

namespace ocelar {

class ErrorConfiguracion : public Error {
 public:
  using Error::Error;
};

}  // namespace ocelar
