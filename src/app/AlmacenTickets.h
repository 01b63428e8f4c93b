#pragma once
// Login tickets kept across runs, so that a query made while WSAA's ticket is still valid reuses it instead
// of asking for a new one (which WSAA refuses until the first expires). One JSON file in the program's
// folder, mode 0600, replaced as a whole on every change; each ticket sits under the SHA-256 of the
// certificate file's contents, the service and the WSAA URL. Tokens and signs are secrets: nothing here logs
// or shows them.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ocelar {

// A ticket as WSAA issued it; vence is its expirationTime text as written in the response's header.
struct TicketAcceso {
  std::string token;
  std::string sign;
  std::string vence;
};

class AlmacenTickets {
 public:
  using Reloj = std::function<std::chrono::system_clock::time_point()>;

  // A ticket is offered until this long before it expires.
  static constexpr std::chrono::minutes kMargen{10};

  // The store in `archivo`; reloj gives "now" (the system clock when empty).
  explicit AlmacenTickets(std::filesystem::path archivo, Reloj reloj = {});

  // carpetaPrograma + "tickets.json".
  static std::filesystem::path ArchivoPredeterminado(const std::string& carpetaPrograma);

  // The key of a certificate file, a service and a WSAA URL; none when the certificate file cannot be read
  // (its tickets are then neither offered nor kept).
  static std::optional<std::string> Clave(const std::filesystem::path& certificado, std::string_view servicio,
                                          std::string_view urlWsaa);

  // The ticket under clave while it expires more than kMargen from now. A missing or damaged file, or an
  // entry whose expiration does not parse, offers none.
  std::optional<TicketAcceso> Buscar(const std::string& clave) const;

  // Keeps the ticket under clave, replacing the one there, and drops the entries already expired. A ticket
  // whose vence does not parse is not kept (and the one under clave is dropped). Raises Error naming the file
  // when it cannot be written; the file on disk is then the previous one.
  void Guardar(const std::string& clave, const TicketAcceso& ticket);

  // Drops the ticket under clave; nothing when there is none.
  void Descartar(const std::string& clave);

  const std::filesystem::path& Archivo() const noexcept { return archivo_; }

 private:
  std::filesystem::path archivo_;
  Reloj reloj_;
};

// An expirationTime ("2026-12-21T12:00:00.123-03:00"; fraction optional; offset ±hh:mm, ±hhmm or Z; a time
// without offset is taken at -03:00, WSAA's own) as an absolute time; none when the text is not one.
std::optional<std::chrono::system_clock::time_point> LeerExpirationTime(std::string_view texto);

}  // namespace ocelar
