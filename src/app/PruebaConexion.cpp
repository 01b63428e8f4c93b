/*
 * Tests the connection to AFIP step by step and collects one Comprobacion per step, in a fixed
 * order: CUIT, certificate and key, FEDummy, login, access. The first two need no login and decide
 * whether the login is tried; the login in turn decides whether access is. Steps not tried are
 * still listed, as Omitida with the reason. Failures become entries in the list, but a
 * CancelledError from the service steps leaves ProbarConexion, and the partial list goes with it.
 */
#include "app/PruebaConexion.h"

#include <chrono>
#include <exception>
#include <memory>

#include "app/ConexionWsfev1.h"
#include "app/DatosLogin.h"
#include "app/SesionWsfev1.h"
#include "app/TLoginInfo.h"
#include "platform/Errors.h"
#include "platform/Texto.h"
#include "wsaa/VerificacionCertificado.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

constexpr const char* kConfiguracion = "Configuración";
constexpr const char* kCuit = "CUIT";
constexpr const char* kCertificado = "Certificado y clave";
constexpr const char* kDummy = "WSFEv1 (FEDummy)";
constexpr const char* kLogin = "Login en WSAA";
constexpr const char* kAcceso = "Acceso a WSFEv1 con el CUIT";

Comprobacion Correcta(const char* nombre, std::string detalle) {
  return {nombre, EstadoComprobacion::Correcta, std::move(detalle)};
}
Comprobacion Fallida(const char* nombre, std::string detalle) {
  return {nombre, EstadoComprobacion::Fallida, std::move(detalle)};
}

// The check's failure as its detail: what() of a standard exception, a fixed text for anything else.
std::string TextoDeFallo(const std::exception_ptr& fallo) {
  try {
    // Rethrowing is the way to get the type back from an exception_ptr, which gives no access to
    // what it holds.
    std::rethrow_exception(fallo);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Error desconocido";
  }
}

// The host (and port) of a URL: "https://wswhomo.afip.gov.ar/wsfev1/service.asmx" gives
// "wswhomo.afip.gov.ar".
std::string Servidor(const std::string& url) {
  std::string servidor = url;
  // The scheme goes first; otherwise the search for "/" below would stop at the slashes of "://"
  // and leave "https:".
  if (const auto esquema = servidor.find("://"); esquema != std::string::npos) servidor.erase(0, esquema + 3);
  if (const auto ruta = servidor.find('/'); ruta != std::string::npos) servidor.erase(ruta);
  return servidor;
}

// WSAA's expirationTime ("2026-12-21T14:28:16.123-03:00") as "21/12/2026 14:28:16 (-03:00)"; a text of
// another form as it came.
std::string Vencimiento(const std::string& vence) {
  const auto digitos = [&](std::size_t desde, std::size_t largo) {
    // The length test keeps the loop inside the text, so a short or empty value gives false
    // instead of reading past its end.
    if (vence.size() < desde + largo) return false;
    for (std::size_t i = desde; i < desde + largo; ++i)
      if (vence[i] < '0' || vence[i] > '9') return false;
    return true;
  };
  // The size test stands before the first direct index: positions up to 18, the last digit of the
  // seconds, are read only once 19 characters are known to exist. Only the shape is checked, so a
  // month of 13 would pass.
  if (!digitos(0, 4) || vence.size() < 19 || vence[4] != '-' || !digitos(5, 2) || vence[7] != '-' ||
      !digitos(8, 2) || vence[10] != 'T' || !digitos(11, 2) || vence[13] != ':' || !digitos(14, 2) ||
      vence[16] != ':' || !digitos(17, 2))
    return vence;
  std::string texto =
      vence.substr(8, 2) + "/" + vence.substr(5, 2) + "/" + vence.substr(0, 4) + " " + vence.substr(11, 8);
  // Position 19 is the first after the seconds. From ".123-03:00" the loop drops ".123" and leaves
  // "-03:00" for the parentheses; with nothing left, no parentheses are added.
  std::size_t resto = 19;
  if (resto < vence.size() && vence[resto] == '.') {
    ++resto;
    while (resto < vence.size() && vence[resto] >= '0' && vence[resto] <= '9') ++resto;
  }
  if (resto < vence.size()) texto += " (" + vence.substr(resto) + ")";
  return texto;
}

Comprobacion ComprobarCuit(const TLoginInfo& login) {
  // A blank CUIT is caught here to get its own message; any other bad value is reported with the
  // text of what ConvertirCuit raises.
  if (Recortar(login.CUIT()).empty()) return Fallida(kCuit, "Falta el CUIT en la configuración");
  try {
    return Correcta(kCuit, std::to_string(ConvertirCuit(login.CUIT())) + ", dígito verificador correcto");
  } catch (...) {
    return Fallida(kCuit, TextoDeFallo(std::current_exception()));
  }
}

// datos is the caller's field and is filled as a side result: it can hold the certificate's data
// even when the returned check is Fallida, for example when the key does not match.
Comprobacion ComprobarCertificado(const TLoginInfo& login, std::optional<DatosCertificado>& datos) {
  if (Recortar(login.Certificado()).empty())
    return Fallida(kCertificado, "Falta el certificado en la configuración");
  if (Recortar(login.Clave()).empty()) return Fallida(kCertificado, "Falta la clave en la configuración");
  // The holder and the dates are shown whenever the certificate can be read, even when the check fails.
  try {
    datos = LeerDatosCertificado(login.Certificado());
  } catch (...) {
    // A read failure is not reported yet; the verification below gets the chance to name the cause
    // first.
    datos.reset();
  }
  try {
    // The checks the login makes before signing: files, key of the certificate, no pass phrase, valid now.
    VerificarCertificadoYClave(login.Certificado(), login.Clave());
    // Reached without data only if the first read failed and the verification passed. Reading
    // again either fills datos, which the next lines dereference, or raises the error to report.
    if (!datos) datos = LeerDatosCertificado(login.Certificado());
    return Correcta(kCertificado, "La clave es la del certificado, válido del " +
                                      TextoFechaUtc(datos->validoDesde) + " al " +
                                      TextoFechaUtc(datos->validoHasta));
  } catch (...) {
    return Fallida(kCertificado, TextoDeFallo(std::current_exception()));
  }
}

Comprobacion ComprobarDummy(Twsfev1& facade) {
  try {
    std::string app, auth, db;
    facade.Dummy(app, auth, db);
    const std::string detalle = "AppServer " + app + ", DbServer " + db + ", AuthServer " + auth + " (" +
                                Servidor(facade.Get_URL()) + ")";
    // All three servers must answer exactly "OK"; any other text fails the check, with the three
    // answers in the detail.
    if (app == "OK" && db == "OK" && auth == "OK") return Correcta(kDummy, detalle);
    return Fallida(kDummy, detalle);
  } catch (const CancelledError&) {
    // Caught ahead of the general handler, which would otherwise record the user's cancel as a
    // failed check and let the test go on.
    throw;
  } catch (...) {
    return Fallida(kDummy, TextoDeFallo(std::current_exception()));
  }
}

}  // namespace

bool PruebaConexion::Correcta() const {
  for (const Comprobacion& c : comprobaciones)
    if (c.estado != EstadoComprobacion::Correcta) return false;
  // An Omitida entry already counts against the result above, and an empty list is not a success
  // either.
  return !comprobaciones.empty();
}

// The pointer refers to an element of comprobaciones, so it stops being valid when that vector
// grows or is destroyed.
const Comprobacion* PruebaConexion::Buscar(const std::string& nombre) const {
  for (const Comprobacion& c : comprobaciones)
    if (c.nombre == nombre) return &c;
  return nullptr;
}

PruebaConexion ProbarConexion(const Carpetas& carpetas, std::shared_ptr<TokenCancelacion> cancelacion) {
  PruebaConexion prueba;
  // Declared outside the try block because every later step uses the connection.
  std::unique_ptr<ConexionWsfev1> conexion;
  try {
    conexion = std::make_unique<ConexionWsfev1>(carpetas, std::move(cancelacion));
    conexion->VerificarAjustes();
  } catch (...) {
    prueba.comprobaciones.push_back(Fallida(kConfiguracion, TextoDeFallo(std::current_exception())));
    // Without valid settings there is nothing to test, so the configuration failure is the sole
    // entry; on every other path that returns, the list has five.
    return prueba;
  }
  const TLoginInfo& login = conexion->Login();
  prueba.comprobaciones.push_back(ComprobarCuit(login));
  prueba.comprobaciones.push_back(ComprobarCertificado(login, prueba.certificado));
  // Indexes 0 and 1 are the CUIT and the certificate because those two were pushed first; a check
  // inserted before them would break this test.
  const bool localesCorrectas = prueba.comprobaciones[0].estado == EstadoComprobacion::Correcta &&
                                prueba.comprobaciones[1].estado == EstadoComprobacion::Correcta;
  // Runs even when the local checks failed, so the user also learns whether the service can be
  // reached.
  prueba.comprobaciones.push_back(ComprobarDummy(conexion->Facade()));

  if (!localesCorrectas) {
    const std::string motivo = "No se intentó: el CUIT o el certificado y la clave no son válidos";
    prueba.comprobaciones.push_back({kLogin, EstadoComprobacion::Omitida, motivo});
    prueba.comprobaciones.push_back({kAcceso, EstadoComprobacion::Omitida, motivo});
    return prueba;
  }

  Twsfev1& facade = conexion->Facade();
  // Set only when Ingresar gives Listo, so a refused login and one that raised both lead to the
  // skipped access check below.
  bool ingresado = false;
  try {
    if (conexion->Ingresar() == ConexionWsfev1::Ingreso::Listo) {
      ingresado = true;
      const std::string vence = facade.Get_TicketVence();
      prueba.comprobaciones.push_back(
          Correcta(kLogin, "Ticket de acceso para wsfe" +
                               (vence.empty() ? "" : " válido hasta " + Vencimiento(vence)) + " (" +
                               Servidor(login.WSAA()) + ")"));
    } else {
      prueba.comprobaciones.push_back(Fallida(kLogin, DescripcionError(facade)));
    }
  } catch (const CancelledError&) {
    throw;
  } catch (...) {
    prueba.comprobaciones.push_back(Fallida(kLogin, TextoDeFallo(std::current_exception())));
  }
  if (!ingresado) {
    prueba.comprobaciones.push_back({kAcceso, EstadoComprobacion::Omitida, "No se intentó: falló el login"});
    return prueba;
  }

  try {
    SesionWsfev1& sesion = conexion->Sesion();
    // The quantity is never shown: the request serves to see whether WSFEv1 accepts the ticket and
    // the CUIT.
    std::int32_t cantidad = 0;
    const std::uint16_t ok = sesion.Llamar([&] { return facade.RecuperaQTYRequest(cantidad); });
    // Asked before ok, so that a renewal that failed is explained by its own text and not by the
    // facade's error description.
    if (const auto& fallo = sesion.RenovacionFallida()) {
      prueba.comprobaciones.push_back(Fallida(kAcceso, *fallo));
    } else if (ok == 0) {
      prueba.comprobaciones.push_back(Fallida(kAcceso, DescripcionError(facade)));
    } else {
      prueba.comprobaciones.push_back(
          Correcta(kAcceso, "WSFEv1 acepta el ticket para el CUIT " + std::to_string(facade.Get_CUIT())));
    }
  } catch (const CancelledError&) {
    throw;
  } catch (...) {
    prueba.comprobaciones.push_back(Fallida(kAcceso, TextoDeFallo(std::current_exception())));
  }
  return prueba;
}

}  // namespace ocelar
