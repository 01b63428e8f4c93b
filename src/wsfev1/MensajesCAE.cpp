/*
 * Ties the members of the CAE batch request and response classes to their SOAP element names. Each
 * ClassInfo written out here builds its descriptor on the first call, in a function-local static
 * that C++ initialises once even under concurrent calls, and the virtual Descriptor returns that
 * same object. A class derived from a shared voucher type names it as second template argument and
 * lists just the members it adds.
 */
#include "wsfev1/MensajesCAE.h"

#include "platform/soap/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& FECAECabRequest::ClassInfo() {
  using C = FECAECabRequest;
  // The list is empty because the class adds no member to FECabRequest; the separate descriptor is
  // what gives it its own name.
  static const ClassDescriptor d = DescribeClass<C, FECabRequest>("FECAECabRequest", {});
  return d;
}

const ClassDescriptor& FECAEDetRequest::ClassInfo() {
  using C = FECAEDetRequest;
  static const ClassDescriptor d = DescribeClass<C, FEDetRequest>("FECAEDetRequest", {});
  return d;
}

OCELAR_ARRAY_WRAPPER_TABLE(FECAEDetRequest)

const ClassDescriptor& FECAERequest::ClassInfo() {
  using C = FECAERequest;
  static const ClassDescriptor d = DescribeClass<C>("FECAERequest", {
      Optional<&C::FFeCabReq, &C::FFeCabReq_Specified>("FeCabReq"),
      Optional<&C::FFeDetReq, &C::FFeDetReq_Specified>("FeDetReq"),
  });
  return d;
}

const ClassDescriptor& FECAECabResponse::ClassInfo() {
  using C = FECAECabResponse;
  static const ClassDescriptor d = DescribeClass<C, FECabResponse>("FECAECabResponse", {});
  return d;
}

const ClassDescriptor& FECAEDetResponse::ClassInfo() {
  using C = FECAEDetResponse;
  // The flags let a caller tell a voucher that got no CAE from one whose CAE was set to an empty
  // string.
  static const ClassDescriptor d = DescribeClass<C, FEDetResponse>("FECAEDetResponse", {
      Optional<&C::FCAE, &C::FCAE_Specified>("CAE"),
      Optional<&C::FCAEFchVto, &C::FCAEFchVto_Specified>("CAEFchVto"),
  });
  return d;
}

OCELAR_ARRAY_WRAPPER_TABLE(FECAEDetResponse)

const ClassDescriptor& FECAEResponse::ClassInfo() {
  using C = FECAEResponse;
  static const ClassDescriptor d = DescribeClass<C>("FECAEResponse", {
      Optional<&C::FFeCabResp, &C::FFeCabResp_Specified>("FeCabResp"),
      Optional<&C::FFeDetResp, &C::FFeDetResp_Specified>("FeDetResp"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
