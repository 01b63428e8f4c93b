#include "wsfev1/MensajesTablas.h"

#include "platform/soap/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& TributoTipo::ClassInfo() {
  using C = TributoTipo;
  static const ClassDescriptor d = DescribeClass<C>("TributoTipo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& ConceptoTipo::ClassInfo() {
  using C = ConceptoTipo;
  static const ClassDescriptor d = DescribeClass<C>("ConceptoTipo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& CbteTipo::ClassInfo() {
  using C = CbteTipo;
  static const ClassDescriptor d = DescribeClass<C>("CbteTipo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& DocTipo::ClassInfo() {
  using C = DocTipo;
  static const ClassDescriptor d = DescribeClass<C>("DocTipo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& Moneda::ClassInfo() {
  using C = Moneda;
  static const ClassDescriptor d = DescribeClass<C>("Moneda", {
      Optional<&C::FId, &C::FId_Specified>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& IvaTipo::ClassInfo() {
  using C = IvaTipo;
  static const ClassDescriptor d = DescribeClass<C>("IvaTipo", {
      Optional<&C::FId, &C::FId_Specified>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& OpcionalTipo::ClassInfo() {
  using C = OpcionalTipo;
  static const ClassDescriptor d = DescribeClass<C>("OpcionalTipo", {
      Optional<&C::FId, &C::FId_Specified>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& PtoVenta::ClassInfo() {
  using C = PtoVenta;
  static const ClassDescriptor d = DescribeClass<C>("PtoVenta", {
      Required<&C::Nro>("Nro"),
      Optional<&C::FEmisionTipo, &C::FEmisionTipo_Specified>("EmisionTipo"),
      Optional<&C::FBloqueado, &C::FBloqueado_Specified>("Bloqueado"),
      Optional<&C::FFchBaja, &C::FFchBaja_Specified>("FchBaja"),
  });
  return d;
}

OCELAR_ARRAY_WRAPPER_TABLE(TributoTipo)

OCELAR_ARRAY_WRAPPER_TABLE(Moneda)

OCELAR_ARRAY_WRAPPER_TABLE(IvaTipo)

OCELAR_ARRAY_WRAPPER_TABLE(OpcionalTipo)

OCELAR_ARRAY_WRAPPER_TABLE(ConceptoTipo)

OCELAR_ARRAY_WRAPPER_TABLE(PtoVenta)

OCELAR_ARRAY_WRAPPER_TABLE(CbteTipo)

OCELAR_ARRAY_WRAPPER_TABLE(DocTipo)

const ClassDescriptor& CondicionIvaReceptor::ClassInfo() {
  using C = CondicionIvaReceptor;
  static const ClassDescriptor d = DescribeClass<C>("CondicionIvaReceptor", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FCmp_Clase, &C::FCmp_Clase_Specified>("Cmp_Clase"),
  });
  return d;
}

OCELAR_ARRAY_WRAPPER_TABLE(CondicionIvaReceptor)

const ClassDescriptor& PaisTipo::ClassInfo() {
  using C = PaisTipo;
  static const ClassDescriptor d = DescribeClass<C>("PaisTipo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
  });
  return d;
}

OCELAR_ARRAY_WRAPPER_TABLE(PaisTipo)

const ClassDescriptor& ActividadesTipo::ClassInfo() {
  using C = ActividadesTipo;
  static const ClassDescriptor d = DescribeClass<C>("ActividadesTipo", {
      Required<&C::Id>("Id"),
      Required<&C::Orden>("Orden"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
  });
  return d;
}

OCELAR_ARRAY_WRAPPER_TABLE(ActividadesTipo)

// clang-format on

}  // namespace ocelar
