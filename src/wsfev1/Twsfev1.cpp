#include "wsfev1/Twsfev1.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/Texto.h"
#include "platform/soap/THTTPRIO.h"
#include "wsaa/Twsaa.h"
#include "wsfev1/Iwsfev1Soap.h"
#include "wsfev1/SumaDecimal.h"

namespace ocelar {
namespace {

constexpr std::uint16_t kVerdadero = 0xFFFF;
constexpr std::uint16_t kFalso = 0;

// The result element of a response; an answer without it is not what the service promises.
template <class R>
R& Exigir(R* elemento, const char* operacion, const char* nombre) {
  if (elemento == nullptr) {
    throw ProtocolError(std::string("La respuesta de ") + operacion + " no trae el elemento " + nombre);
  }
  return *elemento;
}

// A new FEAuthRequest attached to the request wrapper through its setter.
template <class P>
FEAuthRequest& NuevoAuth(P& peticion) {
  peticion.SetAuth(std::make_unique<FEAuthRequest>());
  return *peticion.Auth();
}

// Removes every character of code 32 or less from both ends.
std::string RecortarControles(const std::string& texto) { return std::string(Recortar(texto)); }

// Appends one line to a list text: a line feed first unless the text is still empty.
void AgregarLinea(std::string& texto, const std::string& linea) {
  if (!texto.empty()) texto += '\n';
  texto += linea;
}

// Appends an item at the end of an array wrapper (grow by one, store at the new last index) and returns it.
template <class Lista, class Item>
Item& Anexar(Lista& lista, std::unique_ptr<Item> item,
             void (Lista::*guardar)(std::int32_t, std::unique_ptr<Item>),
             Item* (Lista::*leer)(std::int32_t) const noexcept) {
  lista.SetLen(lista.Len() + 1);
  (lista.*guardar)(lista.Len() - 1, std::move(item));
  return *(lista.*leer)(lista.Len() - 1);
}

// The entries of a table answer, one line each by formato, joined by LF; nil items are skipped.
template <class Items, class Formato>
std::string Lineas(const Items* items, Formato formato) {
  std::string texto;
  if (items == nullptr) return texto;
  for (const auto& entrada : *items) {
    if (entrada) AgregarLinea(texto, formato(*entrada));
  }
  return texto;
}

// The items of an Obs, Err or Evt list, read through leer, with their codes; nil items are skipped.
template <class Lista, class Leer>
std::vector<AvisoWsfev1> Avisos(const Lista* lista, Leer leer) {
  std::vector<AvisoWsfev1> avisos;
  if (lista == nullptr) return avisos;
  for (const auto& aviso : (lista->*leer)()) {
    if (aviso) avisos.push_back({aviso->Code, aviso->Msg()});
  }
  return avisos;
}

// The fields a CAE voucher and a CAEA one share, from the arguments both adders take.
void LlenaFactura(FEDetRequest& factura, std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro,
                  std::int32_t Cbtedesde, std::int32_t Cbtehasta, const std::string& CbteFch, double Imptotal,
                  double ImpTotalConc, double ImpNeto, double ImpOpEx, const std::string& FechaServDesde,
                  const std::string& FechaServHasta, const std::string& FechaVencPago,
                  const std::string& MonId, double MonCotiz) {
  factura.Concepto = Concepto;
  factura.DocTipo = DocTipo;
  factura.DocNro = DocNro;
  factura.CbteDesde = Cbtedesde;
  factura.CbteHasta = Cbtehasta;
  factura.SetCbteFch(CbteFch);
  factura.ImpTotal = Imptotal;
  factura.ImpTotConc = ImpTotalConc;
  factura.ImpNeto = ImpNeto;
  factura.ImpOpEx = ImpOpEx;
  factura.SetFchServDesde(FechaServDesde);
  factura.SetFchServHasta(FechaServHasta);
  factura.SetFchVtoPago(FechaVencPago);
  factura.SetMonId(MonId);
  factura.MonCotiz = MonCotiz;
}

// The header of a CAE batch or a CAEA report: point of sale, voucher type, how many vouchers.
template <class Lote>
void LlenaCabecera(Lote& lote, std::int32_t ptoVenta, std::int32_t CbteTipo) {
  auto& cabecera = *lote.FeCabReq();
  cabecera.PtoVta = ptoVenta;
  cabecera.CbteTipo = CbteTipo;
  cabecera.CantReg = lote.FeDetReq()->Len();
}

}  // namespace

Twsfev1::Twsfev1() : Twsfev1(Servicios()) {}

Twsfev1::Twsfev1(ConfiguracionServicios servicios) : FConfiguracion(std::move(servicios)) {
  FErrorCode = 0;
  FProxy = std::make_unique<THTTPRIO>(HttpOptions::FromServicios(FConfiguracion));
  FHTTPRIO = FProxy.get();
  FHTTPRIO->ConverterOptions |= soDocument | soUTF8InHeader | soDontSendEmptyNodes;
  FHTTPRIO->OnAfterExecute = [this](const std::string& methodName, std::string_view responseBody) {
    GuardaRespuesta(methodName, responseBody);
  };
  Fwsfev1 = GetServiceSoap(false, UrlHttps(FConfiguracion.WSWHomo, kRutaWSFEv1), FHTTPRIO);
}

// The pending batch and the held answer go first, then the binding, then the proxy it is attached to.
Twsfev1::~Twsfev1() {
  CAESolicitar.reset();
  CAESolicitarResponse.reset();
  CAEARegInf.reset();
  CAEARegInfResponse.reset();
  FUltimaRespuesta.reset();
  Fwsfev1.reset();
}

void Twsfev1::GuardaAvisos(const ArrayOfErr* errors, const ArrayOfEvt* events) {
  FErrores = Avisos(errors, &ArrayOfErr::Err);
  FEventos = Avisos(events, &ArrayOfEvt::Evt);
}

template <class R, class W>
const R& Twsfev1::Retener(std::unique_ptr<W>&& respuesta, R* resultado, const char* operacion,
                          const char* nombre) {
  return Retener(std::move(respuesta), resultado, FUltimaRespuesta, operacion, nombre);
}

template <class R, class W, class S>
const R& Twsfev1::Retener(std::unique_ptr<W>&& respuesta, R* resultado, std::unique_ptr<S>& lugar,
                          const char* operacion, const char* nombre) {
  // An answer without its result is refused before it replaces the held one.
  const R& r = Exigir(resultado, operacion, nombre);
  FUltimaRespuesta.reset();
  FComprobante = nullptr;
  lugar = std::move(respuesta);
  FUltimoResultado = &r;
  GuardaAvisos(r.Errors(), r.Events());
  return r;
}

void Twsfev1::GuardaRespuesta(const std::string& /*methodName*/, std::string_view responseBody) {
  FxmlResponse.assign(responseBody.data(), responseBody.size());
}

void Twsfev1::LlenaAuth(FEAuthRequest& auth) const {
  auth.SetToken(FToken);
  auth.SetSign(FSign);
  auth.Cuit = FCUIT;
}

void Twsfev1::AsignaError(const Err& error) {
  FErrorCode = error.Code;
  FErrorDesc = error.Msg();
}

bool Twsfev1::HayErrores(const ArrayOfErr* errors) {
  if (errors == nullptr) return false;
  // An item marked nil carries nothing to report; the first one that is there counts.
  for (std::int32_t i = 0; i < errors->Len(); ++i) {
    if (const Err* error = errors->GetErrArray(i)) {
      AsignaError(*error);
      return true;
    }
  }
  return false;
}

std::uint32_t Twsfev1::Get_ErrorDesc(std::string& Value) const {
  try {
    Value.clear();
    Value = FErrorDesc;
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

std::string Twsfev1::Get_URL() const { return FHTTPRIO->URL(); }

const std::string& Twsfev1::UltimaOperacion() const noexcept { return FHTTPRIO->LastMethod(); }

void Twsfev1::Set_URL(const std::string& Value) { FHTTPRIO->SetURL(Value); }

void Twsfev1::EstablecerTicket(std::string token, std::string sign, std::string vence) {
  FToken = std::move(token);
  FSign = std::move(sign);
  FTicketVence = std::move(vence);
}

std::uint16_t Twsfev1::Login(const std::string& Certificado, const std::string& ClavePrivada,
                             const std::string& URL) {
  const auto wsaa = std::make_unique<Twsaa>(FConfiguracion);
  const std::uint16_t ok = wsaa->login(Certificado, ClavePrivada, URL, "wsfe");
  if (ok != 0) {
    FToken = wsaa->Get_Token();
    FSign = wsaa->Get_Sign();
    FTicketVence = wsaa->Get_ExpirationTime();
  } else {
    FErrorCode = wsaa->Get_ErrorCode();
    FErrorDesc = wsaa->Get_ErrorDesc();
    FFaultCode = wsaa->Get_FaultCode();
  }
  return ok;
}

std::uint16_t Twsfev1::CmpConsultar(std::int32_t tipo_cbte, std::int32_t punto_vta, std::int64_t cbt_nro) {
  const auto peticion = std::make_unique<FECompConsultar>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->SetFeCompConsReq(std::make_unique<FECompConsultaReq>());
  FECompConsultaReq& req = *peticion->FeCompConsReq();
  req.CbteTipo = tipo_cbte;
  req.CbteNro = cbt_nro;
  req.PtoVta = punto_vta;
  auto respuesta = Fwsfev1->FECompConsultar(*peticion);
  auto* elemento = respuesta->FECompConsultarResult();
  const FECompConsultaResponse& resultado =
      Retener(std::move(respuesta), elemento, "FECompConsultar", "FECompConsultarResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  FComprobante = resultado.ResultGet();
  return kVerdadero;
}

std::uint16_t Twsfev1::RecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, std::int64_t& cmp) {
  const auto peticion = std::make_unique<PFECompUltimoAutorizado>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->PtoVta = PtoVta;
  peticion->CbteTipo = TipoComp;
  auto respuesta = Fwsfev1->FECompUltimoAutorizado(*peticion);
  auto* elemento = respuesta->FECompUltimoAutorizadoResult();
  const FERecuperaLastCbteResponse& resultado =
      Retener(std::move(respuesta), elemento, "FECompUltimoAutorizado", "FECompUltimoAutorizadoResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  cmp = resultado.CbteNro;
  return kVerdadero;
}

std::uint16_t Twsfev1::RecuperaQTYRequest(std::int32_t& qty) {
  const auto peticion = std::make_unique<PFECompTotXRequest>();
  LlenaAuth(NuevoAuth(*peticion));
  auto respuesta = Fwsfev1->FECompTotXRequest(*peticion);
  auto* elemento = respuesta->FECompTotXRequestResult();
  const FERegXReqResponse& resultado =
      Retener(std::move(respuesta), elemento, "FECompTotXRequest", "FECompTotXRequestResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  qty = resultado.RegXReq;
  return kVerdadero;
}

std::uint16_t Twsfev1::Dummy(std::string& appserver, std::string& authserver, std::string& dbserver) {
  appserver.clear();
  authserver.clear();
  dbserver.clear();
  const auto peticion = std::make_unique<PFEDummy>();
  FUltimaRespuesta.reset();
  FUltimoResultado = nullptr;
  FComprobante = nullptr;
  GuardaAvisos(nullptr, nullptr);
  const auto respuesta = Fwsfev1->FEDummy(*peticion);
  const DummyResponse& resultado = Exigir(respuesta->FEDummyResult(), "FEDummy", "FEDummyResult");
  appserver = resultado.AppServer();
  authserver = resultado.AuthServer();
  dbserver = resultado.DbServer();
  return kVerdadero;
}

// --- CAE batch -------------------------------------------------------------------------------------------

void Twsfev1::Reset() {
  CAESolicitar.reset();
  auto peticion = std::make_unique<PFECAESolicitar>();
  peticion->SetAuth(std::make_unique<FEAuthRequest>());
  auto lote = std::make_unique<FECAERequest>();
  lote->SetFeCabReq(std::make_unique<FECAECabRequest>());
  lote->SetFeDetReq(std::make_unique<ArrayOfFECAEDetRequest>());
  peticion->SetFeCAEReq(std::move(lote));
  CAESolicitar = std::move(peticion);

  // A held batch answer that was the last one goes with it.
  if (!FUltimaRespuesta) FUltimoResultado = nullptr;
  CAESolicitarResponse.reset();
  CAESolicitarResponse = std::make_unique<FECAESolicitarResponse>();
  CAEARegInf.reset();
  CAEARegInfResponse.reset();
  FUltimaFactura = nullptr;
}

void Twsfev1::AgregaFactura(std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro,
                            std::int32_t /*puntovta*/, std::int32_t Cbtedesde, std::int32_t Cbtehasta,
                            const std::string& CbteFch, double Imptotal, double ImpTotalConc, double ImpNeto,
                            double ImpOpEx, const std::string& FechaServDesde,
                            const std::string& FechaServHasta, const std::string& FechaVencPago,
                            const std::string& MonId, double MonCotiz) {
  if (!CAESolicitar) Reset();
  auto factura = std::make_unique<FECAEDetRequest>();
  LlenaFactura(*factura, Concepto, DocTipo, DocNro, Cbtedesde, Cbtehasta, CbteFch, Imptotal, ImpTotalConc,
               ImpNeto, ImpOpEx, FechaServDesde, FechaServHasta, FechaVencPago, MonId, MonCotiz);
  factura->ImpTrib = 0.0;
  factura->ImpIVA = 0.0;
  ArrayOfFECAEDetRequest& lista = *CAESolicitar->FeCAEReq()->FeDetReq();
  FUltimaFactura = &Anexar(lista, std::move(factura), &ArrayOfFECAEDetRequest::SetFECAEDetRequestArray,
                           &ArrayOfFECAEDetRequest::GetFECAEDetRequestArray);
}

FEDetRequest& Twsfev1::UltimaFactura(const char* operacion) {
  if (FUltimaFactura == nullptr) {
    throw Error(std::string(operacion) +
                ": el lote no tiene comprobantes; agregue uno con AgregaFactura (o AgregaFacturaCAEA) antes");
  }
  return *FUltimaFactura;
}

void Twsfev1::AgregaTributo(std::int32_t Id, const std::string& Desc, double BaseImp, double Alic,
                            double Importe) {
  FEDetRequest& factura = UltimaFactura("AgregaTributo");
  if (!factura.Tributos()) factura.SetTributos(std::make_unique<ArrayOfTributo>());
  Tributo& item = Anexar(*factura.Tributos(), std::make_unique<Tributo>(), &ArrayOfTributo::SetTributoArray,
                         &ArrayOfTributo::GetTributoArray);
  // The element is 16-bit: the low 16 bits of Id travel.
  item.Id = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(Id) & 0xFFFFu));
  item.SetDesc(Desc);
  item.BaseImp = BaseImp;
  item.Alic = Alic;
  item.Importe = Importe;
  // Summed on the decimal texts, so that 0.1 + 0.2 travels as 0.3.
  factura.ImpTrib = SumaDecimal(factura.ImpTrib, Importe);
}

std::uint32_t Twsfev1::AgregaIVA(std::int32_t Id, double BaseImp, double Importe) {
  try {
    FEDetRequest& factura = UltimaFactura("AgregaIVA");
    if (!factura.Iva()) factura.SetIva(std::make_unique<ArrayOfAlicIva>());
    AlicIva& item = Anexar(*factura.Iva(), std::make_unique<AlicIva>(), &ArrayOfAlicIva::SetAlicIvaArray,
                           &ArrayOfAlicIva::GetAlicIvaArray);
    item.Id = Id;
    item.BaseImp = BaseImp;
    item.Importe = Importe;
    factura.ImpIVA = SumaDecimal(factura.ImpIVA, Importe);
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void Twsfev1::AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro) {
  FEDetRequest& factura = UltimaFactura("AgregaCompAsoc");
  if (!factura.CbtesAsoc()) factura.SetCbtesAsoc(std::make_unique<ArrayOfCbteAsoc>());
  CbteAsoc& item = Anexar(*factura.CbtesAsoc(), std::make_unique<CbteAsoc>(),
                          &ArrayOfCbteAsoc::SetCbteAsocArray, &ArrayOfCbteAsoc::GetCbteAsocArray);
  item.Tipo = Tipo;
  item.PtoVta = PtoVta;
  item.Nro = Nro;
}

void Twsfev1::AgregaOpcional(const std::string& Id, const std::string& Valor) {
  FEDetRequest& factura = UltimaFactura("AgregaOpcional");
  if (!factura.Opcionales()) factura.SetOpcionales(std::make_unique<ArrayOfOpcional>());
  Opcional& item = Anexar(*factura.Opcionales(), std::make_unique<Opcional>(),
                          &ArrayOfOpcional::SetOpcionalArray, &ArrayOfOpcional::GetOpcionalArray);
  item.SetId(Id);
  item.SetValor(Valor);
}

std::uint16_t Twsfev1::Autorizar(std::int32_t ptoVenta, std::int32_t CbteTipo) {
  if (!CAESolicitar) Reset();
  LlenaAuth(*CAESolicitar->Auth());
  LlenaCabecera(*CAESolicitar->FeCAEReq(), ptoVenta, CbteTipo);
  auto respuesta = Fwsfev1->FECAESolicitar(*CAESolicitar);
  auto* elemento = respuesta->FECAESolicitarResult();
  const FECAEResponse& resultado =
      Retener(std::move(respuesta), elemento, CAESolicitarResponse, "FECAESolicitar", "FECAESolicitarResult");
  return HayErrores(resultado.Errors()) ? kFalso : kVerdadero;
}

namespace {

// The voucher answer at indice of a held batch answer, or nullptr outside it or without one.
const FECAEDetResponse* RespuestaFactura(const FECAESolicitarResponse* respuesta, std::int32_t indice) {
  const FECAEResponse* resultado = respuesta ? respuesta->FECAESolicitarResult() : nullptr;
  const ArrayOfFECAEDetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->GetFECAEDetResponseArray(indice) : nullptr;
}

}  // namespace

std::int32_t Twsfev1::Get_AutorizarRespCount() const {
  const FECAEResponse* resultado =
      CAESolicitarResponse ? CAESolicitarResponse->FECAESolicitarResult() : nullptr;
  const ArrayOfFECAEDetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->Len() : 0;
}

std::uint16_t Twsfev1::AutorizarRespuesta(std::int32_t Indice, std::string& CAE, std::string& Vencimiento,
                                          std::string& Resultado, std::string& Reproceso) const {
  CAE.clear();
  Vencimiento.clear();
  Resultado.clear();
  Reproceso.clear();
  const FECAEDetResponse* factura = RespuestaFactura(CAESolicitarResponse.get(), Indice);
  if (factura == nullptr) return kFalso;
  CAE = factura->CAE();
  Vencimiento = factura->CAEFchVto();
  Resultado = factura->Resultado();
  if (const FECAECabResponse* cabecera = CAESolicitarResponse->FECAESolicitarResult()->FeCabResp()) {
    Reproceso = cabecera->Reproceso();
  }
  return kVerdadero;
}

std::uint32_t Twsfev1::AutorizarRespuestaObs(std::int32_t Indice, std::string& Texto) const {
  try {
    Texto.clear();
    const FECAEDetResponse* factura = RespuestaFactura(CAESolicitarResponse.get(), Indice);
    const ArrayOfObs* observaciones = factura ? factura->Observaciones() : nullptr;
    if (observaciones == nullptr) return 0;
    std::string texto;
    for (std::int32_t i = 0; i < observaciones->Len(); ++i) {
      const Obs* obs = observaciones->GetObsArray(i);
      if (!texto.empty()) texto += '\n';
      if (obs != nullptr) texto += obs->Msg();
    }
    Texto = RecortarControles(texto);
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// --- CAEA and parameters ---------------------------------------------------------------------------------

namespace {

// The five outputs of a CAEA answer.
void CopiarCaea(const FECAEAGet& caea, std::string& CAE, std::string& FchVigDesde, std::string& FchVigHasta,
                std::string& FchTopeInf, std::string& FchProceso) {
  CAE = caea.CAEA();
  FchVigDesde = caea.FchVigDesde();
  FchVigHasta = caea.FchVigHasta();
  FchTopeInf = caea.FchTopeInf();
  FchProceso = caea.FchProceso();
}

void VaciarCaea(std::string& CAE, std::string& FchVigDesde, std::string& FchVigHasta, std::string& FchTopeInf,
                std::string& FchProceso) {
  CAE.clear();
  FchVigDesde.clear();
  FchVigHasta.clear();
  FchTopeInf.clear();
  FchProceso.clear();
}

}  // namespace

std::uint16_t Twsfev1::CAEASolicitar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                                     std::string& FchVigDesde, std::string& FchVigHasta,
                                     std::string& FchTopeInf, std::string& FchProceso) {
  VaciarCaea(CAE, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso);
  const auto peticion = std::make_unique<FECAEASolicitar>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->Periodo = Periodo;
  peticion->Orden = Orden;  // NOLINT(bugprone-signed-char-misuse): a signed 8-bit number, no character
  auto respuesta = Fwsfev1->FECAEASolicitar(*peticion);
  auto* elemento = respuesta->FECAEASolicitarResult();
  const FECAEAGetResponse& resultado =
      Retener(std::move(respuesta), elemento, "FECAEASolicitar", "FECAEASolicitarResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  CopiarCaea(Exigir(resultado.ResultGet(), "FECAEASolicitar", "ResultGet"), CAE, FchVigDesde, FchVigHasta,
             FchTopeInf, FchProceso);
  return kVerdadero;
}

std::uint16_t Twsfev1::CAEAConsultar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                                     std::string& FchVigDesde, std::string& FchVigHasta,
                                     std::string& FchTopeInf, std::string& FchProceso) {
  VaciarCaea(CAE, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso);
  const auto peticion = std::make_unique<FECAEAConsultar>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->Periodo = Periodo;
  peticion->Orden = Orden;  // NOLINT(bugprone-signed-char-misuse): a signed 8-bit number, no character
  auto respuesta = Fwsfev1->FECAEAConsultar(*peticion);
  auto* elemento = respuesta->FECAEAConsultarResult();
  const FECAEAGetResponse& resultado =
      Retener(std::move(respuesta), elemento, "FECAEAConsultar", "FECAEAConsultarResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  CopiarCaea(Exigir(resultado.ResultGet(), "FECAEAConsultar", "ResultGet"), CAE, FchVigDesde, FchVigHasta,
             FchTopeInf, FchProceso);
  return kVerdadero;
}

std::uint16_t Twsfev1::CAEASinMovimientoInformar(std::int32_t PtoVta, const std::string& CAEA,
                                                 std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FECAEASinMovimientoInformar>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->PtoVta = PtoVta;
  peticion->SetCAEA(CAEA);
  auto respuesta = Fwsfev1->FECAEASinMovimientoInformar(*peticion);
  auto* elemento = respuesta->FECAEASinMovimientoInformarResult();
  const FECAEASinMovResponse& resultado = Retener(
      std::move(respuesta), elemento, "FECAEASinMovimientoInformar", "FECAEASinMovimientoInformarResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  Resultado = resultado.Resultado();
  return kVerdadero;
}

std::uint16_t Twsfev1::CAEASinMovimientoConsultar(std::int32_t PtoVta, const std::string& CAEA,
                                                  std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FECAEASinMovimientoConsultar>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->PtoVta = PtoVta;
  peticion->SetCAEA(CAEA);
  auto respuesta = Fwsfev1->FECAEASinMovimientoConsultar(*peticion);
  auto* elemento = respuesta->FECAEASinMovimientoConsultarResult();
  const FECAEASinMovConsResponse& resultado = Retener(
      std::move(respuesta), elemento, "FECAEASinMovimientoConsultar", "FECAEASinMovimientoConsultarResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  std::string texto;
  if (const ArrayOfFECAEASinMov* lista = resultado.ResultGet()) {
    for (std::int32_t i = 0; i < lista->Len(); ++i) {
      const FECAEASinMov* entrada = lista->GetFECAEASinMovArray(i);
      if (entrada == nullptr) continue;
      AgregarLinea(texto,
                   entrada->CAEA() + ", " + entrada->FchProceso() + ", " + std::to_string(entrada->PtoVta));
    }
  }
  Resultado = std::move(texto);
  return kVerdadero;
}

std::uint16_t Twsfev1::ParamGetCotizacion(const std::string& MonId, double& MonCotiz, std::string& FchCotiz) {
  return ParamGetCotizacion(MonId, "", MonCotiz, FchCotiz);
}

std::uint16_t Twsfev1::ParamGetCotizacion(const std::string& MonId, const std::string& Fecha,
                                          double& MonCotiz, std::string& FchCotiz) {
  FchCotiz.clear();
  const auto peticion = std::make_unique<FEParamGetCotizacion>();
  LlenaAuth(NuevoAuth(*peticion));
  peticion->SetMonId(MonId);
  // Left out when empty, so that a request without a day is the nineteen-operation one.
  if (!Fecha.empty()) peticion->SetFchCotiz(Fecha);
  auto respuesta = Fwsfev1->FEParamGetCotizacion(*peticion);
  auto* elemento = respuesta->FEParamGetCotizacionResult();
  const FECotizacionResponse& resultado =
      Retener(std::move(respuesta), elemento, "FEParamGetCotizacion", "FEParamGetCotizacionResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  const Cotizacion& cotizacion = Exigir(resultado.ResultGet(), "FEParamGetCotizacion", "ResultGet");
  MonCotiz = cotizacion.MonCotiz;
  FchCotiz = cotizacion.FchCotiz();
  return kVerdadero;
}

std::uint16_t Twsfev1::ParamGetTiposConcepto(std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FEParamGetTiposConcepto>();
  LlenaAuth(NuevoAuth(*peticion));
  auto respuesta = Fwsfev1->FEParamGetTiposConcepto(*peticion);
  auto* elemento = respuesta->FEParamGetTiposConceptoResult();
  const ConceptoTipoResponse& resultado =
      Retener(std::move(respuesta), elemento, "FEParamGetTiposConcepto", "FEParamGetTiposConceptoResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  std::string texto;
  if (const ArrayOfConceptoTipo* lista = resultado.ResultGet()) {
    for (std::int32_t i = 0; i < lista->Len(); ++i) {
      const ConceptoTipo* entrada = lista->GetConceptoTipoArray(i);
      if (entrada == nullptr) continue;
      AgregarLinea(texto, std::to_string(entrada->Id) + ", " + entrada->Desc() + ", " + entrada->FchDesde() +
                              ", " + entrada->FchHasta());
    }
  }
  Resultado = std::move(texto);
  return kVerdadero;
}

// --- The other parameter tables ------------------------------------------------------------------------

namespace {

// "Id, Desc, FchDesde, FchHasta" of the tables that share that shape (Id a number or, optional, a text).
template <class E>
std::string LineaTabla(const E& e) {
  std::string id;
  if constexpr (requires { e.Id(); }) {
    id = e.Id();
  } else {
    id = std::to_string(e.Id);
  }
  return id + ", " + e.Desc() + ", " + e.FchDesde() + ", " + e.FchHasta();
}

}  // namespace

// The steps of the six tables of one shape: request with Auth, call, error rule, one line per entry.
#define OCELAR_TABLA(Metodo, Operacion, Lista)                                                          \
  std::uint16_t Twsfev1::Metodo(std::string& Resultado) {                                               \
    Resultado.clear();                                                                                  \
    const auto peticion = std::make_unique<Operacion>();                                                \
    LlenaAuth(NuevoAuth(*peticion));                                                                    \
    auto respuesta = Fwsfev1->Operacion(*peticion);                                                     \
    auto* elemento = respuesta->Operacion##Result();                                                    \
    const auto& resultado = Retener(std::move(respuesta), elemento, #Operacion, #Operacion "Result");   \
    if (HayErrores(resultado.Errors())) return kFalso;                                                  \
    const auto* lista = resultado.ResultGet();                                                          \
    Resultado = Lineas(lista ? &lista->Lista() : nullptr, [](const auto& e) { return LineaTabla(e); }); \
    return kVerdadero;                                                                                  \
  }

OCELAR_TABLA(ParamGetTiposCbte, FEParamGetTiposCbte, CbteTipo)
OCELAR_TABLA(ParamGetTiposDoc, FEParamGetTiposDoc, DocTipo)
OCELAR_TABLA(ParamGetTiposIva, FEParamGetTiposIva, IvaTipo)
OCELAR_TABLA(ParamGetTiposMonedas, FEParamGetTiposMonedas, Moneda)
OCELAR_TABLA(ParamGetTiposOpcional, FEParamGetTiposOpcional, OpcionalTipo)
OCELAR_TABLA(ParamGetTiposTributos, FEParamGetTiposTributos, TributoTipo)

#undef OCELAR_TABLA

std::uint16_t Twsfev1::ParamGetPtosVenta(std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FEParamGetPtosVenta>();
  LlenaAuth(NuevoAuth(*peticion));
  auto respuesta = Fwsfev1->FEParamGetPtosVenta(*peticion);
  auto* elemento = respuesta->FEParamGetPtosVentaResult();
  const FEPtoVentaResponse& resultado =
      Retener(std::move(respuesta), elemento, "FEParamGetPtosVenta", "FEParamGetPtosVentaResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  const ArrayOfPtoVenta* lista = resultado.ResultGet();
  Resultado = Lineas(lista ? &lista->PtoVenta() : nullptr, [](const PtoVenta& e) {
    return std::to_string(e.Nro) + ", " + e.EmisionTipo() + ", " + e.Bloqueado() + ", " + e.FchBaja();
  });
  return kVerdadero;
}

std::uint16_t Twsfev1::ParamGetCondicionIvaReceptor(const std::string& ClaseCmp, std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FEParamGetCondicionIvaReceptor>();
  LlenaAuth(NuevoAuth(*peticion));
  if (!ClaseCmp.empty()) peticion->SetClaseCmp(ClaseCmp);
  auto respuesta = Fwsfev1->FEParamGetCondicionIvaReceptor(*peticion);
  auto* elemento = respuesta->FEParamGetCondicionIvaReceptorResult();
  const CondicionIvaReceptorResponse& resultado =
      Retener(std::move(respuesta), elemento, "FEParamGetCondicionIvaReceptor",
              "FEParamGetCondicionIvaReceptorResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  const ArrayOfCondicionIvaReceptor* lista = resultado.ResultGet();
  Resultado = Lineas(lista ? &lista->CondicionIvaReceptor() : nullptr, [](const CondicionIvaReceptor& e) {
    return std::to_string(e.Id) + ", " + e.Desc() + ", " + e.Cmp_Clase();
  });
  return kVerdadero;
}

std::uint16_t Twsfev1::ParamGetActividades(std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FEParamGetActividades>();
  LlenaAuth(NuevoAuth(*peticion));
  auto respuesta = Fwsfev1->FEParamGetActividades(*peticion);
  auto* elemento = respuesta->FEParamGetActividadesResult();
  const FEActividadesResponse& resultado =
      Retener(std::move(respuesta), elemento, "FEParamGetActividades", "FEParamGetActividadesResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  const ArrayOfActividadesTipo* lista = resultado.ResultGet();
  Resultado = Lineas(lista ? &lista->ActividadesTipo() : nullptr, [](const ActividadesTipo& e) {
    return std::to_string(e.Id) + ", " + std::to_string(e.Orden) + ", " + e.Desc();
  });
  return kVerdadero;
}

std::uint16_t Twsfev1::ParamGetTiposPaises(std::string& Resultado) {
  Resultado.clear();
  const auto peticion = std::make_unique<FEParamGetTiposPaises>();
  LlenaAuth(NuevoAuth(*peticion));
  auto respuesta = Fwsfev1->FEParamGetTiposPaises(*peticion);
  auto* elemento = respuesta->FEParamGetTiposPaisesResult();
  const FEPaisResponse& resultado =
      Retener(std::move(respuesta), elemento, "FEParamGetTiposPaises", "FEParamGetTiposPaisesResult");
  if (HayErrores(resultado.Errors())) return kFalso;
  const ArrayOfPaisTipo* lista = resultado.ResultGet();
  Resultado = Lineas(lista ? &lista->PaisTipo() : nullptr,
                     [](const PaisTipo& e) { return std::to_string(e.Id) + ", " + e.Desc(); });
  return kVerdadero;
}

// --- The newer elements of a voucher ---------------------------------------------------------------------

void Twsfev1::AgregaCondicionIVAReceptor(std::int32_t CondicionIVAReceptorId) {
  UltimaFactura("AgregaCondicionIVAReceptor").SetCondicionIVAReceptorId(CondicionIVAReceptorId);
}

void Twsfev1::AgregaCanMisMonExt(const std::string& CanMisMonExt) {
  UltimaFactura("AgregaCanMisMonExt").SetCanMisMonExt(CanMisMonExt);
}

void Twsfev1::AgregaComprador(std::int32_t DocTipo, std::int64_t DocNro, double Porcentaje) {
  FEDetRequest& factura = UltimaFactura("AgregaComprador");
  if (!factura.Compradores()) factura.SetCompradores(std::make_unique<ArrayOfComprador>());
  Comprador& item = Anexar(*factura.Compradores(), std::make_unique<Comprador>(),
                           &ArrayOfComprador::SetCompradorArray, &ArrayOfComprador::GetCompradorArray);
  item.DocTipo = DocTipo;
  item.DocNro = DocNro;
  item.Porcentaje = Porcentaje;
}

void Twsfev1::AgregaPeriodoAsoc(const std::string& FchDesde, const std::string& FchHasta) {
  FEDetRequest& factura = UltimaFactura("AgregaPeriodoAsoc");
  auto periodo = std::make_unique<Periodo>();
  periodo->SetFchDesde(FchDesde);
  periodo->SetFchHasta(FchHasta);
  factura.SetPeriodoAsoc(std::move(periodo));
}

void Twsfev1::AgregaActividad(std::int64_t Id) {
  FEDetRequest& factura = UltimaFactura("AgregaActividad");
  if (!factura.Actividades()) factura.SetActividades(std::make_unique<ArrayOfActividad>());
  Actividad& item = Anexar(*factura.Actividades(), std::make_unique<Actividad>(),
                           &ArrayOfActividad::SetActividadArray, &ArrayOfActividad::GetActividadArray);
  item.Id = Id;
}

void Twsfev1::AgregaCompAsocEmisor(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro,
                                   const std::string& Cuit, const std::string& CbteFch) {
  FEDetRequest& factura = UltimaFactura("AgregaCompAsocEmisor");
  AgregaCompAsoc(Tipo, PtoVta, Nro);
  CbteAsoc& item = *factura.CbtesAsoc()->GetCbteAsocArray(factura.CbtesAsoc()->Len() - 1);
  item.SetCuit(Cuit);
  item.SetCbteFch(CbteFch);
}

// --- The CAEA report -----------------------------------------------------------------------------------

namespace {

// An empty report: Auth, header and an empty list of vouchers.
std::unique_ptr<FECAEARegInformativo> NuevoInforme() {
  auto peticion = std::make_unique<FECAEARegInformativo>();
  peticion->SetAuth(std::make_unique<FEAuthRequest>());
  auto lote = std::make_unique<FECAEARequest>();
  lote->SetFeCabReq(std::make_unique<FECAEACabRequest>());
  lote->SetFeDetReq(std::make_unique<ArrayOfFECAEADetRequest>());
  peticion->SetFeCAEARegInfReq(std::move(lote));
  return peticion;
}

}  // namespace

void Twsfev1::AgregaFacturaCAEA(std::int32_t Concepto, std::int32_t DocTipo, std::int64_t DocNro,
                                std::int32_t Cbtedesde, std::int32_t Cbtehasta, const std::string& CbteFch,
                                double Imptotal, double ImpTotalConc, double ImpNeto, double ImpOpEx,
                                const std::string& FechaServDesde, const std::string& FechaServHasta,
                                const std::string& FechaVencPago, const std::string& MonId, double MonCotiz,
                                const std::string& CAEA, const std::string& CbteFchHsGen) {
  if (!CAEARegInf) CAEARegInf = NuevoInforme();
  auto factura = std::make_unique<FECAEADetRequest>();
  LlenaFactura(*factura, Concepto, DocTipo, DocNro, Cbtedesde, Cbtehasta, CbteFch, Imptotal, ImpTotalConc,
               ImpNeto, ImpOpEx, FechaServDesde, FechaServHasta, FechaVencPago, MonId, MonCotiz);
  factura->SetCAEA(CAEA);
  factura->SetCbteFchHsGen(CbteFchHsGen);
  ArrayOfFECAEADetRequest& lista = *CAEARegInf->FeCAEARegInfReq()->FeDetReq();
  FUltimaFactura = &Anexar(lista, std::move(factura), &ArrayOfFECAEADetRequest::SetFECAEADetRequestArray,
                           &ArrayOfFECAEADetRequest::GetFECAEADetRequestArray);
}

std::uint16_t Twsfev1::CAEARegInformativo(std::int32_t ptoVenta, std::int32_t CbteTipo) {
  if (!CAEARegInf) CAEARegInf = NuevoInforme();
  LlenaAuth(*CAEARegInf->Auth());
  LlenaCabecera(*CAEARegInf->FeCAEARegInfReq(), ptoVenta, CbteTipo);
  auto respuesta = Fwsfev1->FECAEARegInformativo(*CAEARegInf);
  auto* elemento = respuesta->FECAEARegInformativoResult();
  const FECAEAResponse& resultado = Retener(std::move(respuesta), elemento, CAEARegInfResponse,
                                            "FECAEARegInformativo", "FECAEARegInformativoResult");
  return HayErrores(resultado.Errors()) ? kFalso : kVerdadero;
}

const FECAEResponse* Twsfev1::AutorizarResultado() const noexcept {
  return CAESolicitarResponse ? CAESolicitarResponse->FECAESolicitarResult() : nullptr;
}

const FECAEAResponse* Twsfev1::CAEARegInformativoResultado() const noexcept {
  return CAEARegInfResponse ? CAEARegInfResponse->FECAEARegInformativoResult() : nullptr;
}

namespace {

const FECAEADetResponse* RespuestaInformada(const FECAEAResponse* resultado, std::int32_t indice) {
  const ArrayOfFECAEADetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->GetFECAEADetResponseArray(indice) : nullptr;
}

}  // namespace

std::int32_t Twsfev1::Get_CAEARespCount() const {
  const FECAEAResponse* resultado = CAEARegInformativoResultado();
  const ArrayOfFECAEADetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->Len() : 0;
}

std::uint16_t Twsfev1::CAEARespuesta(std::int32_t Indice, std::string& CAEA, std::string& Resultado) const {
  CAEA.clear();
  Resultado.clear();
  const FECAEADetResponse* factura = RespuestaInformada(CAEARegInformativoResultado(), Indice);
  if (factura == nullptr) return kFalso;
  CAEA = factura->CAEA();
  Resultado = factura->Resultado();
  return kVerdadero;
}

std::vector<AvisoWsfev1> Twsfev1::AutorizarRespuestaObservaciones(std::int32_t Indice) const {
  const FECAEDetResponse* factura = RespuestaFactura(CAESolicitarResponse.get(), Indice);
  return Avisos(factura ? factura->Observaciones() : nullptr, &ArrayOfObs::Obs);
}

std::vector<AvisoWsfev1> Twsfev1::CAEARespuestaObservaciones(std::int32_t Indice) const {
  const FECAEADetResponse* factura = RespuestaInformada(CAEARegInformativoResultado(), Indice);
  return Avisos(factura ? factura->Observaciones() : nullptr, &ArrayOfObs::Obs);
}

}  // namespace ocelar
