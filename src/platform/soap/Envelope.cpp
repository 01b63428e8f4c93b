/*
 * Writes and reads SOAP 1.1 envelopes with pugixml. WriteEnvelope builds the fixed frame and lets
 * a callback fill the Body. ReadEnvelope checks the reply in stages (well-formed XML, Envelope,
 * Body, Fault) and raises at the first that fails; otherwise it returns the Body's first element.
 * That node belongs to the caller's doc, which must outlive its use.
 */
#include "platform/soap/Envelope.h"
#include "platform/Texto.h"

#include <sstream>
#include <utility>

#include "platform/Errors.h"
#include "platform/XmlStringWriter.h"
#include "platform/soap/XmlNames.h"
#include "platform/soap/XmlValue.h"

namespace ocelar::soap {
namespace {

// The children of node as XML text; for a text-only node that is the (escaped) text.
std::string InnerXml(const pugi::xml_node& node) {
  std::string xml;
  XmlStringWriter writer(xml);
  // Raw format adds no indentation or line breaks. A null node has no children, so a fault without
  // a detail gives an empty string.
  for (pugi::xml_node child : node.children()) child.print(writer, "", pugi::format_raw);
  return xml;
}

// Passes over text and comments between the tags; the result is a null node when there is no
// element.
pugi::xml_node FirstElement(const pugi::xml_node& parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return {};
}

// Compares the namespace and not the prefix, so a service may write s:Body or soap:Body as long as
// the prefix is bound to the SOAP 1.1 namespace.
bool IsSoapElement(const pugi::xml_node& node, std::string_view localName) {
  return node.type() == pugi::node_element && LocalName(node) == localName &&
         NamespaceUri(node) == kSoapEnvNamespace;
}

}  // namespace

std::string WriteEnvelope(const std::function<void(pugi::xml_node body)>& fill) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node envelope = doc.append_child("soap:Envelope");
  envelope.append_attribute("xmlns:soap") = kSoapEnvNamespace;
  envelope.append_attribute("xmlns:xsi") = kXsiNamespace;
  envelope.append_attribute("xmlns:xsd") = kXsdNamespace;
  pugi::xml_node body = envelope.append_child("soap:Body");
  // An empty std::function would throw when called; skipping it leaves an empty Body.
  if (fill) fill(body);
  std::string bytes;
  XmlStringWriter writer(bytes);
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return bytes;
}

pugi::xml_node ReadEnvelope(std::string_view bytes, pugi::xml_document& doc) {
  doc.reset();
  // load_buffer parses a copy of its own, so the nodes do not depend on bytes after this call.
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
  if (!parsed) {
    // Empty or blank input has no root element and so fails to parse; it is told apart here to get
    // a clearer message than the parser's.
    if (Recortar(bytes, kBlancosXml).empty()) {
      throw ProtocolError("La respuesta del servicio llegó vacía");
    }
    throw ProtocolError(std::string("La respuesta del servicio no es XML bien formado: ") +
                        parsed.description() + " en la posición " + std::to_string(parsed.offset));
  }
  const pugi::xml_node envelope = doc.document_element();
  if (!IsSoapElement(envelope, "Envelope")) {
    throw ProtocolError("La respuesta del servicio no es un sobre SOAP 1.1: su elemento raíz es <" +
                        std::string(envelope.name()) + "> en el espacio de nombres \"" +
                        std::string(NamespaceUri(envelope)) + "\"");
  }
  pugi::xml_node body;
  for (pugi::xml_node child : envelope.children()) {
    if (IsSoapElement(child, "Body")) {
      // The first Body is taken, and any other child of the envelope, such as a Header, is passed
      // over.
      body = child;
      break;
    }
  }
  if (!body) throw ProtocolError("La respuesta del servicio es un sobre SOAP sin Body");
  const pugi::xml_node first = FirstElement(body);
  // With an empty Body first is a null node, which is not an element: the test fails and the null
  // node is returned, so the caller must check for it.
  if (IsSoapElement(first, "Fault")) {
    // The fault's own children are unqualified in SOAP 1.1; a prefixed one is taken all the same.
    throw SoapFault(std::string(xml_value::Trim(TextOf(ChildByLocalName(first, "faultcode")))),
                    std::string(xml_value::Trim(TextOf(ChildByLocalName(first, "faultstring")))),
                    InnerXml(ChildByLocalName(first, "detail")));
  }
  return first;
}

}  // namespace ocelar::soap
