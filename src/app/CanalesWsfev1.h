#pragma once
// The parallel range's connections on WSFEv1: one facade per connection made from a logged-in ConexionWsfev1,
// each with the session's ticket, their transfers ending on the range's cut token; the renewal is the
// session's, on its own facade, so its ticket is kept. Any query of the core that runs a RangoEnParalelo on
// WSFEv1 takes these.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RangoEnParalelo.h"
#include "app/ReintentosWsfev1.h"

namespace ocelar {

class ConexionWsfev1;
class TokenCancelacion;
class Twsfev1;

class CanalesWsfev1 final : public CanalesRango {
 public:
  // FECompConsultar of voucher type tipo and point of sale ptoVta on `conexiones` facades of conexion (which
  // must have answered Ingresar with Listo); pausa empty: Pausar.
  CanalesWsfev1(ConexionWsfev1& conexion, std::int32_t tipo, std::int32_t ptoVta, int conexiones,
                const std::shared_ptr<TokenCancelacion>& corte, PausaReintento pausa = {});
  ~CanalesWsfev1() override;

  RespuestaNumero Consultar(std::size_t conexion, std::int64_t numero) override;
  bool PuedeRenovar(std::size_t conexion, RespuestaNumero& r) override;
  std::optional<std::string> Renovar(std::size_t conexion) override;
  void TomarTicket(std::size_t conexion) override;
  void Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion& corte) override;

 private:
  ConexionWsfev1& conexion_;
  const std::int32_t tipo_, ptoVta_;
  PausaReintento pausa_;
  std::vector<std::unique_ptr<Twsfev1>> facades_;
};

}  // namespace ocelar
