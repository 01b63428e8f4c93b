#include "platform/soap/THTTPRIO.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/soap/Envelope.h"

namespace ocelar {

THTTPRIO::THTTPRIO() : THTTPRIO(HttpOptions{}) {}

THTTPRIO::THTTPRIO(HttpOptions options) : transport_(std::make_unique<HttpTransport>(std::move(options))) {}

THTTPRIO::~THTTPRIO() = default;

pugi::xml_node THTTPRIO::Execute(const std::string& methodName, const std::string& soapAction,
                                 const std::string& requestEnvelope, pugi::xml_document& responseDoc,
                                 Reenvio reenvio) {
  lastMethod_ = methodName;
  if (url_.empty()) throw TransportError("No se indicó la dirección del servicio para " + methodName);
  const HttpResponse response = transport_->Post(url_, "text/xml; charset=\"utf-8\"",
                                                 "\"" + soapAction + "\"", requestEnvelope, reenvio);
  if (OnAfterExecute) OnAfterExecute(methodName, response.body);
  if (response.status != 200) {
    // A fault travels with status 500; any other answer that is not 200 is a failure of the HTTP exchange.
    try {
      pugi::xml_document scratch;
      soap::ReadEnvelope(response.body, scratch);
    } catch (const SoapFault& fault) {
      const std::string& code = fault.FaultCode();
      const std::size_t dosPuntos = code.rfind(':');
      if (response.status == 500 &&
          code.substr(dosPuntos == std::string::npos ? 0 : dosPuntos + 1) == "Server")
        throw TransientSoapFault(fault.FaultCode(), fault.FaultString(), fault.Detail());
      throw;
    } catch (const ProtocolError&) {
    }
    std::string message =
        "El servidor " + HostDeUrl(url_) + " respondió HTTP " + std::to_string(response.status);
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
