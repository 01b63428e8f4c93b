/*
 * Binds the members of the authentication block and of the error, event and observation items to
 * their element names. The ClassInfo bodies written out here build their table on the first call
 * and return that same object afterwards.
 */
#include "wsfev1/MensajesComunes.h"

#include "platform/soap/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& FEAuthRequest::ClassInfo() {
  using C = FEAuthRequest;
  // FToken and FSign are each paired with their flag; Cuit has no flag in the class, so it is
  // listed as Required.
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

OCELAR_ARRAY_WRAPPER_TABLE(Err)

OCELAR_ARRAY_WRAPPER_TABLE(Evt)

OCELAR_ARRAY_WRAPPER_TABLE(Obs)

// clang-format on

}  // namespace ocelar
