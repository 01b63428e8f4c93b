#pragma once
// Header and detail of a voucher batch, shared by CAE and CAEA requests and responses and by the voucher
// query.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/MensajesComunes.h"

namespace ocelar {

// A voucher associated with another.
class CbteAsoc : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Tipo = 0;
  std::int32_t PtoVta = 0;
  std::int64_t Nro = 0;
  std::string FCuit;
  bool FCuit_Specified = false;
  std::string FCbteFch;
  bool FCbteFch_Specified = false;

  // The issuer's CUIT of the associated voucher, as text.
  const std::string& Cuit() const noexcept { return FCuit; }
  void SetCuit(std::string v) {
    FCuit = std::move(v);
    FCuit_Specified = true;
  }
  const std::string& CbteFch() const noexcept { return FCbteFch; }
  void SetCbteFch(std::string v) {
    FCbteFch = std::move(v);
    FCbteFch_Specified = true;
  }
};

// One tax other than VAT on a voucher; Id is 16-bit.
class Tributo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int16_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;
  double BaseImp = 0.0;
  double Alic = 0.0;
  double Importe = 0.0;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
};

// One VAT rate of a voucher.
class AlicIva : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Id = 0;
  double BaseImp = 0.0;
  double Importe = 0.0;
};

// One optional datum of a voucher.
class Opcional : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FId;
  bool FId_Specified = false;
  std::string FValor;
  bool FValor_Specified = false;

  const std::string& Id() const noexcept { return FId; }
  void SetId(std::string v) {
    FId = std::move(v);
    FId_Specified = true;
  }
  const std::string& Valor() const noexcept { return FValor; }
  void SetValor(std::string v) {
    FValor = std::move(v);
    FValor_Specified = true;
  }
};

using Array_Of_CbteAsoc = std::vector<std::unique_ptr<CbteAsoc>>;

// The CbtesAsoc list of a voucher. Its CbteAsoc items are written inline, one element each.
class ArrayOfCbteAsoc : public TRemotable {
 public:
  ArrayOfCbteAsoc() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_CbteAsoc FCbteAsoc;
  bool FCbteAsoc_Specified = false;

  const Array_Of_CbteAsoc& CbteAsoc() const noexcept { return FCbteAsoc; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetCbteAsoc(Array_Of_CbteAsoc v) {
    FCbteAsoc = std::move(v);
    FCbteAsoc_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FCbteAsoc); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FCbteAsoc, n); }
  std::int32_t GetCbteAsocArrayLength() const noexcept { return Len(); }
  void SetCbteAsocArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::CbteAsoc* GetCbteAsocArray(std::int32_t index) const noexcept {
    return array_items::Get(FCbteAsoc, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetCbteAsocArray(std::int32_t index, std::unique_ptr<ocelar::CbteAsoc> item) {
    array_items::Set(FCbteAsoc, index, std::move(item), "ArrayOfCbteAsoc");
    FCbteAsoc_Specified = true;
  }
};

using Array_Of_Tributo = std::vector<std::unique_ptr<Tributo>>;

// The Tributos list of a voucher. Its Tributo items are written inline, one element each.
class ArrayOfTributo : public TRemotable {
 public:
  ArrayOfTributo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Tributo FTributo;
  bool FTributo_Specified = false;

  const Array_Of_Tributo& Tributo() const noexcept { return FTributo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetTributo(Array_Of_Tributo v) {
    FTributo = std::move(v);
    FTributo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FTributo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FTributo, n); }
  std::int32_t GetTributoArrayLength() const noexcept { return Len(); }
  void SetTributoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Tributo* GetTributoArray(std::int32_t index) const noexcept {
    return array_items::Get(FTributo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetTributoArray(std::int32_t index, std::unique_ptr<ocelar::Tributo> item) {
    array_items::Set(FTributo, index, std::move(item), "ArrayOfTributo");
    FTributo_Specified = true;
  }
};

using Array_Of_AlicIva = std::vector<std::unique_ptr<AlicIva>>;

// The Iva list of a voucher. Its AlicIva items are written inline, one element each.
class ArrayOfAlicIva : public TRemotable {
 public:
  ArrayOfAlicIva() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_AlicIva FAlicIva;
  bool FAlicIva_Specified = false;

  const Array_Of_AlicIva& AlicIva() const noexcept { return FAlicIva; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetAlicIva(Array_Of_AlicIva v) {
    FAlicIva = std::move(v);
    FAlicIva_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FAlicIva); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FAlicIva, n); }
  std::int32_t GetAlicIvaArrayLength() const noexcept { return Len(); }
  void SetAlicIvaArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::AlicIva* GetAlicIvaArray(std::int32_t index) const noexcept {
    return array_items::Get(FAlicIva, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetAlicIvaArray(std::int32_t index, std::unique_ptr<ocelar::AlicIva> item) {
    array_items::Set(FAlicIva, index, std::move(item), "ArrayOfAlicIva");
    FAlicIva_Specified = true;
  }
};

using Array_Of_Opcional = std::vector<std::unique_ptr<Opcional>>;

// The Opcionales list of a voucher. Its Opcional items are written inline, one element each.
class ArrayOfOpcional : public TRemotable {
 public:
  ArrayOfOpcional() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Opcional FOpcional;
  bool FOpcional_Specified = false;

  const Array_Of_Opcional& Opcional() const noexcept { return FOpcional; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetOpcional(Array_Of_Opcional v) {
    FOpcional = std::move(v);
    FOpcional_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FOpcional); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FOpcional, n); }
  std::int32_t GetOpcionalArrayLength() const noexcept { return Len(); }
  void SetOpcionalArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Opcional* GetOpcionalArray(std::int32_t index) const noexcept {
    return array_items::Get(FOpcional, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetOpcionalArray(std::int32_t index, std::unique_ptr<ocelar::Opcional> item) {
    array_items::Set(FOpcional, index, std::move(item), "ArrayOfOpcional");
    FOpcional_Specified = true;
  }
};

// One buyer of a voucher shared by several: document and share in percent.
class Comprador : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t DocTipo = 0;
  std::int64_t DocNro = 0;
  double Porcentaje = 0.0;
};

// A period of dates (the vouchers a credit or debit note refers to).
class Periodo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& FchDesde() const noexcept { return FFchDesde; }
  void SetFchDesde(std::string v) {
    FFchDesde = std::move(v);
    FFchDesde_Specified = true;
  }
  const std::string& FchHasta() const noexcept { return FFchHasta; }
  void SetFchHasta(std::string v) {
    FFchHasta = std::move(v);
    FFchHasta_Specified = true;
  }
};

// One economic activity of the issuer that a voucher belongs to; Id is 64-bit.
class Actividad : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int64_t Id = 0;
};

using Array_Of_Comprador = std::vector<std::unique_ptr<Comprador>>;

// The Compradores list of a voucher. Its Comprador items are written inline, one element each.
class ArrayOfComprador : public TRemotable {
 public:
  ArrayOfComprador() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Comprador FComprador;
  bool FComprador_Specified = false;

  const Array_Of_Comprador& Comprador() const noexcept { return FComprador; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetComprador(Array_Of_Comprador v) {
    FComprador = std::move(v);
    FComprador_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FComprador); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FComprador, n); }
  std::int32_t GetCompradorArrayLength() const noexcept { return Len(); }
  void SetCompradorArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Comprador* GetCompradorArray(std::int32_t index) const noexcept {
    return array_items::Get(FComprador, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetCompradorArray(std::int32_t index, std::unique_ptr<ocelar::Comprador> item) {
    array_items::Set(FComprador, index, std::move(item), "ArrayOfComprador");
    FComprador_Specified = true;
  }
};

using Array_Of_Actividad = std::vector<std::unique_ptr<Actividad>>;

// The Actividades list of a voucher. Its Actividad items are written inline, one element each.
class ArrayOfActividad : public TRemotable {
 public:
  ArrayOfActividad() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Actividad FActividad;
  bool FActividad_Specified = false;

  const Array_Of_Actividad& Actividad() const noexcept { return FActividad; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetActividad(Array_Of_Actividad v) {
    FActividad = std::move(v);
    FActividad_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FActividad); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FActividad, n); }
  std::int32_t GetActividadArrayLength() const noexcept { return Len(); }
  void SetActividadArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Actividad* GetActividadArray(std::int32_t index) const noexcept {
    return array_items::Get(FActividad, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetActividadArray(std::int32_t index, std::unique_ptr<ocelar::Actividad> item) {
    array_items::Set(FActividad, index, std::move(item), "ArrayOfActividad");
    FActividad_Specified = true;
  }
};

// Header of a batch: number of vouchers, point of sale and voucher type.
class FECabRequest : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t CantReg = 0;
  std::int32_t PtoVta = 0;
  std::int32_t CbteTipo = 0;
};

// One voucher of a batch request.
class FEDetRequest : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Concepto = 0;
  std::int32_t DocTipo = 0;
  std::int64_t DocNro = 0;
  std::int64_t CbteDesde = 0;
  std::int64_t CbteHasta = 0;
  std::string FCbteFch;
  bool FCbteFch_Specified = false;
  double ImpTotal = 0.0;
  double ImpTotConc = 0.0;
  double ImpNeto = 0.0;
  double ImpOpEx = 0.0;
  double ImpTrib = 0.0;
  double ImpIVA = 0.0;
  std::string FFchServDesde;
  bool FFchServDesde_Specified = false;
  std::string FFchServHasta;
  bool FFchServHasta_Specified = false;
  std::string FFchVtoPago;
  bool FFchVtoPago_Specified = false;
  std::string FMonId;
  bool FMonId_Specified = false;
  double MonCotiz = 0.0;
  std::string FCanMisMonExt;
  bool FCanMisMonExt_Specified = false;
  std::int32_t FCondicionIVAReceptorId = 0;
  bool FCondicionIVAReceptorId_Specified = false;
  std::unique_ptr<ArrayOfCbteAsoc> FCbtesAsoc;
  bool FCbtesAsoc_Specified = false;
  std::unique_ptr<ArrayOfTributo> FTributos;
  bool FTributos_Specified = false;
  std::unique_ptr<ArrayOfAlicIva> FIva;
  bool FIva_Specified = false;
  std::unique_ptr<ArrayOfOpcional> FOpcionales;
  bool FOpcionales_Specified = false;
  std::unique_ptr<ArrayOfComprador> FCompradores;
  bool FCompradores_Specified = false;
  std::unique_ptr<Periodo> FPeriodoAsoc;
  bool FPeriodoAsoc_Specified = false;
  std::unique_ptr<ArrayOfActividad> FActividades;
  bool FActividades_Specified = false;

  const std::string& CbteFch() const noexcept { return FCbteFch; }
  void SetCbteFch(std::string v) {
    FCbteFch = std::move(v);
    FCbteFch_Specified = true;
  }
  const std::string& FchServDesde() const noexcept { return FFchServDesde; }
  void SetFchServDesde(std::string v) {
    FFchServDesde = std::move(v);
    FFchServDesde_Specified = true;
  }
  const std::string& FchServHasta() const noexcept { return FFchServHasta; }
  void SetFchServHasta(std::string v) {
    FFchServHasta = std::move(v);
    FFchServHasta_Specified = true;
  }
  const std::string& FchVtoPago() const noexcept { return FFchVtoPago; }
  void SetFchVtoPago(std::string v) {
    FFchVtoPago = std::move(v);
    FFchVtoPago_Specified = true;
  }
  const std::string& MonId() const noexcept { return FMonId; }
  void SetMonId(std::string v) {
    FMonId = std::move(v);
    FMonId_Specified = true;
  }
  // "S" when a foreign-currency voucher is paid in that same currency, "N" otherwise.
  const std::string& CanMisMonExt() const noexcept { return FCanMisMonExt; }
  void SetCanMisMonExt(std::string v) {
    FCanMisMonExt = std::move(v);
    FCanMisMonExt_Specified = true;
  }
  // The receiver's VAT condition (FEParamGetCondicionIvaReceptor).
  std::int32_t CondicionIVAReceptorId() const noexcept { return FCondicionIVAReceptorId; }
  void SetCondicionIVAReceptorId(std::int32_t v) {
    FCondicionIVAReceptorId = v;
    FCondicionIVAReceptorId_Specified = true;
  }
  ArrayOfCbteAsoc* CbtesAsoc() const noexcept { return FCbtesAsoc.get(); }
  void SetCbtesAsoc(std::unique_ptr<ArrayOfCbteAsoc> v) {
    FCbtesAsoc = std::move(v);
    FCbtesAsoc_Specified = true;
  }
  ArrayOfTributo* Tributos() const noexcept { return FTributos.get(); }
  void SetTributos(std::unique_ptr<ArrayOfTributo> v) {
    FTributos = std::move(v);
    FTributos_Specified = true;
  }
  ArrayOfAlicIva* Iva() const noexcept { return FIva.get(); }
  void SetIva(std::unique_ptr<ArrayOfAlicIva> v) {
    FIva = std::move(v);
    FIva_Specified = true;
  }
  ArrayOfOpcional* Opcionales() const noexcept { return FOpcionales.get(); }
  void SetOpcionales(std::unique_ptr<ArrayOfOpcional> v) {
    FOpcionales = std::move(v);
    FOpcionales_Specified = true;
  }
  ArrayOfComprador* Compradores() const noexcept { return FCompradores.get(); }
  void SetCompradores(std::unique_ptr<ArrayOfComprador> v) {
    FCompradores = std::move(v);
    FCompradores_Specified = true;
  }
  Periodo* PeriodoAsoc() const noexcept { return FPeriodoAsoc.get(); }
  void SetPeriodoAsoc(std::unique_ptr<Periodo> v) {
    FPeriodoAsoc = std::move(v);
    FPeriodoAsoc_Specified = true;
  }
  ArrayOfActividad* Actividades() const noexcept { return FActividades.get(); }
  void SetActividades(std::unique_ptr<ArrayOfActividad> v) {
    FActividades = std::move(v);
    FActividades_Specified = true;
  }
};

// Header of a batch response.
class FECabResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int64_t Cuit = 0;
  std::int32_t PtoVta = 0;
  std::int32_t CbteTipo = 0;
  std::string FFchProceso;
  bool FFchProceso_Specified = false;
  std::int32_t CantReg = 0;
  std::string FResultado;
  bool FResultado_Specified = false;
  std::string FReproceso;
  bool FReproceso_Specified = false;

  const std::string& FchProceso() const noexcept { return FFchProceso; }
  void SetFchProceso(std::string v) {
    FFchProceso = std::move(v);
    FFchProceso_Specified = true;
  }
  const std::string& Resultado() const noexcept { return FResultado; }
  void SetResultado(std::string v) {
    FResultado = std::move(v);
    FResultado_Specified = true;
  }
  const std::string& Reproceso() const noexcept { return FReproceso; }
  void SetReproceso(std::string v) {
    FReproceso = std::move(v);
    FReproceso_Specified = true;
  }
};

// One voucher of a batch response.
class FEDetResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Concepto = 0;
  std::int32_t DocTipo = 0;
  std::int64_t DocNro = 0;
  std::int64_t CbteDesde = 0;
  std::int64_t CbteHasta = 0;
  std::string FCbteFch;
  bool FCbteFch_Specified = false;
  std::string FResultado;
  bool FResultado_Specified = false;
  std::unique_ptr<ArrayOfObs> FObservaciones;
  bool FObservaciones_Specified = false;

  const std::string& CbteFch() const noexcept { return FCbteFch; }
  void SetCbteFch(std::string v) {
    FCbteFch = std::move(v);
    FCbteFch_Specified = true;
  }
  const std::string& Resultado() const noexcept { return FResultado; }
  void SetResultado(std::string v) {
    FResultado = std::move(v);
    FResultado_Specified = true;
  }
  ArrayOfObs* Observaciones() const noexcept { return FObservaciones.get(); }
  void SetObservaciones(std::unique_ptr<ArrayOfObs> v) {
    FObservaciones = std::move(v);
    FObservaciones_Specified = true;
  }
};

}  // namespace ocelar
