/*
 * Keeps login tickets in a JSON file, as an object "tickets" that maps a key to a token, a sign
 * and an expiration time. Keys are SHA-256 digests of who logs in, to which service and at which
 * host. Nothing is cached: every lookup reads the file again, and every change reads it, edits the
 * entries and replaces it whole. Adoptar takes the lock for its change; Guardar and Descartar do
 * not, so a caller that shares the file holds the guard from Bloquear around them. What cannot be
 * read counts as no ticket, whereas a failed write in those two raises Error.
 */
#include "app/AlmacenTickets.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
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

#include "platform/Archivos.h"
#include "platform/CarpetasUsuario.h"
#include "platform/Errors.h"
#include "platform/Permisos.h"

namespace ocelar {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::system_clock;

constexpr const char* kNombreArchivo = "tickets.json";
constexpr const char* kCarpeta = "ocelar";
// A file larger than this is not a store of ours.
constexpr std::uintmax_t kTamanoMaximo = 4u * 1024u * 1024u;

// High half of the byte first: 0xAF gives "af".
std::string Hex(const unsigned char* datos, unsigned int largo) {
  static constexpr char kDigitos[] = "0123456789abcdef";
  std::string texto;
  texto.reserve(largo * 2u);
  for (unsigned int i = 0; i < largo; ++i) {
    texto += kDigitos[datos[i] >> 4];
    texto += kDigitos[datos[i] & 0x0F];
  }
  return texto;
}

// 64 small hexadecimal digits. An empty input has a digest too; Error is raised only when OpenSSL
// fails.
std::string Sha256Hex(std::string_view datos) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> resumen{};
  unsigned int largo = 0;
  if (EVP_Digest(datos.data(), datos.size(), resumen.data(), &largo, EVP_sha256(), nullptr) != 1) {
    throw Error("No se pudo calcular el resumen SHA-256 del certificado");
  }
  return Hex(resumen.data(), largo);
}

std::optional<std::string> LeerArchivo(const std::filesystem::path& archivo, std::uintmax_t maximo) {
  std::error_code ec;
  const auto tamano = std::filesystem::file_size(archivo, ec);
  // The size is checked before reading, so an oversized file is never loaded. A missing file or a
  // folder ends here as well, through ec.
  if (ec || tamano > maximo) return std::nullopt;
  std::ifstream f(archivo, std::ios::binary);
  if (!f) return std::nullopt;
  std::string texto{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad()) return std::nullopt;
  return texto;
}

// The entries of a store file; none when it is missing, unreadable or not a store.
std::optional<json> LeerStore(const std::filesystem::path& archivo) {
  const auto texto = LeerArchivo(archivo, kTamanoMaximo);
  if (!texto) return std::nullopt;
  // With exceptions turned off, damaged text gives a discarded value, which is no object and so
  // fails the next test.
  json doc = json::parse(*texto, nullptr, false);
  if (!doc.is_object() || !doc.contains("tickets") || !doc["tickets"].is_object()) return std::nullopt;
  return doc["tickets"];
}

// The store's entries; a missing, unreadable or damaged file reads as none.
json LeerEntradas(const std::filesystem::path& archivo) {
  return LeerStore(archivo).value_or(json::object());
}

// All three fields must be present as strings. An entry that lacks one is treated like an absent
// one, so callers see "no ticket" and not an error.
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

[[noreturn]] void FalloEscritura(const std::filesystem::path& archivo, int error) {
  throw Error("No se pudo guardar el ticket de acceso en " + archivo.string() + ": " + std::strerror(error));
}

// Replaces archivo by texto, mode 0600 whatever the umask: a reader sees the old or the new contents and
// never a wider mode.
void EscribirAtomico(const std::filesystem::path& archivo, const std::string& texto) {
  if (const auto fallo = ReemplazarArchivo(archivo, texto, ModoReemplazo::Forzado(S_IRUSR | S_IWUSR))) {
    FalloEscritura(archivo, fallo->error);
  }
}

// Makes the folder and each missing folder above it with mode 0700, as the user's state folders are made; a
// folder already there is left as it is. Raises Error naming archivo when one cannot be made.
void CrearCarpeta(const std::filesystem::path& archivo) {
  const std::filesystem::path carpeta = archivo.parent_path();
  // A bare file name has no folder to make.
  if (carpeta.empty()) return;
  if (const int error = CrearCarpetas(carpeta, S_IRWXU)) FalloEscritura(archivo, error);
}

// The entries of `entradas` whose expiration parses and is later than ahora.
json Vigentes(const json& entradas, Clock::time_point ahora) {
  json vigentes = json::object();
  for (const auto& [k, v] : entradas.items()) {
    const auto t = Entrada(entradas, k);
    if (!t) continue;
    const auto vence = LeerExpirationTime(t->vence);
    // The entry is copied as it was read, so fields beyond the three known ones survive a rewrite.
    if (vence && *vence > ahora) vigentes[k] = v;
  }
  return vigentes;
}

// Reads exactly `largo` ASCII digits at `pos`: "2025" at 0 gives 2025. A text too short or any
// other character gives false, and `valor` may then hold a partial number, so it must be used only
// after true.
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

// The subject of the certificate in `contenido` (PEM, any line ends, or DER) in canonical form: each
// attribute as its numeric OID and its value in UTF-8, the value trimmed, its runs of white space made one
// blank and its ASCII letters small; attributes of one set joined by "+", sets by ",". Two encodings of one
// name (PrintableString or UTF8String, spacing, case) give one text. None when it is no certificate.
std::optional<std::string> SujetoCanonico(const std::string& contenido) {
  // The BIO reads from contenido without copying it. The cast to int fits because the callers'
  // LeerArchivo stops at 4 MiB.
  BIO* bio = BIO_new_mem_buf(contenido.data(), static_cast<int>(contenido.size()));
  if (bio == nullptr) return std::nullopt;
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (cert == nullptr) {
    // d2i_X509 moves the pointer it is given, so it gets one of its own.
    const auto* datos = reinterpret_cast<const unsigned char*>(contenido.data());
    cert = d2i_X509(nullptr, &datos, static_cast<long>(contenido.size()));
  }
  // The failed PEM attempt on a DER file leaves entries in OpenSSL's error queue for this thread,
  // where a later call could take them for its own failure.
  ERR_clear_error();
  if (cert == nullptr) return std::nullopt;
  // Points inside cert and must not be freed; cert has to live until the loop is done.
  const X509_NAME* nombre = X509_get_subject_name(cert);
  std::string texto;
  int conjunto = -1;
  for (int i = 0; i < X509_NAME_entry_count(nombre); ++i) {
    const X509_NAME_ENTRY* e = X509_NAME_get_entry(nombre, i);
    // Entries of one set carry the same number: set numbers 0, 1, 1 join as "a,b+c".
    if (i > 0) texto += X509_NAME_ENTRY_set(e) == conjunto ? '+' : ',';
    conjunto = X509_NAME_ENTRY_set(e);
    char oid[128] = {};
    OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(e), 1);
    texto += oid;
    texto += '=';
    unsigned char* utf8 = nullptr;
    // A negative length means the value could not be converted; utf8 then stays null, which
    // OPENSSL_free accepts, and the attribute is kept with an empty value.
    const int largo = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    std::string valor;
    if (largo > 0) valor.assign(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(largo));
    OPENSSL_free(utf8);
    bool blanco = false;
    std::string limpio;
    for (const char c : valor) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        // A blank is only noted here and written when another character follows, so leading and
        // trailing ones vanish: "  Empresa  UNO " becomes "empresa uno".
        blanco = !limpio.empty();
        continue;
      }
      if (blanco) limpio += ' ';
      blanco = false;
      limpio += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    texto += limpio;
  }
  X509_free(cert);
  return texto;
}

// The WSAA host of a URL as WSAA's instance is named: scheme and host in small letters, user and path
// dropped, a trailing dot dropped, the scheme's default port dropped ("https://wsaahomo.afip.gov.ar").
std::string HostWsaa(std::string_view url) {
  std::string texto;
  for (const char c : url) texto += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  // Used when the URL names no scheme.
  std::string esquema = "https";
  if (const auto marca = texto.find("://"); marca != std::string::npos) {
    esquema = texto.substr(0, marca);
    texto.erase(0, marca + 3);
  }
  // The path is cut before the user is looked for, so an "@" within a path or query is not taken
  // for the end of a user name.
  texto = texto.substr(0, texto.find_first_of("/?#"));
  if (const auto arroba = texto.rfind('@'); arroba != std::string::npos) texto.erase(0, arroba + 1);
  std::string puerto;
  const auto dos = texto.rfind(':');
  // A "]" after the last colon means that the colon belongs to an IPv6 address: "[::1]" has no
  // port, "[::1]:8443" has 8443.
  if (dos != std::string::npos && texto.find(']', dos) == std::string::npos) {
    puerto = texto.substr(dos + 1);
    texto.erase(dos);
  }
  // Done after the port is taken off, since the dot stands before the colon: "host.:443" under
  // https becomes "host." with port 443, then "host".
  if (!texto.empty() && texto.back() == '.') texto.pop_back();
  // Only the scheme's own default goes: 443 under http stays in the text.
  if ((esquema == "https" && puerto == "443") || (esquema == "http" && puerto == "80")) puerto.clear();
  return esquema + "://" + texto + (puerto.empty() ? "" : ":" + puerto);
}

}  // namespace

AlmacenTickets::AlmacenTickets(std::filesystem::path archivo, Reloj reloj,
                               std::shared_ptr<TokenCancelacion> cancelacion)
    : archivo_(std::move(archivo)), reloj_(std::move(reloj)), cancelacion_(std::move(cancelacion)) {
  // Calling an empty std::function throws, so without a clock given the system's is used.
  if (!reloj_) reloj_ = [] { return Clock::now(); };
}

std::filesystem::path AlmacenTickets::ArchivoPredeterminado() {
  std::filesystem::path base;
  try {
    // The Error raised here is replaced by one that says what the folder was needed for.
    base = CarpetaEstadoUsuario();
  } catch (const Error&) {
    throw Error("No se encontró la carpeta personal del usuario (HOME) donde guardar los tickets de acceso");
  }
  return base / kCarpeta / kNombreArchivo;
}

std::filesystem::path AlmacenTickets::ArchivoDeCarpeta(const std::filesystem::path& carpeta) {
  return carpeta / kNombreArchivo;
}

// Hashes the word "sujeto", the canonical subject, the service and the host, one per line so that
// the fields cannot run together. Only the subject counts, not the file's bytes: a renewed
// certificate with the same subject finds the same ticket. No value comes back when the file
// cannot be read or holds no certificate. Any change to this text gives new keys, and tickets
// stored under the old ones are no longer found.
std::optional<std::string> AlmacenTickets::Clave(const std::filesystem::path& certificado,
                                                 std::string_view servicio, std::string_view urlWsaa) {
  const auto contenido = LeerArchivo(certificado, kTamanoMaximo);
  if (!contenido) return std::nullopt;
  const auto sujeto = SujetoCanonico(*contenido);
  if (!sujeto) return std::nullopt;
  std::string material = "sujeto\n";
  material += *sujeto;
  material += '\n';
  material += servicio;
  material += '\n';
  material += HostWsaa(urlWsaa);
  return Sha256Hex(material);
}

// This form depends on each byte of the certificate's file and on the URL exactly as written:
// another encoding, or one more slash, gives another key. It does not parse the certificate. Its
// material starts with 64 hexadecimal digits and that of Clave with "sujeto", so the two never
// hash the same text.
std::optional<std::string> AlmacenTickets::ClaveAnterior(const std::filesystem::path& certificado,
                                                         std::string_view servicio,
                                                         std::string_view urlWsaa) {
  const auto contenido = LeerArchivo(certificado, kTamanoMaximo);
  if (!contenido) return std::nullopt;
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
  // The ticket must outlast the margin. With 10 minutes and an expiration at 12:00, it is given at
  // 11:49:59 and refused from 11:50:00 on. An expiration that does not parse is refused too.
  if (!vence || reloj_() + margen >= *vence) return std::nullopt;
  return ticket;
}

// Also clears the store: expired and unreadable entries are dropped on each save, and a damaged
// file is replaced by a new one. Without the guard from Bloquear, two processes saving at once
// could each start from the same old contents, and the later write would lose the other's ticket.
void AlmacenTickets::Guardar(const std::string& clave, const TicketAcceso& ticket) {
  json vigentes = Vigentes(LeerEntradas(archivo_), reloj_());
  vigentes.erase(clave);
  // The old entry is already gone here, so a ticket whose expiration does not parse leaves its key
  // with none.
  if (LeerExpirationTime(ticket.vence)) {
    vigentes[clave] = {{"token", ticket.token}, {"sign", ticket.sign}, {"expirationTime", ticket.vence}};
  }
  CrearCarpeta(archivo_);
  EscribirAtomico(archivo_, json{{"tickets", vigentes}}.dump(2) + "\n");
}

std::unique_ptr<BloqueoArchivo> AlmacenTickets::Bloquear() {
  try {
    // The folder must exist before the lock file can be made in it.
    CrearCarpeta(archivo_);
  } catch (const Error&) {
    // The lock file cannot be made either; the guard then holds nothing.
  }
  // The lock is on a file beside the store, not on the store itself, which each write replaces: a
  // lock on the old file would not hold back someone who opens the new one.
  return BloqueoArchivo::Esperar(archivo_.string() + ".lock", cancelacion_.get());
}

// Raises Error when the folder or the file belongs to another user or can be changed by others.
// The folder matters as much as the file, because whoever can write in it can put another file in
// its place.
void AlmacenTickets::VerificarPropiedad() const {
  const std::filesystem::path carpeta = archivo_.parent_path();
  for (const auto& [ruta, que] : {std::pair<std::filesystem::path, const char*>{carpeta, "La carpeta"},
                                  std::pair<std::filesystem::path, const char*>{archivo_, "El archivo"}}) {
    struct stat st {};
    // What does not exist yet is skipped. stat follows links, so the owner and mode judged are
    // those of the target.
    if (ruta.empty() || ::stat(ruta.c_str(), &st) != 0) continue;
    const std::string nombre = std::string(que) + " de los tickets de acceso " + ruta.string();
    if (const std::string dueno = DuenoAjeno(st); !dueno.empty()) {
      throw Error(nombre + " pertenece a otro usuario (" + dueno +
                  "), que podría leer sus tickets o poner uno suyo. Pida a ese usuario o a root que lo borre "
                  "(Ocelar lo crea de nuevo, solo para usted), o use otra carpeta de estado (variable "
                  "XDG_STATE_HOME).");
    }
    if (EscribiblePorOtros(st)) {
      throw Error(nombre + ": otros usuarios pueden modificarlo (permisos " +
                  std::to_string((st.st_mode >> 6) & 7) + std::to_string((st.st_mode >> 3) & 7) +
                  std::to_string(st.st_mode & 7) + "). Quite ese permiso con «chmod go-w " + ruta.string() +
                  "».");
    }
  }
}

// Moves the live tickets of another store into this one and then removes that file. A failure on
// the way ends it quietly with the other file still there, so a later call can try again.
void AlmacenTickets::Adoptar(const std::filesystem::path& otro) {
  std::error_code ec;
  // Only a ticket file of this user: another user's file, or a link, is not read, taken or removed.
  struct stat st {};
  if (::lstat(otro.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  // For the same file under another path, the removal at the end would delete this store.
  if (std::filesystem::equivalent(otro, archivo_, ec)) return;
  const auto suyasTodas = LeerStore(otro);
  // A file that is not a store is neither merged nor removed.
  if (!suyasTodas) return;
  // Held until the method returns, so no other holder of the lock can change the store between the
  // reading and the replacement.
  const auto cerrojo = Bloquear();
  json entradas = Vigentes(LeerEntradas(archivo_), reloj_());
  bool nuevas = false;
  const json suyas = Vigentes(*suyasTodas, reloj_());
  for (const auto& [k, v] : suyas.items()) {
    // On a key in both files this store's ticket wins; only live ones are compared, so an expired
    // one here does not block the other's.
    if (entradas.contains(k)) continue;
    entradas[k] = v;
    nuevas = true;
  }
  if (nuevas) {
    try {
      CrearCarpeta(archivo_);
      EscribirAtomico(archivo_, json{{"tickets", entradas}}.dump(2) + "\n");
    } catch (const Error&) {
      // Leaves before the removal: the other file still has the only copy of the new tickets.
      return;
    }
  }
  // Reached also when there was nothing to add, since each live ticket there already has its key
  // here.
  std::filesystem::remove(otro, ec);
}

// Writes only when the key was there. Unlike Guardar it keeps expired entries, and it need not
// make the folder, since an entry was just read from it.
void AlmacenTickets::Descartar(const std::string& clave) {
  json entradas = LeerEntradas(archivo_);
  if (entradas.erase(clave) == 0) return;
  EscribirAtomico(archivo_, json{{"tickets", entradas}}.dump(2) + "\n");
}

std::optional<std::chrono::system_clock::time_point> LeerExpirationTime(std::string_view texto) {
  // yyyy-mm-ddThh:mm:ss
  int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
  // The length is tested first, so the fixed positions up to 18 can be read. A blank is accepted
  // in place of the "T".
  if (texto.size() < 19 || !Digitos(texto, 0, 4, anio) || texto[4] != '-' || !Digitos(texto, 5, 2, mes) ||
      texto[7] != '-' || !Digitos(texto, 8, 2, dia) || (texto[10] != 'T' && texto[10] != ' ') ||
      !Digitos(texto, 11, 2, hora) || texto[13] != ':' || !Digitos(texto, 14, 2, minuto) ||
      texto[16] != ':' || !Digitos(texto, 17, 2, segundo)) {
    return std::nullopt;
  }
  // Second 60 is let through for leap seconds and rolls over in the sum below: 23:59:60 becomes
  // 00:00:00 of the next day.
  if (hora > 23 || minuto > 59 || segundo > 60) return std::nullopt;
  const std::chrono::year_month_day fecha{std::chrono::year{anio},
                                          std::chrono::month{static_cast<unsigned>(mes)},
                                          std::chrono::day{static_cast<unsigned>(dia)}};
  // Refuses days that the calendar lacks, such as month 13 or 30 February.
  if (!fecha.ok()) return std::nullopt;

  std::size_t pos = 19;
  std::chrono::nanoseconds fraccion{0};
  if (pos < texto.size() && texto[pos] == '.') {
    ++pos;
    const std::size_t inicio = pos;
    std::int64_t valor = 0;
    std::int64_t escala = 1'000'000'000;
    while (pos < texto.size() && texto[pos] >= '0' && texto[pos] <= '9') {
      // Each digit is worth a tenth of the one before: ".25" adds 200,000,000 and 50,000,000 ns.
      // Digits after the ninth are read past without being counted, so a longer fraction is cut,
      // not refused.
      if (escala > 1) {
        escala /= 10;
        valor += (texto[pos] - '0') * escala;
      }
      ++pos;
    }
    if (pos == inicio) return std::nullopt;
    fraccion = std::chrono::nanoseconds{valor};
  }

  // A time with no offset is taken as -03:00.
  std::chrono::minutes desfase{-3 * 60};
  if (pos < texto.size()) {
    const char signo = texto[pos];
    // "Z" must be the last character; anything after it is refused below.
    if (signo == 'Z' && pos + 1 == texto.size()) {
      desfase = std::chrono::minutes{0};
    } else if (signo == '+' || signo == '-') {
      int hh = 0, mm = 0;
      if (!Digitos(texto, pos + 1, 2, hh)) return std::nullopt;
      std::size_t resto = pos + 3;
      // The colon is optional, so "-03:00" and "-0300" both give -180 minutes; text after the
      // minutes is refused.
      if (resto < texto.size() && texto[resto] == ':') ++resto;
      if (!Digitos(texto, resto, 2, mm) || resto + 2 != texto.size() || hh > 23 || mm > 59)
        return std::nullopt;
      desfase = std::chrono::minutes{(signo == '-' ? -1 : 1) * (hh * 60 + mm)};
    } else {
      return std::nullopt;
    }
  }

  // The text is local time at the offset: UTC = local - offset.
  const auto local = std::chrono::sys_days{fecha} + std::chrono::hours{hora} + std::chrono::minutes{minuto} +
                     std::chrono::seconds{segundo} + fraccion;
  // 10:30:15-03:00 less -180 minutes is 13:30:15 UTC. The cast drops whatever is finer than the
  // system clock's tick.
  return std::chrono::time_point_cast<Clock::duration>(local - desfase);
}

}  // namespace ocelar
