#include "wsfev1/MensajesComunes.h"

#include "platform/soap/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& FEAuthRequest::ClassInfo() {
  using C = FEAuthRequest;
  static const ClassDescriptor d = DescribeClass<C>("FEAuthRequest", {
      Optional<&C::FToken, &C::FToken_Specified>("Token"),
      Optional<&C::FSign, &C::FSign_Specified>("Sign"),
      Required<&C::Cuit>("Cuit"),
  });
  return d;
}

const ClassDescriptor& Err::ClassInfo() {
  using C = Err;
  static const ClassDescriptor d = DescribeClass<C>("Err", {
      Required<&C::Code>("Code"),
      Optional<&C::FMsg, &C::FMsg_Specified>("Msg"),
  });
  return d;
}

const ClassDescriptor& Evt::ClassInfo() {
  using C = Evt;
  static const ClassDescriptor d = DescribeClass<C>("Evt", {
      Required<&C::Code>("Code"),
      Optional<&C::FMsg, &C::FMsg_Specified>("Msg"),
  });
  return d;
}

const ClassDescriptor& Obs::ClassInfo() {
  using C = Obs;
  static const ClassDescriptor d = DescribeClass<C>("Obs", {
      Required<&C::Code>("Code"),
      Optional<&C::FMsg, &C::FMsg_Specified>("Msg"),
  });
  return d;
}

const ClassDescriptor& ArrayOfErr::ClassInfo() {
  using C = ArrayOfErr;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfErr", {
      Optional<&C::FErr, &C::FErr_Specified>("Err"),
  });
  return d;
}

const ClassDescriptor& ArrayOfEvt::ClassInfo() {
  using C = ArrayOfEvt;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfEvt", {
      Optional<&C::FEvt, &C::FEvt_Specified>("Evt"),
  });
  return d;
}

const ClassDescriptor& ArrayOfObs::ClassInfo() {
  using C = ArrayOfObs;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfObs", {
      Optional<&C::FObs, &C::FObs_Specified>("Obs"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
