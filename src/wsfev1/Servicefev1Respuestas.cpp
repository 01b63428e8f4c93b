/*
 * Builds the field descriptions of the WSFEv1 response wrappers, one ClassInfo per wrapper class.
 * Each description pairs the name of the response with a single entry that ties the Result element
 * to two members: the pointer that holds the result and the flag that tells whether it was set.
 * Control comes in through the virtual Descriptor of a wrapper, which returns what ClassInfo
 * returns. A description is built on the first call and shared by later ones, so the functions
 * hold no state beyond their own static.
 */
#include "wsfev1/Servicefev1Respuestas.h"

#include "wsfev1/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& FECAESolicitarResponse::ClassInfo() {
  using C = FECAESolicitarResponse;
  // A function-local static is built the first time control passes here, and the language makes
  // concurrent first calls wait until it is ready. Being local, it also avoids depending on the
  // order in which globals of different source files are initialised.
  static const ClassDescriptor d = DescribeClass<C>("FECAESolicitarResponse", {
      Optional<&C::FFECAESolicitarResult, &C::FFECAESolicitarResult_Specified>("FECAESolicitarResult"),
  });
  // The reference points to the static above, so it stays valid after the call and every call
  // yields the same object; callers may compare or keep its address.
  return d;
}

const ClassDescriptor& FECompTotXRequestResponse::ClassInfo() {
  using C = FECompTotXRequestResponse;
  // The alias C is local to each function. Both member pointers are taken through it, so pairing
  // this entry with a class that lacks these fields does not compile.
  static const ClassDescriptor d = DescribeClass<C>("FECompTotXRequestResponse", {
      Optional<&C::FFECompTotXRequestResult, &C::FFECompTotXRequestResult_Specified>("FECompTotXRequestResult"),
  });
  return d;
}

const ClassDescriptor& FEDummyResponse::ClassInfo() {
  using C = FEDummyResponse;
  // The entry is Optional, so the description itself does not demand the element. Twsfev1::Dummy
  // checks for a missing result on its own, with Exigir.
  static const ClassDescriptor d = DescribeClass<C>("FEDummyResponse", {
      Optional<&C::FFEDummyResult, &C::FFEDummyResult_Specified>("FEDummyResult"),
  });
  return d;
}

const ClassDescriptor& FECompUltimoAutorizadoResponse::ClassInfo() {
  using C = FECompUltimoAutorizadoResponse;
  // The field name is the element name with one more F in front. The string must keep the
  // element's own spelling, without that extra letter.
  static const ClassDescriptor d = DescribeClass<C>("FECompUltimoAutorizadoResponse", {
      Optional<&C::FFECompUltimoAutorizadoResult, &C::FFECompUltimoAutorizadoResult_Specified>("FECompUltimoAutorizadoResult"),
  });
  return d;
}

const ClassDescriptor& FECompConsultarResponse::ClassInfo() {
  using C = FECompConsultarResponse;
  // Unlike the member pointers, the two strings are not checked by the compiler against the class:
  // a misspelt element name would still build.
  static const ClassDescriptor d = DescribeClass<C>("FECompConsultarResponse", {
      Optional<&C::FFECompConsultarResult, &C::FFECompConsultarResult_Specified>("FECompConsultarResult"),
  });
  return d;
}

const ClassDescriptor& FECAEARegInformativoResponse::ClassInfo() {
  using C = FECAEARegInformativoResponse;
  static const ClassDescriptor d = DescribeClass<C>("FECAEARegInformativoResponse", {
      Optional<&C::FFECAEARegInformativoResult, &C::FFECAEARegInformativoResult_Specified>("FECAEARegInformativoResult"),
  });
  return d;
}

const ClassDescriptor& FECAEASolicitarResponse::ClassInfo() {
  using C = FECAEASolicitarResponse;
  // FECAEAConsultarResponse holds the same result type, but its response and element names differ,
  // so each of the two classes needs a description of its own.
  static const ClassDescriptor d = DescribeClass<C>("FECAEASolicitarResponse", {
      Optional<&C::FFECAEASolicitarResult, &C::FFECAEASolicitarResult_Specified>("FECAEASolicitarResult"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMovimientoConsultarResponse::ClassInfo() {
  using C = FECAEASinMovimientoConsultarResponse;
  static const ClassDescriptor d = DescribeClass<C>("FECAEASinMovimientoConsultarResponse", {
      Optional<&C::FFECAEASinMovimientoConsultarResult, &C::FFECAEASinMovimientoConsultarResult_Specified>("FECAEASinMovimientoConsultarResult"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMovimientoInformarResponse::ClassInfo() {
  using C = FECAEASinMovimientoInformarResponse;
  // The second template argument must be the flag of the same field as the first. Both flags and
  // pointers exist once per wrapper, so a copied block has to have both changed.
  static const ClassDescriptor d = DescribeClass<C>("FECAEASinMovimientoInformarResponse", {
      Optional<&C::FFECAEASinMovimientoInformarResult, &C::FFECAEASinMovimientoInformarResult_Specified>("FECAEASinMovimientoInformarResult"),
  });
  return d;
}

const ClassDescriptor& FECAEAConsultarResponse::ClassInfo() {
  using C = FECAEAConsultarResponse;
  // Only the wrapper differs from FECAEASolicitarResponse; the fields inside the shared
  // FECAEAGetResponse are not described here.
  static const ClassDescriptor d = DescribeClass<C>("FECAEAConsultarResponse", {
      Optional<&C::FFECAEAConsultarResult, &C::FFECAEAConsultarResult_Specified>("FECAEAConsultarResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetCotizacionResponse::ClassInfo() {
  using C = FEParamGetCotizacionResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetCotizacionResponse", {
      Optional<&C::FFEParamGetCotizacionResult, &C::FFEParamGetCotizacionResult_Specified>("FEParamGetCotizacionResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposTributosResponse::ClassInfo() {
  using C = FEParamGetTiposTributosResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposTributosResponse", {
      Optional<&C::FFEParamGetTiposTributosResult, &C::FFEParamGetTiposTributosResult_Specified>("FEParamGetTiposTributosResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposMonedasResponse::ClassInfo() {
  using C = FEParamGetTiposMonedasResponse;
  // To describe a further response, add one function of this shape together with the class, its
  // pointer and its flag in the header; the four names have to agree.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposMonedasResponse", {
      Optional<&C::FFEParamGetTiposMonedasResult, &C::FFEParamGetTiposMonedasResult_Specified>("FEParamGetTiposMonedasResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposIvaResponse::ClassInfo() {
  using C = FEParamGetTiposIvaResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposIvaResponse", {
      Optional<&C::FFEParamGetTiposIvaResult, &C::FFEParamGetTiposIvaResult_Specified>("FEParamGetTiposIvaResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposOpcionalResponse::ClassInfo() {
  using C = FEParamGetTiposOpcionalResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposOpcionalResponse", {
      Optional<&C::FFEParamGetTiposOpcionalResult, &C::FFEParamGetTiposOpcionalResult_Specified>("FEParamGetTiposOpcionalResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposConceptoResponse::ClassInfo() {
  using C = FEParamGetTiposConceptoResponse;
  // Listing the flag beside the pointer lets the description tell an element never set from one
  // set to null, which the pointer alone cannot show.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposConceptoResponse", {
      Optional<&C::FFEParamGetTiposConceptoResult, &C::FFEParamGetTiposConceptoResult_Specified>("FEParamGetTiposConceptoResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetPtosVentaResponse::ClassInfo() {
  using C = FEParamGetPtosVentaResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetPtosVentaResponse", {
      Optional<&C::FFEParamGetPtosVentaResult, &C::FFEParamGetPtosVentaResult_Specified>("FEParamGetPtosVentaResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposCbteResponse::ClassInfo() {
  using C = FEParamGetTiposCbteResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposCbteResponse", {
      Optional<&C::FFEParamGetTiposCbteResult, &C::FFEParamGetTiposCbteResult_Specified>("FEParamGetTiposCbteResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposDocResponse::ClassInfo() {
  using C = FEParamGetTiposDocResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposDocResponse", {
      Optional<&C::FFEParamGetTiposDocResult, &C::FFEParamGetTiposDocResult_Specified>("FEParamGetTiposDocResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetCondicionIvaReceptorResponse::ClassInfo() {
  using C = FEParamGetCondicionIvaReceptorResponse;
  // One entry is enough, because the wrapper's only data are the result pointer and its flag.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetCondicionIvaReceptorResponse", {
      Optional<&C::FFEParamGetCondicionIvaReceptorResult, &C::FFEParamGetCondicionIvaReceptorResult_Specified>("FEParamGetCondicionIvaReceptorResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposPaisesResponse::ClassInfo() {
  using C = FEParamGetTiposPaisesResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposPaisesResponse", {
      Optional<&C::FFEParamGetTiposPaisesResult, &C::FFEParamGetTiposPaisesResult_Specified>("FEParamGetTiposPaisesResult"),
  });
  return d;
}

const ClassDescriptor& FEParamGetActividadesResponse::ClassInfo() {
  using C = FEParamGetActividadesResponse;
  // Nothing destroys this object before the program ends, so wrappers created and freed in between
  // can go on sharing it.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetActividadesResponse", {
      Optional<&C::FFEParamGetActividadesResult, &C::FFEParamGetActividadesResult_Specified>("FEParamGetActividadesResult"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
