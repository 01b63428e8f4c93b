#pragma once
// Every operation of the service, stated once, in interface order: its name (the XML type of its request
// wrapper; its response wrapper's is the name with "Response"), its request and response wrapper classes, and
// whether the transport may send it a second time. Registration, the binding's calls, the rule that what
// changes something at AFIP is never sent twice, the fuzz target and the tests all read this list.
#include <cstddef>
#include <string_view>

#include "platform/HttpTransport.h"
#include "platform/soap/ClassDescriptor.h"
#include "wsfev1/Servicefev1Peticiones.h"
#include "wsfev1/Servicefev1Respuestas.h"

// X(name, request class, response class, Reenvio) for each operation. What authorises, reports or requests
// something at AFIP (a batch, a CAEA, a report) is Prohibido: a second copy of a batch whose first copy was
// authorised would come back rejected, and its CAE would be lost to the caller.
#define OCELAR_WSFEV1_OPERACIONES(X)                                                                        \
  X(FECAESolicitar, PFECAESolicitar, FECAESolicitarResponse, Prohibido)                                     \
  X(FECompTotXRequest, PFECompTotXRequest, FECompTotXRequestResponse, Permitido)                            \
  X(FEDummy, PFEDummy, FEDummyResponse, Permitido)                                                          \
  X(FECompUltimoAutorizado, PFECompUltimoAutorizado, FECompUltimoAutorizadoResponse, Permitido)             \
  X(FECompConsultar, FECompConsultar, FECompConsultarResponse, Permitido)                                   \
  X(FECAEARegInformativo, FECAEARegInformativo, FECAEARegInformativoResponse, Prohibido)                    \
  X(FECAEASolicitar, FECAEASolicitar, FECAEASolicitarResponse, Prohibido)                                   \
  X(FECAEASinMovimientoConsultar, FECAEASinMovimientoConsultar, FECAEASinMovimientoConsultarResponse,       \
    Permitido)                                                                                              \
  X(FECAEASinMovimientoInformar, FECAEASinMovimientoInformar, FECAEASinMovimientoInformarResponse,          \
    Prohibido)                                                                                              \
  X(FECAEAConsultar, FECAEAConsultar, FECAEAConsultarResponse, Permitido)                                   \
  X(FEParamGetCotizacion, FEParamGetCotizacion, FEParamGetCotizacionResponse, Permitido)                    \
  X(FEParamGetTiposTributos, FEParamGetTiposTributos, FEParamGetTiposTributosResponse, Permitido)           \
  X(FEParamGetTiposMonedas, FEParamGetTiposMonedas, FEParamGetTiposMonedasResponse, Permitido)              \
  X(FEParamGetTiposIva, FEParamGetTiposIva, FEParamGetTiposIvaResponse, Permitido)                          \
  X(FEParamGetTiposOpcional, FEParamGetTiposOpcional, FEParamGetTiposOpcionalResponse, Permitido)           \
  X(FEParamGetTiposConcepto, FEParamGetTiposConcepto, FEParamGetTiposConceptoResponse, Permitido)           \
  X(FEParamGetPtosVenta, FEParamGetPtosVenta, FEParamGetPtosVentaResponse, Permitido)                       \
  X(FEParamGetTiposCbte, FEParamGetTiposCbte, FEParamGetTiposCbteResponse, Permitido)                       \
  X(FEParamGetTiposDoc, FEParamGetTiposDoc, FEParamGetTiposDocResponse, Permitido)                          \
  X(FEParamGetCondicionIvaReceptor, FEParamGetCondicionIvaReceptor, FEParamGetCondicionIvaReceptorResponse, \
    Permitido)                                                                                              \
  X(FEParamGetTiposPaises, FEParamGetTiposPaises, FEParamGetTiposPaisesResponse, Permitido)                 \
  X(FEParamGetActividades, FEParamGetActividades, FEParamGetActividadesResponse, Permitido)

namespace ocelar {

// One row of the list as data.
struct OperacionWsfev1 {
  const char* nombre;
  const ClassDescriptor& (*peticion)();
  const ClassDescriptor& (*respuesta)();
  Reenvio reenvio;
};

#define OCELAR_FILA_OPERACION(nombre, Peticion, Respuesta, reenvio) \
  OperacionWsfev1{#nombre, &Peticion::ClassInfo, &Respuesta::ClassInfo, Reenvio::reenvio},
// The list as data, in interface order.
inline constexpr OperacionWsfev1 kOperacionesWsfev1[] = {OCELAR_WSFEV1_OPERACIONES(OCELAR_FILA_OPERACION)};
#undef OCELAR_FILA_OPERACION

}  // namespace ocelar
