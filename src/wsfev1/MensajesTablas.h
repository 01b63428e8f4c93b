#pragma once
// The entries of the service's parameter tables and their array wrappers.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/soap/ArrayWrapper.h"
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

// The table of tax kinds.
OCELAR_ARRAY_WRAPPER(TributoTipo);

// The table of currencies.
OCELAR_ARRAY_WRAPPER(Moneda);

// The table of VAT rates.
OCELAR_ARRAY_WRAPPER(IvaTipo);

// The table of optional data kinds.
OCELAR_ARRAY_WRAPPER(OpcionalTipo);

// The table of concepts.
OCELAR_ARRAY_WRAPPER(ConceptoTipo);

// The table of points of sale.
OCELAR_ARRAY_WRAPPER(PtoVenta);

// The table of voucher types.
OCELAR_ARRAY_WRAPPER(CbteTipo);

// The table of document types.
OCELAR_ARRAY_WRAPPER(DocTipo);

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

// The table of VAT conditions of the receiver.
OCELAR_ARRAY_WRAPPER(CondicionIvaReceptor);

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

// The table of countries.
OCELAR_ARRAY_WRAPPER(PaisTipo);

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

// The table of the taxpayer's activities.
OCELAR_ARRAY_WRAPPER(ActividadesTipo);

}  // namespace ocelar
