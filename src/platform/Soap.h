#pragma once
// The SOAP 1.1 layer: envelope writing and reading over pugixml, the registries of interfaces and message
// types, and the HTTP SOAP proxy THTTPRIO with its converter options and after-execute hook.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/HttpTransport.h"

namespace ocelar {

inline constexpr const char* kSoapEnvNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Converter options of a proxy, as bits of a set.
enum SoapConvertOption : std::uint32_t {
  soSendMultiRefObj = 1u << 0,
  soTryAllSchema = 1u << 1,
  soRootRefNodesToBody = 1u << 2,
  soSendUntyped = 1u << 3,
  soDontClearOutBoundHeaders = 1u << 4,
  soDocument = 1u << 5,
  soLiteralParams = 1u << 6,
  soUTF8InHeader = 1u << 7,
  soDontSendEmptyNodes = 1u << 8,
};

// Invocation options registered with an interface.
enum SoapInvokeOption : std::uint32_t {
  ioDefault = 0,
  ioDocument = 1u << 0,
  ioLiteral = 1u << 1,
};

namespace soap {

// A SOAP 1.1 envelope (prefix "soap") whose Body holds what fill adds to the body node; UTF-8 bytes with an
// XML declaration.
std::string WriteEnvelope(const std::function<void(pugi::xml_node body)>& fill);

// Parses an envelope into doc and returns the Body's first child element (empty handle for an empty Body).
// Raises SoapFault for a Fault (fault code as written, prefix kept; fault string; detail text), ProtocolError
// for text that is not XML or not a SOAP envelope. Namespaces are matched by URI, prefixes are free.
pugi::xml_node ReadEnvelope(std::string_view bytes, pugi::xml_document& doc);

// Local name of a node ("ns1:Foo" gives "Foo").
std::string_view LocalName(const pugi::xml_node& node);
// Namespace URI in scope for the node's prefix (or its default namespace).
std::string NamespaceUri(const pugi::xml_node& node);

}  // namespace soap

// Registry of invokable interfaces (namespace, encoding, default SOAP action, options, parameter names).
struct InterfaceRegistration {
  std::string name;
  std::string nameSpace;
  std::string encoding;
  std::string defaultSoapAction;  // may hold "%operationName%"
  std::uint32_t invokeOptions = ioDefault;
  std::map<std::string, std::pair<std::string, std::string>> externalParamNames;  // method -> (internal, external)
};

class InvRegistry {
 public:
  static InvRegistry& Instance();
  void RegisterInterface(const std::string& name, const std::string& nameSpace, const std::string& encoding);
  void RegisterDefaultSOAPAction(const std::string& name, const std::string& action);
  void RegisterInvokeOptions(const std::string& name, std::uint32_t options);  // ORed into what is there
  void RegisterExternalParamName(const std::string& name, const std::string& method, const std::string& internal,
                                 const std::string& external);
  // nullptr when the interface was not registered.
  const InterfaceRegistration* Find(const std::string& name) const;
  // The SOAP action of an operation: the default action with "%operationName%" replaced.
  std::string SoapAction(const std::string& name, const std::string& operation) const;

 private:
  std::map<std::string, InterfaceRegistration> interfaces_;
};

// Registry of message types: class name -> XML type name and namespace. Refuses a second registration of a
// name already taken (ProtocolError).
struct TypeRegistration {
  std::string className;
  std::string nameSpace;
  std::string xmlTypeName;
};

class RemClassRegistry {
 public:
  static RemClassRegistry& Instance();
  void RegisterXSClass(const std::string& className, const std::string& nameSpace, const std::string& xmlTypeName);
  const TypeRegistration* FindByClass(const std::string& className) const;
  const TypeRegistration* FindByXmlType(const std::string& nameSpace, const std::string& xmlTypeName) const;
  std::size_t Count() const noexcept { return byClass_.size(); }

 private:
  std::map<std::string, TypeRegistration> byClass_;
};

// The HTTP SOAP proxy: one transport (one kept-alive connection) for its life.
class THTTPRIO {
 public:
  THTTPRIO();  // the transport's default options (the system's trust anchors, 60 seconds)
  explicit THTTPRIO(HttpOptions options);
  ~THTTPRIO();
  THTTPRIO(const THTTPRIO&) = delete;
  THTTPRIO& operator=(const THTTPRIO&) = delete;

  const std::string& URL() const noexcept { return url_; }
  void SetURL(std::string url) { url_ = std::move(url); }

  std::uint32_t ConverterOptions = 0;  // SoapConvertOption bits

  // Sees the raw response body before it is decoded (operation name, bytes).
  std::function<void(const std::string& methodName, std::string_view responseBody)> OnAfterExecute;

  // One exchange: POSTs the envelope with "SOAPAction: \"<soapAction>\"" and the content type
  // text/xml; charset="utf-8", hands the raw body to OnAfterExecute, then decodes the envelope into
  // responseDoc and returns the Body's first child element. A fault (with any HTTP status) raises SoapFault;
  // another HTTP status than 200 raises TransportError naming host, status and reason; an undecodable body
  // raises ProtocolError.
  // reenvio Prohibido for an operation that changes something at the server (HttpTransport.h).
  pugi::xml_node Execute(const std::string& methodName, const std::string& soapAction,
                         const std::string& requestEnvelope, pugi::xml_document& responseDoc,
                         Reenvio reenvio = Reenvio::Permitido);

 private:
  std::string url_;
  std::unique_ptr<HttpTransport> transport_;
};

}  // namespace ocelar
