/*
 * Builds the field tables for the exchange rate and the query responses. Each ClassInfo lists the
 * members of its class as entries that tie a name to a pointer to member, and DescribeClass turns
 * the list into one ClassDescriptor. Code that holds such an object only as a TRemotable gets the
 * same table through the virtual Descriptor(), which forwards to ClassInfo. An Optional entry
 * pairs a value with its _Specified flag, while a Required entry has a value alone. The tables
 * hold no object data, so one per class serves all instances.
 */
#include "wsfev1/MensajesParametros.h"

#include "wsfev1/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& Cotizacion::ClassInfo() {
  using C = Cotizacion;
  // The function-local static is built on the first call and reused afterwards. The language makes
  // concurrent first calls wait until that one construction is done. MonCotiz is the single
  // Required entry because its class has no flag for it.
  static const ClassDescriptor d = DescribeClass<C>("Cotizacion", {
      Optional<&C::FMonId, &C::FMonId_Specified>("MonId"),
      Required<&C::MonCotiz>("MonCotiz"),
      Optional<&C::FFchCotiz, &C::FFchCotiz_Specified>("FchCotiz"),
  });
  // The reference stays valid until the statics are destroyed at program exit, so callers may keep
  // it and must not free it.
  return d;
}

const ClassDescriptor& FECotizacionResponse::ClassInfo() {
  using C = FECotizacionResponse;
  // All three entries are Optional and independent of each other, so the table itself does not say
  // that a response has either a result or errors.
  static const ClassDescriptor d = DescribeClass<C>("FECotizacionResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FETributoResponse::ClassInfo() {
  using C = FETributoResponse;
  // The member names match those of FECotizacionResponse, but TRemotable does not supply them:
  // each response declares its own. A pointer to member belongs to one class, so every response
  // needs a table of its own.
  static const ClassDescriptor d = DescribeClass<C>("FETributoResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& MonedaResponse::ClassInfo() {
  using C = MonedaResponse;
  // The alias C decides whose members are listed. As the responses share public member names, a
  // copied body with a stale alias would still compile and describe the wrong class.
  static const ClassDescriptor d = DescribeClass<C>("MonedaResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& IvaTipoResponse::ClassInfo() {
  using C = IvaTipoResponse;
  static const ClassDescriptor d = DescribeClass<C>("IvaTipoResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& OpcionalTipoResponse::ClassInfo() {
  using C = OpcionalTipoResponse;
  // The class name is a hand-written string that the compiler does not compare with C, so renaming
  // the class leaves this text as it was.
  static const ClassDescriptor d = DescribeClass<C>("OpcionalTipoResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& ConceptoTipoResponse::ClassInfo() {
  using C = ConceptoTipoResponse;
  static const ClassDescriptor d = DescribeClass<C>("ConceptoTipoResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FEPtoVentaResponse::ClassInfo() {
  using C = FEPtoVentaResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEPtoVentaResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& CbteTipoResponse::ClassInfo() {
  using C = CbteTipoResponse;
  // Each flag has to stand beside its own value. The flags are all bool, so swapping two of them
  // would compile and tie a value to the wrong flag.
  static const ClassDescriptor d = DescribeClass<C>("CbteTipoResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& DocTipoResponse::ClassInfo() {
  using C = DocTipoResponse;
  static const ClassDescriptor d = DescribeClass<C>("DocTipoResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& CondicionIvaReceptorResponse::ClassInfo() {
  using C = CondicionIvaReceptorResponse;
  static const ClassDescriptor d = DescribeClass<C>("CondicionIvaReceptorResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FEPaisResponse::ClassInfo() {
  using C = FEPaisResponse;
  // A member added to the class stays out of the descriptor until it gets an entry here.
  static const ClassDescriptor d = DescribeClass<C>("FEPaisResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

const ClassDescriptor& FEActividadesResponse::ClassInfo() {
  using C = FEActividadesResponse;
  static const ClassDescriptor d = DescribeClass<C>("FEActividadesResponse", {
      Optional<&C::FResultGet, &C::FResultGet_Specified>("ResultGet"),
      Optional<&C::FErrors, &C::FErrors_Specified>("Errors"),
      Optional<&C::FEvents, &C::FEvents_Specified>("Events"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
