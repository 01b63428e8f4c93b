#pragma once
// Filled message objects for the tests of this folder, and small helpers over pugixml trees.
#include <pugixml.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/servicefev1.h"

namespace ocelar::test {

// Appends item to an array wrapper the way the facade does: grow Len by one, store at the last index.
template <auto Set, class W, class Item>
void Agregar(W& wrapper, std::unique_ptr<Item> item) {
  wrapper.SetLen(wrapper.Len() + 1);
  (wrapper.*Set)(wrapper.Len() - 1, std::move(item));
}

inline std::unique_ptr<FEAuthRequest> MuestraAuth() {
  auto auth = std::make_unique<FEAuthRequest>();
  auth->SetToken("PD94bWwgdmVyc2lvbj0iMS4wIj8+");
  auth->SetSign("c2lnbm8gJiBmaXJtYQ==");
  auth->Cuit = 20111111112;
  return auth;
}

// The 21 elements of a voucher, all four lists filled, extreme values in the 16-bit and double members.
template <class Det>
void LlenarDetalle(Det& det, std::int64_t numero) {
  det.Concepto = 3;
  det.DocTipo = 80;
  det.DocNro = 30712345678;
  det.CbteDesde = numero;
  det.CbteHasta = numero;
  det.SetCbteFch("20240315");
  det.ImpTotal = 12345.67;
  det.ImpTotConc = 0.1;
  det.ImpNeto = 10000.5;
  det.ImpOpEx = 1e-7;
  det.ImpTrib = 245.06;
  det.ImpIVA = 1234567890123.25;
  det.SetFchServDesde("20240301");
  det.SetFchServHasta("20240331");
  det.SetFchVtoPago("20240415");
  det.SetMonId("PES");
  det.MonCotiz = 1;

  auto asociados = std::make_unique<ArrayOfCbteAsoc>();
  auto asociado = std::make_unique<CbteAsoc>();
  asociado->Tipo = 91;
  asociado->PtoVta = 2;
  asociado->Nro = std::numeric_limits<std::int64_t>::max();
  Agregar<&ArrayOfCbteAsoc::SetCbteAsocArray>(*asociados, std::move(asociado));
  det.SetCbtesAsoc(std::move(asociados));

  auto tributos = std::make_unique<ArrayOfTributo>();
  for (std::int16_t id :
       {std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::min()}) {
    auto tributo = std::make_unique<Tributo>();
    tributo->Id = id;
    tributo->SetDesc("Percepción IIBB <Córdoba> & \"otros\"");
    tributo->BaseImp = 10000.5;
    tributo->Alic = 2.45;
    tributo->Importe = -245.06;
    Agregar<&ArrayOfTributo::SetTributoArray>(*tributos, std::move(tributo));
  }
  det.SetTributos(std::move(tributos));

  auto iva = std::make_unique<ArrayOfAlicIva>();
  auto alicuota = std::make_unique<AlicIva>();
  alicuota->Id = 5;
  alicuota->BaseImp = 10000.5;
  alicuota->Importe = 2100.105;
  Agregar<&ArrayOfAlicIva::SetAlicIvaArray>(*iva, std::move(alicuota));
  det.SetIva(std::move(iva));

  auto opcionales = std::make_unique<ArrayOfOpcional>();
  auto opcional = std::make_unique<Opcional>();
  opcional->SetId("2101");
  opcional->SetValor("0000003100012345678901");
  Agregar<&ArrayOfOpcional::SetOpcionalArray>(*opcionales, std::move(opcional));
  det.SetOpcionales(std::move(opcionales));
}

// The elements the service added to a voucher: VAT condition of the receiver (RG 5616), payment in the same
// foreign currency, buyers, associated period, activities, and the issuer and date of an associated voucher.
template <class Det>
void LlenarNuevos(Det& det) {
  det.SetCanMisMonExt("N");
  det.SetCondicionIVAReceptorId(1);
  if (CbteAsoc* asociado = det.CbtesAsoc() ? det.CbtesAsoc()->GetCbteAsocArray(0) : nullptr) {
    asociado->SetCuit("30712345678");
    asociado->SetCbteFch("20240301");
  }
  auto compradores = std::make_unique<ArrayOfComprador>();
  for (double porcentaje : {60.5, 39.5}) {
    auto comprador = std::make_unique<Comprador>();
    comprador->DocTipo = 80;
    comprador->DocNro = 20222222223;
    comprador->Porcentaje = porcentaje;
    Agregar<&ArrayOfComprador::SetCompradorArray>(*compradores, std::move(comprador));
  }
  det.SetCompradores(std::move(compradores));
  auto periodo = std::make_unique<Periodo>();
  periodo->SetFchDesde("20240201");
  periodo->SetFchHasta("20240229");
  det.SetPeriodoAsoc(std::move(periodo));
  auto actividades = std::make_unique<ArrayOfActividad>();
  auto actividad = std::make_unique<Actividad>();
  actividad->Id = 620100;
  Agregar<&ArrayOfActividad::SetActividadArray>(*actividades, std::move(actividad));
  det.SetActividades(std::move(actividades));
}

// A CAE batch of two vouchers with every list filled.
inline std::unique_ptr<PFECAESolicitar> MuestraFECAESolicitar(bool nuevos = false) {
  auto peticion = std::make_unique<PFECAESolicitar>();
  peticion->SetAuth(MuestraAuth());
  auto lote = std::make_unique<FECAERequest>();
  auto cabecera = std::make_unique<FECAECabRequest>();
  cabecera->CantReg = 2;
  cabecera->PtoVta = 2;
  cabecera->CbteTipo = 1;
  lote->SetFeCabReq(std::move(cabecera));
  auto detalle = std::make_unique<ArrayOfFECAEDetRequest>();
  for (std::int64_t numero : {101, 102}) {
    auto det = std::make_unique<FECAEDetRequest>();
    LlenarDetalle(*det, numero);
    if (nuevos) LlenarNuevos(*det);
    Agregar<&ArrayOfFECAEDetRequest::SetFECAEDetRequestArray>(*detalle, std::move(det));
  }
  lote->SetFeDetReq(std::move(detalle));
  peticion->SetFeCAEReq(std::move(lote));
  return peticion;
}

// The node as compact XML text.
inline std::string Texto(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Names of the child elements, in order.
inline std::vector<std::string> Hijos(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element) names.emplace_back(child.name());
  }
  return names;
}

}  // namespace ocelar::test
