#pragma once
// The WSFEv1 client: owns the SOAP proxy and the service binding, holds the access credentials and puts them
// in every request, turns the service's Errors list into a false result plus an error pair, and keeps the raw
// body of the last response.
//
// Operations that consult the service return 0xFFFF, or 0 when the answer's Errors list holds an item: the
// error pair then takes the first item and no output is written. Nothing clears the error pair. Failures of
// the call itself (transport, TLS, SOAP fault, an answer that does not decode or lacks its result element)
// are raised and leave the error pair as it was; string outputs are empty on entry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Runtime.h"
#include "wsfev1/IClienteWsfev1.h"

namespace ocelar {

class ArrayOfErr;
class ArrayOfEvt;
class ArrayOfObs;
class Err;
class FEAuthRequest;
class FEDetRequest;
class FECAEAResponse;
class FECAEARegInformativo;
class FECAEARegInformativoResponse;
class FECAEResponse;
class FECAESolicitarResponse;
class FECompConsResponse;
class Iwsfev1Soap;
class PFECAESolicitar;
class THTTPRIO;
class TRemotable;
template <class Peticion>
struct Operacion;

class Twsfev1 : public IClienteWsfev1 {
 public:
  // Twsfev1(Servicios()): the service settings of the start-up.
  Twsfev1();
  // A proxy whose transport takes servicios (trust anchors, time bound, security level), its URL at their
  // WSFEv1 test endpoint; Login's WSAA client and signing tool take them too.
  explicit Twsfev1(ConfiguracionServicios servicios);
  ~Twsfev1() override;
  Twsfev1(const Twsfev1&) = delete;
  Twsfev1& operator=(const Twsfev1&) = delete;

  void AgregaFactura(std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro, std::int32_t puntovta,
                     std::int32_t Cbtedesde, std::int32_t Cbtehasta, const std::string& CbteFch,
                     double Imptotal, double ImpTotalConc, double ImpNeto, double ImpOpEx,
                     const std::string& FechaServDesde, const std::string& FechaServHasta,
                     const std::string& FechaVencPago, const std::string& MonId, double MonCotiz) override;
  std::uint16_t Login(const std::string& Certificado, const std::string& ClavePrivada,
                      const std::string& URL) override;
  std::uint16_t Autorizar(std::int32_t ptoVenta, std::int32_t CbteTipo) override;
  std::int32_t Get_ErrorCode() const override { return FErrorCode; }
  std::uint32_t Get_ErrorDesc(std::string& Value) const override;
  void Reset() override;
  std::string Get_URL() const override;
  void Set_URL(const std::string& Value) override;
  std::int64_t Get_CUIT() const override { return FCUIT; }
  void Set_CUIT(std::int64_t Value) override { FCUIT = Value; }
  std::int32_t Get_AutorizarRespCount() const override;
  std::uint16_t AutorizarRespuesta(std::int32_t Indice, std::string& CAE, std::string& Vencimiento,
                                   std::string& Resultado, std::string& Reproceso) const override;
  std::uint16_t RecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, std::int64_t& cmp) override;
  std::uint16_t RecuperaQTYRequest(std::int32_t& qty) override;
  std::uint16_t CmpConsultar(std::int32_t tipo_cbte, std::int32_t punto_vta, std::int64_t cbt_nro) override;
  std::uint16_t Dummy(std::string& appserver, std::string& authserver, std::string& dbserver) override;
  std::uint16_t CAEASolicitar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                              std::string& FchVigDesde, std::string& FchVigHasta, std::string& FchTopeInf,
                              std::string& FchProceso) override;
  std::uint32_t AutorizarRespuestaObs(std::int32_t Indice, std::string& Texto) const override;
  std::uint16_t CAEAConsultar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                              std::string& FchVigDesde, std::string& FchVigHasta, std::string& FchTopeInf,
                              std::string& FchProceso) override;
  std::uint16_t CAEASinMovimientoInformar(std::int32_t PtoVta, const std::string& CAEA,
                                          std::string& Resultado) override;
  std::uint16_t CAEASinMovimientoConsultar(std::int32_t PtoVta, const std::string& CAEA,
                                           std::string& Resultado) override;
  std::uint16_t ParamGetCotizacion(const std::string& MonId, double& MonCotiz,
                                   std::string& FchCotiz) override;
  std::uint16_t ParamGetTiposConcepto(std::string& Resultado) override;
  void AgregaTributo(std::int32_t Id, const std::string& Desc, double BaseImp, double Alic,
                     double Importe) override;
  std::uint32_t AgregaIVA(std::int32_t Id, double BaseImp, double Importe) override;
  void AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro) override;
  void AgregaOpcional(const std::string& Id, const std::string& Valor) override;
  void AgregaCondicionIVAReceptor(std::int32_t CondicionIVAReceptorId) override;
  void AgregaCanMisMonExt(const std::string& CanMisMonExt) override;
  void AgregaComprador(std::int32_t DocTipo, std::int64_t DocNro, double Porcentaje) override;
  void AgregaPeriodoAsoc(const std::string& FchDesde, const std::string& FchHasta) override;
  void AgregaActividad(std::int64_t Id) override;
  void AgregaCompAsocEmisor(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro, const std::string& Cuit,
                            const std::string& CbteFch) override;
  std::uint16_t ParamGetTiposCbte(std::string& Resultado) override;
  std::uint16_t ParamGetTiposDoc(std::string& Resultado) override;
  std::uint16_t ParamGetTiposIva(std::string& Resultado) override;
  std::uint16_t ParamGetTiposMonedas(std::string& Resultado) override;
  std::uint16_t ParamGetTiposOpcional(std::string& Resultado) override;
  std::uint16_t ParamGetTiposTributos(std::string& Resultado) override;
  std::uint16_t ParamGetPtosVenta(std::string& Resultado) override;
  std::uint16_t ParamGetCondicionIvaReceptor(const std::string& ClaseCmp, std::string& Resultado) override;
  std::uint16_t ParamGetActividades(std::string& Resultado) override;
  std::uint16_t ParamGetTiposPaises(std::string& Resultado) override;
  std::uint16_t ParamGetCotizacion(const std::string& MonId, const std::string& Fecha, double& MonCotiz,
                                   std::string& FchCotiz) override;
  void AgregaFacturaCAEA(std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro,
                         std::int32_t Cbtedesde, std::int32_t Cbtehasta, const std::string& CbteFch,
                         double Imptotal, double ImpTotalConc, double ImpNeto, double ImpOpEx,
                         const std::string& FechaServDesde, const std::string& FechaServHasta,
                         const std::string& FechaVencPago, const std::string& MonId, double MonCotiz,
                         const std::string& CAEA, const std::string& CbteFchHsGen) override;
  std::uint16_t CAEARegInformativo(std::int32_t ptoVenta, std::int32_t CbteTipo) override;
  std::int32_t Get_CAEARespCount() const override;
  std::uint16_t CAEARespuesta(std::int32_t Indice, std::string& CAEA, std::string& Resultado) const override;
  const std::vector<AvisoWsfev1>& Errores() const override { return FErrores; }
  const std::vector<AvisoWsfev1>& Eventos() const override { return FEventos; }
  std::vector<AvisoWsfev1> AutorizarRespuestaObservaciones(std::int32_t Indice) const override;
  std::vector<AvisoWsfev1> CAEARespuestaObservaciones(std::int32_t Indice) const override;

  // The decoded result element of the last answer (FECompConsultarResult, FEParamGetTiposCbteResult, ...,
  // FECAESolicitarResult), held until the next call, Reset or destruction; nullptr before any and after
  // Dummy. A call that fails keeps the previous one.
  const TRemotable* UltimoResultado() const noexcept { return FUltimoResultado; }
  // The voucher of the last CmpConsultar that returned true, decoded with every element (the newer ones
  // included); nullptr otherwise. Held as UltimoResultado is.
  const FECompConsResponse* CmpConsultarComprobante() const noexcept { return FComprobante; }
  // The held answers of the last Autorizar and CAEARegInformativo; nullptr without one.
  const FECAEResponse* AutorizarResultado() const noexcept;
  const FECAEAResponse* CAEARegInformativoResultado() const noexcept;

  // The bytes of the last response body as they arrived (also of an HTTP error answer); a call that got no
  // answer leaves the previous ones.
  const std::string& xmlResponse() const noexcept { return FxmlResponse; }

  // The ticket in use: from the last successful Login or from EstablecerTicket; empty before either.
  std::string Get_Token() const { return FToken; }
  std::string Get_Sign() const { return FSign; }
  // The ticket's expirationTime as WSAA wrote it; empty when the login answer had none.
  std::string Get_TicketVence() const { return FTicketVence; }
  // Uses a ticket obtained earlier instead of logging in; the error pair is not touched.
  void EstablecerTicket(std::string token, std::string sign, std::string vence);
  // The local part of WSAA's fault code of the last failed Login ("coe.alreadyAuthenticated"); empty when
  // that failure was no fault.
  std::string Get_FaultCode() const { return FFaultCode; }
  // The WSFEv1 operation last sent (or tried), "FECompConsultar", ...; empty before any.
  const std::string& UltimaOperacion() const noexcept;
  // Replaces the error description, for a caller that explains the last failure better than its own text.
  void ExplicarError(std::string desc) { FErrorDesc = std::move(desc); }

 private:
  // Keeps the raw response body; the proxy decodes it afterwards.
  void GuardaRespuesta(const std::string& methodName, std::string_view responseBody);
  // Token and Sign through their setters (flagged even when empty), Cuit.
  void LlenaAuth(FEAuthRequest& auth) const;
  void AsignaError(const Err& error);
  // The error rule: true when errors holds an item, after the pair took the first.
  bool HayErrores(const ArrayOfErr* errors);
  // The voucher added last (to the CAE batch or the CAEA report); raises Error naming operacion when there is
  // none.
  FEDetRequest& UltimaFactura(const char* operacion);
  // Copies the answer's Errors and Events, with their codes.
  void GuardaAvisos(const ArrayOfErr* errors, const ArrayOfEvt* events);
  // Holds a decoded answer as the last one: its result element must be there (ProtocolError naming operacion
  // and nombre otherwise); its Errors and Events are copied. Returns the result element.
  template <class R, class W>
  const R& Retener(std::unique_ptr<W>&& respuesta, const R* resultado, const char* operacion,
                   const char* nombre);
  // The same for a batch answer, held in lugar: FUltimaRespuesta empties, no batch answer goes there.
  template <class R, class W, class S>
  const R& Retener(std::unique_ptr<W>&& respuesta, const R* resultado, std::unique_ptr<S>& lugar,
                   const char* operacion, const char* nombre);

  // For an operation that sends nothing but Auth.
  struct SinElementos {
    template <class P>
    void operator()(P& /*peticion*/) const noexcept {}
  };
  // The steps every single-call operation shares: a new request wrapper of class Peticion with a new Auth
  // filled from the facade (when the operation takes one), its own elements set by llenar, the call, and the
  // answer held as the last one (Retener). Returns the answer's result element.
  template <class Peticion, class Llenar>
  const typename Operacion<Peticion>::Resultado& Pedir(Llenar llenar);
  // Pedir for an operation whose ResultGet is a list: Resultado (empty on entry) takes one line per entry by
  // formato, joined by LF, when the answer has no Errors.
  template <class Peticion, class Formato, class Llenar = SinElementos>
  std::uint16_t PedirLista(std::string& Resultado, Formato formato, Llenar llenar = {});

  std::int32_t FErrorCode = 0;
  std::string FErrorDesc;
  std::string FToken;
  std::string FSign;
  std::string FTicketVence;
  std::string FFaultCode;
  ConfiguracionServicios FConfiguracion;
  // The proxy outlives the binding attached to it: declared first, destroyed last.
  std::unique_ptr<THTTPRIO> FProxy;
  std::unique_ptr<Iwsfev1Soap> Fwsfev1;
  THTTPRIO* FHTTPRIO = nullptr;
  std::unique_ptr<PFECAESolicitar> CAESolicitar;
  std::unique_ptr<FECAESolicitarResponse> CAESolicitarResponse;
  std::unique_ptr<FECAEARegInformativo> CAEARegInf;
  std::unique_ptr<FECAEARegInformativoResponse> CAEARegInfResponse;
  FEDetRequest* FUltimaFactura = nullptr;  // in CAESolicitar or CAEARegInf
  std::unique_ptr<TRemotable> FUltimaRespuesta;
  const TRemotable* FUltimoResultado = nullptr;  // in FUltimaRespuesta or a held batch answer
  const FECompConsResponse* FComprobante = nullptr;
  std::vector<AvisoWsfev1> FErrores;
  std::vector<AvisoWsfev1> FEventos;
  std::int64_t FCUIT = 0;
  std::string FxmlResponse;
};

}  // namespace ocelar
