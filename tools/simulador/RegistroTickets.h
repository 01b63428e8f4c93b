#pragma once
// The access tickets that the simulated WSAA has issued, shared with the simulated WSFEv1 that checks them.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ocelar::sim {

// One issued ticket: the credentials and the life that loginTicketResponse announces.
struct Ticket {
  std::string token, sign;
  std::chrono::system_clock::time_point generacion, expiracion;
  std::string certId;    // the computer it was issued to: the certificate's subject
  std::string servicio;  // "wsfe"
  std::int64_t cuit = 0;
};

// Thread-safe; every operation takes the lock for its whole length.
class RegistroTickets {
 public:
  using Reloj = std::chrono::system_clock;
  enum class Validacion { Valido, Desconocido, Vencido };

  // Issues a ticket with a fresh random token and sign, valid from `ahora` for `duracion`.
  Ticket Emitir(const std::string& certId, const std::string& servicio, std::int64_t cuit,
                std::chrono::seconds duracion, Reloj::time_point ahora = Reloj::now());
  // A token and sign that were issued together for `servicio`; a sign of another ticket is Desconocido.
  // On Valido or Vencido, *cuit (when given) receives the ticket's CUIT.
  Validacion Validar(const std::string& token, const std::string& sign, const std::string& servicio,
                     Reloj::time_point ahora, std::int64_t* cuit = nullptr) const;
  // The CUIT of the ticket with this token, whatever its state.
  std::optional<std::int64_t> CuitDe(const std::string& token) const;
  // True while a ticket for this certificate and service has not expired.
  bool TieneVigente(const std::string& certId, const std::string& servicio, Reloj::time_point ahora) const;
  // Every ticket issued so far becomes expired (Validar gives Vencido, TieneVigente false).
  void Expirar();
  // Every ticket issued so far becomes unknown.
  void Olvidar();
  // The ticket with this token becomes unknown.
  void Olvidar(const std::string& token);
  std::size_t Cantidad() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Ticket> tickets_;
};

}  // namespace ocelar::sim
