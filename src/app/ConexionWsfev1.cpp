/*
 * Opens a WSFEv1 connection in two stages: construction reads the settings and builds the facade,
 * and a later login puts a ticket on it. The login's checks run before the ticket store is opened,
 * so a refused setting or blank data leaves the store untouched. The session and further facades
 * are available only after a successful login, which a flag records.
 */
#include "app/ConexionWsfev1.h"

#include <stdexcept>
#include <utility>

#include "app/AlmacenTickets.h"
#include "app/DatosLogin.h"
#include "app/ErrorConfiguracion.h"
#include "app/SesionWsfev1.h"
#include "app/TLoginInfo.h"
#include "platform/AjustesIni.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {

// The facade's initializer calls Ajustes(), which reads login_ and cancelacion_, so both must stay
// declared before facade_ in the class.
ConexionWsfev1::ConexionWsfev1(const Carpetas& carpetas, std::shared_ptr<TokenCancelacion> cancelacion)
    : login_(TLoginInfo::Create(carpetas)),
      cancelacion_(std::move(cancelacion)),
      facade_(std::make_unique<Twsfev1>(Ajustes())) {
  facade_->Set_URL(login_->WSW());
}

ConfiguracionServicios ConexionWsfev1::Ajustes() const {
  ConfiguracionServicios ajustes = login_->Configuracion();
  ajustes.Cancelacion = cancelacion_;
  return ajustes;
}

// Defaulted here because the header only forward-declares the types its unique_ptr members delete.
ConexionWsfev1::~ConexionWsfev1() = default;

bool ConexionWsfev1::FaltanDatos() const { return FaltanDatosLogin(*login_); }

void ConexionWsfev1::VerificarAjustes() const {
  for (const auto& [clave, texto] : login_->Configuracion().Rechazos) {
    if (clave != Ajuste(kSeccionServicios, "Conexiones").clave) throw ErrorConfiguracion(texto);
  }
}

ConexionWsfev1::Ingreso ConexionWsfev1::Ingresar() {
  if (listo_) return Ingreso::Listo;
  VerificarAjustes();
  if (FaltanDatos()) return Ingreso::FaltanDatos;
  facade_->Set_CUIT(ConvertirCuit(login_->CUIT()));
  // sesion_ is assigned last: if a store step throws, the next call builds the store again, while
  // after a failed login the existing store and session are used again.
  if (!sesion_) {
    almacen_ = std::make_unique<AlmacenTickets>(AlmacenTickets::ArchivoPredeterminado(),
                                                AlmacenTickets::Reloj{}, cancelacion_);
    almacen_->VerificarPropiedad();
    almacen_->Adoptar(AlmacenTickets::ArchivoDeCarpeta(login_->CarpetasEnUso().programa));
    sesion_ = std::make_unique<SesionWsfev1>(*facade_, *almacen_, login_->Certificado(), login_->Clave(),
                                             login_->WSAA());
  }
  // Zero means failure here; listo_ then stays false, so a later call repeats the checks and the
  // login.
  if (sesion_->Ingresar() == 0) return Ingreso::LoginFallido;
  listo_ = true;
  return Ingreso::Listo;
}

SesionWsfev1& ConexionWsfev1::Sesion() {
  if (!listo_) throw std::logic_error("ConexionWsfev1::Sesion antes de ingresar");
  return *sesion_;
}

std::unique_ptr<Twsfev1> ConexionWsfev1::OtraFacade(std::shared_ptr<TokenCancelacion> cancelacion) const {
  if (!listo_) throw std::logic_error("ConexionWsfev1::OtraFacade antes de ingresar");
  ConfiguracionServicios ajustes = Ajustes();
  // Ajustes() has already set the connection's token, so a null argument keeps it.
  if (cancelacion) ajustes.Cancelacion = std::move(cancelacion);
  auto otra = std::make_unique<Twsfev1>(std::move(ajustes));
  otra->Set_URL(facade_->Get_URL());
  otra->Set_CUIT(facade_->Get_CUIT());
  otra->EstablecerTicket(facade_->Get_Token(), facade_->Get_Sign(), facade_->Get_TicketVence());
  return otra;
}

}  // namespace ocelar
