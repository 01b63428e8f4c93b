#include "app/sesion/SesionWsfev1.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

constexpr const char* kServicio = "wsfe";
// WSAA's fault code (local part) while the ticket it issued for the certificate and service is valid.
constexpr const char* kYaAutenticado = "coe.alreadyAuthenticated";
// WSFEv1's 600 for a CUIT the certificate does not act for: the ticket is sound, a new one would not help.
constexpr const char* kCuitSinRelacion = "No aparecio CUIT en lista de relaciones";

}  // namespace

std::string DescripcionError(const Twsfev1& facade) {
  std::string desc;
  if (facade.Get_ErrorDesc(desc) != 0) desc = "Error " + std::to_string(facade.Get_ErrorCode());
  return desc;
}

SesionWsfev1::SesionWsfev1(Twsfev1& facade, AlmacenTickets& almacen, std::string certificado,
                           std::string clave, std::string urlWsaa)
    : facade_(facade),
      almacen_(almacen),
      certificado_(std::move(certificado)),
      clave_(std::move(clave)),
      urlWsaa_(std::move(urlWsaa)) {}

std::uint16_t SesionWsfev1::Ingresar() {
  claveAlmacen_ = AlmacenTickets::Clave(certificado_, kServicio, urlWsaa_);
  if (!claveAlmacen_) return LoginYGuardar({});
  // Another program that starts now waits here, and then finds the ticket this one keeps.
  const auto cerrojo = almacen_.Bloquear();
  if (auto ticket = almacen_.Buscar(*claveAlmacen_)) {
    Usar(std::move(*ticket));
    return 0xFFFF;
  }
  // A ticket an earlier version kept under the certificate file's bytes and the URL as written moves to
  // the key of now; WSAA still holds it valid.
  if (const auto anterior = AlmacenTickets::ClaveAnterior(certificado_, kServicio, urlWsaa_)) {
    if (auto ticket = almacen_.Buscar(*anterior)) {
      try {
        almacen_.Guardar(*claveAlmacen_, *ticket);
        almacen_.Descartar(*anterior);
      } catch (const Error& e) {
        ShowMessage(e.what());
      }
      Usar(std::move(*ticket));
      return 0xFFFF;
    }
  }
  return LoginYGuardar({});
}

std::uint16_t SesionWsfev1::Llamar(const std::function<std::uint16_t()>& llamada) {
  renovacionFallida_.reset();
  const std::uint16_t ok = llamada();
  if (ok != 0 || !PuedeRenovar(facade_)) return ok;
  if (!Renovar(facade_)) return 0;
  return llamada();
}

bool SesionWsfev1::PuedeRenovar(Twsfev1& respuesta) const {
  if (respuesta.Get_ErrorCode() != kErrorAutenticacion) return false;
  const std::string rechazo = DescripcionError(respuesta);
  if (rechazo.find(kCuitSinRelacion) != std::string::npos) {
    respuesta.ExplicarError(
        rechazo + "\nEl certificado no actúa por la CUIT " + std::to_string(respuesta.Get_CUIT()) +
        ". Revise el valor CUIT de la sección [Validacion] del archivo de configuración, o la "
        "relación del certificado con esa CUIT en AFIP.");
    return false;
  }
  return reutilizado_ && !renovado_;
}

bool SesionWsfev1::Renovar(const Twsfev1& respuesta) {
  renovacionFallida_.reset();
  const std::string rechazo = DescripcionError(respuesta);
  // The kept ticket was refused: the one another program kept meanwhile, else one new login.
  renovado_ = true;
  const std::string rechazado = respuesta.Get_Token();
  std::uint16_t renovo = 0;
  {
    const auto cerrojo = almacen_.Bloquear();
    // Another program may have renewed it in the meantime.
    std::optional<TicketAcceso> otro;
    if (claveAlmacen_) otro = almacen_.Buscar(*claveAlmacen_);
    if (otro && otro->token != rechazado) {
      Usar(std::move(*otro));
      renovo = 0xFFFF;
    } else {
      renovo = LoginYGuardar(rechazado);
    }
  }
  if (renovo == 0) {
    renovacionFallida_ =
        rechazo + "\nNo se pudo obtener un ticket de acceso nuevo: " + DescripcionError(facade_);
    return false;
  }
  return true;
}

void SesionWsfev1::Usar(TicketAcceso ticket) {
  facade_.EstablecerTicket(std::move(ticket.token), std::move(ticket.sign), std::move(ticket.vence));
  reutilizado_ = true;
}

std::uint16_t SesionWsfev1::LoginYGuardar(const std::string& rechazado) {
  // Sent once: a login whose answer was lost may have issued a ticket all the same.
  const std::uint16_t ok = facade_.Login(certificado_, clave_, urlWsaa_);
  if (ok != 0) {
    if (!claveAlmacen_) return ok;
    try {
      almacen_.Guardar(*claveAlmacen_, {facade_.Get_Token(), facade_.Get_Sign(), facade_.Get_TicketVence()});
    } catch (const Error& e) {
      ShowMessage(e.what());
    }
    return ok;
  }
  if (facade_.Get_FaultCode() != kYaAutenticado) return ok;
  // WSAA holds a ticket valid: the kept one serves until it really expires (WSFEv1 decides), unless it is the
  // one just refused.
  if (claveAlmacen_) {
    if (auto ticket = almacen_.Buscar(*claveAlmacen_, {}); ticket && ticket->token != rechazado) {
      Usar(std::move(*ticket));
      return 0xFFFF;
    }
  }
  const std::string donde = "Ocelar guarda sus tickets en " + almacen_.Archivo().string();
  facade_.ExplicarError(
      "AFIP ya emitió un ticket de acceso para este certificado y el servicio " + std::string(kServicio) +
      ", y no emite otro hasta que ese venza (a lo sumo doce horas después de emitido). " +
      (rechazado.empty() ? donde + " y ese ticket no está allí: quizás lo pidió otro programa con el mismo "
                                   "certificado."
                         : donde + ", y el que guarda es el que acaba de rechazarse.") +
      " Vuelva a intentar cuando venza. (WSAA: " + DescripcionError(facade_) + ")");
  return ok;
}

}  // namespace ocelar
