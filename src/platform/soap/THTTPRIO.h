#pragma once
// The HTTP SOAP proxy THTTPRIO with its converter options and after-execute hook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/HttpTransport.h"
#include "platform/soap/Options.h"

namespace ocelar {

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
  // A server fault ("Server" as the fault code's local part) with HTTP 500 raises TransientSoapFault.
  // reenvio Prohibido for an operation that changes something at the server (HttpTransport.h).
  pugi::xml_node Execute(const std::string& methodName, const std::string& soapAction,
                         const std::string& requestEnvelope, pugi::xml_document& responseDoc,
                         Reenvio reenvio = Reenvio::Permitido);

  // The methodName of the last Execute, whatever its outcome; empty before any.
  const std::string& LastMethod() const noexcept { return lastMethod_; }

 private:
  std::string url_;
  std::string lastMethod_;
  std::unique_ptr<HttpTransport> transport_;
};

}  // namespace ocelar
