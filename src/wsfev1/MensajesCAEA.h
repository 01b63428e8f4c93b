#pragma once
// Anticipated authorisation codes (CAEA): their request, query, vouchers reported under them and the periods
// without movement.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

using Array_Of_FECAEADetRequest = std::vector<std::unique_ptr<FECAEADetRequest>>;

// The vouchers reported under a CAEA. Its FECAEADetRequest items are written inline, one element each.
class ArrayOfFECAEADetRequest : public TRemotable {
 public:
  ArrayOfFECAEADetRequest() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_FECAEADetRequest FFECAEADetRequest;
  bool FFECAEADetRequest_Specified = false;

  const Array_Of_FECAEADetRequest& FECAEADetRequest() const noexcept { return FFECAEADetRequest; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetFECAEADetRequest(Array_Of_FECAEADetRequest v) {
    FFECAEADetRequest = std::move(v);
    FFECAEADetRequest_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FFECAEADetRequest); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FFECAEADetRequest, n); }
  std::int32_t GetFECAEADetRequestArrayLength() const noexcept { return Len(); }
  void SetFECAEADetRequestArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::FECAEADetRequest* GetFECAEADetRequestArray(std::int32_t index) const noexcept {
    return array_items::Get(FFECAEADetRequest, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetFECAEADetRequestArray(std::int32_t index, std::unique_ptr<ocelar::FECAEADetRequest> item) {
    array_items::Set(FFECAEADetRequest, index, std::move(item), "ArrayOfFECAEADetRequest");
    FFECAEADetRequest_Specified = true;
  }
};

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

using Array_Of_FECAEADetResponse = std::vector<std::unique_ptr<FECAEADetResponse>>;

// The vouchers of the response to a CAEA report. Its FECAEADetResponse items are written inline, one element
// each.
class ArrayOfFECAEADetResponse : public TRemotable {
 public:
  ArrayOfFECAEADetResponse() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_FECAEADetResponse FFECAEADetResponse;
  bool FFECAEADetResponse_Specified = false;

  const Array_Of_FECAEADetResponse& FECAEADetResponse() const noexcept { return FFECAEADetResponse; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetFECAEADetResponse(Array_Of_FECAEADetResponse v) {
    FFECAEADetResponse = std::move(v);
    FFECAEADetResponse_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FFECAEADetResponse); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FFECAEADetResponse, n); }
  std::int32_t GetFECAEADetResponseArrayLength() const noexcept { return Len(); }
  void SetFECAEADetResponseArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::FECAEADetResponse* GetFECAEADetResponseArray(std::int32_t index) const noexcept {
    return array_items::Get(FFECAEADetResponse, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetFECAEADetResponseArray(std::int32_t index, std::unique_ptr<ocelar::FECAEADetResponse> item) {
    array_items::Set(FFECAEADetResponse, index, std::move(item), "ArrayOfFECAEADetResponse");
    FFECAEADetResponse_Specified = true;
  }
};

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

using Array_Of_FECAEASinMov = std::vector<std::unique_ptr<FECAEASinMov>>;

// The points of sale reported without movement. Its FECAEASinMov items are written inline, one element each.
class ArrayOfFECAEASinMov : public TRemotable {
 public:
  ArrayOfFECAEASinMov() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_FECAEASinMov FFECAEASinMov;
  bool FFECAEASinMov_Specified = false;

  const Array_Of_FECAEASinMov& FECAEASinMov() const noexcept { return FFECAEASinMov; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetFECAEASinMov(Array_Of_FECAEASinMov v) {
    FFECAEASinMov = std::move(v);
    FFECAEASinMov_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FFECAEASinMov); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FFECAEASinMov, n); }
  std::int32_t GetFECAEASinMovArrayLength() const noexcept { return Len(); }
  void SetFECAEASinMovArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::FECAEASinMov* GetFECAEASinMovArray(std::int32_t index) const noexcept {
    return array_items::Get(FFECAEASinMov, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetFECAEASinMovArray(std::int32_t index, std::unique_ptr<ocelar::FECAEASinMov> item) {
    array_items::Set(FFECAEASinMov, index, std::move(item), "ArrayOfFECAEASinMov");
    FFECAEASinMov_Specified = true;
  }
};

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
