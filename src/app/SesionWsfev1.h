#pragma once
// Logs a WSFEv1 facade in for one query, reusing the ticket kept for the same certificate, service and WSAA
// URL while it is valid, and keeping each new one. WSAA refuses a second ticket while the first is valid, so
// a ticket is only given up when a service rejected it and a new login replaced it.
#include <cstdint>
#include <optional>
#include <string>

#include "app/AlmacenTickets.h"

namespace ocelar {

class Twsfev1;

class SesionWsfev1 {
 public:
  // The facade and the store must outlive the session.
  SesionWsfev1(Twsfev1& facade, AlmacenTickets& almacen, std::string certificado, std::string clave,
               std::string urlWsaa);

  // 0xFFFF once the facade holds a ticket: the kept one (no request), or a new one from Login, then kept (a
  // ticket that cannot be written is reported through the message sink, and the query goes on with it).
  // 0 when Login failed; its error pair is the facade's.
  std::uint16_t Ingresar();

  // True when a call answered with WSFEv1's authentication error (code 600) may be repeated after Renovar:
  // the ticket in use was a kept one and no renewal happened yet. A ticket this session obtained itself would
  // be refused again, and a new login would only be refused as already authenticated.
  bool PuedeRenovar() const noexcept { return reutilizado_ && !renovado_; }

  // Logs in anew and keeps the new ticket in place of the rejected one. 0 when Login failed (its error pair
  // is the facade's); the kept ticket then stays, since WSAA may still hold it valid.
  std::uint16_t Renovar();

 private:
  std::uint16_t LoginYGuardar();

  Twsfev1& facade_;
  AlmacenTickets& almacen_;
  std::string certificado_, clave_, urlWsaa_;
  std::optional<std::string> claveAlmacen_;
  bool reutilizado_ = false;
  bool renovado_ = false;
};

}  // namespace ocelar
