#pragma once
// Login tickets kept across runs, so that a query made while WSAA's ticket is still valid reuses it instead
// of asking for a new one (which WSAA refuses until the first expires). WSAA issues one ticket per
// certificate and service, so there is one store per user, shared by every program folder: one JSON file,
// mode 0600, in a folder of mode 0700, replaced as a whole on every change; each ticket sits under the
// SHA-256 of the certificate's subject, the service and the WSAA host (Clave). Tokens and signs are secrets:
// nothing here logs or shows them.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/BloqueoArchivo.h"

namespace ocelar {

class TokenCancelacion;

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

  // The store in `archivo`; reloj gives "now" (the system clock when empty); a wait for the store's lock ends
  // at once when cancelacion is set (null: never).
  explicit AlmacenTickets(std::filesystem::path archivo, Reloj reloj = {},
                          std::shared_ptr<TokenCancelacion> cancelacion = nullptr);

  // The user's store: $XDG_STATE_HOME/ocelar/tickets.json, or ~/.local/state/ocelar/tickets.json when
  // XDG_STATE_HOME is unset or not an absolute path (the home from HOME, else from the user's account).
  static std::filesystem::path ArchivoPredeterminado();

  // The store file earlier versions kept in a program folder: carpeta/tickets.json.
  static std::filesystem::path ArchivoDeCarpeta(const std::filesystem::path& carpeta);

  // The key of a ticket as WSAA keeps it: the certificate's subject in its canonical form (the computer it
  // names, so that a renewed certificate finds the ticket WSAA still holds for it), the service, and the WSAA
  // host (scheme and name without regard to case, a trailing dot and the default port dropped). The file may
  // be PEM, with any line ends or wrapping, or DER. None when it cannot be read as a certificate (its tickets
  // are then neither offered nor kept).
  static std::optional<std::string> Clave(const std::filesystem::path& certificado, std::string_view servicio,
                                          std::string_view urlWsaa);
  // The key earlier versions kept tickets under: the file's bytes, the service and the URL as written.
  static std::optional<std::string> ClaveAnterior(const std::filesystem::path& certificado,
                                                  std::string_view servicio, std::string_view urlWsaa);

  // The ticket under clave while it expires more than margen from now (0: until it expires). A missing or
  // damaged file, or an entry whose expiration does not parse, offers none.
  std::optional<TicketAcceso> Buscar(const std::string& clave,
                                     std::chrono::system_clock::duration margen = kMargen) const;

  // Keeps the ticket under clave, replacing the one there, and drops the entries already expired. A ticket
  // whose vence does not parse is not kept (and the one under clave is dropped). The folder is made (mode
  // 0700) when missing. Raises Error naming the file when it cannot be written; the file on disk is then the
  // previous one.
  void Guardar(const std::string& clave, const TicketAcceso& ticket);

  // The store's lock across processes ("tickets.json.lock" beside the file), held for the guard's life:
  // around "look up, else log in and keep", so that two programs started together log in once. Makes the
  // folder when missing; a lock that cannot be had gives nothing (null), and the steps run unguarded. The
  // wait for another program that holds it ends with CancelledError once the cancel token is set.
  [[nodiscard]] std::unique_ptr<BloqueoArchivo> Bloquear();

  // Raises Error naming the folder or the file and what to do when the store's folder or file belongs to a
  // user other than this one and root, or others can write it: whoever owns it could read the tickets or
  // plant one. Nothing when they do not exist yet.
  void VerificarPropiedad() const;

  // Takes over the tickets of another store file (a program folder's, from earlier versions) once: each one
  // not yet expired whose key this store lacks is kept here, then that file is removed. Only a ticket file of
  // this user is taken: a regular file (not a link) that this user owns and that reads as a store; anything
  // else of that name is left as it is. Nothing when it does not exist or is this store. When this store
  // cannot be written the other file stays, to be taken over later.
  void Adoptar(const std::filesystem::path& otro);

  // Drops the ticket under clave; nothing when there is none.
  void Descartar(const std::string& clave);

  const std::filesystem::path& Archivo() const noexcept { return archivo_; }

 private:
  std::filesystem::path archivo_;
  Reloj reloj_;
  std::shared_ptr<TokenCancelacion> cancelacion_;
};

// An expirationTime ("2026-12-21T12:00:00.123-03:00"; fraction optional; offset ±hh:mm, ±hhmm or Z; a time
// without offset is taken at -03:00, WSAA's own) as an absolute time; none when the text is not one.
std::optional<std::chrono::system_clock::time_point> LeerExpirationTime(std::string_view texto);

}  // namespace ocelar
