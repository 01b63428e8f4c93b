#pragma once
// The SOAP binding of WSAA: the service interface LoginCMS, its fault types, the start-up registration and
// the factory that attaches the interface to an HTTP SOAP proxy.
#include <memory>
#include <string>

#include "platform/Errors.h"

namespace ocelar {

class THTTPRIO;

// Namespace of the interface, of its elements (loginCms and in0 are both qualified) and of its types.
inline constexpr const char* kNamespaceLoginCms = "http://wsaa.view.sua.dvadac.desein.afip.gov";

// WSAA's one operation: in0 is the base64 CMS of a signed login ticket request; the result is the login
// ticket response document as XML text. A fault of the service raises SoapFault (`fault` when its detail
// names it).
class LoginCMS {
 public:
  virtual ~LoginCMS() = default;
  virtual std::string loginCms(const std::string& in0) = 0;
};

// The service's declared fault data type (no members).
class LoginFault {};

// The service's declared fault, a remote fault with fault code and fault string only.
class fault : public SoapFault {
 public:
  using SoapFault::SoapFault;
};

// Registers LoginCMS (namespace, "UTF-8", SOAP action "", document style) and the types LoginFault and fault.
// Runs once at start-up; further calls do nothing.
void RegistrarLoginCms1();

// Attaches LoginCMS to HTTPRIO, or to a new proxy that the result owns when HTTPRIO is null (a proxy passed
// in stays the caller's; a new one has the transport's default options). An empty addr means AFIP's WSAA test
// endpoint. WSDL mode is refused (ProtocolError), as is an interface that was never registered; no proxy is
// left behind when it raises.
std::unique_ptr<LoginCMS> GetLoginCMS(bool useWSDL = false, const std::string& addr = "",
                                      THTTPRIO* HTTPRIO = nullptr);

}  // namespace ocelar
