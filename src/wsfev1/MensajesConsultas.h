/*
 * Holds the answers to the service's query calls, and the key of a voucher query, as objects that
 * own their nested parts. A FECompConsultaReq names one voucher; the answer is a
 * FECompConsultaResponse, which owns a FECompConsResponse built on the batch detail type. Setters
 * store the value and raise its _Specified flag, while assigning to a public F member directly
 * leaves the flag as it was. Nested objects sit in unique_ptr members, so their getters lend raw
 * pointers that may be null and that the caller must not delete.
 */
#pragma once
// The single-voucher query, the last authorised number, the batch size and the health check.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/MensajesCAE.h"

namespace ocelar {

// Most vouchers a CAE batch may carry.
class FERegXReqResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // There is no flag for this number, so 0 is also what a caller reads when nothing has been
  // stored.
  std::int32_t RegXReq = 0;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  // Takes ownership and destroys the list held before, so a pointer obtained earlier from Errors()
  // dangles afterwards. SetErrors(nullptr) leaves the list null but the flag true; test the
  // pointer, not the flag, before using it.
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

// State of the service's application, database and authentication servers.
class DummyResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The three states are kept as plain text and are not interpreted here. An empty string with its
  // flag false means nothing was set, while SetAppServer("") gives the same text with the flag
  // true.
  std::string FAppServer;
  bool FAppServer_Specified = false;
  std::string FDbServer;
  bool FDbServer_Specified = false;
  std::string FAuthServer;
  bool FAuthServer_Specified = false;

  const std::string& AppServer() const noexcept { return FAppServer; }
  void SetAppServer(std::string v) {
    FAppServer = std::move(v);
    FAppServer_Specified = true;
  }
  const std::string& DbServer() const noexcept { return FDbServer; }
  void SetDbServer(std::string v) {
    FDbServer = std::move(v);
    FDbServer_Specified = true;
  }
  const std::string& AuthServer() const noexcept { return FAuthServer; }
  void SetAuthServer(std::string v) {
    FAuthServer = std::move(v);
    FAuthServer_Specified = true;
  }
};

// Last authorised voucher number; CbteNro is 32-bit here.
class FERecuperaLastCbteResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t PtoVta = 0;
  std::int32_t CbteTipo = 0;
  // Widen to 64 bits before working out a following number: 2147483647 + 1 overflows std::int32_t
  // but fits the std::int64_t CbteNro of FECompConsultaReq.
  std::int32_t CbteNro = 0;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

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

// The voucher to query: type, number, point of sale.
class FECompConsultaReq : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::int32_t CbteTipo = 0;
  // 64-bit like CbteDesde and CbteHasta in the voucher detail, so a number taken from either fits
  // without narrowing.
  std::int64_t CbteNro = 0;
  std::int32_t PtoVta = 0;
};

// One queried voucher: the 21 elements of FEDetRequest, then its authorisation; PtoVta and CbteTipo last.
class FECompConsResponse : public FECAEDetRequest {
 public:
  static const ClassDescriptor& ClassInfo();
  // Overridden again although the base is itself a message: the inherited version could not return
  // this class's table, and the members added below would be missing from the description.
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::string FResultado;
  bool FResultado_Specified = false;
  std::string FCodAutorizacion;
  bool FCodAutorizacion_Specified = false;
  std::string FEmisionTipo;
  bool FEmisionTipo_Specified = false;
  std::string FFchVto;
  bool FFchVto_Specified = false;
  std::string FFchProceso;
  bool FFchProceso_Specified = false;
  std::unique_ptr<ArrayOfObs> FObservaciones;
  bool FObservaciones_Specified = false;
  // The voucher detail has no point of sale or type, because in a batch FECabRequest holds them
  // once for all vouchers. A voucher queried alone has no such header and carries both itself.
  std::int32_t PtoVta = 0;
  std::int32_t CbteTipo = 0;

  const std::string& Resultado() const noexcept { return FResultado; }
  void SetResultado(std::string v) {
    FResultado = std::move(v);
    FResultado_Specified = true;
  }
  const std::string& CodAutorizacion() const noexcept { return FCodAutorizacion; }
  void SetCodAutorizacion(std::string v) {
    FCodAutorizacion = std::move(v);
    FCodAutorizacion_Specified = true;
  }
  const std::string& EmisionTipo() const noexcept { return FEmisionTipo; }
  void SetEmisionTipo(std::string v) {
    FEmisionTipo = std::move(v);
    FEmisionTipo_Specified = true;
  }
  const std::string& FchVto() const noexcept { return FFchVto; }
  void SetFchVto(std::string v) {
    FFchVto = std::move(v);
    FFchVto_Specified = true;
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

// Result of the voucher query; ResultGet is null when the service reports only Errors.
class FECompConsultaResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Owns the voucher together with its nested lists, so pointers taken from ResultGet() or from
  // the lists below it last no longer than this response.
  std::unique_ptr<FECompConsResponse> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  FECompConsResponse* ResultGet() const noexcept { return FResultGet.get(); }
  // Replacing the result also frees the previous voucher and everything it owns. A null argument
  // still sets the flag, so FResultGet_Specified alone does not prove that there is a voucher to
  // read.
  void SetResultGet(std::unique_ptr<FECompConsResponse> v) {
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
