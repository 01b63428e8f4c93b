#pragma once
// The operations of the WSFEv1 client as its callers see them: login, voucher queries, CAE batches, CAEA and
// parameter queries. Booleans are 0 / 0xFFFF; the status form returns 0 or E_UNEXPECTED and passes its result
// through an output argument.
#include <cstdint>
#include <string>
#include <vector>

#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

// Status of an operation in the status form that failed inside.
inline constexpr std::uint32_t E_UNEXPECTED = 0x8000FFFFu;

class IClienteWsfev1 {
 public:
  virtual ~IClienteWsfev1() = default;

  // Appends one voucher to the pending batch (a batch is started when there is none). puntovta is not stored:
  // the batch's point of sale is Autorizar's. Empty strings are flagged but not sent.
  virtual void AgregaFactura(std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro,
                             std::int32_t puntovta, std::int32_t Cbtedesde, std::int32_t Cbtehasta,
                             const std::string& CbteFch, double Imptotal, double ImpTotalConc, double ImpNeto,
                             double ImpOpEx, const std::string& FechaServDesde,
                             const std::string& FechaServHasta, const std::string& FechaVencPago,
                             const std::string& MonId, double MonCotiz) = 0;
  // Logs in to WSAA for "wsfe"; on success keeps token and sign, on failure takes the login's error pair.
  virtual std::uint16_t Login(const std::string& Certificado, const std::string& ClavePrivada,
                              const std::string& URL) = 0;
  // Sends the pending batch (an empty one when there is none) for ptoVenta and CbteTipo; false when the
  // answer carries Errors. The batch stays pending.
  virtual std::uint16_t Autorizar(std::int32_t ptoVenta, std::int32_t CbteTipo) = 0;
  virtual std::int32_t Get_ErrorCode() const = 0;
  // Status form: the last failure's description.
  virtual std::uint32_t Get_ErrorDesc(std::string& Value) const = 0;
  // Drops the pending batch and the held answer; starts an empty batch.
  virtual void Reset() = 0;
  virtual std::string Get_URL() const = 0;
  virtual void Set_URL(const std::string& Value) = 0;
  virtual std::int64_t Get_CUIT() const = 0;
  virtual void Set_CUIT(std::int64_t Value) = 0;
  // Vouchers in the held batch answer; 0 without one.
  virtual std::int32_t Get_AutorizarRespCount() const = 0;
  // The answer for the voucher at Indice (0-based); false, outputs empty, outside the answer.
  virtual std::uint16_t AutorizarRespuesta(std::int32_t Indice, std::string& CAE, std::string& Vencimiento,
                                           std::string& Resultado, std::string& Reproceso) const = 0;
  // Last authorised number of a voucher type at a point of sale; cmp is untouched on failure.
  virtual std::uint16_t RecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, std::int64_t& cmp) = 0;
  // Most vouchers a batch may carry; qty is untouched on failure.
  virtual std::uint16_t RecuperaQTYRequest(std::int32_t& qty) = 0;
  // Queries one voucher; its document is left in the implementation's raw response.
  virtual std::uint16_t CmpConsultar(std::int32_t tipo_cbte, std::int32_t punto_vta,
                                     std::int64_t cbt_nro) = 0;
  // Health check, without credentials; always true.
  virtual std::uint16_t Dummy(std::string& appserver, std::string& authserver, std::string& dbserver) = 0;
  virtual std::uint16_t CAEASolicitar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                                      std::string& FchVigDesde, std::string& FchVigHasta,
                                      std::string& FchTopeInf, std::string& FchProceso) = 0;
  // Status form: the voucher's observations joined by LF, trimmed of characters <= 32 at both ends.
  virtual std::uint32_t AutorizarRespuestaObs(std::int32_t Indice, std::string& Texto) const = 0;
  virtual std::uint16_t CAEAConsultar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                                      std::string& FchVigDesde, std::string& FchVigHasta,
                                      std::string& FchTopeInf, std::string& FchProceso) = 0;
  virtual std::uint16_t CAEASinMovimientoInformar(std::int32_t PtoVta, const std::string& CAEA,
                                                  std::string& Resultado) = 0;
  // One "CAEA, FchProceso, PtoVta" line per entry, joined by LF.
  virtual std::uint16_t CAEASinMovimientoConsultar(std::int32_t PtoVta, const std::string& CAEA,
                                                   std::string& Resultado) = 0;
  // MonCotiz is untouched on failure.
  virtual std::uint16_t ParamGetCotizacion(const std::string& MonId, double& MonCotiz,
                                           std::string& FchCotiz) = 0;
  // One "Id, Desc, FchDesde, FchHasta" line per concept type, joined by LF.
  virtual std::uint16_t ParamGetTiposConcepto(std::string& Resultado) = 0;
  // The additions work on the voucher added last and raise Error when the batch has none.
  // Id keeps its low 16 bits; Importe is added to the voucher's ImpTrib.
  virtual void AgregaTributo(std::int32_t Id, const std::string& Desc, double BaseImp, double Alic,
                             double Importe) = 0;
  // Status form (E_UNEXPECTED when the batch has no voucher); Importe is added to the voucher's ImpIVA.
  virtual std::uint32_t AgregaIVA(std::int32_t Id, double BaseImp, double Importe) = 0;
  virtual void AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro) = 0;
  virtual void AgregaOpcional(const std::string& Id, const std::string& Valor) = 0;

  // The elements the service added to a voucher, set on the voucher added last (CAE or CAEA batch); each
  // raises Error when there is none. Nothing of them is sent until it is set.
  // The receiver's VAT condition (RG 5616), a code of ParamGetCondicionIvaReceptor.
  virtual void AgregaCondicionIVAReceptor(std::int32_t CondicionIVAReceptorId) = 0;
  // "S" when a voucher in a foreign currency is paid in that same currency, "N" otherwise.
  virtual void AgregaCanMisMonExt(const std::string& CanMisMonExt) = 0;
  // One more buyer of a voucher shared by several, with its share in percent.
  virtual void AgregaComprador(std::int32_t DocTipo, std::int64_t DocNro, double Porcentaje) = 0;
  // The period of the vouchers a credit or debit note refers to; empty dates are not sent.
  virtual void AgregaPeriodoAsoc(const std::string& FchDesde, const std::string& FchHasta) = 0;
  // One more of the issuer's activities (ParamGetActividades) the voucher belongs to.
  virtual void AgregaActividad(std::int64_t Id) = 0;
  // An associated voucher with its issuer's CUIT and its date (empty texts are not sent).
  virtual void AgregaCompAsocEmisor(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro,
                                    const std::string& Cuit, const std::string& CbteFch) = 0;

  // The parameter tables, one line per entry joined by LF, the elements in the service's order separated by
  // ", " (absent ones empty): "Id, Desc, FchDesde, FchHasta" for voucher types, document types, VAT rates,
  // currencies, optional data and taxes; "Nro, EmisionTipo, Bloqueado, FchBaja" for points of sale;
  // "Id, Desc, Cmp_Clase" for the receiver's VAT conditions (of one class "A", "B", "C" or "M", or of all
  // when ClaseCmp is empty); "Id, Orden, Desc" for activities; "Id, Desc" for countries.
  virtual std::uint16_t ParamGetTiposCbte(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetTiposDoc(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetTiposIva(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetTiposMonedas(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetTiposOpcional(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetTiposTributos(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetPtosVenta(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetCondicionIvaReceptor(const std::string& ClaseCmp, std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetActividades(std::string& Resultado) = 0;
  virtual std::uint16_t ParamGetTiposPaises(std::string& Resultado) = 0;
  // The rate of a currency on a day (Fecha AAAAMMDD; empty: the latest); MonCotiz is untouched on failure.
  virtual std::uint16_t ParamGetCotizacion(const std::string& MonId, const std::string& Fecha,
                                           double& MonCotiz, std::string& FchCotiz) = 0;

  // Appends one voucher issued under a CAEA to the pending CAEA report (started when there is none); the
  // additions above then work on it. CbteFchHsGen (AAAAMMDDHHMMSS) is not sent when empty.
  virtual void AgregaFacturaCAEA(std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro,
                                 std::int32_t Cbtedesde, std::int32_t Cbtehasta, const std::string& CbteFch,
                                 double Imptotal, double ImpTotalConc, double ImpNeto, double ImpOpEx,
                                 const std::string& FechaServDesde, const std::string& FechaServHasta,
                                 const std::string& FechaVencPago, const std::string& MonId, double MonCotiz,
                                 const std::string& CAEA, const std::string& CbteFchHsGen) = 0;
  // Sends the pending CAEA report (FECAEARegInformativo) for ptoVenta and CbteTipo, as Autorizar sends a
  // batch: false when the answer carries Errors; the report stays pending; never sent twice by the transport.
  virtual std::uint16_t CAEARegInformativo(std::int32_t ptoVenta, std::int32_t CbteTipo) = 0;
  // Vouchers in the held answer of the CAEA report; 0 without one.
  virtual std::int32_t Get_CAEARespCount() const = 0;
  // The answer for the reported voucher at Indice; false, outputs empty, outside the answer.
  virtual std::uint16_t CAEARespuesta(std::int32_t Indice, std::string& CAEA,
                                      std::string& Resultado) const = 0;

  // Every Err and Evt of the last answer received, with its code, in the answer's order (empty when it had
  // none; the health check leaves both empty).
  virtual const std::vector<AvisoWsfev1>& Errores() const = 0;
  virtual const std::vector<AvisoWsfev1>& Eventos() const = 0;
  // Every Obs, with its code, of the voucher at Indice of the held batch answer (CAE) or report answer
  // (CAEA).
  virtual std::vector<AvisoWsfev1> AutorizarRespuestaObservaciones(std::int32_t Indice) const = 0;
  virtual std::vector<AvisoWsfev1> CAEARespuestaObservaciones(std::int32_t Indice) const = 0;
};

}  // namespace ocelar
