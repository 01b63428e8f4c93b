#pragma once
// Header of a login ticket request: uniqueId, generationTime and expirationTime under
// loginTicketRequest.header.
#include <cstdint>
#include <string>

#include "wsaa/FormatoFecha.h"
#include "wsaa/TXmlObject.h"

namespace ocelar {

class TTicketAccesoCustom : public TXmlObject {
 public:
  // Parses aXMLContent as TXmlObject does, then gives the document an XML declaration of version "1.0".
  explicit TTicketAccesoCustom(const std::string& aXMLContent);

  // "loginTicketRequest.header.uniqueId" as an integer; empty or non-numeric text reads 0.
  std::int32_t UniqueId();
  void UniqueId(std::int32_t valor);
  // "loginTicketRequest.header.generationTime" and ".expirationTime" in the FormatoFecha form (write only).
  void generationTime(FechaHora valor);
  void expirationTime(FechaHora valor);
};

}  // namespace ocelar
