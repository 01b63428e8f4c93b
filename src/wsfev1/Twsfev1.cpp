/*
 * Client of AFIP's electronic invoicing service: it builds requests, sends them through one HTTP
 * proxy and keeps the answers whose parts it hands out. A query goes through Pedir, which adds the
 * ticket and sends, and Retener, which checks and stores the answer; HayErrores turns a reported
 * error into a false return. Vouchers gather in a pending batch instead: AgregaFactura or
 * AgregaFacturaCAEA first, then the other Agrega methods, which act on FUltimaFactura, and last
 * Autorizar or CAEARegInformativo. The answers of those two have places of their own, so later
 * queries leave them readable.
 */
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

// True has all 16 bits set, so a caller has to test the result against zero; a comparison with 1
// fails.
constexpr std::uint16_t kVerdadero = 0xFFFF;
constexpr std::uint16_t kFalso = 0;

// The result element of a response; an answer without it is not what the service promises.
template <class R>
R& Exigir(R* elemento, const char* operacion, const char* nombre) {
  // The message names both the operation and the element, because the same check serves every kind
  // of answer.
  if (elemento == nullptr) {
    throw ProtocolError(std::string("La respuesta de ") + operacion + " no trae el elemento " + nombre);
  }
  return *elemento;
}

// A new FEAuthRequest attached to the request wrapper through its setter.
template <class P>
FEAuthRequest& NuevoAuth(P& peticion) {
  // The wrapper owns the block; the reference lasts only as long as the request does.
  peticion.SetAuth(std::make_unique<FEAuthRequest>());
  return *peticion.Auth();
}

// Removes every character of code 32 or less from both ends.
std::string RecortarControles(const std::string& texto) { return std::string(Recortar(texto)); }

// Appends one line to a list text: a line feed first unless the text is still empty.
void AgregarLinea(std::string& texto, const std::string& linea) {
  // The test looks at the text, not at a count of lines: after an empty first line the text is
  // still empty, so "" followed by "b" gives "b" with no line feed before it.
  if (!texto.empty()) texto += '\n';
  texto += linea;
}

// Appends an item at the end of an array wrapper the way the service's lists grow (length one more, the item
// stored at the new last index) and returns it.
template <class Lista>
typename Lista::ItemType& Anexar(Lista& lista, std::unique_ptr<typename Lista::ItemType> item) {
  // With two items, the length becomes 3 and the new one is stored at index 2. The reference is
  // read back from the list because item has been moved from by then.
  lista.SetLen(lista.Len() + 1);
  lista.SetItemAt(lista.Len() - 1, std::move(item));
  return *lista.ItemAt(lista.Len() - 1);
}

// A new item at the end of one of the voucher's lists, the list made on first use.
template <class Lista>
typename Lista::ItemType& AnexarA(FEDetRequest& factura, Lista* (FEDetRequest::*lista)() const noexcept,
                                  void (FEDetRequest::*ponerLista)(std::unique_ptr<Lista>)) {
  // The two member pointers must be the getter and the setter of the same list; otherwise the list
  // made here would not be the one read on the next line. Until a first item arrives the voucher's
  // list stays nullptr.
  if ((factura.*lista)() == nullptr) (factura.*ponerLista)(std::make_unique<Lista>());
  return Anexar(*(factura.*lista)(), std::make_unique<typename Lista::ItemType>());
}

// The entries of a list answer, one line each by formato, joined by LF; nil items are skipped.
template <class Lista, class Formato>
std::string Lineas(const Lista* lista, Formato formato) {
  // An answer without the list gives an empty text, the same as a list with no entries.
  std::string texto;
  if (lista == nullptr) return texto;
  for (const auto& entrada : lista->Items()) {
    if (entrada) AgregarLinea(texto, formato(*entrada));
  }
  return texto;
}

// The items of an Obs, Err or Evt list with their codes; nil items are skipped.
template <class Lista>
std::vector<AvisoWsfev1> Avisos(const Lista* lista) {
  // A missing list gives an empty vector, which is how GuardaAvisos empties what it holds when it
  // is passed nullptr.
  std::vector<AvisoWsfev1> avisos;
  if (lista == nullptr) return avisos;
  for (const auto& aviso : lista->Items()) {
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
  // ImpTrib and ImpIVA are not set here: AgregaTributo and AgregaIVA build those totals item by
  // item. The base class FEDetRequest is enough, so both kinds of voucher are filled alike.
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
  // Counted from the list at sending time, so the header agrees with the vouchers in it: three
  // vouchers give 3, and one more added before another send gives 4.
  cabecera.CantReg = lote.FeDetReq()->Len();
}

}  // namespace

Twsfev1::Twsfev1() : Twsfev1(Servicios()) {}

// The proxy has to exist before the binding, which is created on top of it. FProxy owns it and
// FHTTPRIO is only a borrowed pointer to the same object.
Twsfev1::Twsfev1(ConfiguracionServicios servicios) : FConfiguracion(std::move(servicios)) {
  FErrorCode = 0;
  FProxy = std::make_unique<THTTPRIO>(HttpOptions::FromServicios(FConfiguracion));
  FHTTPRIO = FProxy.get();
  // Added with |= so that the options the proxy starts with stay on.
  FHTTPRIO->ConverterOptions |= soDocument | soUTF8InHeader | soDontSendEmptyNodes;
  // The callback holds this, so it is tied to the address of this object for as long as the proxy
  // can call it.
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
  // FProxy is not reset here: members are destroyed after this body has run, and by then the
  // binding is gone.
  Fwsfev1.reset();
}

// Both lists are replaced whole, so they describe the latest stored answer and do not pile up over
// several calls.
void Twsfev1::GuardaAvisos(const ArrayOfErr* errors, const ArrayOfEvt* events) {
  FErrores = Avisos(errors);
  FEventos = Avisos(events);
}

// The form for answers without a place of their own: they go to FUltimaRespuesta, and the next
// stored answer of any operation pushes them out.
template <class R, class W>
const R& Twsfev1::Retener(std::unique_ptr<W>&& respuesta, const R* resultado, const char* operacion,
                          const char* nombre) {
  return Retener(std::move(respuesta), resultado, FUltimaRespuesta, operacion, nombre);
}

// Stores an answer in lugar and returns its result element, which lives inside that answer. The
// answer comes in by rvalue reference and is moved only after the check, so when Exigir throws,
// the caller still owns it and everything held before is unchanged. The object itself stays where
// it is when its ownership moves, which keeps r valid.
template <class R, class W, class S>
const R& Twsfev1::Retener(std::unique_ptr<W>&& respuesta, const R* resultado, std::unique_ptr<S>& lugar,
                          const char* operacion, const char* nombre) {
  // An answer without its result is refused before it replaces the held one.
  const R& r = Exigir(resultado, operacion, nombre);
  // FComprobante points into the answer FUltimaRespuesta holds, so the two are dropped together.
  // This also happens when lugar is a batch's place, since the latest result then lies elsewhere.
  FUltimaRespuesta.reset();
  FComprobante = nullptr;
  lugar = std::move(respuesta);
  FUltimoResultado = &r;
  GuardaAvisos(r.Errors(), r.Events());
  return r;
}

// The common path of the queries: make the request, add Auth, let llenar set the arguments, send,
// store. The reference returned points into FUltimaRespuesta and ends with the next stored answer,
// so callers copy out what they need at once.
template <class Peticion, class Llenar>
const typename Operacion<Peticion>::Resultado& Twsfev1::Pedir(Llenar llenar) {
  using Op = Operacion<Peticion>;
  const auto peticion = std::make_unique<Peticion>();
  // Decided at compile time: a request class without SetAuth goes out without the block, and needs
  // no variant of this method.
  if constexpr (requires { peticion->SetAuth(nullptr); }) LlenaAuth(NuevoAuth(*peticion));
  llenar(*peticion);
  auto respuesta = Fwsfev1->Enviar(*peticion);
  // Read before respuesta is handed over; the pointer stays good because only the ownership
  // changes, not the object's address.
  const typename Op::Resultado* elemento = Op::ResultadoDe(*respuesta);
  return Retener(std::move(respuesta), elemento, Op::kNombre, Op::kElementoResultado);
}

// For operations whose answer is a table. Resultado is emptied before the request, so after a
// reported error or an exception it holds no lines of an earlier table. Errors are looked at
// first, and the lines are built only when there are none.
template <class Peticion, class Formato, class Llenar>
std::uint16_t Twsfev1::PedirLista(std::string& Resultado, Formato formato, Llenar llenar) {
  Resultado.clear();
  const auto& resultado = Pedir<Peticion>(std::move(llenar));
  if (HayErrores(resultado.Errors())) return kFalso;
  Resultado = Lineas(resultado.ResultGet(), formato);
  return kVerdadero;
}

// The bytes are copied because a string_view does not own what it points to. Each call overwrites
// the text of the one before.
void Twsfev1::GuardaRespuesta(const std::string& /*methodName*/, std::string_view responseBody) {
  FxmlResponse.assign(responseBody.data(), responseBody.size());
}

// Called just before each send, not when a batch is started, so a ticket renewed while vouchers
// are being added is the one that travels.
void Twsfev1::LlenaAuth(FEAuthRequest& auth) const {
  auth.SetToken(FToken);
  auth.SetSign(FSign);
  auth.Cuit = FCUIT;
}

void Twsfev1::AsignaError(const Err& error) {
  FErrorCode = error.Code;
  FErrorDesc = error.Msg();
}

// Only the first error present reaches FErrorCode and FErrorDesc: with nil, 7 and 9 in the list, 7
// is reported, while FErrores holds both 7 and 9. When there is none the two fields keep their
// former values, so the return value, not the code, tells whether a call succeeded.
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

// No exception leaves this method: a failure while copying comes back as E_UNEXPECTED, and 0 means
// success.
std::uint32_t Twsfev1::Get_ErrorDesc(std::string& Value) const {
  try {
    Value.clear();
    Value = FErrorDesc;
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The address is kept in the proxy alone, so reading and setting it here needs no second copy to
// be held in step.
std::string Twsfev1::Get_URL() const { return FHTTPRIO->URL(); }

const std::string& Twsfev1::UltimaOperacion() const noexcept { return FHTTPRIO->LastMethod(); }

void Twsfev1::Set_URL(const std::string& Value) { FHTTPRIO->SetURL(Value); }

// For a ticket obtained elsewhere, in place of Login. The three values belong to one ticket and
// are replaced together; the CUIT is separate and stays as it is.
void Twsfev1::EstablecerTicket(std::string token, std::string sign, std::string vence) {
  FToken = std::move(token);
  FSign = std::move(sign);
  FTicketVence = std::move(vence);
}

// Asks for a ticket for the service "wsfe" with a Twsaa that lives only for this call, so
// everything needed is copied out before returning. On failure the ticket held before is kept and
// only the error fields change; on success the error fields are left alone. The value returned is
// the one login gave.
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

// Looks up one voucher by type, point of sale and number. Retener has already set FComprobante to
// nullptr, so after a reported error no earlier voucher can be taken for this one.
std::uint16_t Twsfev1::CmpConsultar(std::int32_t tipo_cbte, std::int32_t punto_vta, std::int64_t cbt_nro) {
  const FECompConsultaResponse& resultado = Pedir<FECompConsultar>([&](FECompConsultar& peticion) {
    auto req = std::make_unique<FECompConsultaReq>();
    req->CbteTipo = tipo_cbte;
    req->CbteNro = cbt_nro;
    req->PtoVta = punto_vta;
    peticion.SetFeCompConsReq(std::move(req));
  });
  if (HayErrores(resultado.Errors())) return kFalso;
  // A borrowed pointer into the stored answer: the next stored answer, or a call to Dummy, sets it
  // back to nullptr. It is also nullptr when the answer brings no ResultGet.
  FComprobante = resultado.ResultGet();
  return kVerdadero;
}

// cmp is written only on success; after a reported error it still has the value the caller put
// there, so the return has to be tested first.
std::uint16_t Twsfev1::RecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, std::int64_t& cmp) {
  const FERecuperaLastCbteResponse& resultado =
      Pedir<PFECompUltimoAutorizado>([&](PFECompUltimoAutorizado& peticion) {
        peticion.PtoVta = PtoVta;
        peticion.CbteTipo = TipoComp;
      });
  if (HayErrores(resultado.Errors())) return kFalso;
  cmp = resultado.CbteNro;
  return kVerdadero;
}

// The caller supplies nothing for this request. As in RecuperaLastCMP, the output is written only
// on success.
std::uint16_t Twsfev1::RecuperaQTYRequest(std::int32_t& qty) {
  const FERegXReqResponse& resultado = Pedir<PFECompTotXRequest>(SinElementos{});
  if (HayErrores(resultado.Errors())) return kFalso;
  qty = resultado.RegXReq;
  return kVerdadero;
}

// Does not use Pedir, because Retener reads Errors and Events from the result. The answer is not
// stored either: it is freed on return, and the three texts are copied out of it. Batch answers
// are left in place.
std::uint16_t Twsfev1::Dummy(std::string& appserver, std::string& authserver, std::string& dbserver) {
  appserver.clear();
  authserver.clear();
  dbserver.clear();
  const auto peticion = std::make_unique<PFEDummy>();
  // The health check's answer has no Errors or Events: nothing of an earlier answer may pass for its result.
  FUltimaRespuesta.reset();
  FUltimoResultado = nullptr;
  FComprobante = nullptr;
  GuardaAvisos(nullptr, nullptr);
  // The state was emptied before this call, unlike in Retener, so even a failed check leaves no
  // earlier result looking like the latest.
  const auto respuesta = Fwsfev1->FEDummy(*peticion);
  const DummyResponse& resultado = Exigir(respuesta->FEDummyResult(), "FEDummy", "FEDummyResult");
  appserver = resultado.AppServer();
  authserver = resultado.AuthServer();
  dbserver = resultado.DbServer();
  return kVerdadero;
}

// --- CAE batch -------------------------------------------------------------------------------------------

void Twsfev1::Reset() {
  // The new batch is put together in a local and becomes the member only when whole. If something
  // throws on the way, CAESolicitar stays empty and the next AgregaFactura starts over, instead of
  // finding a batch without its header or list.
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
  // An empty answer takes the old one's place, so the CAE of an earlier batch cannot be read as
  // belonging to the new one.
  CAESolicitarResponse.reset();
  CAESolicitarResponse = std::make_unique<FECAESolicitarResponse>();
  // The pending CAEA report goes too. FUltimaFactura may point into either batch, and with both
  // gone it has to be cleared as well.
  CAEARegInf.reset();
  CAEARegInfResponse.reset();
  FUltimaFactura = nullptr;
}

// Adds a voucher to the CAE batch and makes it the one that the other Agrega methods complete. The
// point of sale passed here is not used: it belongs to the batch header and is given to Autorizar.
// The first voucher creates the batch through Reset, which also drops a pending CAEA report.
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
  // Both totals start at zero because AgregaTributo and AgregaIVA add to what is there.
  factura->ImpTrib = 0.0;
  factura->ImpIVA = 0.0;
  ArrayOfFECAEDetRequest& lista = *CAESolicitar->FeCAEReq()->FeDetReq();
  // A borrowed pointer: the list owns the voucher, and Reset clears the pointer along with the
  // list.
  FUltimaFactura = &Anexar(lista, std::move(factura));
}

// Every method that completes a voucher gets it here, CAE or CAEA alike, so each of them fails in
// the same way when none has been added. operacion is only there to name the caller in the
// message.
FEDetRequest& Twsfev1::UltimaFactura(const char* operacion) {
  if (FUltimaFactura == nullptr) {
    throw Error(std::string(operacion) +
                ": el lote no tiene comprobantes; agregue uno con AgregaFactura (o AgregaFacturaCAEA) antes");
  }
  return *FUltimaFactura;
}

// Importe is taken as given, not worked out from BaseImp and Alic, and is added to the voucher's
// ImpTrib. Because only 16 bits of Id are kept, 65537 would leave as 1 and 40000 as -25536.
void Twsfev1::AgregaTributo(std::int32_t Id, const std::string& Desc, double BaseImp, double Alic,
                            double Importe) {
  FEDetRequest& factura = UltimaFactura("AgregaTributo");
  Tributo& item = AnexarA(factura, &FEDetRequest::Tributos, &FEDetRequest::SetTributos);
  // The element is 16-bit: the low 16 bits of Id travel.
  item.Id = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(Id) & 0xFFFFu));
  item.SetDesc(Desc);
  item.BaseImp = BaseImp;
  item.Alic = Alic;
  item.Importe = Importe;
  // Summed on the decimal texts, so that 0.1 + 0.2 travels as 0.3.
  factura.ImpTrib = SumaDecimal(factura.ImpTrib, Importe);
}

// Amounts of 21.0 and 10.5 bring ImpIVA to 31.5. Unlike AgregaTributo this method lets no
// exception out: calling it before any voucher was added gives E_UNEXPECTED, so the return value
// has to be checked.
std::uint32_t Twsfev1::AgregaIVA(std::int32_t Id, double BaseImp, double Importe) {
  try {
    FEDetRequest& factura = UltimaFactura("AgregaIVA");
    AlicIva& item = AnexarA(factura, &FEDetRequest::Iva, &FEDetRequest::SetIva);
    item.Id = Id;
    item.BaseImp = BaseImp;
    item.Importe = Importe;
    factura.ImpIVA = SumaDecimal(factura.ImpIVA, Importe);
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The issuer's CUIT and the date of the associated voucher are not set here; AgregaCompAsocEmisor
// calls this method and then adds them.
void Twsfev1::AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro) {
  FEDetRequest& factura = UltimaFactura("AgregaCompAsoc");
  CbteAsoc& item = AnexarA(factura, &FEDetRequest::CbtesAsoc, &FEDetRequest::SetCbtesAsoc);
  item.Tipo = Tipo;
  item.PtoVta = PtoVta;
  item.Nro = Nro;
}

void Twsfev1::AgregaOpcional(const std::string& Id, const std::string& Valor) {
  FEDetRequest& factura = UltimaFactura("AgregaOpcional");
  Opcional& item = AnexarA(factura, &FEDetRequest::Opcionales, &FEDetRequest::SetOpcionales);
  item.SetId(Id);
  item.SetValor(Valor);
}

// Sends the pending batch. Ticket and header are filled in at this point, so they may change
// between two sends. If the call throws, both the batch and the previous answer are still there.
// The batch also stays after a success: vouchers added later join those already sent until Reset
// is called.
std::uint16_t Twsfev1::Autorizar(std::int32_t ptoVenta, std::int32_t CbteTipo) {
  if (!CAESolicitar) Reset();
  LlenaAuth(*CAESolicitar->Auth());
  LlenaCabecera(*CAESolicitar->FeCAEReq(), ptoVenta, CbteTipo);
  auto respuesta = Fwsfev1->FECAESolicitar(*CAESolicitar);
  const FECAEResponse* elemento = respuesta->FECAESolicitarResult();
  const FECAEResponse& resultado =
      Retener(std::move(respuesta), elemento, CAESolicitarResponse, "FECAESolicitar", "FECAESolicitarResult");
  // True means only that the answer carried no Errors. The outcome of each voucher has to be read
  // with AutorizarRespuesta.
  return HayErrores(resultado.Errors()) ? kFalso : kVerdadero;
}

namespace {

// The voucher answer at indice of a held batch answer, or nullptr outside it or without one.
const FECAEDetResponse* RespuestaFactura(const FECAESolicitarResponse* respuesta, std::int32_t indice) {
  // Each level of the answer may be absent, so every step passes nullptr on and the callers need a
  // single test.
  const FECAEResponse* resultado = respuesta ? respuesta->FECAESolicitarResult() : nullptr;
  const ArrayOfFECAEDetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->GetFECAEDetResponseArray(indice) : nullptr;
}

}  // namespace

// Gives the bound for Indice, which starts at zero: with 3 here, the valid values are 0, 1 and 2.
// Without an answer or its detail the count is 0.
std::int32_t Twsfev1::Get_AutorizarRespCount() const {
  const FECAEResponse* resultado =
      CAESolicitarResponse ? CAESolicitarResponse->FECAESolicitarResult() : nullptr;
  const ArrayOfFECAEDetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->Len() : 0;
}

// The four outputs are emptied first, so an Indice outside the answer returns false with nothing
// left from a previous voucher.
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
  // The result needs no test of its own, since the voucher above was reached through it. Reproceso
  // belongs to the header, so it is the same for all vouchers of the batch, and stays empty when
  // there is no header.
  if (const FECAECabResponse* cabecera = CAESolicitarResponse->FECAESolicitarResult()->FeCabResp()) {
    Reproceso = cabecera->Reproceso();
  }
  return kVerdadero;
}

// Joins the observation texts without their codes; AutorizarRespuestaObservaciones gives both. A
// voucher without observations and an Indice outside the answer both return 0 with an empty Texto.
std::uint32_t Twsfev1::AutorizarRespuestaObs(std::int32_t Indice, std::string& Texto) const {
  try {
    Texto.clear();
    const FECAEDetResponse* factura = RespuestaFactura(CAESolicitarResponse.get(), Indice);
    const ArrayOfObs* observaciones = factura ? factura->Observaciones() : nullptr;
    if (observaciones == nullptr) return 0;
    std::string texto;
    for (std::int32_t i = 0; i < observaciones->Len(); ++i) {
      const Obs* obs = observaciones->GetObsArray(i);
      // The line feed is added before the nil test, so a nil item between two texts leaves a blank
      // line: "A", nil, "B" gives "A", an empty line and "B". Those at the ends are trimmed below.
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

// Called before the request is sent, so after a reported error or an exception the caller holds no
// part of an earlier CAEA.
void VaciarCaea(std::string& CAE, std::string& FchVigDesde, std::string& FchVigHasta, std::string& FchTopeInf,
                std::string& FchProceso) {
  CAE.clear();
  FchVigDesde.clear();
  FchVigHasta.clear();
  FchTopeInf.clear();
  FchProceso.clear();
}

}  // namespace

namespace {

// "Id, Desc, FchDesde, FchHasta" of the tables that share that shape (Id a number or, optional, a text).
template <class E>
std::string LineaTabla(const E& e) {
  // The requires test finds out whether Id can be called: then it is a getter that returns text,
  // otherwise a number to be converted. An entry with Id 5, Desc "Otro", FchDesde "20200101" and
  // an empty FchHasta gives "5, Otro, 20200101, ", with the last separator kept.
  std::string id;
  if constexpr (requires { e.Id(); }) {
    id = e.Id();
  } else {
    id = std::to_string(e.Id);
  }
  return id + ", " + e.Desc() + ", " + e.FchDesde() + ", " + e.FchHasta();
}

}  // namespace

// Requests a CAEA for a period and order; the output named CAE receives the answer's CAEA. The
// operation list marks this request as Prohibido for resending, while CAEAConsultar, with the same
// arguments and outputs, is Permitido.
std::uint16_t Twsfev1::CAEASolicitar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                                     std::string& FchVigDesde, std::string& FchVigHasta,
                                     std::string& FchTopeInf, std::string& FchProceso) {
  VaciarCaea(CAE, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso);
  const FECAEAGetResponse& resultado = Pedir<FECAEASolicitar>([&](FECAEASolicitar& peticion) {
    peticion.Periodo = Periodo;
    peticion.Orden = Orden;  // NOLINT(bugprone-signed-char-misuse): a signed 8-bit number, no character
  });
  if (HayErrores(resultado.Errors())) return kFalso;
  // Errors are tested before ResultGet is demanded, so a refusal that brings no ResultGet returns
  // false with its code instead of throwing ProtocolError.
  CopiarCaea(Exigir(resultado.ResultGet(), "FECAEASolicitar", "ResultGet"), CAE, FchVigDesde, FchVigHasta,
             FchTopeInf, FchProceso);
  return kVerdadero;
}

std::uint16_t Twsfev1::CAEAConsultar(std::int32_t Periodo, std::int8_t Orden, std::string& CAE,
                                     std::string& FchVigDesde, std::string& FchVigHasta,
                                     std::string& FchTopeInf, std::string& FchProceso) {
  VaciarCaea(CAE, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso);
  const FECAEAGetResponse& resultado = Pedir<FECAEAConsultar>([&](FECAEAConsultar& peticion) {
    peticion.Periodo = Periodo;
    peticion.Orden = Orden;  // NOLINT(bugprone-signed-char-misuse): a signed 8-bit number, no character
  });
  if (HayErrores(resultado.Errors())) return kFalso;
  CopiarCaea(Exigir(resultado.ResultGet(), "FECAEAConsultar", "ResultGet"), CAE, FchVigDesde, FchVigHasta,
             FchTopeInf, FchProceso);
  return kVerdadero;
}

// Reports a point of sale without movement under a CAEA. Resultado is the answer's own text, and
// stays empty after a reported error.
std::uint16_t Twsfev1::CAEASinMovimientoInformar(std::int32_t PtoVta, const std::string& CAEA,
                                                 std::string& Resultado) {
  Resultado.clear();
  const FECAEASinMovResponse& resultado =
      Pedir<FECAEASinMovimientoInformar>([&](FECAEASinMovimientoInformar& peticion) {
        peticion.PtoVta = PtoVta;
        peticion.SetCAEA(CAEA);
      });
  if (HayErrores(resultado.Errors())) return kFalso;
  Resultado = resultado.Resultado();
  return kVerdadero;
}

// The answer is a list, so Resultado gets one line per entry in the order CAEA, FchProceso,
// PtoVta.
std::uint16_t Twsfev1::CAEASinMovimientoConsultar(std::int32_t PtoVta, const std::string& CAEA,
                                                  std::string& Resultado) {
  return PedirLista<FECAEASinMovimientoConsultar>(
      Resultado,
      [](const FECAEASinMov& e) {
        return e.CAEA() + ", " + e.FchProceso() + ", " + std::to_string(e.PtoVta);
      },
      [&](FECAEASinMovimientoConsultar& peticion) {
        peticion.PtoVta = PtoVta;
        peticion.SetCAEA(CAEA);
      });
}

// The empty day makes the other overload leave FchCotiz out of the request.
std::uint16_t Twsfev1::ParamGetCotizacion(const std::string& MonId, double& MonCotiz, std::string& FchCotiz) {
  return ParamGetCotizacion(MonId, "", MonCotiz, FchCotiz);
}

// After a reported error FchCotiz is empty but MonCotiz still has the caller's value, so the rate
// may be used only when the return is true.
std::uint16_t Twsfev1::ParamGetCotizacion(const std::string& MonId, const std::string& Fecha,
                                          double& MonCotiz, std::string& FchCotiz) {
  FchCotiz.clear();
  const FECotizacionResponse& resultado = Pedir<FEParamGetCotizacion>([&](FEParamGetCotizacion& peticion) {
    peticion.SetMonId(MonId);
    // Left out when empty, so that a request without a day is the nineteen-operation one.
    if (!Fecha.empty()) peticion.SetFchCotiz(Fecha);
  });
  if (HayErrores(resultado.Errors())) return kFalso;
  const Cotizacion& cotizacion = Exigir(resultado.ResultGet(), "FEParamGetCotizacion", "ResultGet");
  MonCotiz = cotizacion.MonCotiz;
  FchCotiz = cotizacion.FchCotiz();
  return kVerdadero;
}

// The table queries that follow differ only in the request class and the entry type given to
// LineaTabla. The entry type has to be the one in that operation's answer, or the call does not
// compile.
std::uint16_t Twsfev1::ParamGetTiposConcepto(std::string& Resultado) {
  return PedirLista<FEParamGetTiposConcepto>(Resultado, LineaTabla<ConceptoTipo>);
}

std::uint16_t Twsfev1::ParamGetTiposCbte(std::string& Resultado) {
  return PedirLista<FEParamGetTiposCbte>(Resultado, LineaTabla<CbteTipo>);
}

std::uint16_t Twsfev1::ParamGetTiposDoc(std::string& Resultado) {
  return PedirLista<FEParamGetTiposDoc>(Resultado, LineaTabla<DocTipo>);
}

std::uint16_t Twsfev1::ParamGetTiposIva(std::string& Resultado) {
  return PedirLista<FEParamGetTiposIva>(Resultado, LineaTabla<IvaTipo>);
}

std::uint16_t Twsfev1::ParamGetTiposMonedas(std::string& Resultado) {
  return PedirLista<FEParamGetTiposMonedas>(Resultado, LineaTabla<Moneda>);
}

std::uint16_t Twsfev1::ParamGetTiposOpcional(std::string& Resultado) {
  return PedirLista<FEParamGetTiposOpcional>(Resultado, LineaTabla<OpcionalTipo>);
}

std::uint16_t Twsfev1::ParamGetTiposTributos(std::string& Resultado) {
  return PedirLista<FEParamGetTiposTributos>(Resultado, LineaTabla<TributoTipo>);
}

// These entries have no Id or validity dates, so LineaTabla does not fit and the line is built
// here: number, EmisionTipo, Bloqueado, FchBaja.
std::uint16_t Twsfev1::ParamGetPtosVenta(std::string& Resultado) {
  return PedirLista<FEParamGetPtosVenta>(Resultado, [](const PtoVenta& e) {
    return std::to_string(e.Nro) + ", " + e.EmisionTipo() + ", " + e.Bloqueado() + ", " + e.FchBaja();
  });
}

// An empty ClaseCmp is not set on the request at all, so no filter is stated. Each line holds Id,
// Desc and Cmp_Clase.
std::uint16_t Twsfev1::ParamGetCondicionIvaReceptor(const std::string& ClaseCmp, std::string& Resultado) {
  return PedirLista<FEParamGetCondicionIvaReceptor>(
      Resultado,
      [](const CondicionIvaReceptor& e) {
        return std::to_string(e.Id) + ", " + e.Desc() + ", " + e.Cmp_Clase();
      },
      [&](FEParamGetCondicionIvaReceptor& peticion) {
        if (!ClaseCmp.empty()) peticion.SetClaseCmp(ClaseCmp);
      });
}

// Orden stands between Id and Desc, which is why this table has its own format too.
std::uint16_t Twsfev1::ParamGetActividades(std::string& Resultado) {
  return PedirLista<FEParamGetActividades>(Resultado, [](const ActividadesTipo& e) {
    return std::to_string(e.Id) + ", " + std::to_string(e.Orden) + ", " + e.Desc();
  });
}

std::uint16_t Twsfev1::ParamGetTiposPaises(std::string& Resultado) {
  return PedirLista<FEParamGetTiposPaises>(
      Resultado, [](const PaisTipo& e) { return std::to_string(e.Id) + ", " + e.Desc(); });
}

// --- The newer elements of a voucher ---------------------------------------------------------------------

void Twsfev1::AgregaCondicionIVAReceptor(std::int32_t CondicionIVAReceptorId) {
  // A single value, not a list: a second call for the same voucher replaces the first.
  UltimaFactura("AgregaCondicionIVAReceptor").SetCondicionIVAReceptorId(CondicionIVAReceptorId);
}

void Twsfev1::AgregaCanMisMonExt(const std::string& CanMisMonExt) {
  UltimaFactura("AgregaCanMisMonExt").SetCanMisMonExt(CanMisMonExt);
}

// Each call adds one more buyer to the voucher, with the share given in Porcentaje taken as it
// comes.
void Twsfev1::AgregaComprador(std::int32_t DocTipo, std::int64_t DocNro, double Porcentaje) {
  FEDetRequest& factura = UltimaFactura("AgregaComprador");
  Comprador& item = AnexarA(factura, &FEDetRequest::Compradores, &FEDetRequest::SetCompradores);
  item.DocTipo = DocTipo;
  item.DocNro = DocNro;
  item.Porcentaje = Porcentaje;
}

// The period is filled before it is attached, and a voucher has one at most: a second call
// replaces it where the list methods would append.
void Twsfev1::AgregaPeriodoAsoc(const std::string& FchDesde, const std::string& FchHasta) {
  FEDetRequest& factura = UltimaFactura("AgregaPeriodoAsoc");
  auto periodo = std::make_unique<Periodo>();
  periodo->SetFchDesde(FchDesde);
  periodo->SetFchHasta(FchHasta);
  factura.SetPeriodoAsoc(std::move(periodo));
}

void Twsfev1::AgregaActividad(std::int64_t Id) {
  FEDetRequest& factura = UltimaFactura("AgregaActividad");
  Actividad& item = AnexarA(factura, &FEDetRequest::Actividades, &FEDetRequest::SetActividades);
  item.Id = Id;
}

void Twsfev1::AgregaCompAsocEmisor(std::int32_t Tipo, std::int32_t PtoVta, std::int64_t Nro,
                                   const std::string& Cuit, const std::string& CbteFch) {
  // Fetched here although AgregaCompAsoc does it again, so that the error for a missing voucher
  // names this method and not the inner one.
  FEDetRequest& factura = UltimaFactura("AgregaCompAsocEmisor");
  AgregaCompAsoc(Tipo, PtoVta, Nro);
  // The item just added is the last one: with two in the list, index 1.
  CbteAsoc& item = *factura.CbtesAsoc()->GetCbteAsocArray(factura.CbtesAsoc()->Len() - 1);
  item.SetCuit(Cuit);
  item.SetCbteFch(CbteFch);
}

// --- The CAEA report -----------------------------------------------------------------------------------

namespace {

// An empty report: Auth, header and an empty list of vouchers.
std::unique_ptr<FECAEARegInformativo> NuevoInforme() {
  // Builds the same skeleton for the report that Reset builds for the CAE batch, but touches no
  // member. Starting a report therefore leaves a pending CAE batch alone.
  auto peticion = std::make_unique<FECAEARegInformativo>();
  peticion->SetAuth(std::make_unique<FEAuthRequest>());
  auto lote = std::make_unique<FECAEARequest>();
  lote->SetFeCabReq(std::make_unique<FECAEACabRequest>());
  lote->SetFeDetReq(std::make_unique<ArrayOfFECAEADetRequest>());
  peticion->SetFeCAEARegInfReq(std::move(lote));
  return peticion;
}

}  // namespace

// The CAEA counterpart of AgregaFactura. Each voucher carries its own CAEA and generation time.
// From here on the other Agrega methods complete this voucher, even if a CAE batch is pending as
// well, because FUltimaFactura is shared by both.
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
  FUltimaFactura = &Anexar(lista, std::move(factura));
}

// Works as Autorizar does, on the report and with its own place for the answer. Called without
// vouchers, it sends an empty list with CantReg 0. The report stays pending afterwards, until
// Reset drops it.
std::uint16_t Twsfev1::CAEARegInformativo(std::int32_t ptoVenta, std::int32_t CbteTipo) {
  if (!CAEARegInf) CAEARegInf = NuevoInforme();
  LlenaAuth(*CAEARegInf->Auth());
  LlenaCabecera(*CAEARegInf->FeCAEARegInfReq(), ptoVenta, CbteTipo);
  auto respuesta = Fwsfev1->FECAEARegInformativo(*CAEARegInf);
  const FECAEAResponse* elemento = respuesta->FECAEARegInformativoResult();
  const FECAEAResponse& resultado = Retener(std::move(respuesta), elemento, CAEARegInfResponse,
                                            "FECAEARegInformativo", "FECAEARegInformativoResult");
  return HayErrores(resultado.Errors()) ? kFalso : kVerdadero;
}

// The pointer is borrowed from the stored answer and ends when Reset runs or the next Autorizar
// stores its own; queries in between do not affect it.
const FECAEResponse* Twsfev1::AutorizarResultado() const noexcept {
  return CAESolicitarResponse ? CAESolicitarResponse->FECAESolicitarResult() : nullptr;
}

const FECAEAResponse* Twsfev1::CAEARegInformativoResultado() const noexcept {
  return CAEARegInfResponse ? CAEARegInfResponse->FECAEARegInformativoResult() : nullptr;
}

namespace {

// Returns nullptr when the result or its detail is absent, so the callers need only one test.
const FECAEADetResponse* RespuestaInformada(const FECAEAResponse* resultado, std::int32_t indice) {
  const ArrayOfFECAEADetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->GetFECAEADetResponseArray(indice) : nullptr;
}

}  // namespace

// As with the CAE batch, Indice runs from 0 to one less than this count.
std::int32_t Twsfev1::Get_CAEARespCount() const {
  const FECAEAResponse* resultado = CAEARegInformativoResultado();
  const ArrayOfFECAEADetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  return detalle ? detalle->Len() : 0;
}

// Returns false with both outputs empty when no voucher answer stands at Indice.
std::uint16_t Twsfev1::CAEARespuesta(std::int32_t Indice, std::string& CAEA, std::string& Resultado) const {
  CAEA.clear();
  Resultado.clear();
  const FECAEADetResponse* factura = RespuestaInformada(CAEARegInformativoResultado(), Indice);
  if (factura == nullptr) return kFalso;
  CAEA = factura->CAEA();
  Resultado = factura->Resultado();
  return kVerdadero;
}

// An empty vector can mean no observations or an Indice outside the answer; AutorizarRespuesta
// tells the two apart by its return value. Nil items are skipped here, where AutorizarRespuestaObs
// leaves a blank line.
std::vector<AvisoWsfev1> Twsfev1::AutorizarRespuestaObservaciones(std::int32_t Indice) const {
  const FECAEDetResponse* factura = RespuestaFactura(CAESolicitarResponse.get(), Indice);
  return Avisos(factura ? factura->Observaciones() : nullptr);
}

std::vector<AvisoWsfev1> Twsfev1::CAEARespuestaObservaciones(std::int32_t Indice) const {
  const FECAEADetResponse* factura = RespuestaInformada(CAEARegInformativoResultado(), Indice);
  return Avisos(factura ? factura->Observaciones() : nullptr);
}

}  // namespace ocelar
