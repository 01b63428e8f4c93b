/*
 * Keeps login tickets in one JSON file and decides by their expiration text whether they may still
 * be used. Nothing is cached between calls: each operation reads the whole file again, and a
 * change edits the parsed entries in memory and rewrites the file through a temporary one and a
 * rename. Reading is lenient, so a damaged file counts as empty, while a failed write raises
 * Error. Adoptar takes the lock itself; Guardar and Descartar do not, so a caller that needs
 * lookup, login and saving to be one step holds Bloquear around them.
 */
#include "app/AlmacenTickets.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Errors.h"

namespace ocelar {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::system_clock;

constexpr const char* kNombreArchivo = "tickets.json";
constexpr const char* kCarpeta = "ocelar";
// A file larger than this is not a store of ours.
constexpr std::uintmax_t kTamanoMaximo = 4u * 1024u * 1024u;

std::string Hex(const unsigned char* datos, unsigned int largo) {
  static constexpr char kDigitos[] = "0123456789abcdef";
  std::string texto;
  texto.reserve(largo * 2u);
  for (unsigned int i = 0; i < largo; ++i) {
    // High nibble first, so the byte 0x3A becomes "3a".
    texto += kDigitos[datos[i] >> 4];
    texto += kDigitos[datos[i] & 0x0F];
  }
  return texto;
}

std::string Sha256Hex(std::string_view datos) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> resumen{};
  unsigned int largo = 0;
  // EVP_Digest sets largo to the bytes really written, 32 for SHA-256, so the hex text has 64
  // characters although the buffer is larger.
  if (EVP_Digest(datos.data(), datos.size(), resumen.data(), &largo, EVP_sha256(), nullptr) != 1) {
    throw Error("No se pudo calcular el resumen SHA-256 del certificado");
  }
  return Hex(resumen.data(), largo);
}

// Gives none for a missing, oversized or unreadable file, without telling these apart. The size is
// checked before opening so that a huge file is not loaded into memory.
std::optional<std::string> LeerArchivo(const std::filesystem::path& archivo, std::uintmax_t maximo) {
  std::error_code ec;
  const auto tamano = std::filesystem::file_size(archivo, ec);
  if (ec || tamano > maximo) return std::nullopt;
  std::ifstream f(archivo, std::ios::binary);
  if (!f) return std::nullopt;
  std::string texto{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad()) return std::nullopt;
  return texto;
}

// The store's entries; a missing, unreadable or damaged file reads as none.
json LeerEntradas(const std::filesystem::path& archivo) {
  const auto texto = LeerArchivo(archivo, kTamanoMaximo);
  if (!texto) return json::object();
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next check. Callers can therefore count on getting an object, which find, erase
  // and items need.
  json doc = json::parse(*texto, nullptr, false);
  if (!doc.is_object() || !doc.contains("tickets") || !doc["tickets"].is_object()) return json::object();
  return doc["tickets"];
}

// Gives a ticket only when the entry holds all three fields as strings; one field missing or of
// another type makes the whole entry count as absent.
std::optional<TicketAcceso> Entrada(const json& entradas, const std::string& clave) {
  const auto it = entradas.find(clave);
  if (it == entradas.end() || !it->is_object()) return std::nullopt;
  const auto texto = [&](const char* nombre) -> std::optional<std::string> {
    const auto campo = it->find(nombre);
    if (campo == it->end() || !campo->is_string()) return std::nullopt;
    return campo->get<std::string>();
  };
  auto token = texto("token");
  auto sign = texto("sign");
  auto vence = texto("expirationTime");
  if (!token || !sign || !vence) return std::nullopt;
  return TicketAcceso{std::move(*token), std::move(*sign), std::move(*vence)};
}

// Closes a descriptor and removes a temporary file unless it was renamed into place.
class ArchivoTemporal {
 public:
  ArchivoTemporal(int fd, std::string ruta) : fd_(fd), ruta_(std::move(ruta)) {}
  ~ArchivoTemporal() {
    Cerrar();
    if (!ruta_.empty()) ::unlink(ruta_.c_str());
  }
  ArchivoTemporal(const ArchivoTemporal&) = delete;
  ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

  int Fd() const noexcept { return fd_; }
  const std::string& Ruta() const noexcept { return ruta_; }
  // Setting fd_ to -1 makes a second call harmless, so the destructor may run after an explicit
  // close. The explicit call exists to let the writer see the result of close.
  int Cerrar() noexcept {
    const int r = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return r;
  }
  // Clearing the path disarms the unlink in the destructor; call it only once the rename has
  // succeeded.
  void Conservar() noexcept { ruta_.clear(); }

 private:
  int fd_;
  std::string ruta_;
};

// Takes the error number by value, so that building the message cannot overwrite errno before it
// is described.
[[noreturn]] void FalloEscritura(const std::filesystem::path& archivo, int error) {
  throw Error("No se pudo guardar el ticket de acceso en " + archivo.string() + ": " + std::strerror(error));
}

// Replaces archivo by texto: a new file made with O_EXCL and mode 0600 next to it, written, synced and
// renamed over the old one, so that a reader sees the old or the new contents and never a wider mode.
void EscribirAtomico(const std::filesystem::path& archivo, const std::string& texto) {
  std::string plantilla = archivo.string() + ".XXXXXX";
  // mkostemp replaces the XXXXXX inside plantilla, so the guard below must be given the string
  // after this call. The name lies in the target's own folder, which keeps the rename within one
  // file system.
  const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
  if (fd < 0) FalloEscritura(archivo, errno);
  ArchivoTemporal temporal(fd, plantilla);
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) FalloEscritura(archivo, errno);
  std::size_t escrito = 0;
  while (escrito < texto.size()) {
    // write may accept fewer bytes than asked, so the loop goes on from escrito; an interruption
    // by a signal is retried.
    const ssize_t n = ::write(fd, texto.data() + escrito, texto.size() - escrito);
    if (n < 0) {
      if (errno == EINTR) continue;
      FalloEscritura(archivo, errno);
    }
    escrito += static_cast<std::size_t>(n);
  }
  // Sync and close come before the rename, so a write error reported late still leaves the old
  // file in place. A throw from here on also removes the temporary file through its guard.
  if (::fsync(fd) != 0) FalloEscritura(archivo, errno);
  if (temporal.Cerrar() != 0) FalloEscritura(archivo, errno);
  if (::rename(temporal.Ruta().c_str(), archivo.c_str()) != 0) FalloEscritura(archivo, errno);
  temporal.Conservar();
}

// Makes the folder and each missing folder above it with mode 0700, as the user's state folders are made; a
// folder already there is left as it is. Raises Error naming archivo when one cannot be made.
void CrearCarpeta(const std::filesystem::path& archivo) {
  const std::filesystem::path carpeta = archivo.parent_path();
  if (carpeta.empty()) return;
  std::vector<std::filesystem::path> faltan;
  std::error_code ec;
  // Walks upwards and collects the missing folders deepest first, such as ocelar, then state, then
  // .local. The break stops at a path that is its own parent, as the root is.
  for (std::filesystem::path p = carpeta; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
    faltan.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = faltan.rbegin(); it != faltan.rend(); ++it) {
    // Created in reverse, outermost first, because mkdir makes one level at a time. EEXIST is
    // accepted since another process may have made the folder after the check.
    if (::mkdir(it->c_str(), S_IRWXU) != 0 && errno != EEXIST) FalloEscritura(archivo, errno);
  }
}

// The user's home: HOME when it is an absolute path, else the account's home folder; empty when neither.
std::string CarpetaPersonal() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* resultado = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &resultado) == 0 && resultado != nullptr &&
      pw.pw_dir != nullptr && pw.pw_dir[0] == '/') {
    // pw_dir points into buffer; the return copies it into a string before buffer is destroyed.
    return pw.pw_dir;
  }
  return {};
}

// The entries of `entradas` whose expiration parses and is later than ahora.
json Vigentes(const json& entradas, Clock::time_point ahora) {
  json vigentes = json::object();
  for (const auto& [k, v] : entradas.items()) {
    const auto t = Entrada(entradas, k);
    if (!t) continue;
    const auto vence = LeerExpirationTime(t->vence);
    // Copies the stored value as it is, so fields that Entrada does not read survive a rewrite. An
    // entry expiring exactly at ahora is dropped.
    if (vence && *vence > ahora) vigentes[k] = v;
  }
  return vigentes;
}

// Reads exactly largo decimal digits from pos, with no sign or blanks allowed. Text that is too
// short gives false, so callers need no bounds check of their own; valor is meaningful only on
// true.
bool Digitos(std::string_view texto, std::size_t pos, std::size_t largo, int& valor) {
  if (pos + largo > texto.size()) return false;
  valor = 0;
  for (std::size_t i = pos; i < pos + largo; ++i) {
    const char c = texto[i];
    if (c < '0' || c > '9') return false;
    valor = valor * 10 + (c - '0');
  }
  return true;
}

}  // namespace

AlmacenTickets::AlmacenTickets(std::filesystem::path archivo, Reloj reloj)
    : archivo_(std::move(archivo)), reloj_(std::move(reloj)) {
  // Calling an empty std::function throws, so the default is set here and reloj_ can be called
  // without a check elsewhere.
  if (!reloj_) reloj_ = [] { return Clock::now(); };
}

std::filesystem::path AlmacenTickets::ArchivoPredeterminado() {
  const char* estado = std::getenv("XDG_STATE_HOME");
  std::filesystem::path base;
  // A relative value is ignored, since it would make the store depend on the current folder.
  if (estado != nullptr && estado[0] == '/') {
    base = estado;
  } else {
    const std::string home = CarpetaPersonal();
    if (home.empty()) {
      throw Error("No se encontró la carpeta personal del usuario (HOME) donde guardar los tickets de acceso");
    }
    base = std::filesystem::path(home) / ".local" / "state";
  }
  return base / kCarpeta / kNombreArchivo;
}

std::filesystem::path AlmacenTickets::ArchivoDeCarpeta(const std::filesystem::path& carpeta) {
  return carpeta / kNombreArchivo;
}

std::optional<std::string> AlmacenTickets::Clave(const std::filesystem::path& certificado,
                                                 std::string_view servicio, std::string_view urlWsaa) {
  const auto contenido = LeerArchivo(certificado, kTamanoMaximo);
  if (!contenido) return std::nullopt;
  // Hashing the contents, not the path, lets a copied or moved certificate keep its tickets, while
  // a renewed one gets a new key. The line breaks keep the parts apart, so that "ab" with "c" and
  // "a" with "bc" give different material.
  std::string material = Sha256Hex(*contenido);
  material += '\n';
  material += servicio;
  material += '\n';
  material += urlWsaa;
  return Sha256Hex(material);
}

std::optional<TicketAcceso> AlmacenTickets::Buscar(const std::string& clave, Clock::duration margen) const {
  auto ticket = Entrada(LeerEntradas(archivo_), clave);
  if (!ticket) return std::nullopt;
  const auto vence = LeerExpirationTime(ticket->vence);
  // With the 10-minute margin, a ticket expiring at 12:00 is offered at 11:49 but no longer at
  // 11:50.
  if (!vence || reloj_() + margen >= *vence) return std::nullopt;
  return ticket;
}

void AlmacenTickets::Guardar(const std::string& clave, const TicketAcceso& ticket) {
  json vigentes = Vigentes(LeerEntradas(archivo_), reloj_());
  // Erased before the new expiration is examined, so an unparseable one leaves no older ticket
  // under this key.
  vigentes.erase(clave);
  if (LeerExpirationTime(ticket.vence)) {
    vigentes[clave] = {{"token", ticket.token}, {"sign", ticket.sign}, {"expirationTime", ticket.vence}};
  }
  CrearCarpeta(archivo_);
  EscribirAtomico(archivo_, json{{"tickets", vigentes}}.dump(2) + "\n");
}

CerrojoArchivo AlmacenTickets::Bloquear() {
  try {
    CrearCarpeta(archivo_);
  } catch (const Error&) {
    // The lock file cannot be made either; the guard then holds nothing.
  }
  return CerrojoArchivo(archivo_.string() + ".lock");
}

// Where both stores hold an unexpired ticket under one key, this store's wins.
void AlmacenTickets::Adoptar(const std::filesystem::path& otro) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(otro, ec)) return;
  // Without this check, reaching the same file by another path would end in the store being
  // removed below.
  if (std::filesystem::equivalent(otro, archivo_, ec)) return;
  // Taken before this store is read, so that the merge starts from entries no other holder of the
  // lock is changing.
  const auto cerrojo = Bloquear();
  json entradas = Vigentes(LeerEntradas(archivo_), reloj_());
  bool nuevas = false;
  const json suyas = Vigentes(LeerEntradas(otro), reloj_());
  for (const auto& [k, v] : suyas.items()) {
    if (entradas.contains(k)) continue;
    entradas[k] = v;
    nuevas = true;
  }
  if (nuevas) {
    try {
      CrearCarpeta(archivo_);
      EscribirAtomico(archivo_, json{{"tickets", entradas}}.dump(2) + "\n");
    } catch (const Error&) {
      return;
    }
  }
  // Reached also when there was nothing new to keep; only a failed write returns earlier and
  // leaves the other file.
  std::filesystem::remove(otro, ec);
}

void AlmacenTickets::Descartar(const std::string& clave) {
  json entradas = LeerEntradas(archivo_);
  // With nothing erased the file is not rewritten, so a missing store is not created by a discard.
  if (entradas.erase(clave) == 0) return;
  EscribirAtomico(archivo_, json{{"tickets", entradas}}.dump(2) + "\n");
}

std::optional<std::chrono::system_clock::time_point> LeerExpirationTime(std::string_view texto) {
  // yyyy-mm-ddThh:mm:ss
  int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
  // The length test comes first because the separators are read at fixed positions up to 16.
  if (texto.size() < 19 || !Digitos(texto, 0, 4, anio) || texto[4] != '-' || !Digitos(texto, 5, 2, mes) ||
      texto[7] != '-' || !Digitos(texto, 8, 2, dia) || (texto[10] != 'T' && texto[10] != ' ') ||
      !Digitos(texto, 11, 2, hora) || texto[13] != ':' || !Digitos(texto, 14, 2, minuto) ||
      texto[16] != ':' || !Digitos(texto, 17, 2, segundo)) {
    return std::nullopt;
  }
  // Second 60 is let through for leap seconds and simply carries into the next minute.
  if (hora > 23 || minuto > 59 || segundo > 60) return std::nullopt;
  const std::chrono::year_month_day fecha{std::chrono::year{anio},
                                          std::chrono::month{static_cast<unsigned>(mes)},
                                          std::chrono::day{static_cast<unsigned>(dia)}};
  // Rejects dates that do not exist, such as 30 February.
  if (!fecha.ok()) return std::nullopt;

  std::size_t pos = 19;
  std::chrono::nanoseconds fraccion{0};
  if (pos < texto.size() && texto[pos] == '.') {
    ++pos;
    const std::size_t inicio = pos;
    std::int64_t valor = 0;
    // Each digit is worth a tenth of the one before, in nanoseconds: ".123" adds 100,000,000,
    // 20,000,000 and 3,000,000. Digits past the ninth are consumed but add nothing.
    std::int64_t escala = 1'000'000'000;
    while (pos < texto.size() && texto[pos] >= '0' && texto[pos] <= '9') {
      if (escala > 1) {
        escala /= 10;
        valor += (texto[pos] - '0') * escala;
      }
      ++pos;
    }
    if (pos == inicio) return std::nullopt;
    fraccion = std::chrono::nanoseconds{valor};
  }

  std::chrono::minutes desfase{-3 * 60};
  if (pos < texto.size()) {
    const char signo = texto[pos];
    if (signo == 'Z' && pos + 1 == texto.size()) {
      desfase = std::chrono::minutes{0};
    } else if (signo == '+' || signo == '-') {
      int hh = 0, mm = 0;
      if (!Digitos(texto, pos + 1, 2, hh)) return std::nullopt;
      std::size_t resto = pos + 3;
      if (resto < texto.size() && texto[resto] == ':') ++resto;
      // The minutes must end the text, so anything after the offset makes the whole time invalid.
      if (!Digitos(texto, resto, 2, mm) || resto + 2 != texto.size() || hh > 23 || mm > 59)
        return std::nullopt;
      // The sign covers hours and minutes together: "-03:30" gives -210 minutes.
      desfase = std::chrono::minutes{(signo == '-' ? -1 : 1) * (hh * 60 + mm)};
    } else {
      return std::nullopt;
    }
  }

  // The text is local time at the offset: UTC = local - offset.
  const auto local = std::chrono::sys_days{fecha} + std::chrono::hours{hora} + std::chrono::minutes{minuto} +
                     std::chrono::seconds{segundo} + fraccion;
  // Subtracting a negative offset moves the time forward: 12:00 at -03:00 is 15:00 UTC.
  return std::chrono::time_point_cast<Clock::duration>(local - desfase);
}

}  // namespace ocelar
