/*
 * Fills two shared registries with what SOAP calls to the service need: how the interface is
 * called, and which class or array type stands for each XML type. Message types come from a
 * constant table here, while operations and their wrapper classes come from the shared operation
 * list. RegistrarServicefev1 walks that list twice, first for parameter names and then for the
 * wrappers, with the message type table in between. An operation added to the list is therefore
 * picked up by both loops, but a new message type needs its own row in kTipos. A flag makes calls
 * after the first complete one return at once.
 */
#include <cstddef>

#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/InvRegistry.h"
#include "platform/soap/RemClassRegistry.h"
#include "wsfev1/Iwsfev1Soap.h"
#include "wsfev1/OperacionesWsfev1.h"

namespace ocelar {

namespace {

// One row to register under the service namespace. It holds the address of the function that
// yields the descriptor, not the descriptor itself, so kTipos can be a compile-time constant and
// no ClassInfo runs until the registration loop reaches its row.
struct TipoRegistrado {
  // Passed to the registry as the class side of the pair. In the present rows it is the same text
  // as tipoXml; the two differ only for some request wrappers, which are registered from the
  // operation list instead.
  const char* clase;                  // class name (or array type name)
  // Must match the type name in the service's schema exactly, because XML names are
  // case-sensitive.
  const char* tipoXml;                // XML type name in the service namespace
  // Check for null before calling: the Array_Of_ rows hold nullptr here, while the ArrayOf wrapper
  // that follows each of them has a real function.
  const ClassDescriptor& (*tabla)();  // null for an array type, which has no class of its own
};

// Every message type but the operations' wrappers, in registration order: each array type just before its
// wrapper, then the classes of the message types.
// clang-format off
constexpr TipoRegistrado kTipos[] = {
    {"Array_Of_FECAEDetRequest", "Array_Of_FECAEDetRequest", nullptr},
    {"ArrayOfFECAEDetRequest", "ArrayOfFECAEDetRequest", &ArrayOfFECAEDetRequest::ClassInfo},
    {"Array_Of_CbteAsoc", "Array_Of_CbteAsoc", nullptr},
    {"ArrayOfCbteAsoc", "ArrayOfCbteAsoc", &ArrayOfCbteAsoc::ClassInfo},
    {"Array_Of_Tributo", "Array_Of_Tributo", nullptr},
    {"ArrayOfTributo", "ArrayOfTributo", &ArrayOfTributo::ClassInfo},
    {"Array_Of_AlicIva", "Array_Of_AlicIva", nullptr},
    {"ArrayOfAlicIva", "ArrayOfAlicIva", &ArrayOfAlicIva::ClassInfo},
    {"Array_Of_Opcional", "Array_Of_Opcional", nullptr},
    {"ArrayOfOpcional", "ArrayOfOpcional", &ArrayOfOpcional::ClassInfo},
    {"Array_Of_FECAEDetResponse", "Array_Of_FECAEDetResponse", nullptr},
    {"ArrayOfFECAEDetResponse", "ArrayOfFECAEDetResponse", &ArrayOfFECAEDetResponse::ClassInfo},
    {"Array_Of_Evt", "Array_Of_Evt", nullptr},
    {"ArrayOfEvt", "ArrayOfEvt", &ArrayOfEvt::ClassInfo},
    {"Array_Of_Err", "Array_Of_Err", nullptr},
    {"ArrayOfErr", "ArrayOfErr", &ArrayOfErr::ClassInfo},
    {"Array_Of_Obs", "Array_Of_Obs", nullptr},
    {"ArrayOfObs", "ArrayOfObs", &ArrayOfObs::ClassInfo},
    {"Array_Of_FECAEADetRequest", "Array_Of_FECAEADetRequest", nullptr},
    {"ArrayOfFECAEADetRequest", "ArrayOfFECAEADetRequest", &ArrayOfFECAEADetRequest::ClassInfo},
    {"Array_Of_FECAEADetResponse", "Array_Of_FECAEADetResponse", nullptr},
    {"ArrayOfFECAEADetResponse", "ArrayOfFECAEADetResponse", &ArrayOfFECAEADetResponse::ClassInfo},
    {"Array_Of_FECAEASinMov", "Array_Of_FECAEASinMov", nullptr},
    {"ArrayOfFECAEASinMov", "ArrayOfFECAEASinMov", &ArrayOfFECAEASinMov::ClassInfo},
    {"Array_Of_TributoTipo", "Array_Of_TributoTipo", nullptr},
    {"ArrayOfTributoTipo", "ArrayOfTributoTipo", &ArrayOfTributoTipo::ClassInfo},
    {"Array_Of_Moneda", "Array_Of_Moneda", nullptr},
    {"ArrayOfMoneda", "ArrayOfMoneda", &ArrayOfMoneda::ClassInfo},
    {"Array_Of_IvaTipo", "Array_Of_IvaTipo", nullptr},
    {"ArrayOfIvaTipo", "ArrayOfIvaTipo", &ArrayOfIvaTipo::ClassInfo},
    {"Array_Of_OpcionalTipo", "Array_Of_OpcionalTipo", nullptr},
    {"ArrayOfOpcionalTipo", "ArrayOfOpcionalTipo", &ArrayOfOpcionalTipo::ClassInfo},
    {"Array_Of_ConceptoTipo", "Array_Of_ConceptoTipo", nullptr},
    {"ArrayOfConceptoTipo", "ArrayOfConceptoTipo", &ArrayOfConceptoTipo::ClassInfo},
    {"Array_Of_PtoVenta", "Array_Of_PtoVenta", nullptr},
    {"ArrayOfPtoVenta", "ArrayOfPtoVenta", &ArrayOfPtoVenta::ClassInfo},
    {"Array_Of_CbteTipo", "Array_Of_CbteTipo", nullptr},
    {"ArrayOfCbteTipo", "ArrayOfCbteTipo", &ArrayOfCbteTipo::ClassInfo},
    {"Array_Of_DocTipo", "Array_Of_DocTipo", nullptr},
    {"ArrayOfDocTipo", "ArrayOfDocTipo", &ArrayOfDocTipo::ClassInfo},
    {"Array_Of_Comprador", "Array_Of_Comprador", nullptr},
    {"ArrayOfComprador", "ArrayOfComprador", &ArrayOfComprador::ClassInfo},
    {"Array_Of_Actividad", "Array_Of_Actividad", nullptr},
    {"ArrayOfActividad", "ArrayOfActividad", &ArrayOfActividad::ClassInfo},
    {"Array_Of_CondicionIvaReceptor", "Array_Of_CondicionIvaReceptor", nullptr},
    {"ArrayOfCondicionIvaReceptor", "ArrayOfCondicionIvaReceptor", &ArrayOfCondicionIvaReceptor::ClassInfo},
    {"Array_Of_PaisTipo", "Array_Of_PaisTipo", nullptr},
    {"ArrayOfPaisTipo", "ArrayOfPaisTipo", &ArrayOfPaisTipo::ClassInfo},
    {"Array_Of_ActividadesTipo", "Array_Of_ActividadesTipo", nullptr},
    {"ArrayOfActividadesTipo", "ArrayOfActividadesTipo", &ArrayOfActividadesTipo::ClassInfo},
    {"FEAuthRequest", "FEAuthRequest", &FEAuthRequest::ClassInfo},
    {"FECAERequest", "FECAERequest", &FECAERequest::ClassInfo},
    {"FECabRequest", "FECabRequest", &FECabRequest::ClassInfo},
    {"FECAECabRequest", "FECAECabRequest", &FECAECabRequest::ClassInfo},
    {"FEDetRequest", "FEDetRequest", &FEDetRequest::ClassInfo},
    {"FECAEDetRequest", "FECAEDetRequest", &FECAEDetRequest::ClassInfo},
    {"CbteAsoc", "CbteAsoc", &CbteAsoc::ClassInfo},
    {"Tributo", "Tributo", &Tributo::ClassInfo},
    {"AlicIva", "AlicIva", &AlicIva::ClassInfo},
    {"Opcional", "Opcional", &Opcional::ClassInfo},
    {"FECAEResponse", "FECAEResponse", &FECAEResponse::ClassInfo},
    {"FECabResponse", "FECabResponse", &FECabResponse::ClassInfo},
    {"FECAECabResponse", "FECAECabResponse", &FECAECabResponse::ClassInfo},
    {"FEDetResponse", "FEDetResponse", &FEDetResponse::ClassInfo},
    {"FECAEDetResponse", "FECAEDetResponse", &FECAEDetResponse::ClassInfo},
    {"Err", "Err", &Err::ClassInfo},
    {"Evt", "Evt", &Evt::ClassInfo},
    {"Obs", "Obs", &Obs::ClassInfo},
    {"FERegXReqResponse", "FERegXReqResponse", &FERegXReqResponse::ClassInfo},
    {"DummyResponse", "DummyResponse", &DummyResponse::ClassInfo},
    {"FERecuperaLastCbteResponse", "FERecuperaLastCbteResponse", &FERecuperaLastCbteResponse::ClassInfo},
    {"FECompConsultaReq", "FECompConsultaReq", &FECompConsultaReq::ClassInfo},
    {"FECompConsultaResponse", "FECompConsultaResponse", &FECompConsultaResponse::ClassInfo},
    {"FECAEAGetResponse", "FECAEAGetResponse", &FECAEAGetResponse::ClassInfo},
    {"FECAEASinMovConsResponse", "FECAEASinMovConsResponse", &FECAEASinMovConsResponse::ClassInfo},
    {"FECotizacionResponse", "FECotizacionResponse", &FECotizacionResponse::ClassInfo},
    {"FETributoResponse", "FETributoResponse", &FETributoResponse::ClassInfo},
    {"MonedaResponse", "MonedaResponse", &MonedaResponse::ClassInfo},
    {"IvaTipoResponse", "IvaTipoResponse", &IvaTipoResponse::ClassInfo},
    {"OpcionalTipoResponse", "OpcionalTipoResponse", &OpcionalTipoResponse::ClassInfo},
    {"ConceptoTipoResponse", "ConceptoTipoResponse", &ConceptoTipoResponse::ClassInfo},
    {"FEPtoVentaResponse", "FEPtoVentaResponse", &FEPtoVentaResponse::ClassInfo},
    {"CbteTipoResponse", "CbteTipoResponse", &CbteTipoResponse::ClassInfo},
    {"DocTipoResponse", "DocTipoResponse", &DocTipoResponse::ClassInfo},
    {"FECompConsResponse", "FECompConsResponse", &FECompConsResponse::ClassInfo},
    {"FECAEARequest", "FECAEARequest", &FECAEARequest::ClassInfo},
    {"FECAEACabRequest", "FECAEACabRequest", &FECAEACabRequest::ClassInfo},
    {"FECAEADetRequest", "FECAEADetRequest", &FECAEADetRequest::ClassInfo},
    {"FECAEAResponse", "FECAEAResponse", &FECAEAResponse::ClassInfo},
    {"FECAEACabResponse", "FECAEACabResponse", &FECAEACabResponse::ClassInfo},
    {"FECAEADetResponse", "FECAEADetResponse", &FECAEADetResponse::ClassInfo},
    {"FECAEAGet", "FECAEAGet", &FECAEAGet::ClassInfo},
    {"FECAEASinMov", "FECAEASinMov", &FECAEASinMov::ClassInfo},
    {"FECAEASinMovResponse", "FECAEASinMovResponse", &FECAEASinMovResponse::ClassInfo},
    {"Cotizacion", "Cotizacion", &Cotizacion::ClassInfo},
    {"PtoVenta", "PtoVenta", &PtoVenta::ClassInfo},
    {"TributoTipo", "TributoTipo", &TributoTipo::ClassInfo},
    {"ConceptoTipo", "ConceptoTipo", &ConceptoTipo::ClassInfo},
    {"CbteTipo", "CbteTipo", &CbteTipo::ClassInfo},
    {"DocTipo", "DocTipo", &DocTipo::ClassInfo},
    {"Moneda", "Moneda", &Moneda::ClassInfo},
    {"IvaTipo", "IvaTipo", &IvaTipo::ClassInfo},
    {"OpcionalTipo", "OpcionalTipo", &OpcionalTipo::ClassInfo},
    {"Comprador", "Comprador", &Comprador::ClassInfo},
    {"Periodo", "Periodo", &Periodo::ClassInfo},
    {"Actividad", "Actividad", &Actividad::ClassInfo},
    {"CondicionIvaReceptor", "CondicionIvaReceptor", &CondicionIvaReceptor::ClassInfo},
    {"PaisTipo", "PaisTipo", &PaisTipo::ClassInfo},
    {"ActividadesTipo", "ActividadesTipo", &ActividadesTipo::ClassInfo},
    {"CondicionIvaReceptorResponse", "CondicionIvaReceptorResponse", &CondicionIvaReceptorResponse::ClassInfo},
    {"FEPaisResponse", "FEPaisResponse", &FEPaisResponse::ClassInfo},
    {"FEActividadesResponse", "FEActividadesResponse", &FEActividadesResponse::ClassInfo},
};
// clang-format on

}  // namespace

// Has to run to its end before anything looks these types or this interface up in the registries.
// Later calls do nothing, so more than one start-up path may call it.
void RegistrarServicefev1() {
  // A plain bool without a lock: the first call must finish before another thread can call this
  // function.
  static bool registrado = false;
  if (registrado) return;

  InvRegistry& interfaces = InvRegistry::Instance();
  interfaces.RegisterInterface(kIwsfev1Soap, kNamespaceWSFEv1, "utf-8");
  // The namespace and the placeholder are joined with nothing between them, so the constant must
  // already end in the separator the action needs. The std::string conversion is what makes the +
  // a concatenation. One pattern covers all operations, with %operationName% marking the place of
  // the operation's name.
  interfaces.RegisterDefaultSOAPAction(kIwsfev1Soap, std::string(kNamespaceWSFEv1) + "%operationName%");
  // Document and literal are separate options, each given in its own call. Together they name the
  // SOAP style in which the body carries the wrapper element just as the schema describes it, so
  // both calls belong together.
  interfaces.RegisterInvokeOptions(kIwsfev1Soap, ioDocument);
  interfaces.RegisterInvokeOptions(kIwsfev1Soap, ioLiteral);
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    // Every operation uses the same pair of names, so a single loop serves them all. The first
    // row, for example, registers "parameters1" and "parameters" for FECAESolicitar.
    interfaces.RegisterExternalParamName(kIwsfev1Soap, op.nombre, "parameters1", "parameters");
  }

  RemClassRegistry& tipos = RemClassRegistry::Instance();
  for (const TipoRegistrado& t : kTipos) {
    // The null test comes first because calling an empty function pointer is undefined behaviour.
    // Array_Of_Evt is thus registered with a null descriptor, and the next row, ArrayOfEvt, with
    // the address of what ArrayOfEvt::ClassInfo() returns.
    tipos.RegisterXSClass(t.clase, kNamespaceWSFEv1, t.tipoXml, t.tabla == nullptr ? nullptr : &t.tabla());
  }
  // Each operation's request wrapper under the operation's name (the P... classes), then its response
  // wrapper.
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    // Kept as references so that the addresses passed below are those of the descriptors ClassInfo
    // returns, not of local copies that would end with this iteration.
    const ClassDescriptor& peticion = op.peticion();
    const ClassDescriptor& respuesta = op.respuesta();
    // Class name and XML name can differ here: the first operation's request class is
    // PFECAESolicitar, but its XML type is FECAESolicitar. Using ClassName() for both would
    // register the wrong XML type for such classes.
    tipos.RegisterXSClass(peticion.ClassName(), kNamespaceWSFEv1, op.nombre, &peticion);
    // The class name doubles as the XML type name, so a response class must be called exactly the
    // operation's name plus "Response", as in FECompTotXRequestResponse for FECompTotXRequest.
    // Renaming the class would change the registered XML type.
    tipos.RegisterXSClass(respuesta.ClassName(), kNamespaceWSFEv1, respuesta.ClassName(), &respuesta);
  }
  // Set last, so if a registration throws, the flag stays false and the next call starts again
  // from the first step, repeating those already made.
  registrado = true;
}

}  // namespace ocelar
