#pragma once
// The WSFEv1 client: owns the SOAP proxy and the service binding, holds the access credentials and puts them in
// every request, turns the service's Errors list into a false result plus an error pair, and keeps the raw body
// of the last response.
//
// Operations that consult the service return 0xFFFF, or 0 when the answer's Errors list holds an item: the error
// pair then takes the first item and no output is written. Nothing clears the error pair. Failures of the call
// itself (transport, TLS, SOAP fault, an answer that does not decode or lacks its result element) are raised
// and leave the error pair as it was; string outputs are empty on entry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Runtime.h"
#include "wsfev1/IClienteWsfev1.h"

namespace ocelar {

class ArrayOfErr;
class Err;
class FEAuthRequest;
class FEDetRequest;
class FECAESolicitarResponse;
class Iwsfev1Soap;
class PFECAESolicitar;
class THTTPRIO;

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
                     std::int32_t Cbtedesde, std::int32_t Cbtehasta, const std::string& CbteFch, double Imptotal,
                     double ImpTotalConc, double ImpNeto, double ImpOpEx, const std::string& FechaServDesde,
                     const std::string& FechaServHasta, const std::string& FechaVencPago, const std::string& MonId,
                     double MonCotiz) override;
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
  std::uint16_t CAEASolicitar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE, std::string& FchVigDesde,
                              std::string& FchVigHasta, std::string& FchTopeInf, std::string& FchProceso) override;
  std::uint32_t AutorizarRespuestaObs(std::int32_t Indice, std::string& Texto) const override;
  std::uint16_t CAEAConsultar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE, std::string& FchVigDesde,
                              std::string& FchVigHasta, std::string& FchTopeInf, std::string& FchProceso) override;
  std::uint16_t CAEASinMovimientoInformar(std::int32_t PtoVta, const std::string& CAEA,
                                          std::string& Resultado) override;
  std::uint16_t CAEASinMovimientoConsultar(std::int32_t PtoVta, const std::string& CAEA,
                                           std::string& Resultado) override;
  std::uint16_t ParamGetCotizacion(const std::string& MonId, double& MonCotiz, std::string& FchCotiz) override;
  std::uint16_t ParamGetTiposConcepto(std::string& Resultado) override;
  void AgregaTributo(std::int32_t Id, const std::string& Desc, double BaseImp, double Alic,
                     double Importe) override;
  std::uint32_t AgregaIVA(std::int32_t Id, double BaseImp, double Importe) override;
  void AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro) override;
  void AgregaOpcional(const std::string& Id, const std::string& Valor) override;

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
  // The voucher added last; raises Error naming operacion when the batch has none.
  FEDetRequest& UltimaFactura(const char* operacion);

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
  std::int64_t FCUIT = 0;
  std::string FxmlResponse;
};

}  // namespace ocelar
