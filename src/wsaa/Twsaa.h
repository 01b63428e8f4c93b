#pragma once
// The WSAA login client: has a login ticket request signed, sends it to loginCms and keeps the token and sign
// of the answer, or the error pair of the failure.
#include <cstdint>
#include <string>

#include "platform/Runtime.h"

namespace ocelar {

class Twsaa {
 public:
  // The transport (trust anchors, time bound, security level) and the signing tool from servicios.
  explicit Twsaa(ConfiguracionServicios servicios);

  // Signs a request for Servicio with Certificado and ClavePrivada and calls loginCms at URL (empty: the WSAA
  // test endpoint of the settings). 0xFFFF when the answer was received and read with a token and a sign
  // that are not blank (token and sign then hold it); 0 on any failure (an answer without either included;
  // a signing tool that cannot start fails here with its "Error <errno>" text and sends nothing), with the
  // error pair set: a fault's code when it is all digits, else -1, and the failure's message. A failed login
  // leaves token and sign as they were. A cancelled login raises CancelledError and leaves the pair as it
  // was. Certificate and key are checked first (VerificarCertificadoYClave): a failure there sends nothing.
  // When the tool ran and signed nothing, its words follow after "openssl: ".
  std::uint16_t login(const std::string& Certificado, const std::string& ClavePrivada, const std::string& URL,
                      const std::string& Servicio);
  std::int32_t Get_ErrorCode() const noexcept { return FErrorCode; }
  std::string Get_ErrorDesc() const { return FErrorDesc; }
  // Beside the error pair: the local part of the fault code of the last failed login
  // ("coe.alreadyAuthenticated" for "ns1:coe.alreadyAuthenticated"), by which a caller recognises a fault
  // without reading its text; empty when that failure was no fault.
  std::string Get_FaultCode() const { return FFaultCode; }
  std::string Get_Sign() const { return FSign; }
  std::string Get_Token() const { return FToken; }
  // loginTicketResponse.header.expirationTime of the last successful login, as written; "" when it had none.
  std::string Get_ExpirationTime() const { return FExpirationTime; }

 private:
  // The base64 CMS of a freshly signed login ticket request ("" when the tool could not sign).
  std::string FirmaTicket();

  std::string FCertificado;
  std::string FClavePrivada;
  std::string FURL;
  std::string FToken;
  std::string FSign;
  std::int32_t FErrorCode = 0;
  std::string FErrorDesc;
  std::string FServicio;
  std::string FExpirationTime;
  std::string FFaultCode;
  ConfiguracionServicios FConfiguracion;
  std::string FSalidaFirma;  // the tool's output of a run that signed nothing
};

}  // namespace ocelar
