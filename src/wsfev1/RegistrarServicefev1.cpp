/*
 * Makes the WSFEv1 service known to the SOAP layer before use: the interface with its namespace,
 * action pattern and document/literal style goes to InvRegistry, the message classes to
 * RemClassRegistry. The operation list drives both halves, so a new row there is registered here
 * without further code.
 */
#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/InvRegistry.h"
#include "platform/soap/RemClassRegistry.h"
#include "wsfev1/Iwsfev1Soap.h"
#include "wsfev1/OperacionesWsfev1.h"

namespace ocelar {

void RegistrarServicefev1() {
  static bool registrado = false;
  if (registrado) return;

  InvRegistry& interfaces = InvRegistry::Instance();
  interfaces.RegisterInterface(kIwsfev1Soap, kNamespaceWSFEv1, "utf-8");
  interfaces.RegisterDefaultSOAPAction(kIwsfev1Soap, std::string(kNamespaceWSFEv1) + "%operationName%");
  interfaces.RegisterInvokeOptions(kIwsfev1Soap, ioDocument);
  interfaces.RegisterInvokeOptions(kIwsfev1Soap, ioLiteral);
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    interfaces.RegisterExternalParamName(kIwsfev1Soap, op.nombre, "parameters1", "parameters");
  }

  RemClassRegistry& tipos = RemClassRegistry::Instance();
  for (const TipoMensajeWsfev1& t : kTiposMensajeWsfev1) {
    tipos.RegisterXSClass(t.clase, kNamespaceWSFEv1, t.tipoXml, t.tabla == nullptr ? nullptr : &t.tabla());
  }
  // The service knows a request wrapper by its operation's name, whatever the class is called (the P...
  // classes).
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    const ClassDescriptor& peticion = op.peticion();
    const ClassDescriptor& respuesta = op.respuesta();
    // PFECAESolicitar, for one, is bound to the XML type FECAESolicitar, while its response keeps
    // its class name.
    tipos.RegisterXSClass(peticion.ClassName(), kNamespaceWSFEv1, op.nombre, &peticion);
    tipos.RegisterXSClass(respuesta.ClassName(), kNamespaceWSFEv1, respuesta.ClassName(), &respuesta);
  }
  // Set last, so that a run cut short by an exception is repeated by the next call.
  registrado = true;
}

}  // namespace ocelar
