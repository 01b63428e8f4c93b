/*
 * Turns a decoded answer into JSON by walking its class descriptor, so no type needs code of its
 * own. Valor handles an object or a list wrapper, Objeto adds the null case and calls Valor again
 * for nested ones, and Escalar converts the leaves. TextoJson then gives the text to print.
 */
#include "app/cli/JsonWsfev1.h"

#include <cstring>
#include <string>
#include <string_view>

#include "app/cli/TextoWsfev1.h"
#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/XmlValue.h"

namespace ocelar {
namespace {

using nlohmann::ordered_json;

ordered_json Valor(const TRemotable& objeto);

ordered_json Objeto(const TRemotable* objeto) {
  return objeto == nullptr ? ordered_json(nullptr) : Valor(*objeto);
}

// A scalar element's value from the text the writer would send, so that the JSON says what travels.
ordered_json Escalar(const ElementDescriptor& e, const TRemotable& objeto) {
  // The text may lie in this buffer, so the results below are copies and never views of it.
  ValueText buf;
  const std::string_view texto = e.text(objeto, buf);
  if (e.kind == ElementKind::String || std::strcmp(e.name, "Cuit") == 0) return std::string(texto);
  if (e.kind == ElementKind::Double) {
    double d = 0;
    if (!xml_value::ParseDouble(texto, d)) return std::string(texto);
    // A whole amount as the service writes it, 1000 and not 1000.0.
    std::int64_t entero = 0;
    // "1000" reads as an integer and leaves as 1000; "1000.5" does not, and leaves as the double.
    if (xml_value::ParseInteger(texto, entero)) return entero;
    return d;
  }
  std::int64_t n = 0;
  // A text that is not a number is passed on as it came instead of being dropped or failing.
  if (!xml_value::ParseInteger(texto, n)) return std::string(texto);
  return n;
}

ordered_json Valor(const TRemotable& objeto) {
  const auto& elementos = objeto.Descriptor().Elements();
  if (EsLista(objeto)) {
    // The wrapper's own element name is left out: its items become the list. EsLista must come
    // first, since elementos[0] is taken here as the array.
    const ElementDescriptor& e = elementos[0];
    ordered_json lista = ordered_json::array();
    const std::size_t n = e.count(objeto);
    for (std::size_t i = 0; i < n; ++i) lista.push_back(Objeto(e.item(objeto, i)));
    return lista;
  }
  ordered_json json = ordered_json::object();
  for (const ElementDescriptor& e : elementos) {
    // An element that is not specified gets no key at all, whereas a specified object that is null
    // gives null.
    if (!e.specified(objeto)) continue;
    switch (e.kind) {
      case ElementKind::Object:
        json[e.name] = Objeto(e.object(objeto));
        break;
      case ElementKind::Array: {
        ordered_json lista = ordered_json::array();
        for (std::size_t i = 0; i < e.count(objeto); ++i) lista.push_back(Objeto(e.item(objeto, i)));
        json[e.name] = lista;
        break;
      }
      default:
        json[e.name] = Escalar(e, objeto);
        break;
    }
  }
  return json;
}

}  // namespace

ordered_json JsonDe(const TRemotable& objeto) { return Valor(objeto); }

std::string TextoJson(const ordered_json& json) {
  return json.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

ordered_json JsonDe(const std::vector<AvisoWsfev1>& avisos) {
  ordered_json lista = ordered_json::array();
  for (const AvisoWsfev1& a : avisos) lista.push_back({{"Code", a.Code}, {"Msg", a.Msg}});
  return lista;
}

}  // namespace ocelar
