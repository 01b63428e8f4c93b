#pragma once
// The entries of the service's parameter tables and their array wrappers.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/MensajesComunes.h"

namespace ocelar {

// A kind of tax; Id is 16-bit.
class TributoTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int16_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A concept (goods, services or both).
class ConceptoTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A voucher type.
class CbteTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A document type of the buyer.
class DocTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A currency.
class Moneda : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FId;
  bool FId_Specified = false;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Id() const noexcept { return FId; }
  void SetId(std::string v) {
    FId = std::move(v);
    FId_Specified = true;
  }
  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A VAT rate.
class IvaTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FId;
  bool FId_Specified = false;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Id() const noexcept { return FId; }
  void SetId(std::string v) {
    FId = std::move(v);
    FId_Specified = true;
  }
  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A kind of optional datum.
class OpcionalTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FId;
  bool FId_Specified = false;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FFchDesde;
  bool FFchDesde_Specified = false;
  std::string FFchHasta;
  bool FFchHasta_Specified = false;

  const std::string& Id() const noexcept { return FId; }
  void SetId(std::string v) {
    FId = std::move(v);
    FId_Specified = true;
  }
  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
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

// A point of sale; Nro is 32-bit, as the service declares it now.
class PtoVenta : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Nro = 0;
  std::string FEmisionTipo;
  bool FEmisionTipo_Specified = false;
  std::string FBloqueado;
  bool FBloqueado_Specified = false;
  std::string FFchBaja;
  bool FFchBaja_Specified = false;

  const std::string& EmisionTipo() const noexcept { return FEmisionTipo; }
  void SetEmisionTipo(std::string v) {
    FEmisionTipo = std::move(v);
    FEmisionTipo_Specified = true;
  }
  const std::string& Bloqueado() const noexcept { return FBloqueado; }
  void SetBloqueado(std::string v) {
    FBloqueado = std::move(v);
    FBloqueado_Specified = true;
  }
  const std::string& FchBaja() const noexcept { return FFchBaja; }
  void SetFchBaja(std::string v) {
    FFchBaja = std::move(v);
    FFchBaja_Specified = true;
  }
};

using Array_Of_TributoTipo = std::vector<std::unique_ptr<TributoTipo>>;

// The table of tax kinds. Its TributoTipo items are written inline, one element each.
class ArrayOfTributoTipo : public TRemotable {
 public:
  ArrayOfTributoTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_TributoTipo FTributoTipo;
  bool FTributoTipo_Specified = false;

  const Array_Of_TributoTipo& TributoTipo() const noexcept { return FTributoTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetTributoTipo(Array_Of_TributoTipo v) {
    FTributoTipo = std::move(v);
    FTributoTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FTributoTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FTributoTipo, n); }
  std::int32_t GetTributoTipoArrayLength() const noexcept { return Len(); }
  void SetTributoTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::TributoTipo* GetTributoTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FTributoTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetTributoTipoArray(std::int32_t index, std::unique_ptr<ocelar::TributoTipo> item) {
    array_items::Set(FTributoTipo, index, std::move(item), "ArrayOfTributoTipo");
    FTributoTipo_Specified = true;
  }
};

using Array_Of_Moneda = std::vector<std::unique_ptr<Moneda>>;

// The table of currencies. Its Moneda items are written inline, one element each.
class ArrayOfMoneda : public TRemotable {
 public:
  ArrayOfMoneda() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Moneda FMoneda;
  bool FMoneda_Specified = false;

  const Array_Of_Moneda& Moneda() const noexcept { return FMoneda; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetMoneda(Array_Of_Moneda v) {
    FMoneda = std::move(v);
    FMoneda_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FMoneda); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FMoneda, n); }
  std::int32_t GetMonedaArrayLength() const noexcept { return Len(); }
  void SetMonedaArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Moneda* GetMonedaArray(std::int32_t index) const noexcept {
    return array_items::Get(FMoneda, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetMonedaArray(std::int32_t index, std::unique_ptr<ocelar::Moneda> item) {
    array_items::Set(FMoneda, index, std::move(item), "ArrayOfMoneda");
    FMoneda_Specified = true;
  }
};

using Array_Of_IvaTipo = std::vector<std::unique_ptr<IvaTipo>>;

// The table of VAT rates. Its IvaTipo items are written inline, one element each.
class ArrayOfIvaTipo : public TRemotable {
 public:
  ArrayOfIvaTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_IvaTipo FIvaTipo;
  bool FIvaTipo_Specified = false;

  const Array_Of_IvaTipo& IvaTipo() const noexcept { return FIvaTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetIvaTipo(Array_Of_IvaTipo v) {
    FIvaTipo = std::move(v);
    FIvaTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FIvaTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FIvaTipo, n); }
  std::int32_t GetIvaTipoArrayLength() const noexcept { return Len(); }
  void SetIvaTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::IvaTipo* GetIvaTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FIvaTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetIvaTipoArray(std::int32_t index, std::unique_ptr<ocelar::IvaTipo> item) {
    array_items::Set(FIvaTipo, index, std::move(item), "ArrayOfIvaTipo");
    FIvaTipo_Specified = true;
  }
};

using Array_Of_OpcionalTipo = std::vector<std::unique_ptr<OpcionalTipo>>;

// The table of optional data kinds. Its OpcionalTipo items are written inline, one element each.
class ArrayOfOpcionalTipo : public TRemotable {
 public:
  ArrayOfOpcionalTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_OpcionalTipo FOpcionalTipo;
  bool FOpcionalTipo_Specified = false;

  const Array_Of_OpcionalTipo& OpcionalTipo() const noexcept { return FOpcionalTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetOpcionalTipo(Array_Of_OpcionalTipo v) {
    FOpcionalTipo = std::move(v);
    FOpcionalTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FOpcionalTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FOpcionalTipo, n); }
  std::int32_t GetOpcionalTipoArrayLength() const noexcept { return Len(); }
  void SetOpcionalTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::OpcionalTipo* GetOpcionalTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FOpcionalTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetOpcionalTipoArray(std::int32_t index, std::unique_ptr<ocelar::OpcionalTipo> item) {
    array_items::Set(FOpcionalTipo, index, std::move(item), "ArrayOfOpcionalTipo");
    FOpcionalTipo_Specified = true;
  }
};

using Array_Of_ConceptoTipo = std::vector<std::unique_ptr<ConceptoTipo>>;

// The table of concepts. Its ConceptoTipo items are written inline, one element each.
class ArrayOfConceptoTipo : public TRemotable {
 public:
  ArrayOfConceptoTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_ConceptoTipo FConceptoTipo;
  bool FConceptoTipo_Specified = false;

  const Array_Of_ConceptoTipo& ConceptoTipo() const noexcept { return FConceptoTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetConceptoTipo(Array_Of_ConceptoTipo v) {
    FConceptoTipo = std::move(v);
    FConceptoTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FConceptoTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FConceptoTipo, n); }
  std::int32_t GetConceptoTipoArrayLength() const noexcept { return Len(); }
  void SetConceptoTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::ConceptoTipo* GetConceptoTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FConceptoTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetConceptoTipoArray(std::int32_t index, std::unique_ptr<ocelar::ConceptoTipo> item) {
    array_items::Set(FConceptoTipo, index, std::move(item), "ArrayOfConceptoTipo");
    FConceptoTipo_Specified = true;
  }
};

using Array_Of_PtoVenta = std::vector<std::unique_ptr<PtoVenta>>;

// The table of points of sale. Its PtoVenta items are written inline, one element each.
class ArrayOfPtoVenta : public TRemotable {
 public:
  ArrayOfPtoVenta() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_PtoVenta FPtoVenta;
  bool FPtoVenta_Specified = false;

  const Array_Of_PtoVenta& PtoVenta() const noexcept { return FPtoVenta; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetPtoVenta(Array_Of_PtoVenta v) {
    FPtoVenta = std::move(v);
    FPtoVenta_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FPtoVenta); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FPtoVenta, n); }
  std::int32_t GetPtoVentaArrayLength() const noexcept { return Len(); }
  void SetPtoVentaArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::PtoVenta* GetPtoVentaArray(std::int32_t index) const noexcept {
    return array_items::Get(FPtoVenta, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetPtoVentaArray(std::int32_t index, std::unique_ptr<ocelar::PtoVenta> item) {
    array_items::Set(FPtoVenta, index, std::move(item), "ArrayOfPtoVenta");
    FPtoVenta_Specified = true;
  }
};

using Array_Of_CbteTipo = std::vector<std::unique_ptr<CbteTipo>>;

// The table of voucher types. Its CbteTipo items are written inline, one element each.
class ArrayOfCbteTipo : public TRemotable {
 public:
  ArrayOfCbteTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_CbteTipo FCbteTipo;
  bool FCbteTipo_Specified = false;

  const Array_Of_CbteTipo& CbteTipo() const noexcept { return FCbteTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetCbteTipo(Array_Of_CbteTipo v) {
    FCbteTipo = std::move(v);
    FCbteTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FCbteTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FCbteTipo, n); }
  std::int32_t GetCbteTipoArrayLength() const noexcept { return Len(); }
  void SetCbteTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::CbteTipo* GetCbteTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FCbteTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetCbteTipoArray(std::int32_t index, std::unique_ptr<ocelar::CbteTipo> item) {
    array_items::Set(FCbteTipo, index, std::move(item), "ArrayOfCbteTipo");
    FCbteTipo_Specified = true;
  }
};

using Array_Of_DocTipo = std::vector<std::unique_ptr<DocTipo>>;

// The table of document types. Its DocTipo items are written inline, one element each.
class ArrayOfDocTipo : public TRemotable {
 public:
  ArrayOfDocTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_DocTipo FDocTipo;
  bool FDocTipo_Specified = false;

  const Array_Of_DocTipo& DocTipo() const noexcept { return FDocTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetDocTipo(Array_Of_DocTipo v) {
    FDocTipo = std::move(v);
    FDocTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FDocTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FDocTipo, n); }
  std::int32_t GetDocTipoArrayLength() const noexcept { return Len(); }
  void SetDocTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::DocTipo* GetDocTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FDocTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetDocTipoArray(std::int32_t index, std::unique_ptr<ocelar::DocTipo> item) {
    array_items::Set(FDocTipo, index, std::move(item), "ArrayOfDocTipo");
    FDocTipo_Specified = true;
  }
};

// A VAT condition of the receiver and the voucher classes it suits ("A/M/C").
class CondicionIvaReceptor : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;
  std::string FCmp_Clase;
  bool FCmp_Clase_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
  const std::string& Cmp_Clase() const noexcept { return FCmp_Clase; }
  void SetCmp_Clase(std::string v) {
    FCmp_Clase = std::move(v);
    FCmp_Clase_Specified = true;
  }
};

using Array_Of_CondicionIvaReceptor = std::vector<std::unique_ptr<CondicionIvaReceptor>>;

// The table of VAT conditions of the receiver. Its CondicionIvaReceptor items are written inline, one element each.
class ArrayOfCondicionIvaReceptor : public TRemotable {
 public:
  ArrayOfCondicionIvaReceptor() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_CondicionIvaReceptor FCondicionIvaReceptor;
  bool FCondicionIvaReceptor_Specified = false;

  const Array_Of_CondicionIvaReceptor& CondicionIvaReceptor() const noexcept { return FCondicionIvaReceptor; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetCondicionIvaReceptor(Array_Of_CondicionIvaReceptor v) {
    FCondicionIvaReceptor = std::move(v);
    FCondicionIvaReceptor_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FCondicionIvaReceptor); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FCondicionIvaReceptor, n); }
  std::int32_t GetCondicionIvaReceptorArrayLength() const noexcept { return Len(); }
  void SetCondicionIvaReceptorArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::CondicionIvaReceptor* GetCondicionIvaReceptorArray(std::int32_t index) const noexcept {
    return array_items::Get(FCondicionIvaReceptor, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetCondicionIvaReceptorArray(std::int32_t index, std::unique_ptr<ocelar::CondicionIvaReceptor> item) {
    array_items::Set(FCondicionIvaReceptor, index, std::move(item), "ArrayOfCondicionIvaReceptor");
    FCondicionIvaReceptor_Specified = true;
  }
};

// A country; Id is 16-bit.
class PaisTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int16_t Id = 0;
  std::string FDesc;
  bool FDesc_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
};

using Array_Of_PaisTipo = std::vector<std::unique_ptr<PaisTipo>>;

// The table of countries. Its PaisTipo items are written inline, one element each.
class ArrayOfPaisTipo : public TRemotable {
 public:
  ArrayOfPaisTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_PaisTipo FPaisTipo;
  bool FPaisTipo_Specified = false;

  const Array_Of_PaisTipo& PaisTipo() const noexcept { return FPaisTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetPaisTipo(Array_Of_PaisTipo v) {
    FPaisTipo = std::move(v);
    FPaisTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FPaisTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FPaisTipo, n); }
  std::int32_t GetPaisTipoArrayLength() const noexcept { return Len(); }
  void SetPaisTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::PaisTipo* GetPaisTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FPaisTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetPaisTipoArray(std::int32_t index, std::unique_ptr<ocelar::PaisTipo> item) {
    array_items::Set(FPaisTipo, index, std::move(item), "ArrayOfPaisTipo");
    FPaisTipo_Specified = true;
  }
};

// An economic activity of the taxpayer; Id is 64-bit, Orden 16-bit.
class ActividadesTipo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int64_t Id = 0;
  std::int16_t Orden = 0;
  std::string FDesc;
  bool FDesc_Specified = false;

  const std::string& Desc() const noexcept { return FDesc; }
  void SetDesc(std::string v) {
    FDesc = std::move(v);
    FDesc_Specified = true;
  }
};

using Array_Of_ActividadesTipo = std::vector<std::unique_ptr<ActividadesTipo>>;

// The table of the taxpayer's activities. Its ActividadesTipo items are written inline, one element each.
class ArrayOfActividadesTipo : public TRemotable {
 public:
  ArrayOfActividadesTipo() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_ActividadesTipo FActividadesTipo;
  bool FActividadesTipo_Specified = false;

  const Array_Of_ActividadesTipo& ActividadesTipo() const noexcept { return FActividadesTipo; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetActividadesTipo(Array_Of_ActividadesTipo v) {
    FActividadesTipo = std::move(v);
    FActividadesTipo_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FActividadesTipo); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FActividadesTipo, n); }
  std::int32_t GetActividadesTipoArrayLength() const noexcept { return Len(); }
  void SetActividadesTipoArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::ActividadesTipo* GetActividadesTipoArray(std::int32_t index) const noexcept {
    return array_items::Get(FActividadesTipo, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetActividadesTipoArray(std::int32_t index, std::unique_ptr<ocelar::ActividadesTipo> item) {
    array_items::Set(FActividadesTipo, index, std::move(item), "ArrayOfActividadesTipo");
    FActividadesTipo_Specified = true;
  }
};

}  // namespace ocelar
