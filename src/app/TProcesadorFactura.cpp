#include "app/TProcesadorFactura.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <pugixml.hpp>

#include "platform/Errors.h"

namespace ocelar {
namespace {

// From the document: the envelope (after the declaration), the body, the operation's response, its result,
// the voucher record.
constexpr std::array<int, 5> kRuta{1, 0, 0, 0, 0};
constexpr std::size_t kLargoNombre = 10;

std::string NombreNodo(const pugi::xml_node& nodo) {
  if (nodo.type() == pugi::node_document) return "el documento";
  return "el elemento \"" + std::string(nodo.name()) + "\"";
}

pugi::xml_node Hijo(const pugi::xml_node& padre, int posicion, std::size_t paso) {
  pugi::xml_node hijo = padre.first_child();
  for (int i = 0; i < posicion && hijo; ++i) hijo = hijo.next_sibling();
  if (!hijo) {
    throw XmlError("La respuesta no tiene la forma esperada: " + NombreNodo(padre) +
                   " no tiene nodo en la posición " + std::to_string(posicion) + " (paso " +
                   std::to_string(paso) + " de " + std::to_string(kRuta.size()) + " hacia el comprobante)");
  }
  return hijo;
}

// The element's text: that of its single text or CDATA child, empty without children.
std::string_view Texto(const pugi::xml_node& elemento) {
  const pugi::xml_node hijo = elemento.first_child();
  if (!hijo) return {};
  if (hijo.next_sibling() || (hijo.type() != pugi::node_pcdata && hijo.type() != pugi::node_cdata)) {
    throw XmlError("Element \"" + std::string(elemento.name()) + "\" does not contain a single text node");
  }
  return hijo.value();
}

bool EsBlancoOControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Recortar(std::string_view texto) {
  while (!texto.empty() && EsBlancoOControl(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && EsBlancoOControl(texto.back())) texto.remove_suffix(1);
  return texto;
}

// A 32-bit whole number, or 0 when the text is not one.
std::int32_t Entero(std::string_view texto) {
  texto = Recortar(texto);
  std::int32_t valor = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return ec == std::errc() && fin == texto.data() + texto.size() ? valor : 0;
}

// A decimal number with "." as separator, or 0 when the text is not one.
double Decimal(std::string_view texto) {
  texto = Recortar(texto);
  double valor = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return ec == std::errc() && fin == texto.data() + texto.size() && std::isfinite(valor) ? valor : 0;
}

}  // namespace

std::unique_ptr<TProcesadorFactura> TProcesadorFactura::Create(DataSet& aDataSet) {
  return std::make_unique<TProcesadorFactura>(aDataSet);
}

void TProcesadorFactura::Procesa(const std::string& aXmlR) {
  pugi::xml_document documento;
  const pugi::xml_parse_result resultado = documento.load_buffer(
      aXmlR.data(), aXmlR.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!resultado) {
    throw XmlError(std::string("La respuesta no es un XML válido: ") + resultado.description() +
                   " (posición " + std::to_string(resultado.offset) + ")");
  }

  pugi::xml_node nodo = documento;
  for (std::size_t paso = 0; paso < kRuta.size(); ++paso) nodo = Hijo(nodo, kRuta[paso], paso + 1);

  FDataSet.Append();
  for (pugi::xml_node hijo = nodo.first_child(); hijo; hijo = hijo.next_sibling()) {
    if (hijo.type() != pugi::node_element) continue;
    const std::string_view nombre = std::string_view(hijo.name()).substr(0, kLargoNombre);
    const int campo = FDataSet.FindField(nombre);
    if (campo < 0) continue;
    const std::string_view texto = Texto(hijo);
    switch (FDataSet.Field(campo).type) {
      case FieldType::Integer:
      case FieldType::LargeInt:
        FDataSet.SetInteger(campo, Entero(texto));
        break;
      case FieldType::Float:
        FDataSet.SetFloat(campo, Decimal(texto));
        break;
      default:
        if (texto.empty()) {
          FDataSet.SetNull(campo);
        } else {
          FDataSet.SetString(campo, texto);
        }
        break;
    }
  }
  FDataSet.Post();
}

}  // namespace ocelar
