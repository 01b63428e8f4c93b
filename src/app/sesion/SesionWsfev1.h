#pragma once
// Logs a WSFEv1 facade in for one query, reusing the ticket kept for the same certificate subject, service
// and WSAA host while it is valid (one kept by an earlier version under its own key included), and keeping
// each new one. WSAA refuses a second ticket while the first is valid (coe.alreadyAuthenticated), so a ticket
// is only given up when a service rejected it and a new login replaced it; the store's lock keeps two
// programs from logging in at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/sesion/AlmacenTickets.h"

namespace ocelar {

class Twsfev1;

// WSFEv1's code for a token or sign it does not accept (unknown, expired, not acting for the CUIT).
inline constexpr std::int32_t kErrorAutenticacion = 600;

// The facade's error description (its status form), or "Error <code>" when it cannot be read.
std::string DescripcionError(const Twsfev1& facade);

class SesionWsfev1 {
 public:
  // The facade and the store must outlive the session.
  SesionWsfev1(Twsfev1& facade, AlmacenTickets& almacen, std::string certificado, std::string clave,
               std::string urlWsaa);

  // 0xFFFF once the facade holds a ticket: the kept one (no request) while it expires more than the store's
  // margin from now, else a new one from Login, then kept (a ticket that cannot be written is reported
  // through the message sink, and the query goes on with it). When WSAA answers that it already issued one,
  // the kept ticket serves until it expires. 0 when Login failed; its error pair is the facade's, the
  // description replaced, for "already issued" with no kept ticket, by what that means and where tickets are
  // kept. Under the store's lock, so that two programs started together log in once.
  std::uint16_t Ingresar();

  // Runs llamada (one call on the facade). When it answers WSFEv1's authentication error (code 600) and the
  // ticket in use was a kept one not yet renewed, takes the ticket another program kept meanwhile, else logs
  // in anew once and keeps the new ticket, and runs llamada again. A ticket this session obtained itself
  // would be refused again, and a new login would only be refused as already authenticated, hiding the real
  // error. A 600 for a CUIT the certificate does not act for is no bad ticket: no renewal, and the
  // description then names the CUIT and the setting to check. Returns llamada's last result; 0 also when the
  // new login failed, and then RenovacionFallida says so.
  std::uint16_t Llamar(const std::function<std::uint16_t()>& llamada);

  // After Llamar returned 0 because the new login failed: the service's rejection and the login's failure, in
  // one text. The kept ticket then stays, since WSAA may still hold it valid.
  const std::optional<std::string>& RenovacionFallida() const noexcept { return renovacionFallida_; }

  // The two steps of Llamar's rule for a call made on another facade with this session's ticket (several
  // requests in flight): whether respuesta's failure asks for the one renewal, and the renewal itself on this
  // session's facade (its new ticket then to be copied to the others). Renovar returns false when the new
  // login failed, with RenovacionFallida holding respuesta's rejection and the login's failure. PuedeRenovar
  // explains a 600 for a CUIT the certificate does not act for in respuesta's description, and says no.
  bool PuedeRenovar(Twsfev1& respuesta) const;
  bool Renovar(const Twsfev1& respuesta);

 private:
  // The facade takes a kept ticket.
  void Usar(TicketAcceso ticket);
  // Login, keeping the new ticket; on "already issued", the kept ticket (unless its token is rechazado).
  std::uint16_t LoginYGuardar(const std::string& rechazado);

  Twsfev1& facade_;
  AlmacenTickets& almacen_;
  std::string certificado_, clave_, urlWsaa_;
  std::optional<std::string> claveAlmacen_;
  bool reutilizado_ = false;
  bool renovado_ = false;
  std::optional<std::string> renovacionFallida_;
};

}  // namespace ocelar
