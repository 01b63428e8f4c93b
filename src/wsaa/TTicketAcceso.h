#pragma once
// The login ticket request that is signed and sent to WSAA.
#include <string>

#include "wsaa/TTicketAccesoCustom.h"

namespace ocelar {

// Every request starts as this text; its values are placeholders that are overwritten (the "%s" included).
inline constexpr const char* PlantillaTicketAcceso =
    "<loginTicketRequest "
    "version=\"1.0\"><header><uniqueId>4325399</uniqueId><generationTime>2011-01-19T12:00:00-03:"
    "00</generationTime><expirationTime>2011-01-20T12:10:00-03:00</expirationTime></header><service>%s</"
    "service>"
    "</loginTicketRequest>";

class TTicketAcceso : public TTicketAccesoCustom {
 public:
  using TTicketAccesoCustom::TTicketAccesoCustom;

  // "loginTicketRequest.service", the text unchanged.
  std::string service();
  void service(const std::string& valor);
};

}  // namespace ocelar
