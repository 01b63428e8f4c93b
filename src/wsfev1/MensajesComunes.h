#pragma once
// The authentication block of every request and the errors, events and observations that responses carry.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/soap/ArrayItems.h"
#include "platform/soap/TRemotable.h"

namespace ocelar {

// The Auth block: token and sign of the access ticket and the CUIT the request acts for.
class FEAuthRequest : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FToken;
  bool FToken_Specified = false;
  std::string FSign;
  bool FSign_Specified = false;
  std::int64_t Cuit = 0;

  const std::string& Token() const noexcept { return FToken; }
  void SetToken(std::string v) {
    FToken = std::move(v);
    FToken_Specified = true;
  }
  const std::string& Sign() const noexcept { return FSign; }
  void SetSign(std::string v) {
    FSign = std::move(v);
    FSign_Specified = true;
  }
};

// An error of the request as the service reports it.
class Err : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Code = 0;
  std::string FMsg;
  bool FMsg_Specified = false;

  const std::string& Msg() const noexcept { return FMsg; }
  void SetMsg(std::string v) {
    FMsg = std::move(v);
    FMsg_Specified = true;
  }
};

// A notice from the service.
class Evt : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Code = 0;
  std::string FMsg;
  bool FMsg_Specified = false;

  const std::string& Msg() const noexcept { return FMsg; }
  void SetMsg(std::string v) {
    FMsg = std::move(v);
    FMsg_Specified = true;
  }
};

// An observation on one voucher.
class Obs : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t Code = 0;
  std::string FMsg;
  bool FMsg_Specified = false;

  const std::string& Msg() const noexcept { return FMsg; }
  void SetMsg(std::string v) {
    FMsg = std::move(v);
    FMsg_Specified = true;
  }
};

using Array_Of_Err = std::vector<std::unique_ptr<Err>>;

// The Errors list of a response. Its Err items are written inline, one element each.
class ArrayOfErr : public TRemotable {
 public:
  ArrayOfErr() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Err FErr;
  bool FErr_Specified = false;

  const Array_Of_Err& Err() const noexcept { return FErr; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetErr(Array_Of_Err v) {
    FErr = std::move(v);
    FErr_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FErr); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FErr, n); }
  std::int32_t GetErrArrayLength() const noexcept { return Len(); }
  void SetErrArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Err* GetErrArray(std::int32_t index) const noexcept { return array_items::Get(FErr, index); }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetErrArray(std::int32_t index, std::unique_ptr<ocelar::Err> item) {
    array_items::Set(FErr, index, std::move(item), "ArrayOfErr");
    FErr_Specified = true;
  }
};

using Array_Of_Evt = std::vector<std::unique_ptr<Evt>>;

// The Events list of a response. Its Evt items are written inline, one element each.
class ArrayOfEvt : public TRemotable {
 public:
  ArrayOfEvt() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Evt FEvt;
  bool FEvt_Specified = false;

  const Array_Of_Evt& Evt() const noexcept { return FEvt; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetEvt(Array_Of_Evt v) {
    FEvt = std::move(v);
    FEvt_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FEvt); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FEvt, n); }
  std::int32_t GetEvtArrayLength() const noexcept { return Len(); }
  void SetEvtArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Evt* GetEvtArray(std::int32_t index) const noexcept { return array_items::Get(FEvt, index); }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetEvtArray(std::int32_t index, std::unique_ptr<ocelar::Evt> item) {
    array_items::Set(FEvt, index, std::move(item), "ArrayOfEvt");
    FEvt_Specified = true;
  }
};

using Array_Of_Obs = std::vector<std::unique_ptr<Obs>>;

// The Observaciones list of a voucher. Its Obs items are written inline, one element each.
class ArrayOfObs : public TRemotable {
 public:
  ArrayOfObs() noexcept { FSerializationOptions = xoInlineArrays; }
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  Array_Of_Obs FObs;
  bool FObs_Specified = false;

  const Array_Of_Obs& Obs() const noexcept { return FObs; }
  // Replaces the items by those given (moved in) and sets the flag.
  void SetObs(Array_Of_Obs v) {
    FObs = std::move(v);
    FObs_Specified = true;
  }
  std::int32_t Len() const noexcept { return array_items::Len(FObs); }
  // Keeps the items below n, new slots null; the flag is not touched.
  void SetLen(std::int32_t n) { array_items::SetLen(FObs, n); }
  std::int32_t GetObsArrayLength() const noexcept { return Len(); }
  void SetObsArrayLength(std::int32_t n) { SetLen(n); }
  // nullptr for an empty slot or an index outside 0..Len-1.
  ocelar::Obs* GetObsArray(std::int32_t index) const noexcept { return array_items::Get(FObs, index); }
  // Stores the item at index 0..Len-1 (raises Error outside) and sets the flag.
  void SetObsArray(std::int32_t index, std::unique_ptr<ocelar::Obs> item) {
    array_items::Set(FObs, index, std::move(item), "ArrayOfObs");
    FObs_Specified = true;
  }
};

}  // namespace ocelar
