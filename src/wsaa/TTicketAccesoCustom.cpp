/*
 * Fills in the header of a login ticket request by path, once the constructor has given the
 * document its declaration.
 */
#include "wsaa/TTicketAccesoCustom.h"

#include <charconv>

namespace ocelar {
namespace {

constexpr const char* kUniqueId = "loginTicketRequest.header.uniqueId";
constexpr const char* kGenerationTime = "loginTicketRequest.header.generationTime";
constexpr const char* kExpirationTime = "loginTicketRequest.header.expirationTime";

}  // namespace

TTicketAccesoCustom::TTicketAccesoCustom(const std::string& aXMLContent) : TXmlObject(aXMLContent) {
  pugi::xml_document& doc = XMLDoc();
  pugi::xml_node declaracion = doc.first_child();
  // XML allows a declaration only at the very start, hence the prepend. XMLContent writes none by
  // itself, so without this node the text would have no declaration.
  if (declaracion.type() != pugi::node_declaration) declaracion = doc.prepend_child(pugi::node_declaration);
  pugi::xml_attribute version = declaracion.attribute("version");
  if (!version) version = declaracion.prepend_attribute("version");
  version.set_value("1.0");
}

std::int32_t TTicketAccesoCustom::UniqueId() {
  const std::string texto = LeeTexto(kUniqueId);
  std::int32_t valor = 0;
  const char* fin = texto.data() + texto.size();
  const auto [ptr, ec] = std::from_chars(texto.data(), fin, valor);
  // Both tests are needed: "12a" yields 12 but stops before the end, and 2147483648 is out of
  // range; each reads 0.
  return (ec == std::errc() && ptr == fin) ? valor : 0;
}

void TTicketAccesoCustom::UniqueId(std::int32_t valor) { EscribeTexto(kUniqueId, std::to_string(valor)); }

void TTicketAccesoCustom::generationTime(FechaHora valor) {
  EscribeTexto(kGenerationTime, FormatoFecha(valor));
}

void TTicketAccesoCustom::expirationTime(FechaHora valor) {
  EscribeTexto(kExpirationTime, FormatoFecha(valor));
}

}  // namespace ocelar
