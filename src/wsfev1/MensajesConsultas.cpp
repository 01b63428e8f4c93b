/*
 * Maps the query and health-check messages to their element names, one table for each class. A
 * table is a function-local static: the first ClassInfo call builds it, C++ makes that
 * initialisation thread-safe, and later calls return the same object. Members that have a
 * _Specified flag are listed as Optional together with it, and the plain numbers without one as
 * Required.
 */
#include "wsfev1/MensajesConsultas.h"

#include "platform/soap/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& FERegXReqResponse::ClassInfo() {
  using C = FERegXReqResponse;
  static const ClassDescriptor d = DescribeClass<C>("FERegXReqResponse", {
      Required<&C::RegXReq>("RegXReq"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& DummyResponse::ClassInfo() {
  using C = DummyResponse;
  static const ClassDescriptor d = DescribeClass<C>("DummyResponse", {
      Optional<&C::FAppServer, &C::FAppServer_Specified>("AppServer"),
      Optional<&C::FDbServer, &C::FDbServer_Specified>("DbServer"),
      Optional<&C::FAuthServer, &C::FAuthServer_Specified>("AuthServer"),
  });
  return d;
}

const ClassDescriptor& FERecuperaLastCbteResponse::ClassInfo() {
  using C = FERecuperaLastCbteResponse;
  // The three numbers have no flag, so this table gives no way to tell a number that was never
  // filled in from a real 0.
  static const ClassDescriptor d = DescribeClass<C>("FERecuperaLastCbteResponse", {
      Required<&C::PtoVta>("PtoVta"),
      Required<&C::CbteTipo>("CbteTipo"),
      Required<&C::CbteNro>("CbteNro"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FECompConsultaReq::ClassInfo() {
  using C = FECompConsultaReq;
  // The entries keep the order in which the header declares the fields, with PtoVta last;
  // FERecuperaLastCbteResponse puts PtoVta first.
  static const ClassDescriptor d = DescribeClass<C>("FECompConsultaReq", {
      Required<&C::CbteTipo>("CbteTipo"),
      Required<&C::CbteNro>("CbteNro"),
      Required<&C::PtoVta>("PtoVta"),
  });
  return d;
}

const ClassDescriptor& FECompConsResponse::ClassInfo() {
  using C = FECompConsResponse;
  // The second template argument names the C++ base class, so only the members added by this class
  // are listed. A new element of the shared voucher detail belongs in the base's table, not here.
  static const ClassDescriptor d = DescribeClass<C, FECAEDetRequest>("FECompConsResponse", {
      Optional<&C::FResultado, &C::FResultado_Specified>("Resultado"),
      Optional<&C::FCodAutorizacion, &C::FCodAutorizacion_Specified>("CodAutorizacion"),
      Optional<&C::FEmisionTipo, &C::FEmisionTipo_Specified>("EmisionTipo"),
      Optional<&C::FFchVto, &C::FFchVto_Specified>("FchVto"),
      Optional<&C::FFchProceso, &C::FFchProceso_Specified>("FchProceso"),
      Optional<&C::FObservaciones, &C::FObservaciones_Specified>("Observaciones"),
      Required<&C::PtoVta>("PtoVta"),
      Required<&C::CbteTipo>("CbteTipo"),
  });
  return d;
}

const ClassDescriptor& FECompConsultaResponse::ClassInfo() {
  using C = FECompConsultaResponse;
  static const ClassDescriptor d = DescribeClass<C>("FECompConsultaResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
