#pragma once
// Header and detail of a voucher batch, shared by CAE and CAEA requests and responses and by the voucher
// query.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/soap/ArrayWrapper.h"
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

// The CbtesAsoc list of a voucher.
OCELAR_ARRAY_WRAPPER(CbteAsoc);

// The Tributos list of a voucher.
OCELAR_ARRAY_WRAPPER(Tributo);

// The Iva list of a voucher.
OCELAR_ARRAY_WRAPPER(AlicIva);

// The Opcionales list of a voucher.
OCELAR_ARRAY_WRAPPER(Opcional);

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

// The Compradores list of a voucher.
OCELAR_ARRAY_WRAPPER(Comprador);

// The Actividades list of a voucher.
OCELAR_ARRAY_WRAPPER(Actividad);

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
