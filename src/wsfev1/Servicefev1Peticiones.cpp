/*
 * Builds the table that ties each request class's members to XML element names, which the generic
 * reader and writer then follow. Each ClassInfo creates its table on the first call and returns
 * the same object from then on. The order of entries is the order in which the elements are
 * written, so moving a line changes the message. Optional pairs a member with its _Specified flag,
 * while Required names the member alone, leaving no flag that could mark it absent.
 */
#include "wsfev1/Servicefev1Peticiones.h"

#include "wsfev1/ElementTable.h"

namespace ocelar {

using element_table::DescribeClass;
using element_table::Optional;
using element_table::Required;

// clang-format off

const ClassDescriptor& PFECAESolicitar::ClassInfo() {
  using C = PFECAESolicitar;
  // The class name is a literal, not derived from C, so the alias, the member pointers and this
  // text have to be kept in step by hand. Being static, the table keeps one address for the life
  // of the program, as needed by RemotableCatalog, which stores pointers.
  static const ClassDescriptor d = DescribeClass<C>("PFECAESolicitar", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Optional<&C::FFeCAEReq, &C::FFeCAEReq_Specified>("FeCAEReq"),
  });
  return d;
}

const ClassDescriptor& PFECompTotXRequest::ClassInfo() {
  using C = PFECompTotXRequest;
  static const ClassDescriptor d = DescribeClass<C>("PFECompTotXRequest", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& PFEDummy::ClassInfo() {
  using C = PFEDummy;
  // With no entries, the loop in WriteElements does nothing and the request is a bare element.
  static const ClassDescriptor d = DescribeClass<C>("PFEDummy", {});
  return d;
}

const ClassDescriptor& PFECompUltimoAutorizado::ClassInfo() {
  using C = PFECompUltimoAutorizado;
  // PtoVta and CbteTipo have no flag, so a request cannot tell a value left at 0 from one set to
  // 0.
  static const ClassDescriptor d = DescribeClass<C>("PFECompUltimoAutorizado", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Required<&C::PtoVta>("PtoVta"),
      Required<&C::CbteTipo>("CbteTipo"),
  });
  return d;
}

const ClassDescriptor& FECompConsultar::ClassInfo() {
  using C = FECompConsultar;
  // Both entries are nested objects, each written through its own class's table once its flag is
  // raised.
  static const ClassDescriptor d = DescribeClass<C>("FECompConsultar", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Optional<&C::FFeCompConsReq, &C::FFeCompConsReq_Specified>("FeCompConsReq"),
  });
  return d;
}

const ClassDescriptor& FECAEARegInformativo::ClassInfo() {
  using C = FECAEARegInformativo;
  // The element is called FeCAEARegInfReq although the class of the object it holds is
  // FECAEARequest; the element name comes from this literal, not from the type.
  static const ClassDescriptor d = DescribeClass<C>("FECAEARegInformativo", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Optional<&C::FFeCAEARegInfReq, &C::FFeCAEARegInfReq_Specified>("FeCAEARegInfReq"),
  });
  return d;
}

const ClassDescriptor& FECAEASolicitar::ClassInfo() {
  using C = FECAEASolicitar;
  // Periodo is bound to a 32-bit member and Orden to a 16-bit one, so changing a member's type in
  // the header also changes what this table is built from.
  static const ClassDescriptor d = DescribeClass<C>("FECAEASolicitar", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Required<&C::Periodo>("Periodo"),
      Required<&C::Orden>("Orden"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMovimientoConsultar::ClassInfo() {
  using C = FECAEASinMovimientoConsultar;
  // CAEA goes out before PtoVta here, the reverse of FECAEASinMovimientoInformar. Making the two
  // tables look alike would reorder one of the messages.
  static const ClassDescriptor d = DescribeClass<C>("FECAEASinMovimientoConsultar", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Optional<&C::FCAEA, &C::FCAEA_Specified>("CAEA"),
      Required<&C::PtoVta>("PtoVta"),
  });
  return d;
}

const ClassDescriptor& FECAEASinMovimientoInformar::ClassInfo() {
  using C = FECAEASinMovimientoInformar;
  // PtoVta goes out before CAEA here, whatever order the caller assigns them in.
  static const ClassDescriptor d = DescribeClass<C>("FECAEASinMovimientoInformar", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Required<&C::PtoVta>("PtoVta"),
      Optional<&C::FCAEA, &C::FCAEA_Specified>("CAEA"),
  });
  return d;
}

const ClassDescriptor& FECAEAConsultar::ClassInfo() {
  using C = FECAEAConsultar;
  // The same three elements as FECAEASolicitar; only the class name tells the two tables apart.
  static const ClassDescriptor d = DescribeClass<C>("FECAEAConsultar", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Required<&C::Periodo>("Periodo"),
      Required<&C::Orden>("Orden"),
  });
  return d;
}

const ClassDescriptor& FEParamGetCotizacion::ClassInfo() {
  using C = FEParamGetCotizacion;
  // MonId and FchCotiz have separate flags, so a request can carry the currency and omit the date.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetCotizacion", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Optional<&C::FMonId, &C::FMonId_Specified>("MonId"),
      Optional<&C::FFchCotiz, &C::FFchCotiz_Specified>("FchCotiz"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposTributos::ClassInfo() {
  using C = FEParamGetTiposTributos;
  // Tables holding just Auth still need one ClassInfo per class, because the member pointers and
  // the class name belong to that class.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposTributos", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposMonedas::ClassInfo() {
  using C = FEParamGetTiposMonedas;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposMonedas", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposIva::ClassInfo() {
  using C = FEParamGetTiposIva;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposIva", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposOpcional::ClassInfo() {
  using C = FEParamGetTiposOpcional;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposOpcional", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposConcepto::ClassInfo() {
  using C = FEParamGetTiposConcepto;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposConcepto", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetPtosVenta::ClassInfo() {
  using C = FEParamGetPtosVenta;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetPtosVenta", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposCbte::ClassInfo() {
  using C = FEParamGetTiposCbte;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposCbte", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposDoc::ClassInfo() {
  using C = FEParamGetTiposDoc;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposDoc", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetCondicionIvaReceptor::ClassInfo() {
  using C = FEParamGetCondicionIvaReceptor;
  // ClaseCmp is left out until its flag is raised, which is how a request for all the voucher
  // classes is expressed.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetCondicionIvaReceptor", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
      Optional<&C::FClaseCmp, &C::FClaseCmp_Specified>("ClaseCmp"),
  });
  return d;
}

const ClassDescriptor& FEParamGetTiposPaises::ClassInfo() {
  using C = FEParamGetTiposPaises;
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetTiposPaises", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

const ClassDescriptor& FEParamGetActividades::ClassInfo() {
  using C = FEParamGetActividades;
  // Any further element would be added to this list as well as to the class; a member without an
  // entry here is neither written nor read.
  static const ClassDescriptor d = DescribeClass<C>("FEParamGetActividades", {
      Optional<&C::FAuth, &C::FAuth_Specified>("Auth"),
  });
  return d;
}

// clang-format on

}  // namespace ocelar
