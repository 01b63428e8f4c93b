#pragma once
// An export of the voucher grid that did not reach its file; the message names the file and the cause. A file
// that was there before is left as it was.
#include "platform/Errors.h"

namespace ocelar {

class ErrorExportacion : public Error {
 public:
  using Error::Error;
};

}  // namespace ocelar
