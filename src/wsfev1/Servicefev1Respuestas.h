/*
 * Declares the objects that receive the answers of the WSFEv1 operations, one small class for
 * each. A wrapper owns its result through a unique_ptr, keeps a flag that says whether the result
 * was set, and offers a getter that lends the pointer and a setter that takes ownership and raises
 * the flag. Descriptor lets code that knows only TRemotable reach the description built by
 * ClassInfo. Twsfev1 reads the result through the getter, checks it for null, and keeps the
 * wrapper alive for as long as it points into it.
 */
#pragma once
// The response wrappers of the WSFEv1 operations (the nineteen and the three added later); each holds the
// operation's Result element.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/MensajesCAEA.h"
#include "wsfev1/MensajesConsultas.h"
#include "wsfev1/MensajesParametros.h"

namespace ocelar {

// Response of FECAESolicitar.
class FECAESolicitarResponse : public TRemotable {
 public:
  // Static, so the description can be had from the class alone, without an object.
  static const ClassDescriptor& ClassInfo();
  // Virtual way to the same description: code that holds a TRemotable reference gets the one of
  // the actual wrapper class.
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Owned by the wrapper and null until a result is set. Twsfev1::Autorizar keeps this wrapper in
  // a slot of its own, so a later table query does not destroy the batch answer.
  std::unique_ptr<FECAEResponse> FFECAESolicitarResult;
  // Kept apart from the pointer because the two can differ: after the setter is given a null
  // pointer the flag is true and the pointer is still null.
  bool FFECAESolicitarResult_Specified = false;

  // Lends the pointer without giving up ownership, so the caller must not delete it. The method is
  // const but the object it lends is not: a result can be changed through a const wrapper.
  FECAEResponse* FECAESolicitarResult() const noexcept { return FFECAESolicitarResult.get(); }
  // Takes the pointer by value, so the caller has to move it in and is left with an empty one.
  void SetFECAESolicitarResult(std::unique_ptr<FECAEResponse> v) {
    // Replacing the pointer destroys the earlier result; addresses taken from the getter before
    // this are no longer valid.
    FFECAESolicitarResult = std::move(v);
    // Raised whatever v holds, null included. Before using the result test the pointer, not this
    // flag.
    FFECAESolicitarResult_Specified = true;
  }
};

// Response of FECompTotXRequest.
class FECompTotXRequestResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Twsfev1::RecuperaQTYRequest takes its number from the RegXReq field of this object.
  std::unique_ptr<FERegXReqResponse> FFECompTotXRequestResult;
  bool FFECompTotXRequestResult_Specified = false;

  FERegXReqResponse* FECompTotXRequestResult() const noexcept { return FFECompTotXRequestResult.get(); }
  // The previous result, if there was one, is freed by the assignment inside.
  void SetFECompTotXRequestResult(std::unique_ptr<FERegXReqResponse> v) {
    FFECompTotXRequestResult = std::move(v);
    FFECompTotXRequestResult_Specified = true;
  }
};

// Response of FEDummy.
class FEDummyResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Twsfev1::Dummy copies three texts out of this object and lets the wrapper go at the end of the
  // call, so unlike the other results it is not held.
  std::unique_ptr<DummyResponse> FFEDummyResult;
  bool FFEDummyResult_Specified = false;

  // Null when the answer brought no result; Dummy passes it through Exigir, which turns that into
  // a ProtocolError.
  DummyResponse* FEDummyResult() const noexcept { return FFEDummyResult.get(); }
  void SetFEDummyResult(std::unique_ptr<DummyResponse> v) {
    FFEDummyResult = std::move(v);
    FFEDummyResult_Specified = true;
  }
};

// Response of FECompUltimoAutorizado.
class FECompUltimoAutorizadoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Holds the voucher number that Twsfev1::RecuperaLastCMP returns, in its CbteNro field.
  std::unique_ptr<FERecuperaLastCbteResponse> FFECompUltimoAutorizadoResult;
  bool FFECompUltimoAutorizadoResult_Specified = false;

  // The lent pointer stays good when the unique_ptr that owns the wrapper is moved elsewhere,
  // since the objects themselves do not change address.
  FERecuperaLastCbteResponse* FECompUltimoAutorizadoResult() const noexcept {
    return FFECompUltimoAutorizadoResult.get();
  }
  void SetFECompUltimoAutorizadoResult(std::unique_ptr<FERecuperaLastCbteResponse> v) {
    FFECompUltimoAutorizadoResult = std::move(v);
    FFECompUltimoAutorizadoResult_Specified = true;
  }
};

// Response of FECompConsultar.
class FECompConsultarResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Twsfev1::CmpConsultar leaves FComprobante pointing inside this object, so the wrapper has to
  // live until that pointer is cleared.
  std::unique_ptr<FECompConsultaResponse> FFECompConsultarResult;
  bool FFECompConsultarResult_Specified = false;

  // Read before the wrapper is handed to Retener, which needs both the owner and this inner
  // pointer.
  FECompConsultaResponse* FECompConsultarResult() const noexcept { return FFECompConsultarResult.get(); }
  void SetFECompConsultarResult(std::unique_ptr<FECompConsultaResponse> v) {
    FFECompConsultarResult = std::move(v);
    FFECompConsultarResult_Specified = true;
  }
};

// Response of FECAEARegInformativo.
class FECAEARegInformativoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Answer to the CAEA report. Twsfev1 keeps it apart from the general slot, so the voucher
  // results can still be read after other queries.
  std::unique_ptr<FECAEAResponse> FFECAEARegInformativoResult;
  bool FFECAEARegInformativoResult_Specified = false;

  FECAEAResponse* FECAEARegInformativoResult() const noexcept { return FFECAEARegInformativoResult.get(); }
  // Call it again only when nothing points into the earlier result any more, as that one is
  // destroyed.
  void SetFECAEARegInformativoResult(std::unique_ptr<FECAEAResponse> v) {
    FFECAEARegInformativoResult = std::move(v);
    FFECAEARegInformativoResult_Specified = true;
  }
};

// Response of FECAEASolicitar.
class FECAEASolicitarResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Same type as the result of FECAEAConsultarResponse: both operations give back one CAEA with
  // its dates.
  std::unique_ptr<FECAEAGetResponse> FFECAEASolicitarResult;
  // False in a new wrapper, which is how a result never set differs from one set to null.
  bool FFECAEASolicitarResult_Specified = false;

  FECAEAGetResponse* FECAEASolicitarResult() const noexcept { return FFECAEASolicitarResult.get(); }
  void SetFECAEASolicitarResult(std::unique_ptr<FECAEAGetResponse> v) {
    FFECAEASolicitarResult = std::move(v);
    FFECAEASolicitarResult_Specified = true;
  }
};

// Response of FECAEASinMovimientoConsultar.
class FECAEASinMovimientoConsultarResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Carries a list, which Twsfev1::CAEASinMovimientoConsultar writes out as one text line per
  // entry.
  std::unique_ptr<FECAEASinMovConsResponse> FFECAEASinMovimientoConsultarResult;
  bool FFECAEASinMovimientoConsultarResult_Specified = false;

  // The wrapper may be const while its result is not, so this getter serves readers and writers
  // alike.
  FECAEASinMovConsResponse* FECAEASinMovimientoConsultarResult() const noexcept {
    return FFECAEASinMovimientoConsultarResult.get();
  }
  void SetFECAEASinMovimientoConsultarResult(std::unique_ptr<FECAEASinMovConsResponse> v) {
    FFECAEASinMovimientoConsultarResult = std::move(v);
    FFECAEASinMovimientoConsultarResult_Specified = true;
  }
};

// Response of FECAEASinMovimientoInformar.
class FECAEASinMovimientoInformarResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Not the same type as in the Consultar wrapper: this one carries a single Resultado text
  // instead of a list.
  std::unique_ptr<FECAEASinMovResponse> FFECAEASinMovimientoInformarResult;
  bool FFECAEASinMovimientoInformarResult_Specified = false;

  FECAEASinMovResponse* FECAEASinMovimientoInformarResult() const noexcept {
    return FFECAEASinMovimientoInformarResult.get();
  }
  void SetFECAEASinMovimientoInformarResult(std::unique_ptr<FECAEASinMovResponse> v) {
    FFECAEASinMovimientoInformarResult = std::move(v);
    FFECAEASinMovimientoInformarResult_Specified = true;
  }
};

// Response of FECAEAConsultar.
class FECAEAConsultarResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Shares FECAEAGetResponse with the Solicitar wrapper, so the code that copies the five CAEA
  // values out serves both.
  std::unique_ptr<FECAEAGetResponse> FFECAEAConsultarResult;
  bool FFECAEAConsultarResult_Specified = false;

  FECAEAGetResponse* FECAEAConsultarResult() const noexcept { return FFECAEAConsultarResult.get(); }
  void SetFECAEAConsultarResult(std::unique_ptr<FECAEAGetResponse> v) {
    FFECAEAConsultarResult = std::move(v);
    FFECAEAConsultarResult_Specified = true;
  }
};

// Response of FEParamGetCotizacion.
class FEParamGetCotizacionResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Holds one quotation, not a table; Twsfev1 treats an answer that has neither errors nor a
  // quotation as a protocol error.
  std::unique_ptr<FECotizacionResponse> FFEParamGetCotizacionResult;
  bool FFEParamGetCotizacionResult_Specified = false;

  FECotizacionResponse* FEParamGetCotizacionResult() const noexcept {
    return FFEParamGetCotizacionResult.get();
  }
  void SetFEParamGetCotizacionResult(std::unique_ptr<FECotizacionResponse> v) {
    FFEParamGetCotizacionResult = std::move(v);
    FFEParamGetCotizacionResult_Specified = true;
  }
};

// Response of FEParamGetTiposTributos.
class FEParamGetTiposTributosResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // One of the six table answers that Twsfev1 reads through the macro OCELAR_TABLA.
  std::unique_ptr<FETributoResponse> FFEParamGetTiposTributosResult;
  bool FFEParamGetTiposTributosResult_Specified = false;

  // The macro forms this name by pasting Result to the operation name, so renaming the getter
  // breaks the code it generates.
  FETributoResponse* FEParamGetTiposTributosResult() const noexcept {
    return FFEParamGetTiposTributosResult.get();
  }
  void SetFEParamGetTiposTributosResult(std::unique_ptr<FETributoResponse> v) {
    FFEParamGetTiposTributosResult = std::move(v);
    FFEParamGetTiposTributosResult_Specified = true;
  }
};

// Response of FEParamGetTiposMonedas.
class FEParamGetTiposMonedasResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Read by the same generated steps as the Tributos, Iva, Opcional, Cbte and Doc tables; their
  // common line needs Id, Desc, FchDesde and FchHasta on each entry.
  std::unique_ptr<MonedaResponse> FFEParamGetTiposMonedasResult;
  bool FFEParamGetTiposMonedasResult_Specified = false;

  MonedaResponse* FEParamGetTiposMonedasResult() const noexcept {
    return FFEParamGetTiposMonedasResult.get();
  }
  void SetFEParamGetTiposMonedasResult(std::unique_ptr<MonedaResponse> v) {
    FFEParamGetTiposMonedasResult = std::move(v);
    FFEParamGetTiposMonedasResult_Specified = true;
  }
};

// Response of FEParamGetTiposIva.
class FEParamGetTiposIvaResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The generated code takes Errors, Events and ResultGet from this object, as from the other
  // table results.
  std::unique_ptr<IvaTipoResponse> FFEParamGetTiposIvaResult;
  bool FFEParamGetTiposIvaResult_Specified = false;

  IvaTipoResponse* FEParamGetTiposIvaResult() const noexcept { return FFEParamGetTiposIvaResult.get(); }
  void SetFEParamGetTiposIvaResult(std::unique_ptr<IvaTipoResponse> v) {
    FFEParamGetTiposIvaResult = std::move(v);
    FFEParamGetTiposIvaResult_Specified = true;
  }
};

// Response of FEParamGetTiposOpcional.
class FEParamGetTiposOpcionalResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  std::unique_ptr<OpcionalTipoResponse> FFEParamGetTiposOpcionalResult;
  bool FFEParamGetTiposOpcionalResult_Specified = false;

  // Null until a result is set; the table code refuses a null here before it replaces the answer
  // held so far.
  OpcionalTipoResponse* FEParamGetTiposOpcionalResult() const noexcept {
    return FFEParamGetTiposOpcionalResult.get();
  }
  void SetFEParamGetTiposOpcionalResult(std::unique_ptr<OpcionalTipoResponse> v) {
    FFEParamGetTiposOpcionalResult = std::move(v);
    FFEParamGetTiposOpcionalResult_Specified = true;
  }
};

// Response of FEParamGetTiposConcepto.
class FEParamGetTiposConceptoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The entries have the four values of the common tables, but Twsfev1 reads them in a loop of its
  // own, not through the macro.
  std::unique_ptr<ConceptoTipoResponse> FFEParamGetTiposConceptoResult;
  bool FFEParamGetTiposConceptoResult_Specified = false;

  ConceptoTipoResponse* FEParamGetTiposConceptoResult() const noexcept {
    return FFEParamGetTiposConceptoResult.get();
  }
  void SetFEParamGetTiposConceptoResult(std::unique_ptr<ConceptoTipoResponse> v) {
    FFEParamGetTiposConceptoResult = std::move(v);
    FFEParamGetTiposConceptoResult_Specified = true;
  }
};

// Response of FEParamGetPtosVenta.
class FEParamGetPtosVentaResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Has no place among the macro tables, since its entries carry Nro, EmisionTipo, Bloqueado and
  // FchBaja.
  std::unique_ptr<FEPtoVentaResponse> FFEParamGetPtosVentaResult;
  bool FFEParamGetPtosVentaResult_Specified = false;

  FEPtoVentaResponse* FEParamGetPtosVentaResult() const noexcept { return FFEParamGetPtosVentaResult.get(); }
  void SetFEParamGetPtosVentaResult(std::unique_ptr<FEPtoVentaResponse> v) {
    FFEParamGetPtosVentaResult = std::move(v);
    FFEParamGetPtosVentaResult_Specified = true;
  }
};

// Response of FEParamGetTiposCbte.
class FEParamGetTiposCbteResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Table result with the common four-value entries, freed when the wrapper is destroyed or given
  // another result.
  std::unique_ptr<CbteTipoResponse> FFEParamGetTiposCbteResult;
  bool FFEParamGetTiposCbteResult_Specified = false;

  CbteTipoResponse* FEParamGetTiposCbteResult() const noexcept { return FFEParamGetTiposCbteResult.get(); }
  void SetFEParamGetTiposCbteResult(std::unique_ptr<CbteTipoResponse> v) {
    FFEParamGetTiposCbteResult = std::move(v);
    FFEParamGetTiposCbteResult_Specified = true;
  }
};

// Response of FEParamGetTiposDoc.
class FEParamGetTiposDocResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // As with the other tables, the list inside may be missing, and the reader then yields an empty
  // text.
  std::unique_ptr<DocTipoResponse> FFEParamGetTiposDocResult;
  bool FFEParamGetTiposDocResult_Specified = false;

  DocTipoResponse* FEParamGetTiposDocResult() const noexcept { return FFEParamGetTiposDocResult.get(); }
  void SetFEParamGetTiposDocResult(std::unique_ptr<DocTipoResponse> v) {
    FFEParamGetTiposDocResult = std::move(v);
    FFEParamGetTiposDocResult_Specified = true;
  }
};

// Response of FEParamGetCondicionIvaReceptor.
class FEParamGetCondicionIvaReceptorResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Its entries end in Cmp_Clase and have no dates, so the reader formats them itself.
  std::unique_ptr<CondicionIvaReceptorResponse> FFEParamGetCondicionIvaReceptorResult;
  bool FFEParamGetCondicionIvaReceptorResult_Specified = false;

  CondicionIvaReceptorResponse* FEParamGetCondicionIvaReceptorResult() const noexcept {
    return FFEParamGetCondicionIvaReceptorResult.get();
  }
  // Moves the result in; the caller's pointer is empty afterwards.
  void SetFEParamGetCondicionIvaReceptorResult(std::unique_ptr<CondicionIvaReceptorResponse> v) {
    FFEParamGetCondicionIvaReceptorResult = std::move(v);
    FFEParamGetCondicionIvaReceptorResult_Specified = true;
  }
};

// Response of FEParamGetTiposPaises.
class FEParamGetTiposPaisesResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Its entries are read as Id and Desc only, the shortest line of the tables.
  std::unique_ptr<FEPaisResponse> FFEParamGetTiposPaisesResult;
  bool FFEParamGetTiposPaisesResult_Specified = false;

  FEPaisResponse* FEParamGetTiposPaisesResult() const noexcept { return FFEParamGetTiposPaisesResult.get(); }
  void SetFEParamGetTiposPaisesResult(std::unique_ptr<FEPaisResponse> v) {
    FFEParamGetTiposPaisesResult = std::move(v);
    FFEParamGetTiposPaisesResult_Specified = true;
  }
};

// Response of FEParamGetActividades.
class FEParamGetActividadesResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Its entries carry an Orden between Id and Desc in the line that the reader writes.
  std::unique_ptr<FEActividadesResponse> FFEParamGetActividadesResult;
  bool FFEParamGetActividadesResult_Specified = false;

  FEActividadesResponse* FEParamGetActividadesResult() const noexcept {
    return FFEParamGetActividadesResult.get();
  }
  // Ownership passes to the wrapper, which may then be moved or held without copying the result.
  void SetFEParamGetActividadesResult(std::unique_ptr<FEActividadesResponse> v) {
    FFEParamGetActividadesResult = std::move(v);
    FFEParamGetActividadesResult_Specified = true;
  }
};

}  // namespace ocelar
