#pragma once
// The authentication block of every request and the errors, events and observations that responses carry.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/soap/ArrayWrapper.h"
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

// The Errors list of a response.
OCELAR_ARRAY_WRAPPER(Err);

// The Events list of a response.
OCELAR_ARRAY_WRAPPER(Evt);

// The Observaciones list of a voucher.
OCELAR_ARRAY_WRAPPER(Obs);

}  // namespace ocelar
