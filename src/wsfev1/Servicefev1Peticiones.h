/*
 * Holds the data that a caller fills in before a request is written as XML. Each class overrides
 * Descriptor to return its own static ClassInfo table, which lets the generic code reach the
 * members through a TRemotable reference. Members starting with F have a _Specified flag beside
 * them: the setter stores the value and raises the flag, and the writer omits the element while
 * the flag is false. The plain integers have neither setter nor flag and are assigned directly.
 * Nested objects are owned through unique_ptr, so a request holding one cannot be copied.
 */
#pragma once
// The request wrappers of the WSFEv1 operations (the nineteen and the three added later); each is written as
// the body element named after its operation.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/MensajesCAEA.h"
#include "wsfev1/MensajesConsultas.h"
#include "wsfev1/MensajesParametros.h"

namespace ocelar {

// Asks for the CAE of a batch of vouchers.
class PFECAESolicitar : public TRemotable {
 public:
  // Static, so the table can be had without an object; Descriptor gives the same table when only a
  // base reference is at hand.
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Public, but assigning it directly does not raise FAuth_Specified, and the element would then
  // be left out; SetAuth does both.
  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  std::unique_ptr<FECAERequest> FFeCAEReq;
  bool FFeCAEReq_Specified = false;

  // Lends the object without giving up ownership. Null until one is set, and also after
  // SetAuth(nullptr).
  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  // Takes ownership and raises the flag even for a null v. Such a request writes an xsi:nil Auth
  // element, or none at all when soDontSendEmptyNodes is on.
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  FECAERequest* FeCAEReq() const noexcept { return FFeCAEReq.get(); }
  // Replacing the batch destroys the earlier one, so pointers obtained from FeCAEReq() before this
  // call must not be used again.
  void SetFeCAEReq(std::unique_ptr<FECAERequest> v) {
    FFeCAEReq = std::move(v);
    FFeCAEReq_Specified = true;
  }
};

// Asks how many vouchers a batch may carry.
class PFECompTotXRequest : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  // No method lowers this flag; to withdraw an Auth already set, assign false here.
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// The health check: no elements, no Auth.
class PFEDummy : public TRemotable {
 public:
  // Returns a table without entries, so there is nothing to fill in before sending.
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }
};

// Asks for the last authorised number of a voucher type and point of sale.
class PFECompUltimoAutorizado : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  // These two have no flag: left untouched, they stand at 0, with nothing to show that the caller
  // forgot them.
  std::int32_t PtoVta = 0;
  std::int32_t CbteTipo = 0;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Queries one voucher.
class FECompConsultar : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  // Owned by this request; the flag below, not the pointer, decides whether the element is
  // considered for writing.
  std::unique_ptr<FECompConsultaReq> FFeCompConsReq;
  bool FFeCompConsReq_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  FECompConsultaReq* FeCompConsReq() const noexcept { return FFeCompConsReq.get(); }
  // The argument is taken by value, so the caller must move its pointer in and is left holding
  // null.
  void SetFeCompConsReq(std::unique_ptr<FECompConsultaReq> v) {
    FFeCompConsReq = std::move(v);
    FFeCompConsReq_Specified = true;
  }
};

// Reports vouchers issued under a CAEA.
class FECAEARegInformativo : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  // Its type, FECAEARequest, is named differently from the element it fills, FeCAEARegInfReq.
  std::unique_ptr<FECAEARequest> FFeCAEARegInfReq;
  bool FFeCAEARegInfReq_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  FECAEARequest* FeCAEARegInfReq() const noexcept { return FFeCAEARegInfReq.get(); }
  // The object can still be completed after this call through FeCAEARegInfReq(), since the writer
  // reads it only when the request is written.
  void SetFeCAEARegInfReq(std::unique_ptr<FECAEARequest> v) {
    FFeCAEARegInfReq = std::move(v);
    FFeCAEARegInfReq_Specified = true;
  }
};

// Asks for a CAEA for a period and fortnight (Orden, 16-bit).
class FECAEASolicitar : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  std::int32_t Periodo = 0;
  // A wider integer is narrowed to 16 bits at the assignment, before the writer sees it, so the
  // range has to be checked by the caller.
  std::int16_t Orden = 0;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Queries the points of sale reported without movement; CAEA before PtoVta.
class FECAEASinMovimientoConsultar : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  // Text rather than a number, so leading zeros survive.
  std::string FCAEA;
  bool FCAEA_Specified = false;
  std::int32_t PtoVta = 0;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  // Returns an empty string both when nothing was set and when an empty value was set; only
  // FCAEA_Specified tells them apart.
  const std::string& CAEA() const noexcept { return FCAEA; }
  // An empty v still raises the flag: the request then carries an empty CAEA element, or none when
  // soDontSendEmptyNodes is on.
  void SetCAEA(std::string v) {
    FCAEA = std::move(v);
    FCAEA_Specified = true;
  }
};

// Reports a point of sale without movement; PtoVta before CAEA.
class FECAEASinMovimientoInformar : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  // The order of the members does not fix the order of the elements; the table in ClassInfo does.
  std::int32_t PtoVta = 0;
  std::string FCAEA;
  bool FCAEA_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  const std::string& CAEA() const noexcept { return FCAEA; }
  // v is moved into place, so passing a temporary or a moved string avoids a copy.
  void SetCAEA(std::string v) {
    FCAEA = std::move(v);
    FCAEA_Specified = true;
  }
};

// Queries the CAEA of a period and fortnight (Orden, 16-bit).
class FECAEAConsultar : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  std::int32_t Periodo = 0;
  // Same width as in FECAEASolicitar; the two classes share no base beyond TRemotable, so a change
  // to one has to be repeated in the other.
  std::int16_t Orden = 0;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the exchange rate of a currency.
class FEParamGetCotizacion : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  std::string FMonId;
  // Independent of FFchCotiz_Specified: setting the currency does not bring the date into the
  // request.
  bool FMonId_Specified = false;
  std::string FFchCotiz;
  bool FFchCotiz_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  const std::string& MonId() const noexcept { return FMonId; }
  void SetMonId(std::string v) {
    FMonId = std::move(v);
    FMonId_Specified = true;
  }
  // The day of the rate, AAAAMMDD; without it the service answers the latest.
  const std::string& FchCotiz() const noexcept { return FFchCotiz; }
  // To get the latest rate, do not call this at all. Passing an empty string raises the flag, and
  // an empty FchCotiz element is then written unless soDontSendEmptyNodes is on.
  void SetFchCotiz(std::string v) {
    FFchCotiz = std::move(v);
    FFchCotiz_Specified = true;
  }
};

// Asks for the tax kinds.
class FEParamGetTiposTributos : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  // Stores the pointer first and raises the flag second; both are needed for Auth to reach the
  // message.
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the currencies.
class FEParamGetTiposMonedas : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Sole ownership means that two requests cannot share one FEAuthRequest; each needs its own
  // object.
  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the VAT rates.
class FEParamGetTiposIva : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  // Although const, it returns a pointer to a modifiable object, so the credentials can be edited
  // in place without touching the flag.
  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the kinds of optional data.
class FEParamGetTiposOpcional : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  // Starts false, so a request sent without SetAuth has no Auth element at all, rather than an
  // empty one.
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the concepts.
class FEParamGetTiposConcepto : public TRemotable {
 public:
  // The first call builds the table and later calls return the same reference.
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the points of sale.
class FEParamGetPtosVenta : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  // Calling it again replaces the credentials, and the flag simply stays true.
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the voucher types.
class FEParamGetTiposCbte : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  // The earlier object is destroyed by the assignment, which leaves pointers taken from Auth()
  // dangling.
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the document types.
class FEParamGetTiposDoc : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  // Without this override, code holding a TRemotable reference could not reach this class's table.
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the VAT conditions of the receiver, of one voucher class (ClaseCmp "A", "B", "C", "M") or of all.
class FEParamGetCondicionIvaReceptor : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;
  std::string FClaseCmp;
  // While false, ClaseCmp is omitted and the request covers all the classes; true narrows it to
  // the one in FClaseCmp.
  bool FClaseCmp_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
  const std::string& ClaseCmp() const noexcept { return FClaseCmp; }
  // The value is stored as given, with no check against the listed letters.
  void SetClaseCmp(std::string v) {
    FClaseCmp = std::move(v);
    FClaseCmp_Specified = true;
  }
};

// Asks for the countries.
class FEParamGetTiposPaises : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  // Check for null before use: the flag may be true while the pointer is null.
  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

// Asks for the taxpayer's activities.
class FEParamGetActividades : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<FEAuthRequest> FAuth;
  bool FAuth_Specified = false;

  FEAuthRequest* Auth() const noexcept { return FAuth.get(); }
  // Ownership passes to the request, and the credentials are released along with it.
  void SetAuth(std::unique_ptr<FEAuthRequest> v) {
    FAuth = std::move(v);
    FAuth_Specified = true;
  }
};

}  // namespace ocelar
