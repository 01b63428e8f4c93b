/*
 * Builds the field tables for the rows of the parameter tables and for the wrappers that hold
 * those rows. A row table lists plain values, Required for numbers without a flag and Optional for
 * texts with one. A wrapper table has a single Optional entry that points to the vector of rows
 * and bears the name of the row type. Each table is built on the first call of its ClassInfo and
 * then shared by all objects of the class. Entries follow the order in which the members are
 * declared.
 */
#include "wsfev1/MensajesTablas.h"

#include "wsfev1/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& TributoTipo::ClassInfo() {
  using C = TributoTipo;
  // Id is listed directly and without a flag, so its starting value 0 cannot be told from a 0 that
  // was set. The two dates are Optional, so a row without an end date differs from one with an
  // empty text.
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
  // The list reads like that of TributoTipo, but &C::Id points to a 32-bit member here and to a
  // 16-bit one there. The width comes from the class, so it is not repeated in the table.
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
  // C stands for DocTipo within this function only, which is why each function can reuse the short
  // name for its own class.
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
  // Id is a text with a flag in this class, hence Optional and FId. The plain name Id is the
  // getter here, so &C::Id would point to a function and not to the stored value.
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
  // The name given is "Id" without the F prefix, which belongs to the C++ member alone.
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
  // Nro takes the place of Id as the flagless number. FchBaja has its own flag, so a missing date
  // can be told from an empty one.
  static const ClassDescriptor d = DescribeClass<C>("PtoVenta", {
      Required<&C::Nro>("Nro"),
      Optional<&C::FEmisionTipo, &C::FEmisionTipo_Specified>("EmisionTipo"),
      Optional<&C::FBloqueado, &C::FBloqueado_Specified>("Bloqueado"),
      Optional<&C::FFchBaja, &C::FFchBaja_Specified>("FchBaja"),
  });
  return d;
}

const ClassDescriptor& ArrayOfTributoTipo::ClassInfo() {
  using C = ArrayOfTributoTipo;
  // One entry covers the whole list, since the member is a vector and not a single row. The
  // constructor of the wrapper sets xoInlineArrays, which goes with this entry: the rows are
  // written one after another under this name.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfTributoTipo", {
      Optional<&C::FTributoTipo, &C::FTributoTipo_Specified>("TributoTipo"),
  });
  return d;
}

const ClassDescriptor& ArrayOfMoneda::ClassInfo() {
  using C = ArrayOfMoneda;
  // In this class Moneda names the accessor that returns the list, so the entry has to use
  // FMoneda.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfMoneda", {
      Optional<&C::FMoneda, &C::FMoneda_Specified>("Moneda"),
  });
  return d;
}

const ClassDescriptor& ArrayOfIvaTipo::ClassInfo() {
  using C = ArrayOfIvaTipo;
  // FIvaTipo_Specified concerns the list as a whole. SetLen changes the number of slots without
  // raising it, while SetIvaTipo and SetIvaTipoArray do raise it.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfIvaTipo", {
      Optional<&C::FIvaTipo, &C::FIvaTipo_Specified>("IvaTipo"),
  });
  return d;
}

const ClassDescriptor& ArrayOfOpcionalTipo::ClassInfo() {
  using C = ArrayOfOpcionalTipo;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfOpcionalTipo", {
      Optional<&C::FOpcionalTipo, &C::FOpcionalTipo_Specified>("OpcionalTipo"),
  });
  return d;
}

const ClassDescriptor& ArrayOfConceptoTipo::ClassInfo() {
  using C = ArrayOfConceptoTipo;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfConceptoTipo", {
      Optional<&C::FConceptoTipo, &C::FConceptoTipo_Specified>("ConceptoTipo"),
  });
  return d;
}

const ClassDescriptor& ArrayOfPtoVenta::ClassInfo() {
  using C = ArrayOfPtoVenta;
  // The entry name is the row type's name, while the class name has the ArrayOf prefix. The two
  // strings are not interchangeable.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfPtoVenta", {
      Optional<&C::FPtoVenta, &C::FPtoVenta_Specified>("PtoVenta"),
  });
  return d;
}

const ClassDescriptor& ArrayOfCbteTipo::ClassInfo() {
  using C = ArrayOfCbteTipo;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfCbteTipo", {
      Optional<&C::FCbteTipo, &C::FCbteTipo_Specified>("CbteTipo"),
  });
  return d;
}

const ClassDescriptor& ArrayOfDocTipo::ClassInfo() {
  using C = ArrayOfDocTipo;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfDocTipo", {
      Optional<&C::FDocTipo, &C::FDocTipo_Specified>("DocTipo"),
  });
  return d;
}

const ClassDescriptor& CondicionIvaReceptor::ClassInfo() {
  using C = CondicionIvaReceptor;
  // Cmp_Clase keeps its underscore in the name, the member and the flag. This row has no validity
  // dates.
  static const ClassDescriptor d = DescribeClass<C>("CondicionIvaReceptor", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Optional<&C::FCmp_Clase, &C::FCmp_Clase_Specified>("Cmp_Clase"),
  });
  return d;
}

const ClassDescriptor& ArrayOfCondicionIvaReceptor::ClassInfo() {
  using C = ArrayOfCondicionIvaReceptor;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfCondicionIvaReceptor", {
      Optional<&C::FCondicionIvaReceptor, &C::FCondicionIvaReceptor_Specified>("CondicionIvaReceptor"),
  });
  return d;
}

const ClassDescriptor& PaisTipo::ClassInfo() {
  using C = PaisTipo;
  // Only an Id and a description are listed, since the class declares no dates.
  static const ClassDescriptor d = DescribeClass<C>("PaisTipo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
  });
  return d;
}

const ClassDescriptor& ArrayOfPaisTipo::ClassInfo() {
  using C = ArrayOfPaisTipo;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfPaisTipo", {
      Optional<&C::FPaisTipo, &C::FPaisTipo_Specified>("PaisTipo"),
  });
  return d;
}

const ClassDescriptor& ActividadesTipo::ClassInfo() {
  using C = ActividadesTipo;
  // Two Required entries, as neither Id nor Orden has a flag. Both start at 0, and they differ in
  // width, 64 bits against 16.
  static const ClassDescriptor d = DescribeClass<C>("ActividadesTipo", {
      Required<&C::Id>("Id"),
      Required<&C::Orden>("Orden"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
  });
  return d;
}

const ClassDescriptor& ArrayOfActividadesTipo::ClassInfo() {
  using C = ArrayOfActividadesTipo;
  // Describes the list only. The fields of a row come from ActividadesTipo::ClassInfo, so a new
  // row field is added there and not here.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfActividadesTipo", {
      Optional<&C::FActividadesTipo, &C::FActividadesTipo_Specified>("ActividadesTipo"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
