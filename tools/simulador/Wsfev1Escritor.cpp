/*
 * Builds SOAP answers as pugixml trees and serialises them without indentation. The constructor
 * lays down the envelope, body and the operation's two nested elements, callers hang children on
 * the inner one through the Agregar functions, and Texto then writes the tree out. Fault takes the
 * same path with a document of its own, so it needs no instance. Nodes are only handles into their
 * document and are valid no longer than it is.
 */
#include "simulador/Wsfev1Escritor.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "simulador/Wsfev1Lector.h"

namespace ocelar::sim {
namespace {

constexpr const char* kDeclaracion = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Builds soap:Envelope/soap:Body in doc and returns the body.
pugi::xml_node Sobre(pugi::xml_document& doc) {
  auto env = doc.append_child("soap:Envelope");
  env.append_attribute("xmlns:soap") = kNamespaceSoap11;
  env.append_attribute("xmlns:xsi") = kNamespaceXsi;
  env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  return env.append_child("soap:Body");
}

std::string Guardar(const pugi::xml_document& doc) {
  std::ostringstream s;
  s << kDeclaracion;
  // The declaration is already in the stream, so pugixml is told to leave out its own, which would
  // lack the encoding.
  doc.save(s, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return s.str();
}

std::string General(double v, int precision) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, precision);
  std::string s(b, r.ptr);
  for (auto& c : s) {
    if (c == 'e') c = 'E';
  }
  return s;
}

}  // namespace

Wsfev1Escritor::Wsfev1Escritor(std::string_view operacion) {
  const std::string op(operacion);
  auto respuesta = Sobre(doc_).append_child((op + "Response").c_str());
  // Children appended later carry no prefix and fall under this default namespace, so they need no
  // xmlns of their own.
  respuesta.append_attribute("xmlns") = kNamespaceFev1;
  resultado_ = respuesta.append_child((op + "Result").c_str());
}

std::string Wsfev1Escritor::Texto() const { return Guardar(doc_); }

std::string Wsfev1Escritor::Fault(std::string_view codigo, std::string_view texto) {
  pugi::xml_document doc;
  auto fault = Sobre(doc).append_child("soap:Fault");
  AgregarTexto(fault, "faultcode", codigo);
  AgregarTexto(fault, "faultstring", texto);
  fault.append_child("detail");
  return Guardar(doc);
}

pugi::xml_node AgregarElemento(pugi::xml_node padre, const char* nombre) {
  return padre.append_child(nombre);
}

pugi::xml_node AgregarTexto(pugi::xml_node padre, const char* nombre, std::string_view texto) {
  auto e = padre.append_child(nombre);
  // Empty text adds no text node. The copy supplies the terminating null that set_value needs and
  // a string_view may lack.
  if (!texto.empty()) e.append_child(pugi::node_pcdata).set_value(std::string(texto).c_str());
  return e;
}

pugi::xml_node AgregarEntero(pugi::xml_node padre, const char* nombre, std::int64_t valor) {
  return AgregarTexto(padre, nombre, std::to_string(valor));
}

pugi::xml_node AgregarDouble(pugi::xml_node padre, const char* nombre, double valor) {
  return AgregarTexto(padre, nombre, TextoDouble(valor));
}

pugi::xml_node AgregarAvisos(pugi::xml_node padre, const char* nombre, const char* item,
                             const std::vector<Wsfev1Aviso>& avisos) {
  // An empty avisos still yields the list element, without items.
  auto lista = padre.append_child(nombre);
  for (const auto& a : avisos) {
    auto e = lista.append_child(item);
    AgregarEntero(e, "Code", a.Code);
    AgregarTexto(e, "Msg", a.Msg);
  }
  return lista;
}

std::string TextoDouble(double valor) {
  if (std::isnan(valor)) return "NaN";
  if (std::isinf(valor)) return valor > 0 ? "INF" : "-INF";
  // Catches negative zero too, which would otherwise come out as "-0".
  if (valor == 0) return "0";
  std::string s = General(valor, 15);
  double leido = 0;
  std::from_chars(s.data(), s.data() + s.size(), leido);
  // 0.1 + 0.2 gives "0.3" at 15 digits, which reads back as another double, so 17 digits give
  // "0.30000000000000004".
  if (leido != valor) s = General(valor, 17);
  return s;
}

}  // namespace ocelar::sim
