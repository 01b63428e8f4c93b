#pragma once
// Voucher authorisation by CAE: the batch request and its response.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

using Array_Of_FECAEDetRequest = std::vector<std::unique_ptr<FECAEDetRequest>>;

// The vouchers of a CAE batch. Its FECAEDetRequest items are written inline, one element each.
class ArrayOfFECAEDetRequest : public TRemotable {
 public:
  ArrayOfFECAEDetRequest() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_FECAEDetRequest FFECAEDetRequest;
  bool FFECAEDetRequest_Specified = false;

  const Array_Of_FECAEDetRequest& FECAEDetRequest() const noexcept { return FFECAEDetRequest; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetFECAEDetRequest(Array_Of_FECAEDetRequest v) {
    FFECAEDetRequest = std::move(v);
    FFECAEDetRequest_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FFECAEDetRequest); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FFECAEDetRequest, n); }
  std::int32_t GetFECAEDetRequestArrayLength() const noexcept { return Len(); }
  void SetFECAEDetRequestArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::FECAEDetRequest* GetFECAEDetRequestArray(std::int32_t index) const noexcept {
    return array_items::Get(FFECAEDetRequest, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetFECAEDetRequestArray(std::int32_t index, std::unique_ptr<ocelar::FECAEDetRequest> item) {
    array_items::Set(FFECAEDetRequest, index, std::move(item), "ArrayOfFECAEDetRequest");
    FFECAEDetRequest_Specified = true;
  }
};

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

using Array_Of_FECAEDetResponse = std::vector<std::unique_ptr<FECAEDetResponse>>;

// The vouchers of a CAE batch response. Its FECAEDetResponse items are written inline, one element each.
class ArrayOfFECAEDetResponse : public TRemotable {
 public:
  ArrayOfFECAEDetResponse() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_FECAEDetResponse FFECAEDetResponse;
  bool FFECAEDetResponse_Specified = false;

  const Array_Of_FECAEDetResponse& FECAEDetResponse() const noexcept { return FFECAEDetResponse; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetFECAEDetResponse(Array_Of_FECAEDetResponse v) {
    FFECAEDetResponse = std::move(v);
    FFECAEDetResponse_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FFECAEDetResponse); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FFECAEDetResponse, n); }
  std::int32_t GetFECAEDetResponseArrayLength() const noexcept { return Len(); }
  void SetFECAEDetResponseArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::FECAEDetResponse* GetFECAEDetResponseArray(std::int32_t index) const noexcept {
    return array_items::Get(FFECAEDetResponse, index);
  }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetFECAEDetResponseArray(std::int32_t index, std::unique_ptr<ocelar::FECAEDetResponse> item) {
    array_items::Set(FFECAEDetResponse, index, std::move(item), "ArrayOfFECAEDetResponse");
    FFECAEDetResponse_Specified = true;
  }
};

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
