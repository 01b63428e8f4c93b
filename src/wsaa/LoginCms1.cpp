/*
 * Calls WSAA's loginCms over SOAP: wraps the signed request in an envelope, sends it through a
 * THTTPRIO and takes the ticket text out of the answer. RegistrarLoginCms1 has to run before
 * GetLoginCMS, which looks the interface up in InvRegistry and passes the registration to the
 * LoginCMSRIO it returns. That object keeps references to the proxy and to the registration, so a
 * proxy supplied by the caller must outlive it.
 */
#include "wsaa/LoginCms1.h"

#include <mutex>
#include <utility>

#include "platform/Runtime.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/InvRegistry.h"
#include "platform/soap/RemClassRegistry.h"
#include "platform/soap/THTTPRIO.h"
#include "platform/soap/XmlNames.h"

namespace ocelar {
namespace {

constexpr const char* kInterfaz = "LoginCMS";

// True when the fault's detail carries the service's declared fault element.
bool DetalleNombraFault(const std::string& detalle) {
  if (detalle.empty()) return false;
  // Detail that does not parse counts as no match, so the caller still gets the plain SoapFault.
  // Fragment mode accepts several top-level elements as well as loose text.
  pugi::xml_document doc;
  if (!doc.load_buffer(detalle.data(), detalle.size(), pugi::parse_default | pugi::parse_fragment,
                       pugi::encoding_utf8)) {
    return false;
  }
  for (pugi::xml_node hijo : doc.children()) {
    if (hijo.type() == pugi::node_element && soap::LocalName(hijo) == "fault") return true;
  }
  return false;
}

class LoginCMSRIO final : public LoginCMS {
 public:
  LoginCMSRIO(THTTPRIO& rio, std::unique_ptr<THTTPRIO> propio, const InterfaceRegistration& registro)
      : rio_(rio), propio_(std::move(propio)), registro_(registro) {}

  std::string loginCms(const std::string& in0) override {
    const std::string sobre = soap::WriteEnvelope([&](pugi::xml_node body) {
      pugi::xml_node operacion = body.append_child("loginCms");
      // in0 has no xmlns of its own and inherits this default namespace, which qualifies both
      // elements.
      operacion.append_attribute("xmlns") = registro_.nameSpace.c_str();
      operacion.append_child("in0").text().set(in0.c_str());
    });
    // The nodes used below are handles into this tree, not copies, so it has to live until the
    // text is taken out.
    pugi::xml_document respuesta;
    pugi::xml_node resultado;
    try {
      // A login whose answer is lost may still have issued a ticket, and WSAA refuses another while it is
      // valid: the request travels once, on a connection of its own.
      resultado = rio_.Execute("loginCms", InvRegistry::Instance().SoapAction(kInterfaz, "loginCms"), sobre,
                               respuesta, Reenvio::Prohibido);
    } catch (const SoapFault& f) {
      // The derived type still reaches handlers of SoapFault; any other fault is rethrown as it
      // came.
      if (DetalleNombraFault(f.Detail())) throw fault(f.FaultCode(), f.FaultString(), f.Detail());
      throw;
    }
    if (!resultado) throw ProtocolError("La respuesta de loginCms llegó sin contenido");
    // The first element child decides the result whatever its name; later ones are not looked at.
    for (pugi::xml_node hijo : resultado.children()) {
      if (hijo.type() != pugi::node_element) continue;
      // The ticket travels as text; markup in its place is not a ticket, whatever it holds.
      for (pugi::xml_node nieto : hijo.children()) {
        if (nieto.type() == pugi::node_element) {
          throw ProtocolError("La respuesta de loginCms trae elementos en " + std::string(hijo.name()) +
                              " en lugar del texto del ticket");
        }
      }
      return soap::TextOf(hijo);
    }
    throw ProtocolError("La respuesta de loginCms (" + std::string(resultado.name()) +
                        ") no trae loginCmsReturn");
  }

 private:
  THTTPRIO& rio_;
  // Null when the caller supplied the proxy; otherwise it owns the object that rio_ refers to.
  std::unique_ptr<THTTPRIO> propio_;
  const InterfaceRegistration& registro_;
};

}  // namespace

void RegistrarLoginCms1() {
  static std::once_flag una;
  std::call_once(una, [] {
    InvRegistry& inv = InvRegistry::Instance();
    inv.RegisterInterface(kInterfaz, kNamespaceLoginCms, "UTF-8");
    inv.RegisterDefaultSOAPAction(kInterfaz, "");
    inv.RegisterInvokeOptions(kInterfaz, ioDocument);
    RemClassRegistry& tipos = RemClassRegistry::Instance();
    tipos.RegisterXSClass("LoginFault", kNamespaceLoginCms, "LoginFault");
    tipos.RegisterXSClass("fault", kNamespaceLoginCms, "fault");
  });
}

std::unique_ptr<LoginCMS> GetLoginCMS(bool useWSDL, const std::string& addr, THTTPRIO* HTTPRIO) {
  if (useWSDL) {
    throw ProtocolError("GetLoginCMS: el modo WSDL no está disponible; indique la dirección del servicio");
  }
  const InterfaceRegistration* registro = InvRegistry::Instance().Find(kInterfaz);
  if (registro == nullptr) throw ProtocolError("La interfaz LoginCMS no está registrada en la capa SOAP");
  const std::string direccion = addr.empty() ? UrlHttps(ConfiguracionServicios{}.WSAAHomo, kRutaWSAA) : addr;
  std::unique_ptr<THTTPRIO> propio;
  if (HTTPRIO == nullptr) {
    propio = std::make_unique<THTTPRIO>();
    // Moving propio into the result later does not move the proxy itself, so this pointer stays
    // good.
    HTTPRIO = propio.get();
  }
  // Document style with the parameter wrapped in an element named after the operation.
  HTTPRIO->ConverterOptions |= soDocument;
  // Both option changes and the address remain on a caller's proxy after the returned object is
  // gone.
  HTTPRIO->ConverterOptions &= ~static_cast<std::uint32_t>(soLiteralParams);
  HTTPRIO->SetURL(direccion);
  return std::make_unique<LoginCMSRIO>(*HTTPRIO, std::move(propio), *registro);
}

}  // namespace ocelar
