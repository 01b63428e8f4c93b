#pragma once
// Writing of WSFEv1 answers as the service's ASMX endpoint writes them: an XML declaration, soap:Envelope
// with the xsi and xsd declarations, the operation's response element carrying the service namespace as its
// default namespace, no white space between elements.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace ocelar::sim {

// An error (Err), event (Evt) or observation (Obs): a code and its message.
struct Wsfev1Aviso {
  std::int32_t Code = 0;
  std::string Msg;
};

class Wsfev1Escritor {
 public:
  // An envelope holding <operacionResponse><operacionResult/></operacionResponse>.
  explicit Wsfev1Escritor(std::string_view operacion);
  Wsfev1Escritor(const Wsfev1Escritor&) = delete;
  Wsfev1Escritor& operator=(const Wsfev1Escritor&) = delete;

  // The <operacionResult> element, to be filled in schema order.
  pugi::xml_node Resultado() const noexcept { return resultado_; }
  // The whole answer as UTF-8 bytes.
  std::string Texto() const;

  // A SOAP 1.1 fault answer (faultcode, faultstring, empty detail).
  static std::string Fault(std::string_view codigo, std::string_view texto);

 private:
  pugi::xml_document doc_;
  pugi::xml_node resultado_;
};

// Children appended to padre; each returns the new element.
pugi::xml_node AgregarElemento(pugi::xml_node padre, const char* nombre);
pugi::xml_node AgregarTexto(pugi::xml_node padre, const char* nombre, std::string_view texto);
pugi::xml_node AgregarEntero(pugi::xml_node padre, const char* nombre, std::int64_t valor);
pugi::xml_node AgregarDouble(pugi::xml_node padre, const char* nombre, double valor);
// A list element named nombre holding one item element per aviso (item "Err", "Evt" or "Obs").
pugi::xml_node AgregarAvisos(pugi::xml_node padre, const char* nombre, const char* item,
                             const std::vector<Wsfev1Aviso>& avisos);

// A double as the .NET runtime writes it in XML: the shortest of 15 significant digits that reads back the
// same, else 17; exponent form ("1E-05", "1E+15") where the general format uses it; "INF", "-INF", "NaN".
std::string TextoDouble(double valor);

}  // namespace ocelar::sim
