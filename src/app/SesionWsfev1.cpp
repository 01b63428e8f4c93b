/*
 * Gives the facade an access ticket, from the store or by a login, and repeats a service call once
 * if a reused ticket is refused. Ingresar must come before Llamar, because it sets the store key
 * and the reuse flag that decide whether a renewal is possible. Both paths to a new ticket go
 * through LoginYGuardar.
 */
#include "app/SesionWsfev1.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

constexpr const char* kServicio = "wsfe";
// WSFEv1's code for a token or sign it does not accept (unknown, expired, not acting for the CUIT).
constexpr std::int32_t kErrorAutenticacion = 600;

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
  // Without a key the store is neither searched nor written, and the session simply logs in.
  claveAlmacen_ = AlmacenTickets::Clave(certificado_, kServicio, urlWsaa_);
  if (claveAlmacen_) {
    if (auto ticket = almacen_.Buscar(*claveAlmacen_)) {
      facade_.EstablecerTicket(std::move(ticket->token), std::move(ticket->sign), std::move(ticket->vence));
      reutilizado_ = true;
      return 0xFFFF;
    }
  }
  return LoginYGuardar();
}

// The callable can run twice, so it must be repeatable; it reports failure by returning 0.
std::uint16_t SesionWsfev1::Llamar(const std::function<std::uint16_t()>& llamada) {
  renovacionFallida_.reset();
  const std::uint16_t ok = llamada();
  if (ok != 0 || !PuedeRenovar(facade_)) return ok;
  // The kept ticket was refused: one new login, then the same call again.
  if (!Renovar(DescripcionError(facade_))) return 0;
  return llamada();
}

bool SesionWsfev1::PuedeRenovar(const Twsfev1& respuesta) const {
  return respuesta.Get_ErrorCode() == kErrorAutenticacion && reutilizado_ && !renovado_;
}

bool SesionWsfev1::Renovar(const std::string& rechazo) {
  renovacionFallida_.reset();
  // Set before the login, so that a failed attempt also uses up the session's single renewal.
  renovado_ = true;
  if (LoginYGuardar() != 0) return true;
  renovacionFallida_ = rechazo + "\nNo se pudo obtener un ticket de acceso nuevo: " + DescripcionError(facade_);
  return false;
}

std::uint16_t SesionWsfev1::LoginYGuardar() {
  const std::uint16_t ok = facade_.Login(certificado_, clave_, urlWsaa_);
  if (ok == 0 || !claveAlmacen_) return ok;
  try {
    almacen_.Guardar(*claveAlmacen_, {facade_.Get_Token(), facade_.Get_Sign(), facade_.Get_TicketVence()});
  } catch (const Error& e) {
    ShowMessage(e.what());
  }
  return ok;
}

}  // namespace ocelar
