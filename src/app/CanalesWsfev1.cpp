/*
 * Runs voucher queries over several facades, one per connection index, and turns each outcome into
 * a RespuestaNumero. Renewal goes through the session shared by them all, and the ticket then
 * lives on the connection's main facade, from which TomarTicket copies it to a parallel one. The
 * ConexionWsfev1 is held by reference, so it must outlive this object.
 */
#include "app/CanalesWsfev1.h"

#include <utility>

#include "app/ConexionWsfev1.h"
#include "app/SesionWsfev1.h"
#include "platform/TokenCancelacion.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {

CanalesWsfev1::CanalesWsfev1(ConexionWsfev1& conexion, std::int32_t tipo, std::int32_t ptoVta, int conexiones,
                             const std::shared_ptr<TokenCancelacion>& corte, PausaReintento pausa)
    : conexion_(conexion), tipo_(tipo), ptoVta_(ptoVta), pausa_(std::move(pausa)) {
  for (int i = 0; i < conexiones; ++i) facades_.push_back(conexion_.OtraFacade(corte));
}

// Defined here because destroying the unique_ptr elements needs the complete Twsfev1, which the
// header only declares.
CanalesWsfev1::~CanalesWsfev1() = default;

RespuestaNumero CanalesWsfev1::Consultar(std::size_t conexion, std::int64_t numero) {
  // The index is not checked: it must be below the conexiones given to the constructor.
  Twsfev1& facade = *facades_[conexion];
  RespuestaNumero r;
  r.ok = facade.CmpConsultar(tipo_, ptoVta_, numero) != 0;
  r.eventos = facade.Eventos();
  if (r.ok) {
    r.texto = facade.xmlResponse();
  } else {
    r.codigo = facade.Get_ErrorCode();
    r.texto = DescripcionError(facade);
    r.errores = facade.Errores();
  }
  return r;
}

bool CanalesWsfev1::PuedeRenovar(std::size_t conexion, RespuestaNumero& r) {
  const bool puede = conexion_.Sesion().PuedeRenovar(*facades_[conexion]);
  r.texto = DescripcionError(*facades_[conexion]);
  return puede;
}

std::optional<std::string> CanalesWsfev1::Renovar(std::size_t conexion) {
  if (conexion_.Sesion().Renovar(*facades_[conexion])) return std::nullopt;
  // The session's own account of the failure comes first; the main facade's error is the fallback.
  return conexion_.Sesion().RenovacionFallida().value_or(DescripcionError(conexion_.Facade()));
}

void CanalesWsfev1::TomarTicket(std::size_t conexion) {
  const Twsfev1& principal = conexion_.Facade();
  facades_[conexion]->EstablecerTicket(principal.Get_Token(), principal.Get_Sign(),
                                       principal.Get_TicketVence());
}

void CanalesWsfev1::Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion& corte) {
  if (pausa_) {
    pausa_(tiempo, &corte);
  } else {
    // The qualification is needed: a plain Pausar would find this member, which takes a reference
    // and not a pointer.
    ocelar::Pausar(tiempo, &corte);
  }
}

}  // namespace ocelar
