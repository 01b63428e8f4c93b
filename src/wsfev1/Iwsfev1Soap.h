#pragma once
// The WSFEv1 service binding: the interface of the service's operations (the nineteen and the three added
// later), the factory that attaches it to an HTTP SOAP proxy, the start-up registration, and the separate
// steps of a call (request wrapper -> body element -> envelope bytes; body element -> response wrapper) for
// tests and fuzzing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/soap/InvRegistry.h"
#include "platform/soap/RemClassRegistry.h"
#include "platform/soap/THTTPRIO.h"
#include "wsfev1/MensajesWsfev1.h"
#include "wsfev1/OperacionesWsfev1.h"

namespace ocelar {

// WSFEv1's target namespace: of the interface, of every message type and of every element of a body.
inline constexpr const char* kNamespaceWSFEv1 = "http://ar.gov.afip.dif.FEV1/";
// Name under which the interface is registered.
inline constexpr const char* kIwsfev1Soap = "Iwsfev1Soap";

// The service's operations in interface order (OperacionesWsfev1.h lists them). Each one writes the request
// wrapper as the envelope's body, posts it through the proxy with the operation's SOAP action (the proxy's
// OnAfterExecute sees the raw response before it is decoded) and returns the decoded response wrapper; the
// caller keeps the request and owns the response. Raises TransportError, SoapFault, or ProtocolError (not an
// envelope, no <operation>Response element, a value that does not convert to its member's kind). A response
// wrapper's Result may be null: the service declares it optional.
class Iwsfev1Soap {
 public:
  virtual ~Iwsfev1Soap() = default;

#define OCELAR_DECLARAR_OPERACION(nombre, Peticion, Respuesta, ...) \
  virtual std::unique_ptr<Respuesta> nombre(const ocelar::Peticion& parameters) = 0;
  OCELAR_WSFEV1_OPERACIONES(OCELAR_DECLARAR_OPERACION)
#undef OCELAR_DECLARAR_OPERACION

  // The operation of a request wrapper picked by its type, for code that handles every operation alike:
  // Enviar(FECompConsultar) is FECompConsultar(...).
#define OCELAR_ENVIAR(nombre, Peticion, Respuesta, ...) \
  std::unique_ptr<Respuesta> Enviar(const ocelar::Peticion& parameters) { return nombre(parameters); }
  OCELAR_WSFEV1_OPERACIONES(OCELAR_ENVIAR)
#undef OCELAR_ENVIAR

  // The proxy the binding is attached to.
  virtual THTTPRIO& Proxy() const noexcept = 0;
};

// Attaches the interface to proxy, or to a new proxy (owned by the result, with the transport's default
// options) when proxy is null; a proxy passed in is not owned and must outlive the result. An empty addr
// gives AFIP's WSFEv1 test endpoint; the proxy's URL is set to it. Adds the converter options of the
// interface's registration (soDocument, soLiteralParams) to the proxy's, keeping those there. WSDL mode is
// not supported: useWSDL raises Error. Raises Error as well when RegistrarServicefev1 has not run.
std::unique_ptr<Iwsfev1Soap> GetServiceSoap(bool useWSDL, const std::string& addr, THTTPRIO* proxy);

// Start-up registration with InvRegistry and RemClassRegistry (interface, default SOAP action, document and
// literal options, the parameter name of each operation, then every message type and array type). Runs once
// per process; later calls do nothing.
void RegistrarServicefev1();

// The SOAP action of an operation: the namespace followed directly by the operation's name (no quotes).
std::string AccionSoap(std::string_view operacion);
// Prohibido for the operations that change something at AFIP (a batch, a CAEA, a report): they are never sent
// twice by the transport.
Reenvio ReenvioDe(std::string_view operacion);

// Appends to parent the request wrapper's element, named after its registered XML type and declaring the
// namespace as default, so that every element inside is qualified. Under soDontSendEmptyNodes an empty string
// and a null object are not written even when flagged.
pugi::xml_node EscribirCuerpo(pugi::xml_node parent, const TRemotable& peticion,
                              std::uint32_t converterOptions);

// The whole request envelope (UTF-8 bytes with the XML declaration).
std::string EscribirPeticion(const TRemotable& peticion, std::uint32_t converterOptions);

// Reads a response wrapper from the Body's child element, which must be the element named after the wrapper's
// registered XML type in the service namespace (ProtocolError otherwise, also for an empty handle).
void LeerRespuesta(pugi::xml_node elemento, TRemotable& respuesta);

template <class R>
std::unique_ptr<R> LeerRespuesta(pugi::xml_node elemento) {
  auto respuesta = std::make_unique<R>();
  LeerRespuesta(elemento, *respuesta);
  return respuesta;
}

}  // namespace ocelar
