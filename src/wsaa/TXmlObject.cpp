/*
 * Holds an XML document and reads or writes element text by dotted path. The constructor lets in
 * blank text or a document with a single root. LeeTexto and EscribeTexto both find their element
 * with BuscaNodo and then have NodoTexto check that it holds nothing but one text node. The walk
 * creates missing elements, so even a read can change what XMLContent later returns.
 */
#include "wsaa/TXmlObject.h"

#include <set>

#include "platform/Errors.h"
#include "platform/Texto.h"
#include "platform/XmlStringWriter.h"
#include "platform/soap/XmlNames.h"

namespace ocelar {
namespace {

pugi::xml_node PrimerHijo(const pugi::xml_node& padre, std::string_view nombre) {
  for (pugi::xml_node hijo : padre.children()) {
    if (hijo.type() == pugi::node_element && nombre == hijo.name()) return hijo;
  }
  return {};
}

bool TieneRaiz(const pugi::xml_node& documento) {
  for (pugi::xml_node hijo : documento.children()) {
    if (hijo.type() == pugi::node_element) return true;
  }
  return false;
}

[[noreturn]] void NoEsTextoUnico(const pugi::xml_node& elemento) {
  throw XmlError("Element \"" + std::string(elemento.name()) + "\" does not contain a single text node");
}

// The element's only child when it is text; no child gives an empty handle; anything else raises.
pugi::xml_node NodoTexto(const pugi::xml_node& elemento) {
  const pugi::xml_node primero = elemento.first_child();
  if (!primero) return {};
  // Mixed content such as "a<b/>" raises here instead of giving back only its first part.
  if (!soap::IsText(primero) || primero.next_sibling()) NoEsTextoUnico(elemento);
  return primero;
}

// Finds an element that repeats an attribute name.
class AtributoRepetido : public pugi::xml_tree_walker {
 public:
  bool hallado = false;
  bool for_each(pugi::xml_node& n) override {
    // Names may recur on different elements, so the set starts empty for each one. Its views point
    // into the tree's own names, which the walk leaves untouched.
    nombres_.clear();
    for (pugi::xml_attribute a = n.first_attribute(); a && !hallado; a = a.next_attribute()) {
      hallado = !nombres_.insert(a.name()).second;
    }
    // Returning false ends the traversal at the first repeated name.
    return !hallado;
  }

 private:
  std::set<std::string_view> nombres_;
};

// What makes a parsed text not a well-formed document, or nullptr.
const char* FallaDeForma(pugi::xml_document& doc) {
  int raices = 0;
  for (pugi::xml_node hijo : doc.children()) {
    // Whitespace alone is dropped by the parser's default options, so a line break after the root
    // does not count as text.
    if (soap::IsText(hijo)) return "hay texto fuera del elemento raíz";
    if (hijo.type() == pugi::node_element) ++raices;
  }
  if (raices == 0) return "falta el elemento raíz";
  if (raices > 1) return "hay más de un elemento raíz";
  AtributoRepetido repetido;
  doc.traverse(repetido);
  if (repetido.hallado) return "un elemento repite un atributo";
  return nullptr;
}

}  // namespace

TXmlObject::TXmlObject(const std::string& aXMLContent) : FXmlDoc(std::make_unique<pugi::xml_document>()) {
  // The document stays without a root, and the first path walk may then create one of any name.
  if (Recortar(aXMLContent, kBlancosXml).empty()) return;
  // Parsed as a fragment so that what the parser would otherwise let pass silently (text beside the root, a
  // second root) stays in the tree and is refused below.
  const pugi::xml_parse_result r = FXmlDoc->load_buffer(
      aXMLContent.data(), aXMLContent.size(),
      pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment, pugi::encoding_utf8);
  if (!r) {
    throw XmlError(std::string("El texto no es XML bien formado: ") + r.description() + " en la posición " +
                   std::to_string(r.offset));
  }
  if (const char* falla = FallaDeForma(*FXmlDoc)) {
    FXmlDoc->reset();
    throw XmlError(std::string("El texto no es XML bien formado: ") + falla);
  }
}

TXmlObject::~TXmlObject() = default;

std::string TXmlObject::XMLContent() const {
  std::string texto;
  XmlStringWriter writer(texto);
  // format_no_declaration stops pugixml from adding a declaration of its own; a declaration node
  // already in the tree is still written.
  FXmlDoc->save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return texto;
}

pugi::xml_node TXmlObject::BuscaNodo(std::string_view path) { return BuscaNodo(*FXmlDoc, path); }

pugi::xml_node TXmlObject::BuscaNodo(pugi::xml_node start, std::string_view path) {
  pugi::xml_node actual = start;
  if (!actual) return {};
  std::size_t desde = 0;
  for (;;) {
    // For "a.b.c" the segments start at 0, 2 and 4, and the last one is known by finding no
    // further dot.
    const std::size_t punto = path.find('.', desde);
    const std::string segmento(
        path.substr(desde, punto == std::string_view::npos ? path.npos : punto - desde));
    pugi::xml_node hijo = PrimerHijo(actual, segmento);
    if (!hijo) {
      const bool esDocumento = actual.type() == pugi::node_document;
      // A second root would break the document, so with root "x" the path "a.b" raises, while
      // under "x" a missing child is simply added. An empty segment, as in "a..b", cannot name an
      // element and raises instead of being created.
      if (segmento.empty() || (esDocumento && TieneRaiz(actual))) {
        throw XmlError("Node \"" + segmento + "\" not found");
      }
      hijo = actual.append_child(segmento.c_str());
    }
    actual = hijo;
    if (punto == std::string_view::npos) return actual;
    desde = punto + 1;
  }
}

std::string TXmlObject::LeeTexto(std::string_view path) {
  // An element the walk has just created has no children, so a missing one reads as "".
  const pugi::xml_node texto = NodoTexto(BuscaNodo(path));
  return texto ? texto.value() : std::string();
}

void TXmlObject::EscribeTexto(std::string_view path, const std::string& texto) {
  pugi::xml_node elemento = BuscaNodo(path);
  pugi::xml_node nodo = NodoTexto(elemento);
  // An existing node is reused, so character data stays character data. New text is stored raw,
  // and characters such as "&" and "<" are escaped when the document is saved.
  if (!nodo) nodo = elemento.append_child(pugi::node_pcdata);
  nodo.set_value(texto.c_str());
}

}  // namespace ocelar
