/*
 * Ties the members of the CAEA messages to their SOAP element names: the batch of vouchers
 * reported under a code, the code itself with its dates, and the points of sale without movement.
 * Descriptor, called through a base pointer, reaches the ClassInfo of the object's real class,
 * which builds its table on first use and then returns the same static object. An Optional entry
 * joins a member to its _Specified flag, which the setters raise; writing the public field
 * directly leaves that flag as it was.
 */
#include "wsfev1/MensajesCAEA.h"

#include "wsfev1/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& FECAEACabRequest::ClassInfo() {
  using C = FECAEACabRequest;
  static const ClassDescriptor d = DescribeClass<C, FECabRequest>("FECAEACabRequest", {});
  return d;
}

const ClassDescriptor& FECAEADetRequest::ClassInfo() {
  using C = FECAEADetRequest;
  // The shared voucher members come from FEDetRequest, so a change to that table also reaches this
  // message and FECAEDetRequest.
  static const ClassDescriptor d = DescribeClass<C, FEDetRequest>("FECAEADetRequest", {
      Optional<&C::FCAEA, &C::FCAEA_Specified>("CAEA"),
      Optional<&C::FCbteFchHsGen, &C::FCbteFchHsGen_Specified>("CbteFchHsGen"),
  });
  return d;
}

const ClassDescriptor& ArrayOfFECAEADetRequest::ClassInfo() {
  using C = ArrayOfFECAEADetRequest;
  // One entry and one flag stand for the whole vector; the xoInlineArrays option set in the
  // constructor is what makes the items come out as one element each. SetLen does not raise the
  // flag: after SetLen(2) on a new object Len gives 2 while the flag is still false, until one of
  // the item setters runs.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfFECAEADetRequest", {
      Optional<&C::FFECAEADetRequest, &C::FFECAEADetRequest_Specified>("FECAEADetRequest"),
  });
  return d;
}

const ClassDescriptor& FECAEARequest::ClassInfo() {
  using C = FECAEARequest;
  // Header and vouchers are stored independently: SetFeDetReq does not update CantReg in the
  // header, so the caller has to set both.
  static const ClassDescriptor d = DescribeClass<C>("FECAEARequest", {
      Optional<&C::FFeCabReq, &C::FFeCabReq_Specified>("FeCabReq"),
      Optional<&C::FFeDetReq, &C::FFeDetReq_Specified>("FeDetReq"),
  });
  return d;
}

const ClassDescriptor& FECAEACabResponse::ClassInfo() {
  using C = FECAEACabResponse;
  static const ClassDescriptor d = DescribeClass<C, FECabResponse>("FECAEACabResponse", {});
  return d;
}

const ClassDescriptor& FECAEADetResponse::ClassInfo() {
  using C = FECAEADetResponse;
  static const ClassDescriptor d = DescribeClass<C, FEDetResponse>("FECAEADetResponse", {
      Optional<&C::FCAEA, &C::FCAEA_Specified>("CAEA"),
  });
  return d;
}

const ClassDescriptor& ArrayOfFECAEADetResponse::ClassInfo() {
  using C = ArrayOfFECAEADetResponse;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfFECAEADetResponse", {
      Optional<&C::FFECAEADetResponse, &C::FFECAEADetResponse_Specified>("FECAEADetResponse"),
  });
  return d;
}

const ClassDescriptor& FECAEAResponse::ClassInfo() {
  using C = FECAEAResponse;
  // Events stands before Errors here, the reverse of FECAEAGetResponse, so these entries cannot be
  // copied from one table to the other.
  static const ClassDescriptor d = DescribeClass<C>("FECAEAResponse", {
      Optional<&C::FFeCabResp, &C::FFeCabResp_Specified>("FeCabResp"),
      Optional<&C::FFeDetResp, &C::FFeDetResp_Specified>("FeDetResp"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
  });
  return d;
}

const ClassDescriptor& FECAEAGet::ClassInfo() {
  using C = FECAEAGet;
  // Periodo and Orden have no flag and start at 0, so an object nobody filled in looks the same as
  // one set to 0. The dates and the code can be told apart from unset ones by their flags.
  static const ClassDescriptor d = DescribeClass<C>("FECAEAGet", {
      Optional<&C::FCAEA, &C::FCAEA_Specified>("CAEA"),
      Required<&C::Periodo>("Periodo"),
      Required<&C::Orden>("Orden"),
      Optional<&C::FFchVigDesde, &C::FFchVigDesde_Specified>("FchVigDesde"),
      Optional<&C::FFchVigHasta, &C::FFchVigHasta_Specified>("FchVigHasta"),
      Optional<&C::FFchTopeInf, &C::FFchTopeInf_Specified>("FchTopeInf"),
      Optional<&C::FFchProceso, &C::FFchProceso_Specified>("FchProceso"),
      Optional<&C::FObservaciones, &C::FObservaciones_Specified>("Observaciones"),
  });
  return d;
}

const ClassDescriptor& FECAEAGetResponse::ClassInfo() {
  using C = FECAEAGetResponse;
  // ResultGet, Errors and Events are separate owned objects whose accessors give null until they
  // are set, so a caller must test the pointer before reading the code.
  static const ClassDescriptor d = DescribeClass<C>("FECAEAGetResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMov::ClassInfo() {
  using C = FECAEASinMov;
  static const ClassDescriptor d = DescribeClass<C>("FECAEASinMov", {
      Optional<&C::FCAEA, &C::FCAEA_Specified>("CAEA"),
      Optional<&C::FFchProceso, &C::FFchProceso_Specified>("FchProceso"),
      Required<&C::PtoVta>("PtoVta"),
  });
  return d;
}

const ClassDescriptor& ArrayOfFECAEASinMov::ClassInfo() {
  using C = ArrayOfFECAEASinMov;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfFECAEASinMov", {
      Optional<&C::FFECAEASinMov, &C::FFECAEASinMov_Specified>("FECAEASinMov"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMovResponse::ClassInfo() {
  using C = FECAEASinMovResponse;
  // CAEA, FchProceso and PtoVta are inherited from FECAEASinMov and belong to its table; this one
  // holds just the outcome members.
  static const ClassDescriptor d = DescribeClass<C, FECAEASinMov>("FECAEASinMovResponse", {
      Optional<&C::FResultado, &C::FResultado_Specified>("Resultado"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMovConsResponse::ClassInfo() {
  using C = FECAEASinMovConsResponse;
  // Same element names as FECAEAGetResponse, but ResultGet holds an array wrapper here, so the
  // points of sale lie one level deeper, as FECAEASinMov items inside it.
  static const ClassDescriptor d = DescribeClass<C>("FECAEASinMovConsResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
