#pragma once
// The login ticket response that WSAA returns: only credentials.token and credentials.sign are read.
#include <string>

#include "wsaa/TTicketAccesoCustom.h"

namespace ocelar {

class TRespTicketAcceso : public TTicketAccesoCustom {
 public:
  using TTicketAccesoCustom::TTicketAccesoCustom;

  // "loginTicketResponse.credentials.token" / ".sign", the text unchanged; a missing element reads "" (an
  // empty response too); a root of another name raises XmlError `Node "loginTicketResponse" not found`.
  std::string token();
  std::string sign();
};

}  // namespace ocelar
