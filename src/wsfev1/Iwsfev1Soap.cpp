#include "wsfev1/Iwsfev1Soap.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/Runtime.h"
#include "wsfev1/ClassDescriptor.h"
#include "wsfev1/RemotableXml.h"

namespace ocelar {

namespace {

const InterfaceRegistration& InterfazRegistrada() {
  const InterfaceRegistration* interfaz = InvRegistry::Instance().Find(kIwsfev1Soap);
  if (interfaz == nullptr) {
    throw Error(std::string("La interfaz ") + kIwsfev1Soap +
                " no está registrada: RegistrarServicefev1 debe ejecutarse al iniciar el programa");
  }
  return *interfaz;
}

const TypeRegistration& TipoRegistrado(const TRemotable& objeto) {
  const char* clase = objeto.Descriptor().ClassName();
  const TypeRegistration* tipo = RemClassRegistry::Instance().FindByClass(clase);
  if (tipo == nullptr) {
    throw Error(std::string("La clase ") + clase +
                " no está registrada: RegistrarServicefev1 debe ejecutarse al iniciar el programa");
  }
  return *tipo;
}

// The binding over one proxy; owns the proxy only when the factory created it.
class Servicefev1Soap final : public Iwsfev1Soap {
 public:
  Servicefev1Soap(THTTPRIO& proxy, std::unique_ptr<THTTPRIO> propio)
      : proxy_(proxy), propio_(std::move(propio)) {}

  std::unique_ptr<FECAESolicitarResponse> FECAESolicitar(const ocelar::PFECAESolicitar& parameters) override {
    return Llamar<FECAESolicitarResponse>("FECAESolicitar", parameters);
  }
  std::unique_ptr<FECompTotXRequestResponse> FECompTotXRequest(
      const ocelar::PFECompTotXRequest& parameters) override {
    return Llamar<FECompTotXRequestResponse>("FECompTotXRequest", parameters);
  }
  std::unique_ptr<FEDummyResponse> FEDummy(const ocelar::PFEDummy& parameters) override {
    return Llamar<FEDummyResponse>("FEDummy", parameters);
  }
  std::unique_ptr<FECompUltimoAutorizadoResponse> FECompUltimoAutorizado(
      const ocelar::PFECompUltimoAutorizado& parameters) override {
    return Llamar<FECompUltimoAutorizadoResponse>("FECompUltimoAutorizado", parameters);
  }
  std::unique_ptr<FECompConsultarResponse> FECompConsultar(
      const ocelar::FECompConsultar& parameters) override {
    return Llamar<FECompConsultarResponse>("FECompConsultar", parameters);
  }
  std::unique_ptr<FECAEARegInformativoResponse> FECAEARegInformativo(
      const ocelar::FECAEARegInformativo& parameters) override {
    return Llamar<FECAEARegInformativoResponse>("FECAEARegInformativo", parameters);
  }
  std::unique_ptr<FECAEASolicitarResponse> FECAEASolicitar(
      const ocelar::FECAEASolicitar& parameters) override {
    return Llamar<FECAEASolicitarResponse>("FECAEASolicitar", parameters);
  }
  std::unique_ptr<FECAEASinMovimientoConsultarResponse> FECAEASinMovimientoConsultar(
      const ocelar::FECAEASinMovimientoConsultar& parameters) override {
    return Llamar<FECAEASinMovimientoConsultarResponse>("FECAEASinMovimientoConsultar", parameters);
  }
  std::unique_ptr<FECAEASinMovimientoInformarResponse> FECAEASinMovimientoInformar(
      const ocelar::FECAEASinMovimientoInformar& parameters) override {
    return Llamar<FECAEASinMovimientoInformarResponse>("FECAEASinMovimientoInformar", parameters);
  }
  std::unique_ptr<FECAEAConsultarResponse> FECAEAConsultar(
      const ocelar::FECAEAConsultar& parameters) override {
    return Llamar<FECAEAConsultarResponse>("FECAEAConsultar", parameters);
  }
  std::unique_ptr<FEParamGetCotizacionResponse> FEParamGetCotizacion(
      const ocelar::FEParamGetCotizacion& parameters) override {
    return Llamar<FEParamGetCotizacionResponse>("FEParamGetCotizacion", parameters);
  }
  std::unique_ptr<FEParamGetTiposTributosResponse> FEParamGetTiposTributos(
      const ocelar::FEParamGetTiposTributos& parameters) override {
    return Llamar<FEParamGetTiposTributosResponse>("FEParamGetTiposTributos", parameters);
  }
  std::unique_ptr<FEParamGetTiposMonedasResponse> FEParamGetTiposMonedas(
      const ocelar::FEParamGetTiposMonedas& parameters) override {
    return Llamar<FEParamGetTiposMonedasResponse>("FEParamGetTiposMonedas", parameters);
  }
  std::unique_ptr<FEParamGetTiposIvaResponse> FEParamGetTiposIva(
      const ocelar::FEParamGetTiposIva& parameters) override {
    return Llamar<FEParamGetTiposIvaResponse>("FEParamGetTiposIva", parameters);
  }
  std::unique_ptr<FEParamGetTiposOpcionalResponse> FEParamGetTiposOpcional(
      const ocelar::FEParamGetTiposOpcional& parameters) override {
    return Llamar<FEParamGetTiposOpcionalResponse>("FEParamGetTiposOpcional", parameters);
  }
  std::unique_ptr<FEParamGetTiposConceptoResponse> FEParamGetTiposConcepto(
      const ocelar::FEParamGetTiposConcepto& parameters) override {
    return Llamar<FEParamGetTiposConceptoResponse>("FEParamGetTiposConcepto", parameters);
  }
  std::unique_ptr<FEParamGetPtosVentaResponse> FEParamGetPtosVenta(
      const ocelar::FEParamGetPtosVenta& parameters) override {
    return Llamar<FEParamGetPtosVentaResponse>("FEParamGetPtosVenta", parameters);
  }
  std::unique_ptr<FEParamGetTiposCbteResponse> FEParamGetTiposCbte(
      const ocelar::FEParamGetTiposCbte& parameters) override {
    return Llamar<FEParamGetTiposCbteResponse>("FEParamGetTiposCbte", parameters);
  }
  std::unique_ptr<FEParamGetTiposDocResponse> FEParamGetTiposDoc(
      const ocelar::FEParamGetTiposDoc& parameters) override {
    return Llamar<FEParamGetTiposDocResponse>("FEParamGetTiposDoc", parameters);
  }
  std::unique_ptr<FEParamGetCondicionIvaReceptorResponse> FEParamGetCondicionIvaReceptor(
      const ocelar::FEParamGetCondicionIvaReceptor& parameters) override {
    return Llamar<FEParamGetCondicionIvaReceptorResponse>("FEParamGetCondicionIvaReceptor", parameters);
  }
  std::unique_ptr<FEParamGetTiposPaisesResponse> FEParamGetTiposPaises(
      const ocelar::FEParamGetTiposPaises& parameters) override {
    return Llamar<FEParamGetTiposPaisesResponse>("FEParamGetTiposPaises", parameters);
  }
  std::unique_ptr<FEParamGetActividadesResponse> FEParamGetActividades(
      const ocelar::FEParamGetActividades& parameters) override {
    return Llamar<FEParamGetActividadesResponse>("FEParamGetActividades", parameters);
  }

  THTTPRIO& Proxy() const noexcept override { return proxy_; }

 private:
  template <class R>
  std::unique_ptr<R> Llamar(const char* operacion, const TRemotable& peticion) {
    const std::string sobre = EscribirPeticion(peticion, proxy_.ConverterOptions);
    pugi::xml_document respuesta;
    const pugi::xml_node cuerpo =
        proxy_.Execute(operacion, AccionSoap(operacion), sobre, respuesta, ReenvioDe(operacion));
    return LeerRespuesta<R>(cuerpo);
  }

  THTTPRIO& proxy_;
  std::unique_ptr<THTTPRIO> propio_;
};

}  // namespace

Reenvio ReenvioDe(std::string_view operacion) {
  // What authorises, reports or requests something at AFIP must reach it once: a second copy of a batch whose
  // first copy was authorised would come back rejected, and its CAE would be lost to the caller.
  static constexpr std::string_view kCambianAlgo[] = {"FECAESolicitar", "FECAEARegInformativo", "FECAEASolicitar",
                                                      "FECAEASinMovimientoInformar"};
  for (const std::string_view op : kCambianAlgo) {
    if (op == operacion) return Reenvio::Prohibido;
  }
  return Reenvio::Permitido;
}

std::string AccionSoap(std::string_view operacion) {
  InterfazRegistrada();
  return InvRegistry::Instance().SoapAction(kIwsfev1Soap, std::string(operacion));
}

pugi::xml_node EscribirCuerpo(pugi::xml_node parent, const TRemotable& peticion,
                              std::uint32_t converterOptions) {
  const TypeRegistration& tipo = TipoRegistrado(peticion);
  return WriteRemotable(parent, tipo.xmlTypeName.c_str(), peticion, converterOptions, tipo.nameSpace);
}

std::string EscribirPeticion(const TRemotable& peticion, std::uint32_t converterOptions) {
  return soap::WriteEnvelope([&](pugi::xml_node body) { EscribirCuerpo(body, peticion, converterOptions); });
}

void LeerRespuesta(pugi::xml_node elemento, TRemotable& respuesta) {
  const TypeRegistration& tipo = TipoRegistrado(respuesta);
  if (!elemento || soap::LocalName(elemento) != tipo.xmlTypeName ||
      soap::NamespaceUri(elemento) != tipo.nameSpace) {
    const std::string hallado = elemento ? "<" + std::string(elemento.name()) + ">" : "un cuerpo vacío";
    throw ProtocolError("Respuesta no válida del servicio: se esperaba el elemento " + tipo.xmlTypeName +
                        " de " + tipo.nameSpace + " y llegó " + hallado);
  }
  ReadRemotable(elemento, tipo.nameSpace, respuesta);
}

std::unique_ptr<Iwsfev1Soap> GetServiceSoap(bool useWSDL, const std::string& addr, THTTPRIO* proxy) {
  if (useWSDL) {
    throw Error("El modo WSDL de Iwsfev1Soap no está disponible: use la dirección del servicio");
  }
  const InterfaceRegistration& interfaz = InterfazRegistrada();
  std::unique_ptr<THTTPRIO> propio;
  if (proxy == nullptr) {
    propio = std::make_unique<THTTPRIO>();
    proxy = propio.get();
  }
  if ((interfaz.invokeOptions & ioDocument) != 0) proxy->ConverterOptions |= soDocument;
  if ((interfaz.invokeOptions & ioLiteral) != 0) proxy->ConverterOptions |= soLiteralParams;
  proxy->SetURL(addr.empty() ? UrlHttps(ConfiguracionServicios{}.WSWHomo, kRutaWSFEv1) : addr);
  return std::make_unique<Servicefev1Soap>(*proxy, std::move(propio));
}

}  // namespace ocelar
