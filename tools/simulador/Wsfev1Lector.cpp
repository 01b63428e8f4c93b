/*
 * Parses a SOAP request and gives typed access to its elements. The constructor checks the
 * envelope and keeps the first element of the body; callers then walk down with Hijo and Hijos and
 * convert what they find with Long, Int, Short, Double or Texto. Names are compared after
 * resolving prefixes, so the client's choice of prefix does not matter. Failures leave as
 * Ilegible, and those tied to a place get a line and column counted over the kept copy of the
 * request, which must stay as it was received.
 */
#include "simulador/Wsfev1Lector.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ocelar::sim {
namespace {

constexpr const char* kNoLeido = "Server was unable to read request. ---> ";
constexpr const char* kFormato = "Input string was not in a correct format.";

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view SinBlancos(std::string_view s) {
  while (!s.empty() && EsBlanco(s.front())) s.remove_prefix(1);
  while (!s.empty() && EsBlanco(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Prefijo(std::string_view nombre) {
  const auto dos = nombre.find(':');
  return dos == std::string_view::npos ? std::string_view{} : nombre.substr(0, dos);
}

// The namespace bound to a prefix ("" for the default namespace) in scope at nodo.
std::string EspacioDelPrefijo(pugi::xml_node nodo, std::string_view prefijo) {
  // The xml prefix is bound by the XML standard itself and needs no declaration in the document.
  if (prefijo == "xml") return "http://www.w3.org/XML/1998/namespace";
  const std::string atributo = prefijo.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefijo);
  for (auto n = nodo; n; n = n.parent()) {
    if (n.type() != pugi::node_element) continue;
    // The nearest declaration wins, even an empty one: xmlns="" ends the walk and yields no
    // namespace instead of an outer one.
    if (const auto a = n.attribute(atributo.c_str())) return a.value();
  }
  // An undeclared prefix gives an empty namespace, which matches none of the expected ones.
  return {};
}

}  // namespace

Wsfev1Lector::Wsfev1Lector(std::string_view cuerpo) : texto_(cuerpo) {
  // load_buffer parses a copy of its own, so texto_ keeps the original bytes that ErrorEn later
  // counts through.
  const auto r = doc_.load_buffer(texto_.data(), texto_.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    std::size_t linea = 1, columna = 1;
    const auto hasta =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0)), texto_.size());
    for (std::size_t i = 0; i < hasta; ++i) {
      if (texto_[i] == '\n') {
        ++linea;
        columna = 1;
      } else {
        ++columna;
      }
    }
    throw Ilegible("soap:Client", std::string(kNoLeido) + "There is an error in XML document (" +
                                      std::to_string(linea) + ", " + std::to_string(columna) + "). ---> " +
                                      r.description());
  }
  const auto raiz = doc_.document_element();
  const auto espacio = EspacioDe(raiz);
  // SOAP 1.2 is tested first because the next check would also refuse it, but with the wrong fault
  // code.
  if (NombreLocal(raiz) == "Envelope" && espacio == kNamespaceSoap12) {
    throw Ilegible("soap:VersionMismatch",
                   std::string("Possible SOAP version mismatch: Envelope namespace ") + espacio +
                       " was unexpected. Expecting " + kNamespaceSoap11 + ".");
  }
  if (NombreLocal(raiz) != "Envelope" || espacio != kNamespaceSoap11) {
    throw Ilegible("soap:Client", std::string(kNoLeido) + ErrorEn(raiz) + " ---> <" +
                                      std::string(NombreLocal(raiz)) + " xmlns='" + espacio +
                                      "'> is not a SOAP envelope.");
  }
  pugi::xml_node body;
  // Passes over a Header or any other element before the first SOAP 1.1 Body.
  for (auto h = raiz.first_child(); h; h = h.next_sibling()) {
    if (h.type() == pugi::node_element && NombreLocal(h) == "Body" && EspacioDe(h) == kNamespaceSoap11) {
      body = h;
      break;
    }
  }
  if (!body)
    throw Ilegible("soap:Client", std::string(kNoLeido) + "The SOAP envelope holds no Body element.");
  // Takes the first element whatever its name or namespace. With an empty Body operacion_ stays an
  // empty handle and nothing is thrown, so the caller has to test it.
  for (auto h = body.first_child(); h; h = h.next_sibling()) {
    if (h.type() == pugi::node_element) {
      operacion_ = h;
      break;
    }
  }
}

std::string_view Wsfev1Lector::NombreLocal(pugi::xml_node nodo) {
  const std::string_view nombre = nodo.name();
  const auto dos = nombre.find(':');
  return dos == std::string_view::npos ? nombre : nombre.substr(dos + 1);
}

std::string Wsfev1Lector::EspacioDe(pugi::xml_node nodo) {
  return EspacioDelPrefijo(nodo, Prefijo(nodo.name()));
}

// An attribute without a prefix belongs to no namespace, so a plain nil is ignored. The prefix is
// resolved from the element itself, which lets it declare xsi and use it in the same tag. The
// first xsi:nil found decides.
bool Wsfev1Lector::EsNil(pugi::xml_node elemento) {
  for (const auto a : elemento.attributes()) {
    const std::string_view nombre = a.name();
    const auto dos = nombre.find(':');
    if (dos == std::string_view::npos || nombre.substr(dos + 1) != "nil") continue;
    if (EspacioDelPrefijo(elemento, nombre.substr(0, dos)) != kNamespaceXsi) continue;
    const auto valor = SinBlancos(a.value());
    return valor == "true" || valor == "1";
  }
  return false;
}

// An empty padre has no children and gives an empty handle, so calls can be nested without testing
// each level.
pugi::xml_node Wsfev1Lector::Hijo(pugi::xml_node padre, std::string_view nombre) const {
  for (auto h = padre.first_child(); h; h = h.next_sibling()) {
    if (h.type() == pugi::node_element && NombreLocal(h) == nombre && EspacioDe(h) == kNamespaceFev1) {
      // The first match settles the result: if it is nil, a later element of the same name is not
      // considered.
      return EsNil(h) ? pugi::xml_node{} : h;
    }
  }
  return {};
}

// Nil entries stay in the result, so a caller that must tell them apart has to ask EsNil for each.
std::vector<pugi::xml_node> Wsfev1Lector::Hijos(pugi::xml_node padre, std::string_view nombre) const {
  std::vector<pugi::xml_node> r;
  for (auto h = padre.first_child(); h; h = h.next_sibling()) {
    if (h.type() == pugi::node_element && NombreLocal(h) == nombre && EspacioDe(h) == kNamespaceFev1) {
      r.push_back(h);
    }
  }
  return r;
}

// Counts from the start of texto_ on each call, which is done only when an error is being
// reported. A node without a usable offset is placed at (1, 1).
std::string Wsfev1Lector::ErrorEn(pugi::xml_node nodo) const {
  std::size_t linea = 1, columna = 1;
  const auto offset = nodo.offset_debug();
  // offset_debug points at the element's name; the service counts from its '<'.
  const std::size_t hasta =
      offset > 0 ? std::min(static_cast<std::size_t>(offset - 1), texto_.size()) : std::size_t{0};
  for (std::size_t i = 0; i < hasta; ++i) {
    if (texto_[i] == '\n') {
      ++linea;
      columna = 1;
    } else {
      ++columna;
    }
  }
  return "There is an error in XML document (" + std::to_string(linea) + ", " + std::to_string(columna) +
         ").";
}

void Wsfev1Lector::Falla(pugi::xml_node elemento, const std::string& causa) const {
  throw Ilegible("soap:Client", std::string(kNoLeido) + ErrorEn(elemento) + " ---> " + causa);
}

// Joins text and CDATA pieces in order, so "12" followed by a CDATA "3" reads as "123". The
// default parse options drop text made only of white space, so such an element reads as empty.
std::string Wsfev1Lector::TextoSimple(pugi::xml_node elemento) const {
  std::string t;
  for (auto h = elemento.first_child(); h; h = h.next_sibling()) {
    if (h.type() == pugi::node_pcdata || h.type() == pugi::node_cdata) {
      t += h.value();
    } else if (h.type() == pugi::node_element) {
      Falla(elemento,
            "The 'ReadElementString' method can only be called on elements with simple or empty "
            "content.");
    }
  }
  return t;
}

// An absent element is 0, but one that is present and empty fails the format check. The digits are
// read as an unsigned magnitude because the lowest Int64 has a magnitude one above the highest
// positive value.
std::int64_t Wsfev1Lector::Long(pugi::xml_node elemento) const {
  if (!elemento) return 0;
  const std::string texto = TextoSimple(elemento);
  const auto s = SinBlancos(texto);
  // XmlConvert takes an optional sign, digits and surrounding white space, nothing else.
  std::string_view digitos = s;
  bool negativo = false;
  if (!digitos.empty() && (digitos.front() == '+' || digitos.front() == '-')) {
    negativo = digitos.front() == '-';
    digitos.remove_prefix(1);
  }
  if (digitos.empty() || digitos.find_first_not_of("0123456789") != std::string_view::npos)
    Falla(elemento, kFormato);
  std::uint64_t magnitud = 0;
  const auto [p, ec] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), magnitud);
  // The limit is 9223372036854775807, or 9223372036854775808 after a minus sign.
  const std::uint64_t limite =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negativo ? 1u : 0u);
  // Digits beyond even 64 unsigned bits make from_chars report an error, which gets the same
  // message as a magnitude over the limit.
  if (ec != std::errc{} || p != digitos.data() + digitos.size() || magnitud > limite) {
    Falla(elemento, "Value was either too large or too small for an Int64.");
  }
  // The lowest value is returned directly, since its magnitude has no positive Int64 to negate.
  if (negativo)
    return magnitud == limite ? std::numeric_limits<std::int64_t>::min()
                              : -static_cast<std::int64_t>(magnitud);
  return static_cast<std::int64_t>(magnitud);
}

// Goes through Long, so a number too big even for 64 bits is reported as an Int64 failure and only
// smaller ones as Int32.
std::int32_t Wsfev1Lector::Int(pugi::xml_node elemento) const {
  const auto v = Long(elemento);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    Falla(elemento, "Value was either too large or too small for an Int32.");
  }
  return static_cast<std::int32_t>(v);
}

std::int16_t Wsfev1Lector::Short(pugi::xml_node elemento) const {
  const auto v = Long(elemento);
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
    Falla(elemento, "Value was either too large or too small for an Int16.");
  }
  return static_cast<std::int16_t>(v);
}

double Wsfev1Lector::Double(pugi::xml_node elemento) const {
  if (!elemento) return 0;
  const std::string texto = TextoSimple(elemento);
  auto s = SinBlancos(texto);
  // These three spellings are matched exactly, case included, before the character filter below
  // would refuse them.
  if (s == "INF") return std::numeric_limits<double>::infinity();
  if (s == "-INF") return -std::numeric_limits<double>::infinity();
  if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  // from_chars accepts no leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Digits, one point, an exponent: from_chars would also take "inf" and "nan", which the service does not.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
    Falla(elemento, kFormato);
  double v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range) {
    Falla(elemento, "Value was either too large or too small for a Double.");
  }
  // Text left over after the number, as in "1.2.3", is a format error.
  if (ec != std::errc{} || p != s.data() + s.size()) Falla(elemento, kFormato);
  return v;
}

// Keeps absent and empty apart: no element gives nullopt, an empty one gives "". White space
// around the text is not trimmed here, unlike in the numeric readers.
std::optional<std::string> Wsfev1Lector::Texto(pugi::xml_node elemento) const {
  if (!elemento) return std::nullopt;
  return TextoSimple(elemento);
}

}  // namespace ocelar::sim
