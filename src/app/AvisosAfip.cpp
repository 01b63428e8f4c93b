/*
 * Parses a service answer as XML and collects its notices by searching for the Events element and
 * then matching names without their namespace prefixes.
 */
#include "app/AvisosAfip.h"

#include <pugixml.hpp>

#include <cstring>

namespace ocelar {
namespace {

// Cuts at the last colon, so "ns:Evt" gives "Evt"; the pointer leads into the document's own
// memory.
const char* NombreLocal(const pugi::xml_node& nodo) {
  const char* nombre = nodo.name();
  const char* dospuntos = std::strrchr(nombre, ':');
  return dospuntos != nullptr ? dospuntos + 1 : nombre;
}

pugi::xml_node Hijo(const pugi::xml_node& padre, const char* local) {
  for (pugi::xml_node hijo : padre.children())
    if (hijo.type() == pugi::node_element && std::strcmp(NombreLocal(hijo), local) == 0) return hijo;
  return {};
}

}  // namespace

std::vector<AvisoAfip> AvisosDeRespuesta(std::string_view cuerpo) {
  std::vector<AvisoAfip> avisos;
  pugi::xml_document documento;
  if (!documento.load_buffer(cuerpo.data(), cuerpo.size(), pugi::parse_default, pugi::encoding_utf8)) return avisos;
  // Events is a child of the operation's result element: look for the first one in document order.
  const pugi::xml_node eventos = documento.find_node([](const pugi::xml_node& nodo) {
    return nodo.type() == pugi::node_element && std::strcmp(NombreLocal(nodo), "Events") == 0;
  });
  // When no Events was found the node is null and has no children, so the list stays empty.
  for (pugi::xml_node evt : eventos.children()) {
    if (evt.type() != pugi::node_element || std::strcmp(NombreLocal(evt), "Evt") != 0) continue;
    // A missing Code or Msg gives an empty string, not a skipped notice.
    avisos.push_back({Hijo(evt, "Code").text().get(), Hijo(evt, "Msg").text().get()});
  }
  return avisos;
}

}  // namespace ocelar
