#include "wsaa/Twsaa.h"

#include <charconv>
#include <memory>
#include <utility>

#include "platform/Errors.h"
#include "platform/Runtime.h"
#include "platform/Texto.h"
#include "platform/soap/THTTPRIO.h"
#include "platform/soap/XmlNames.h"
#include "wsaa/LoginCms1.h"
#include "wsaa/TOpenSSL.h"
#include "wsaa/TRespTicketAcceso.h"
#include "wsaa/VerificacionCertificado.h"

namespace ocelar {
namespace {

// A fault code made of decimal digits only is that number; any other text (a qualified name) is -1.
std::int32_t CodigoDeFalla(const std::string& codigo) {
  if (codigo.empty() || codigo.find_first_not_of("0123456789") != std::string::npos) return -1;
  std::int32_t valor = -1;
  const char* fin = codigo.data() + codigo.size();
  const auto [ptr, ec] = std::from_chars(codigo.data(), fin, valor);
  return (ec == std::errc() && ptr == fin) ? valor : -1;
}

}  // namespace

Twsaa::Twsaa(ConfiguracionServicios servicios) : FConfiguracion(std::move(servicios)) {}

std::uint16_t Twsaa::login(const std::string& Certificado, const std::string& ClavePrivada,
                           const std::string& URL, const std::string& Servicio) {
  FServicio = Servicio;
  FCertificado = Certificado;
  FClavePrivada = ClavePrivada;
  FURL = URL.empty() ? UrlHttps(FConfiguracion.WSAAHomo, kRutaWSAA) : URL;
  auto proxy = std::make_unique<THTTPRIO>(HttpOptions::FromServicios(FConfiguracion));
  FSalidaFirma.clear();
  try {
    const std::string cms = FirmaTicket();
    const std::unique_ptr<LoginCMS> service = GetLoginCMS(false, FURL, proxy.get());
    const std::string texto = service->loginCms(cms);
    TRespTicketAcceso respuesta(texto);
    // Both are read before either is kept, so a failure leaves the previous pair whole.
    std::string token = respuesta.token();
    std::string sign = respuesta.sign();
    // Read without the path walk, which would create a missing element; absent gives "".
    std::string vence =
        respuesta.XMLDoc().child("loginTicketResponse").child("header").child("expirationTime").text().get();
    // A ticket without its token or its sign is no login: WSFEv1 would refuse every request made with it.
    if (Recortar(token).empty() || Recortar(sign).empty()) {
      throw ProtocolError(std::string("WSAA respondió un ticket de acceso sin ") +
                          (Recortar(token).empty() ? "token" : "firma (sign)") +
                          ": no se puede usar. Vuelva a intentar en unos minutos; si se repite, el servicio "
                          "de autenticación de AFIP tiene un problema");
    }
    FToken = std::move(token);
    FSign = std::move(sign);
    FExpirationTime = std::move(vence);
    return 0xFFFF;
  } catch (const CancelledError&) {
    // The user stopped the login: not a failure of it, so it is not kept as the error pair.
    throw;
  } catch (const SoapFault& f) {
    FErrorCode = CodigoDeFalla(f.FaultCode());
    FErrorDesc = f.what();
    FFaultCode = std::string(soap::LocalName(f.FaultCode()));
  } catch (const std::exception& e) {
    FErrorCode = -1;
    FErrorDesc = e.what();
    FFaultCode.clear();
  }
  // What the tool said when it signed nothing goes with the service's answer to the empty text.
  if (!FSalidaFirma.empty()) FErrorDesc += "\nopenssl: " + FSalidaFirma;
  return 0;
}

std::string Twsaa::FirmaTicket() {
  // Nothing reaches the tool, nor WSAA, when the files cannot sign at all.
  VerificarCertificadoYClave(FCertificado, FClavePrivada);
  const auto openssl = std::make_unique<TOpenSSL>(FConfiguracion);
  std::string cms = openssl->Execute(FCertificado, FClavePrivada, FServicio);
  if (cms.empty()) FSalidaFirma = openssl->SalidaHerramienta();
  return cms;
}

}  // namespace ocelar
