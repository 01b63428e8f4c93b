/*
 * Turns each WSFEv1 operation into a SOAP call: the request object is written into an envelope and
 * handed to a THTTPRIO, and the body element that comes back is checked and read into a response
 * object. Element names, namespaces and SOAP actions come from two registries, so
 * RegistrarServicefev1 must run before the first call. GetServiceSoap binds a client to a proxy
 * after setting its options and URL; writing and reading messages are free functions that need no
 * proxy.
 */
#include "wsfev1/Iwsfev1Soap.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/Runtime.h"
#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/RemotableXml.h"
#include "platform/soap/XmlNames.h"
#include "wsfev1/OperacionesWsfev1.h"

namespace ocelar {

namespace {

const InterfaceRegistration& InterfazRegistrada() {
  const InterfaceRegistration* interfaz = InvRegistry::Instance().Find(kIwsfev1Soap);
  if (interfaz == nullptr) {
    throw Error(std::string("La interfaz ") + kIwsfev1Soap +
                " no está registrada: RegistrarServicefev1 debe ejecutarse al iniciar el programa");
  }
  return *interfaz;
}

const TypeRegistration& TipoRegistrado(const TRemotable& objeto) {
  const char* clase = objeto.Descriptor().ClassName();
  const TypeRegistration* tipo = RemClassRegistry::Instance().FindByClass(clase);
  if (tipo == nullptr) {
    throw Error(std::string("La clase ") + clase +
                " no está registrada: RegistrarServicefev1 debe ejecutarse al iniciar el programa");
  }
  return *tipo;
}

// The binding over one proxy; owns the proxy only when the factory created it.
class Servicefev1Soap final : public Iwsfev1Soap {
 public:
  // A caller's proxy arrives with a null propio and must outlive this object. An own one lives on
  // the heap, so the reference stays good when its pointer is moved in.
  Servicefev1Soap(THTTPRIO& proxy, std::unique_ptr<THTTPRIO> propio)
      : proxy_(proxy), propio_(std::move(propio)) {}

// One override per operation of the list. The stringized name is the key for both the SOAP action
// and the resend rule, so it must match the registered name exactly.
#define OCELAR_LLAMADA(nombre, Peticion, Respuesta, ...)                           \
  std::unique_ptr<Respuesta> nombre(const ocelar::Peticion& parameters) override { \
    return Llamar<Respuesta>(#nombre, parameters);                                 \
  }
  OCELAR_WSFEV1_OPERACIONES(OCELAR_LLAMADA)
#undef OCELAR_LLAMADA

  THTTPRIO& Proxy() const noexcept override { return proxy_; }

 private:
  template <class R>
  std::unique_ptr<R> Llamar(const char* operacion, const TRemotable& peticion) {
    const std::string sobre = EscribirPeticion(peticion, proxy_.ConverterOptions);
    // Owns the nodes that cuerpo points into, so the answer has to be read out before this
    // returns.
    pugi::xml_document respuesta;
    const pugi::xml_node cuerpo =
        proxy_.Execute(operacion, AccionSoap(operacion), sobre, respuesta, ReenvioDe(operacion));
    return LeerRespuesta<R>(cuerpo);
  }

  THTTPRIO& proxy_;
  std::unique_ptr<THTTPRIO> propio_;
};

}  // namespace

Reenvio ReenvioDe(std::string_view operacion) {
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    if (op.nombre == operacion) return op.reenvio;
  }
  // An operation absent from the table may be resent; one that must not be repeated needs its own
  // row.
  return Reenvio::Permitido;
}

std::string AccionSoap(std::string_view operacion) {
  // Called only for its check: an unregistered interface raises Error before the action is looked
  // up.
  InterfazRegistrada();
  return InvRegistry::Instance().SoapAction(kIwsfev1Soap, std::string(operacion));
}

pugi::xml_node EscribirCuerpo(pugi::xml_node parent, const TRemotable& peticion,
                              std::uint32_t converterOptions) {
  const TypeRegistration& tipo = TipoRegistrado(peticion);
  return WriteRemotable(parent, tipo.xmlTypeName.c_str(), peticion, converterOptions, tipo.nameSpace);
}

std::string EscribirPeticion(const TRemotable& peticion, std::uint32_t converterOptions) {
  return soap::WriteEnvelope([&](pugi::xml_node body) { EscribirCuerpo(body, peticion, converterOptions); });
}

void LeerRespuesta(pugi::xml_node elemento, TRemotable& respuesta) {
  const TypeRegistration& tipo = TipoRegistrado(respuesta);
  // Local name and namespace are compared, so the service may use any prefix. An empty handle is
  // refused here too.
  if (!elemento || soap::LocalName(elemento) != tipo.xmlTypeName ||
      soap::NamespaceUri(elemento) != tipo.nameSpace) {
    const std::string hallado = elemento ? "<" + std::string(elemento.name()) + ">" : "un cuerpo vacío";
    throw ProtocolError("Respuesta no válida del servicio: se esperaba el elemento " + tipo.xmlTypeName +
                        " de " + tipo.nameSpace + " y llegó " + hallado);
  }
  ReadRemotable(elemento, tipo.nameSpace, respuesta);
}

std::unique_ptr<Iwsfev1Soap> GetServiceSoap(bool useWSDL, const std::string& addr, THTTPRIO* proxy) {
  if (useWSDL) {
    throw Error("El modo WSDL de Iwsfev1Soap no está disponible: use la dirección del servicio");
  }
  const InterfaceRegistration& interfaz = InterfazRegistrada();
  std::unique_ptr<THTTPRIO> propio;
  if (proxy == nullptr) {
    propio = std::make_unique<THTTPRIO>();
    proxy = propio.get();
  }
  // Bits are added, never cleared: a caller's proxy keeps its other options.
  if ((interfaz.invokeOptions & ioDocument) != 0) proxy->ConverterOptions |= soDocument;
  if ((interfaz.invokeOptions & ioLiteral) != 0) proxy->ConverterOptions |= soLiteralParams;
  proxy->SetURL(addr.empty() ? UrlHttps(ConfiguracionServicios{}.WSWHomo, kRutaWSFEv1) : addr);
  return std::make_unique<Servicefev1Soap>(*proxy, std::move(propio));
}

}  // namespace ocelar
