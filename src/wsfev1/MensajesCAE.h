#pragma once
// Voucher authorisation by CAE: the batch request and its response.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/soap/ArrayWrapper.h"
#include "wsfev1/MensajesComprobante.h"

namespace ocelar {

// Header of a CAE batch.
class FECAECabRequest : public FECabRequest {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }
};

// One voucher of a CAE batch.
class FECAEDetRequest : public FEDetRequest {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }
};

// The vouchers of a CAE batch.
OCELAR_ARRAY_WRAPPER(FECAEDetRequest);

// A CAE batch: header and vouchers.
class FECAERequest : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FECAECabRequest> FFeCabReq;
  bool FFeCabReq_Specified = false;
  std::unique_ptr<ArrayOfFECAEDetRequest> FFeDetReq;
  bool FFeDetReq_Specified = false;

  FECAECabRequest* FeCabReq() const noexcept { return FFeCabReq.get(); }
  void SetFeCabReq(std::unique_ptr<FECAECabRequest> v) {
    FFeCabReq = std::move(v);
    FFeCabReq_Specified = true;
  }
  ArrayOfFECAEDetRequest* FeDetReq() const noexcept { return FFeDetReq.get(); }
  void SetFeDetReq(std::unique_ptr<ArrayOfFECAEDetRequest> v) {
    FFeDetReq = std::move(v);
    FFeDetReq_Specified = true;
  }
};

// Header of a CAE batch response.
class FECAECabResponse : public FECabResponse {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }
};

// One voucher of a CAE batch response, with its CAE and the CAE's expiry date.
class FECAEDetResponse : public FEDetResponse {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FCAE;
  bool FCAE_Specified = false;
  std::string FCAEFchVto;
  bool FCAEFchVto_Specified = false;

  const std::string& CAE() const noexcept { return FCAE; }
  void SetCAE(std::string v) {
    FCAE = std::move(v);
    FCAE_Specified = true;
  }
  const std::string& CAEFchVto() const noexcept { return FCAEFchVto; }
  void SetCAEFchVto(std::string v) {
    FCAEFchVto = std::move(v);
    FCAEFchVto_Specified = true;
  }
};

// The vouchers of a CAE batch response.
OCELAR_ARRAY_WRAPPER(FECAEDetResponse);

// Result of a CAE batch; Events comes before Errors here.
class FECAEResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FECAECabResponse> FFeCabResp;
  bool FFeCabResp_Specified = false;
  std::unique_ptr<ArrayOfFECAEDetResponse> FFeDetResp;
  bool FFeDetResp_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;

  FECAECabResponse* FeCabResp() const noexcept { return FFeCabResp.get(); }
  void SetFeCabResp(std::unique_ptr<FECAECabResponse> v) {
    FFeCabResp = std::move(v);
    FFeCabResp_Specified = true;
  }
  ArrayOfFECAEDetResponse* FeDetResp() const noexcept { return FFeDetResp.get(); }
  void SetFeDetResp(std::unique_ptr<ArrayOfFECAEDetResponse> v) {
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

}  // namespace ocelar
