#pragma once
// A WSFEv1 session opened from the settings file of a program folder, the one way the window's query and
// every command of ocelar-cli reach the service: the settings read once, a facade made from them on the
// WSFEv1 URL of the mode, the missing-data check, the CUIT, and the login that reuses the kept ticket.
#include <memory>

#include "app/Carpetas.h"
#include "platform/Runtime.h"

namespace ocelar {

class AlmacenTickets;
class SesionWsfev1;
class TokenCancelacion;
class TLoginInfo;
class Twsfev1;

class ConexionWsfev1 {
 public:
  enum class Ingreso {
    Listo,         // the facade holds a ticket: the kept one, or a new one from the login
    FaltanDatos,   // certificate, key or CUIT setting blank; nothing was sent
    LoginFallido,  // the login failed; the facade's error pair says why
  };

  // The settings-only step: reads carpetas.programa + "Ocelar.ini" and makes the facade from its section
  // "Servicios" (hosts, trust anchors, time bound, signing tool), its URL the WSFEv1 URL of the mode. Nothing
  // is checked or sent: enough for a call that needs no ticket. Every transfer and signing run of its facades
  // ends at once when `cancelacion` is set (CancelledError).
  explicit ConexionWsfev1(const Carpetas& carpetas, std::shared_ptr<TokenCancelacion> cancelacion = nullptr);
  ~ConexionWsfev1();
  ConexionWsfev1(const ConexionWsfev1&) = delete;
  ConexionWsfev1& operator=(const ConexionWsfev1&) = delete;

  // Certificate, key or CUIT setting blank (trimmed).
  bool FaltanDatos() const;

  // Raises ErrorConfiguracion with the first refusal of a value of the section "Servicios" (the default would
  // stand in for it: another host, time bound or TLS rule than the user wrote). Conexiones is left to the
  // queries by numbers and by period, the ones that use it, where the command line may stand in for it.
  void VerificarAjustes() const;

  // The settings' check, the missing-data check, the CUIT, then the ticket: the kept one while valid, else a
  // login whose ticket is kept. A refused setting or a CUIT that is not a number raises ErrorConfiguracion
  // before anything is sent. Once Listo, later calls answer Listo at once.
  Ingreso Ingresar();

  const TLoginInfo& Login() const noexcept { return *login_; }
  // The token every transfer and signing run of its facades ends on; null when none.
  const TokenCancelacion* Cancelacion() const noexcept { return cancelacion_.get(); }
  Twsfev1& Facade() noexcept { return *facade_; }
  const Twsfev1& Facade() const noexcept { return *facade_; }
  // The renewal rule for calls on Facade(). Raises std::logic_error before Ingresar answered Listo.
  SesionWsfev1& Sesion();

  // Another facade from the same settings, with the same CUIT, URL and ticket (the one Facade() holds now),
  // for a request of its own; it has no renewal rule. Its transfers end on `cancelacion` when one is given,
  // else on the connection's own token. Raises std::logic_error before Ingresar answered Listo.
  std::unique_ptr<Twsfev1> OtraFacade(std::shared_ptr<TokenCancelacion> cancelacion = nullptr) const;

 private:
  // The settings of the facades: the login settings' section "Servicios" with the cancel token.
  ConfiguracionServicios Ajustes() const;

  std::unique_ptr<TLoginInfo> login_;
  std::shared_ptr<TokenCancelacion> cancelacion_;
  std::unique_ptr<Twsfev1> facade_;
  std::unique_ptr<AlmacenTickets> almacen_;
  std::unique_ptr<SesionWsfev1> sesion_;  // refers to the facade and the store: declared after them
  bool listo_ = false;
};

}  // namespace ocelar
