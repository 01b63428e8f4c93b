/*
 * Writes SOAP 1.1 envelopes, posts them and turns an answer into either the first element of its
 * Body or an exception. A request envelope goes to THTTPRIO::Execute, which needs an address set
 * beforehand, sends it through its transport, shows the raw answer to the hook and hands it to
 * ReadEnvelope. Envelope, Body and Fault are matched by local name and namespace URI, so reading
 * does not depend on the prefixes a server picks. The two registries are process-wide maps without
 * a lock, filled by the Register calls and read by the lookups.
 */
#include "platform/Soap.h"

#include <sstream>
#include <utility>

#include "platform/Errors.h"
#include "platform/XmlStringWriter.h"

namespace ocelar {
namespace soap {
namespace {

constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Every text and character-data child, joined.
std::string TextOf(const pugi::xml_node& node) {
  // A parser node holds one run of text, so "ab<![CDATA[c]]>" has two and gives "abc"; text inside
  // child elements is not taken.
  std::string text;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

std::string Trim(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The children of node as XML text; for a text-only node that is the (escaped) text.
std::string InnerXml(const pugi::xml_node& node) {
  std::string xml;
  XmlStringWriter writer(xml);
  for (pugi::xml_node child : node.children()) child.print(writer, "", pugi::format_raw);
  return xml;
}

pugi::xml_node FirstElement(const pugi::xml_node& parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

// Ignores the namespace. An empty handle stands for not found; TextOf and InnerXml turn it into an
// empty string, so a fault without a detail is still reported.
pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return {};
}

bool IsSoapElement(const pugi::xml_node& node, std::string_view localName) {
  // An empty handle is not an element and gives false, which lets ReadEnvelope test the first
  // child of an empty Body without a check.
  return node.type() == pugi::node_element && LocalName(node) == localName && NamespaceUri(node) == kSoapEnvNamespace;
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
  // The handle refers to a node of the local document, so fill must not keep it after returning.
  if (fill) fill(body);
  std::string bytes;
  XmlStringWriter writer(bytes);
  // The document already starts with a declaration, so save adds none of its own.
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return bytes;
}

// The returned node belongs to doc, which must outlive every use of it; the parser copies bytes,
// so those may go. What doc held before is lost even when the call throws.
pugi::xml_node ReadEnvelope(std::string_view bytes, pugi::xml_document& doc) {
  doc.reset();
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
  if (!parsed) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
      throw ProtocolError("La respuesta del servicio llegó vacía");
    }
    throw ProtocolError(std::string("La respuesta del servicio no es XML bien formado: ") + parsed.description() +
                        " en la posición " + std::to_string(parsed.offset));
  }
  const pugi::xml_node envelope = doc.document_element();
  if (!IsSoapElement(envelope, "Envelope")) {
    throw ProtocolError("La respuesta del servicio no es un sobre SOAP 1.1: su elemento raíz es <" +
                        std::string(envelope.name()) + "> en el espacio de nombres \"" + NamespaceUri(envelope) +
                        "\"");
  }
  pugi::xml_node body;
  for (pugi::xml_node child : envelope.children()) {
    if (IsSoapElement(child, "Body")) {
      body = child;
      break;
    }
  }
  if (!body) throw ProtocolError("La respuesta del servicio es un sobre SOAP sin Body");
  const pugi::xml_node first = FirstElement(body);
  if (IsSoapElement(first, "Fault")) {
    // The fault's own children are unqualified in SOAP 1.1; a prefixed one is taken all the same.
    throw SoapFault(Trim(TextOf(ChildByLocalName(first, "faultcode"))),
                    Trim(TextOf(ChildByLocalName(first, "faultstring"))),
                    InnerXml(ChildByLocalName(first, "detail")));
  }
  return first;
}

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NamespaceUri(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  const std::string prefix(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon));
  if (prefix == "xml") return kXmlNamespace;
  const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
  // Climbs from the node towards the root, and the nearest declaration wins: for "soap:Body" it
  // looks for "xmlns:soap" on Body, then on Envelope. An undeclared prefix gives an empty string.
  for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
    if (const pugi::xml_attribute a = n.attribute(attribute.c_str())) return a.value();
  }
  return {};
}

}  // namespace soap

InvRegistry& InvRegistry::Instance() {
  static InvRegistry registry;
  return registry;
}

// Like the other Register calls, creates the entry when the name is new, so they may come in any
// order; an action or options already registered are kept.
void InvRegistry::RegisterInterface(const std::string& name, const std::string& nameSpace,
                                    const std::string& encoding) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.nameSpace = nameSpace;
  r.encoding = encoding;
}

void InvRegistry::RegisterDefaultSOAPAction(const std::string& name, const std::string& action) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.defaultSoapAction = action;
}

void InvRegistry::RegisterInvokeOptions(const std::string& name, std::uint32_t options) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.invokeOptions |= options;
}

void InvRegistry::RegisterExternalParamName(const std::string& name, const std::string& method,
                                            const std::string& internal, const std::string& external) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.externalParamNames[method] = {internal, external};
}

// The pointer stays good as later entries are added, since map nodes do not move and no method
// here removes one.
const InterfaceRegistration* InvRegistry::Find(const std::string& name) const {
  const auto it = interfaces_.find(name);
  return it == interfaces_.end() ? nullptr : &it->second;
}

std::string InvRegistry::SoapAction(const std::string& name, const std::string& operation) const {
  const InterfaceRegistration* r = Find(name);
  if (r == nullptr) return {};
  std::string action = r->defaultSoapAction;
  static constexpr std::string_view kPlaceholder = "%operationName%";
  // The search resumes after the inserted text, so an operation name that itself held the
  // placeholder could not loop forever. "urn:%operationName%" with FEDummy gives "urn:FEDummy".
  for (std::size_t at = action.find(kPlaceholder); at != std::string::npos;
       at = action.find(kPlaceholder, at + operation.size())) {
    action.replace(at, kPlaceholder.size(), operation);
  }
  return action;
}

RemClassRegistry& RemClassRegistry::Instance() {
  static RemClassRegistry registry;
  return registry;
}

void RemClassRegistry::RegisterXSClass(const std::string& className, const std::string& nameSpace,
                                       const std::string& xmlTypeName) {
  // The class name alone must be unique; two classes may share an XML type. The throw comes before
  // the map changes, so the first registration stands.
  if (byClass_.count(className) != 0) {
    throw ProtocolError("El tipo " + className + " ya está registrado en la capa SOAP");
  }
  byClass_.emplace(className, TypeRegistration{className, nameSpace, xmlTypeName});
}

const TypeRegistration* RemClassRegistry::FindByClass(const std::string& className) const {
  const auto it = byClass_.find(className);
  return it == byClass_.end() ? nullptr : &it->second;
}

const TypeRegistration* RemClassRegistry::FindByXmlType(const std::string& nameSpace,
                                                        const std::string& xmlTypeName) const {
  // Goes through the map in class-name order, so when classes share an XML type the one whose name
  // sorts first is returned.
  for (const auto& [name, registration] : byClass_) {
    if (registration.nameSpace == nameSpace && registration.xmlTypeName == xmlTypeName) return &registration;
  }
  return nullptr;
}

THTTPRIO::THTTPRIO() : THTTPRIO(HttpOptions{}) {}

THTTPRIO::THTTPRIO(HttpOptions options) : transport_(std::make_unique<HttpTransport>(std::move(options))) {}

THTTPRIO::~THTTPRIO() = default;

pugi::xml_node THTTPRIO::Execute(const std::string& methodName, const std::string& soapAction,
                                 const std::string& requestEnvelope, pugi::xml_document& responseDoc,
                                 Reenvio reenvio) {
  if (url_.empty()) throw TransportError("No se indicó la dirección del servicio para " + methodName);
  const HttpResponse response =
      transport_->Post(url_, "text/xml; charset=\"utf-8\"", "\"" + soapAction + "\"", requestEnvelope, reenvio);
  // Runs before the status is looked at, so the hook also sees the bodies of error answers; it
  // does not run when Post throws.
  if (OnAfterExecute) OnAfterExecute(methodName, response.body);
  if (response.status != 200) {
    // A fault travels with status 500; any other answer that is not 200 is a failure of the HTTP exchange.
    try {
      // Parsed into a document of its own, so responseDoc stays untouched when the status is not
      // 200. A fault is passed on to the caller; a body that is not an envelope, or an envelope
      // without a fault, goes on to the HTTP error below.
      pugi::xml_document scratch;
      soap::ReadEnvelope(response.body, scratch);
    } catch (const SoapFault&) {
      throw;
    } catch (const ProtocolError&) {
    }
    std::string message = "El servidor " + HostDeUrl(url_) + " respondió HTTP " + std::to_string(response.status);
    if (!response.reason.empty()) message += " " + response.reason;
    // Without a fault, a server error or a request to slow down may pass: whether to try again is the
    // caller's.
    if (response.status >= 500 || response.status == 429)
      throw TransientTransportError(message + " a " + methodName, response.status);
    throw TransportError(message + " a " + methodName);
  }
  return soap::ReadEnvelope(response.body, responseDoc);
}

}  // namespace ocelar
