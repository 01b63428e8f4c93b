#pragma once
// Anticipated authorisation codes (CAEA): their request, query, vouchers reported under them and the periods
// without movement.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/soap/ArrayWrapper.h"
#include "wsfev1/MensajesComprobante.h"

namespace ocelar {

// Header of a batch reported under a CAEA.
class FECAEACabRequest : public FECabRequest {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }
};

// One voucher reported under a CAEA.
class FECAEADetRequest : public FEDetRequest {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FCAEA;
  bool FCAEA_Specified = false;
  std::string FCbteFchHsGen;
  bool FCbteFchHsGen_Specified = false;

  const std::string& CAEA() const noexcept { return FCAEA; }
  void SetCAEA(std::string v) {
    FCAEA = std::move(v);
    FCAEA_Specified = true;
  }
  // When the voucher was generated, AAAAMMDDHHMMSS.
  const std::string& CbteFchHsGen() const noexcept { return FCbteFchHsGen; }
  void SetCbteFchHsGen(std::string v) {
    FCbteFchHsGen = std::move(v);
    FCbteFchHsGen_Specified = true;
  }
};

// The vouchers reported under a CAEA.
OCELAR_ARRAY_WRAPPER(FECAEADetRequest);

// A batch reported under a CAEA: header and vouchers.
class FECAEARequest : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FECAEACabRequest> FFeCabReq;
  bool FFeCabReq_Specified = false;
  std::unique_ptr<ArrayOfFECAEADetRequest> FFeDetReq;
  bool FFeDetReq_Specified = false;

  FECAEACabRequest* FeCabReq() const noexcept { return FFeCabReq.get(); }
  void SetFeCabReq(std::unique_ptr<FECAEACabRequest> v) {
    FFeCabReq = std::move(v);
    FFeCabReq_Specified = true;
  }
  ArrayOfFECAEADetRequest* FeDetReq() const noexcept { return FFeDetReq.get(); }
  void SetFeDetReq(std::unique_ptr<ArrayOfFECAEADetRequest> v) {
    FFeDetReq = std::move(v);
    FFeDetReq_Specified = true;
  }
};

// Header of the response to a CAEA report.
class FECAEACabResponse : public FECabResponse {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }
};

// One voucher of the response to a CAEA report.
class FECAEADetResponse : public FEDetResponse {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FCAEA;
  bool FCAEA_Specified = false;

  const std::string& CAEA() const noexcept { return FCAEA; }
  void SetCAEA(std::string v) {
    FCAEA = std::move(v);
    FCAEA_Specified = true;
  }
};

// The vouchers of the response to a CAEA report. Its FECAEADetResponse items are written inline, one element
// each.
OCELAR_ARRAY_WRAPPER(FECAEADetResponse);

// Result of a CAEA report; Events comes before Errors here.
class FECAEAResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FECAEACabResponse> FFeCabResp;
  bool FFeCabResp_Specified = false;
  std::unique_ptr<ArrayOfFECAEADetResponse> FFeDetResp;
  bool FFeDetResp_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;

  FECAEACabResponse* FeCabResp() const noexcept { return FFeCabResp.get(); }
  void SetFeCabResp(std::unique_ptr<FECAEACabResponse> v) {
    FFeCabResp = std::move(v);
    FFeCabResp_Specified = true;
  }
  ArrayOfFECAEADetResponse* FeDetResp() const noexcept { return FFeDetResp.get(); }
  void SetFeDetResp(std::unique_ptr<ArrayOfFECAEADetResponse> v) {
    FFeDetResp = std::move(v);
    FFeDetResp_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
};

// A CAEA with its period, fortnight (Orden, 16-bit) and dates.
class FECAEAGet : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FCAEA;
  bool FCAEA_Specified = false;
  std::int32_t Periodo = 0;
  std::int16_t Orden = 0;
  std::string FFchVigDesde;
  bool FFchVigDesde_Specified = false;
  std::string FFchVigHasta;
  bool FFchVigHasta_Specified = false;
  std::string FFchTopeInf;
  bool FFchTopeInf_Specified = false;
  std::string FFchProceso;
  bool FFchProceso_Specified = false;
  std::unique_ptr<ArrayOfObs> FObservaciones;
  bool FObservaciones_Specified = false;

  const std::string& CAEA() const noexcept { return FCAEA; }
  void SetCAEA(std::string v) {
    FCAEA = std::move(v);
    FCAEA_Specified = true;
  }
  const std::string& FchVigDesde() const noexcept { return FFchVigDesde; }
  void SetFchVigDesde(std::string v) {
    FFchVigDesde = std::move(v);
    FFchVigDesde_Specified = true;
  }
  const std::string& FchVigHasta() const noexcept { return FFchVigHasta; }
  void SetFchVigHasta(std::string v) {
    FFchVigHasta = std::move(v);
    FFchVigHasta_Specified = true;
  }
  const std::string& FchTopeInf() const noexcept { return FFchTopeInf; }
  void SetFchTopeInf(std::string v) {
    FFchTopeInf = std::move(v);
    FFchTopeInf_Specified = true;
  }
  const std::string& FchProceso() const noexcept { return FFchProceso; }
  void SetFchProceso(std::string v) {
    FFchProceso = std::move(v);
    FFchProceso_Specified = true;
  }
  ArrayOfObs* Observaciones() const noexcept { return FObservaciones.get(); }
  void SetObservaciones(std::unique_ptr<ArrayOfObs> v) {
    FObservaciones = std::move(v);
    FObservaciones_Specified = true;
  }
};

// Result of a CAEA request or query.
class FECAEAGetResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FECAEAGet> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  FECAEAGet* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<FECAEAGet> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// A point of sale reported without movement under a CAEA.
class FECAEASinMov : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FCAEA;
  bool FCAEA_Specified = false;
  std::string FFchProceso;
  bool FFchProceso_Specified = false;
  std::int32_t PtoVta = 0;

  const std::string& CAEA() const noexcept { return FCAEA; }
  void SetCAEA(std::string v) {
    FCAEA = std::move(v);
    FCAEA_Specified = true;
  }
  const std::string& FchProceso() const noexcept { return FFchProceso; }
  void SetFchProceso(std::string v) {
    FFchProceso = std::move(v);
    FFchProceso_Specified = true;
  }
};

// The points of sale reported without movement.
OCELAR_ARRAY_WRAPPER(FECAEASinMov);

// Result of reporting a point of sale without movement.
class FECAEASinMovResponse : public FECAEASinMov {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FResultado;
  bool FResultado_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  const std::string& Resultado() const noexcept { return FResultado; }
  void SetResultado(std::string v) {
    FResultado = std::move(v);
    FResultado_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of points of sale without movement.
class FECAEASinMovConsResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<ArrayOfFECAEASinMov> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfFECAEASinMov* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfFECAEASinMov> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

}  // namespace ocelar
