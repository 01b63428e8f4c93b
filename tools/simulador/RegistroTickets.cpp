/*
 * Keeps the issued tickets in one vector behind one mutex: Emitir adds them, Validar, CuitDe and
 * TieneVigente search them, and Expirar and the two Olvidar forms age or drop them. Tokens and
 * signs are random bytes from OpenSSL in Base64. Searches go through the vector in order of issue
 * and compare whole strings. Expired tickets stay in it until they are forgotten, which is what
 * lets Validar tell an expired ticket from an unknown one.
 */
#include "simulador/RegistroTickets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

namespace ocelar::sim {
namespace {

std::string Base64Aleatorio(std::size_t bytes) {
  std::string crudo(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(crudo.data()), static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("simulador: no hay bytes aleatorios para el ticket");
  }
  // Base64 gives 4 characters for each 3 bytes begun, and EVP_EncodeBlock adds a NUL, hence the 1
  // more: 128 bytes need 4 * 43 + 1 = 173, n comes back as 172, and resize drops the NUL.
  std::string texto(4 * ((bytes + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(texto.data()),
                      reinterpret_cast<const unsigned char*>(crudo.data()), static_cast<int>(bytes));
  texto.resize(static_cast<std::size_t>(n));
  return texto;
}

}  // namespace

Ticket RegistroTickets::Emitir(const std::string& certId, const std::string& servicio, std::int64_t cuit,
                               std::chrono::seconds duracion, Reloj::time_point ahora) {
  Ticket t;
  // Sizes like the live service's: a token of some 800 characters, a sign of 172.
  t.token = Base64Aleatorio(600);
  t.sign = Base64Aleatorio(128);
  t.generacion = ahora;
  t.expiracion = ahora + duracion;
  t.certId = certId;
  t.servicio = servicio;
  t.cuit = cuit;
  std::lock_guard lock(mutex_);
  tickets_.push_back(t);
  return t;
}

RegistroTickets::Validacion RegistroTickets::Validar(const std::string& token, const std::string& sign,
                                                     const std::string& servicio, Reloj::time_point ahora,
                                                     std::int64_t* cuit) const {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(tickets_.begin(), tickets_.end(), [&](const Ticket& t) {
    return t.token == token && t.sign == sign && t.servicio == servicio;
  });
  if (it == tickets_.end()) return Validacion::Desconocido;
  if (cuit != nullptr) *cuit = it->cuit;
  // The instant of expiry is already outside the ticket's life: `ahora` equal to expiracion gives
  // Vencido.
  return ahora < it->expiracion ? Validacion::Valido : Validacion::Vencido;
}

std::optional<std::int64_t> RegistroTickets::CuitDe(const std::string& token) const {
  std::lock_guard lock(mutex_);
  for (const auto& t : tickets_) {
    if (t.token == token) return t.cuit;
  }
  return std::nullopt;
}

bool RegistroTickets::TieneVigente(const std::string& certId, const std::string& servicio,
                                   Reloj::time_point ahora) const {
  std::lock_guard lock(mutex_);
  return std::any_of(tickets_.begin(), tickets_.end(), [&](const Ticket& t) {
    return t.certId == certId && t.servicio == servicio && ahora < t.expiracion;
  });
}

void RegistroTickets::Expirar() {
  std::lock_guard lock(mutex_);
  // No time_point is less than min(), so the strict comparisons in Validar and TieneVigente fail
  // from here on, whatever `ahora` they are given.
  for (auto& t : tickets_) t.expiracion = Reloj::time_point::min();
}

void RegistroTickets::Olvidar() {
  std::lock_guard lock(mutex_);
  tickets_.clear();
}

void RegistroTickets::Olvidar(const std::string& token) {
  std::lock_guard lock(mutex_);
  tickets_.erase(
      std::remove_if(tickets_.begin(), tickets_.end(), [&](const Ticket& t) { return t.token == token; }),
      tickets_.end());
}

std::size_t RegistroTickets::Cantidad() const {
  std::lock_guard lock(mutex_);
  return tickets_.size();
}

}  // namespace ocelar::sim
