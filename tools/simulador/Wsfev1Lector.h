#pragma once
// Reading of a WSFEv1 request the way the service's deserializer reads it: the SOAP 1.1 envelope, then
// elements matched by local name within the service namespace. An element in another namespace (or
// unqualified) or with an unknown name is skipped; order is not enforced and the first occurrence of a single
// element wins; an element marked xsi:nil="true" reads as absent; a value that does not convert fails the
// whole request.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace ocelar::sim {

inline constexpr const char* kNamespaceFev1 = "http://ar.gov.afip.dif.FEV1/";
inline constexpr const char* kNamespaceSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kNamespaceSoap12 = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr const char* kNamespaceXsi = "http://www.w3.org/2001/XMLSchema-instance";

class Wsfev1Lector {
 public:
  // A request the service refuses to read: a SOAP fault with this code ("soap:Client",
  // "soap:VersionMismatch") and what() as its fault string.
  class Ilegible : public std::runtime_error {
   public:
    Ilegible(std::string codigo, const std::string& texto)
        : std::runtime_error(texto), codigo_(std::move(codigo)) {}
    const std::string& Codigo() const noexcept { return codigo_; }

   private:
    std::string codigo_;
  };

  // Parses the envelope and finds the body's first element. Raises Ilegible for text that is not XML, a root
  // that is not a SOAP 1.1 envelope, or an envelope without Body.
  explicit Wsfev1Lector(std::string_view cuerpo);
  Wsfev1Lector(const Wsfev1Lector&) = delete;
  Wsfev1Lector& operator=(const Wsfev1Lector&) = delete;

  // The first element inside soap:Body; an empty handle when the body is empty.
  pugi::xml_node Operacion() const noexcept { return operacion_; }

  // The first child of padre named nombre in the service namespace, not nil; an empty handle otherwise.
  pugi::xml_node Hijo(pugi::xml_node padre, std::string_view nombre) const;
  // Every child of padre named nombre in the service namespace, nil ones included, in document order.
  std::vector<pugi::xml_node> Hijos(pugi::xml_node padre, std::string_view nombre) const;

  // Values of simple elements; an empty handle reads as 0 or nullopt. A text that does not convert, or a
  // value out of the kind's range, raises Ilegible naming its position as the service does.
  std::int64_t Long(pugi::xml_node elemento) const;
  std::int32_t Int(pugi::xml_node elemento) const;
  std::int16_t Short(pugi::xml_node elemento) const;
  double Double(pugi::xml_node elemento) const;
  std::optional<std::string> Texto(pugi::xml_node elemento) const;

  // Shorthands for a child's value.
  std::int64_t Long(pugi::xml_node padre, std::string_view nombre) const { return Long(Hijo(padre, nombre)); }
  std::int32_t Int(pugi::xml_node padre, std::string_view nombre) const { return Int(Hijo(padre, nombre)); }
  std::int16_t Short(pugi::xml_node padre, std::string_view nombre) const {
    return Short(Hijo(padre, nombre));
  }
  double Double(pugi::xml_node padre, std::string_view nombre) const { return Double(Hijo(padre, nombre)); }
  std::optional<std::string> Texto(pugi::xml_node padre, std::string_view nombre) const {
    return Texto(Hijo(padre, nombre));
  }

  // "ns1:Foo" gives "Foo".
  static std::string_view NombreLocal(pugi::xml_node nodo);
  // The namespace URI in scope for the element's prefix, or its default namespace; empty when none.
  static std::string EspacioDe(pugi::xml_node nodo);
  static bool EsNil(pugi::xml_node elemento);

  // "There is an error in XML document (line, column)." for the node's place in the request.
  std::string ErrorEn(pugi::xml_node nodo) const;

 private:
  std::string TextoSimple(pugi::xml_node elemento) const;
  [[noreturn]] void Falla(pugi::xml_node elemento, const std::string& causa) const;

  std::string texto_;
  pugi::xml_document doc_;
  pugi::xml_node operacion_;
};

}  // namespace ocelar::sim
