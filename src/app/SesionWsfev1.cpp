#include "app/SesionWsfev1.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {
constexpr const char* kServicio = "wsfe";
}  // namespace

SesionWsfev1::SesionWsfev1(Twsfev1& facade, AlmacenTickets& almacen, std::string certificado,
                           std::string clave, std::string urlWsaa)
    : facade_(facade),
      almacen_(almacen),
      certificado_(std::move(certificado)),
      clave_(std::move(clave)),
      urlWsaa_(std::move(urlWsaa)) {}

std::uint16_t SesionWsfev1::Ingresar() {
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

std::uint16_t SesionWsfev1::Renovar() {
  renovado_ = true;
  return LoginYGuardar();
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
