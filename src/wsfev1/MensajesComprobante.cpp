/*
 * Ties the members of the voucher types shared by the CAE and CAEA messages to their SOAP element
 * names. Small records such as Tributo or AlicIva have their own tables, array wrappers hold
 * collections of them, and FEDetRequest gathers the optional collections of a voucher. The header
 * and detail classes here serve as bases: the derived message classes pass them to DescribeClass
 * and add their own entries, so an edit to one of these four tables reaches both message families.
 * Each descriptor is a function-local static, built on the first ClassInfo call and returned by
 * reference from then on.
 */
#include "wsfev1/MensajesComprobante.h"

#include "wsfev1/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& CbteAsoc::ClassInfo() {
  using C = CbteAsoc;
  // A Required entry takes just the member, while an Optional one also takes the flag that says
  // whether it was given. The two template arguments must name the same member, since swapping in
  // another bool flag would still compile and tie presence to the wrong field.
  static const ClassDescriptor d = DescribeClass<C>("CbteAsoc", {
      Required<&C::Tipo>("Tipo"),
      Required<&C::PtoVta>("PtoVta"),
      Required<&C::Nro>("Nro"),
      Optional<&C::FCuit, &C::FCuit_Specified>("Cuit"),
      Optional<&C::FCbteFch, &C::FCbteFch_Specified>("CbteFch"),
  });
  return d;
}

const ClassDescriptor& Tributo::ClassInfo() {
  using C = Tributo;
  // Desc is the one entry with a flag; the figures have none, so a zero BaseImp or Alic cannot be
  // told from one left unset by looking at a flag.
  static const ClassDescriptor d = DescribeClass<C>("Tributo", {
      Required<&C::Id>("Id"),
      Optional<&C::FDesc, &C::FDesc_Specified>("Desc"),
      Required<&C::BaseImp>("BaseImp"),
      Required<&C::Alic>("Alic"),
      Required<&C::Importe>("Importe"),
  });
  return d;
}

const ClassDescriptor& AlicIva::ClassInfo() {
  using C = AlicIva;
  // Unlike Tributo there is no Alic entry: the record carries Id, base and amount, but no rate
  // figure.
  static const ClassDescriptor d = DescribeClass<C>("AlicIva", {
      Required<&C::Id>("Id"),
      Required<&C::BaseImp>("BaseImp"),
      Required<&C::Importe>("Importe"),
  });
  return d;
}

const ClassDescriptor& Opcional::ClassInfo() {
  using C = Opcional;
  // Id and Valor have separate flags, so either can be present without the other.
  static const ClassDescriptor d = DescribeClass<C>("Opcional", {
      Optional<&C::FId, &C::FId_Specified>("Id"),
      Optional<&C::FValor, &C::FValor_Specified>("Valor"),
  });
  return d;
}

const ClassDescriptor& ArrayOfCbteAsoc::ClassInfo() {
  using C = ArrayOfCbteAsoc;
  // One entry and one flag cover the whole collection, not one per item. The element takes the
  // item's name, CbteAsoc, which differs from CbtesAsoc, the name FEDetRequest uses for the
  // collection.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfCbteAsoc", {
      Optional<&C::FCbteAsoc, &C::FCbteAsoc_Specified>("CbteAsoc"),
  });
  return d;
}

const ClassDescriptor& ArrayOfTributo::ClassInfo() {
  using C = ArrayOfTributo;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfTributo", {
      Optional<&C::FTributo, &C::FTributo_Specified>("Tributo"),
  });
  return d;
}

const ClassDescriptor& ArrayOfAlicIva::ClassInfo() {
  using C = ArrayOfAlicIva;
  // The names differ by level: FEDetRequest has Iva for the collection, and the entry inside it is
  // AlicIva.
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfAlicIva", {
      Optional<&C::FAlicIva, &C::FAlicIva_Specified>("AlicIva"),
  });
  return d;
}

const ClassDescriptor& ArrayOfOpcional::ClassInfo() {
  using C = ArrayOfOpcional;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfOpcional", {
      Optional<&C::FOpcional, &C::FOpcional_Specified>("Opcional"),
  });
  return d;
}

const ClassDescriptor& Comprador::ClassInfo() {
  using C = Comprador;
  // DocTipo and DocNro repeat names found in FEDetRequest but belong to this record, so filling
  // one does not fill the other.
  static const ClassDescriptor d = DescribeClass<C>("Comprador", {
      Required<&C::DocTipo>("DocTipo"),
      Required<&C::DocNro>("DocNro"),
      Required<&C::Porcentaje>("Porcentaje"),
  });
  return d;
}

const ClassDescriptor& Periodo::ClassInfo() {
  using C = Periodo;
  // Not related to the Periodo member of FECAEAGet, which is a 32-bit integer. The two ends have
  // separate flags, so this table allows a period with one end missing.
  static const ClassDescriptor d = DescribeClass<C>("Periodo", {
      Optional<&C::FFchDesde, &C::FFchDesde_Specified>("FchDesde"),
      Optional<&C::FFchHasta, &C::FFchHasta_Specified>("FchHasta"),
  });
  return d;
}

const ClassDescriptor& Actividad::ClassInfo() {
  using C = Actividad;
  static const ClassDescriptor d = DescribeClass<C>("Actividad", {
      Required<&C::Id>("Id"),
  });
  return d;
}

const ClassDescriptor& ArrayOfComprador::ClassInfo() {
  using C = ArrayOfComprador;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfComprador", {
      Optional<&C::FComprador, &C::FComprador_Specified>("Comprador"),
  });
  return d;
}

const ClassDescriptor& ArrayOfActividad::ClassInfo() {
  using C = ArrayOfActividad;
  static const ClassDescriptor d = DescribeClass<C>("ArrayOfActividad", {
      Optional<&C::FActividad, &C::FActividad_Specified>("Actividad"),
  });
  return d;
}

const ClassDescriptor& FECabRequest::ClassInfo() {
  using C = FECabRequest;
  // Base table of FECAECabRequest and FECAEACabRequest, neither of which adds an entry, so
  // whatever is listed here is the whole header in both.
  static const ClassDescriptor d = DescribeClass<C>("FECabRequest", {
      Required<&C::CantReg>("CantReg"),
      Required<&C::PtoVta>("PtoVta"),
      Required<&C::CbteTipo>("CbteTipo"),
  });
  return d;
}

const ClassDescriptor& FEDetRequest::ClassInfo() {
  using C = FEDetRequest;
  // Base table of FECAEDetRequest, which adds nothing, and FECAEADetRequest, which adds CAEA and
  // CbteFchHsGen. The amounts are independent entries: nothing in the list ties ImpTotal to its
  // parts, so the caller has to keep them consistent. MonId has a flag but MonCotiz does not, so
  // leaving out the currency does not leave out its rate. The collections near the end are each a
  // single optional entry pointing to a wrapper or record with its own table.
  static const ClassDescriptor d = DescribeClass<C>("FEDetRequest", {
      Required<&C::Concepto>("Concepto"),
      Required<&C::DocTipo>("DocTipo"),
      Required<&C::DocNro>("DocNro"),
      Required<&C::CbteDesde>("CbteDesde"),
      Required<&C::CbteHasta>("CbteHasta"),
      Optional<&C::FCbteFch, &C::FCbteFch_Specified>("CbteFch"),
      Required<&C::ImpTotal>("ImpTotal"),
      Required<&C::ImpTotConc>("ImpTotConc"),
      Required<&C::ImpNeto>("ImpNeto"),
      Required<&C::ImpOpEx>("ImpOpEx"),
      Required<&C::ImpTrib>("ImpTrib"),
      Required<&C::ImpIVA>("ImpIVA"),
      Optional<&C::FFchServDesde, &C::FFchServDesde_Specified>("FchServDesde"),
      Optional<&C::FFchServHasta, &C::FFchServHasta_Specified>("FchServHasta"),
      Optional<&C::FFchVtoPago, &C::FFchVtoPago_Specified>("FchVtoPago"),
      Optional<&C::FMonId, &C::FMonId_Specified>("MonId"),
      Required<&C::MonCotiz>("MonCotiz"),
      Optional<&C::FCanMisMonExt, &C::FCanMisMonExt_Specified>("CanMisMonExt"),
      Optional<&C::FCondicionIVAReceptorId, &C::FCondicionIVAReceptorId_Specified>("CondicionIVAReceptorId"),
      Optional<&C::FCbtesAsoc, &C::FCbtesAsoc_Specified>("CbtesAsoc"),
      Optional<&C::FTributos, &C::FTributos_Specified>("Tributos"),
      Optional<&C::FIva, &C::FIva_Specified>("Iva"),
      Optional<&C::FOpcionales, &C::FOpcionales_Specified>("Opcionales"),
      Optional<&C::FCompradores, &C::FCompradores_Specified>("Compradores"),
      Optional<&C::FPeriodoAsoc, &C::FPeriodoAsoc_Specified>("PeriodoAsoc"),
      Optional<&C::FActividades, &C::FActividades_Specified>("Actividades"),
  });
  return d;
}

const ClassDescriptor& FECabResponse::ClassInfo() {
  using C = FECabResponse;
  // Not the request header with extra entries: Cuit is added in front and CantReg comes after
  // FchProceso, so the two lists have to be maintained separately.
  static const ClassDescriptor d = DescribeClass<C>("FECabResponse", {
      Required<&C::Cuit>("Cuit"),
      Required<&C::PtoVta>("PtoVta"),
      Required<&C::CbteTipo>("CbteTipo"),
      Optional<&C::FFchProceso, &C::FFchProceso_Specified>("FchProceso"),
      Required<&C::CantReg>("CantReg"),
      Optional<&C::FResultado, &C::FResultado_Specified>("Resultado"),
      Optional<&C::FReproceso, &C::FReproceso_Specified>("Reproceso"),
  });
  return d;
}

const ClassDescriptor& FEDetResponse::ClassInfo() {
  using C = FEDetResponse;
  // Resultado appears here as well as in FECabResponse, so the outcome of one voucher is read from
  // its own record and not from the header. FECAEDetResponse adds the CAE and its expiry date to
  // these entries, and FECAEADetResponse adds the CAEA.
  static const ClassDescriptor d = DescribeClass<C>("FEDetResponse", {
      Required<&C::Concepto>("Concepto"),
      Required<&C::DocTipo>("DocTipo"),
      Required<&C::DocNro>("DocNro"),
      Required<&C::CbteDesde>("CbteDesde"),
      Required<&C::CbteHasta>("CbteHasta"),
      Optional<&C::FCbteFch, &C::FCbteFch_Specified>("CbteFch"),
      Optional<&C::FResultado, &C::FResultado_Specified>("Resultado"),
      Optional<&C::FObservaciones, &C::FObservaciones_Specified>("Observaciones"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
