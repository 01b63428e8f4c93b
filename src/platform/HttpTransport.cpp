#include "platform/HttpTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/Errors.h"
#include "platform/Runtime.h"
#include "platform/Texto.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

// Transports built at the same time on several threads meet here: call_once makes the later ones
// wait until the global set-up has finished, so none reaches curl_easy_init before it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one exchange receives; the callbacks fill it.
struct Reception {
  std::string body;
  std::string reason;
  std::size_t limit = 0;
  bool overLimit = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Reception*>(user);
  const std::size_t n = size * count;
  // The test comes before the append, so the body never grows past the limit: with a limit of 10
  // and 8 bytes held, a block of 2 is kept and one of 3 is refused whole. overLimit lets Post tell
  // this stop from other write errors.
  if (r->body.size() + n > r->limit) {
    r->overLimit = true;
    return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
  }
  r->body.append(data, n);
  return n;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal Server Error").
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Reception*>(user);
  const std::size_t n = size * count;
  std::string_view line(data, n);
  if (line.substr(0, 5) == "HTTP/") {
    // Cleared at each status line, because one exchange can bring several (an interim 100 before
    // the final one) and a last line without a phrase must not inherit an earlier one.
    r->reason.clear();
    const std::size_t first = line.find(' ');
    // The phrase starts after the second space: in "HTTP/1.1 500 Internal Server Error" the spaces
    // are at 8 and 12, so it is taken from 13. "HTTP/2 200" without a second space leaves the
    // reason empty.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos) {
      std::string_view reason = line.substr(second + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
        reason.remove_suffix(1);
      }
      r->reason = reason;
    }
  }
  return n;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// On failure the old list is intact and still owned by `list`. On success `next` already contains
// the old nodes, so ownership is released before the reset; otherwise the reset would free the
// very list it is taking.
void Append(Slist& list, const std::string& header) {
  curl_slist* next = curl_slist_append(list.get(), header.c_str());
  if (next == nullptr) throw TransportError("Sin memoria para armar la petición HTTP");
  (void)list.release();
  list.reset(next);
}

// libcurl asks between its steps whether to go on; a non-zero answer abandons the transfer
// (CURLE_ABORTED_BY_CALLBACK).
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // `user` is never null here: the constructor installs this callback only when the options carry
  // a token.
  return static_cast<const TokenCancelacion*>(user)->Cancelado() ? 1 : 0;
}

bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// The host name of a URL, without port; empty when it does not parse.
std::string NombreDeHost(const std::string& url) {
  CURLU* u = curl_url();
  if (u == nullptr) return {};
  std::string result;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    result = host;
    curl_free(host);
  }
  curl_url_cleanup(u);
  return result;
}

// How one connection's TLS context departs from the one the system's OpenSSL configuration gives.
enum class PerfilTls {
  Sistema,  // as the system gives it
  SinDhe,   // the system's list without the DHE suites (ECDHE and the rest stay), at the system's level
  Bajo,     // the system's list at security level 1 (1024-bit DH keys accepted)
};

// One attempt at a connection: the profile the context callback applies, and what it found there.
struct IntentoTls {
  PerfilTls perfil = PerfilTls::Sistema;
  bool visto = false;         // the callback ran (a new connection was made)
  bool dheEnSistema = false;  // the system's list held a DHE suite
};

bool EsDhe(const SSL_CIPHER* c) {
  const int kx = SSL_CIPHER_get_kx_nid(c);
  return kx == NID_kx_dhe || kx == NID_kx_dhe_psk;
}

// libcurl's hook on the TLS context of each new connection, after its own settings: the list read there is
// the system's (its configuration's CipherString, or the library's default), so the profile narrows or
// lowers that list and never replaces it with one of ours.
CURLcode AjustarContextoTls(CURL*, void* contexto, void* usuario) {
  auto* intento = static_cast<IntentoTls*>(usuario);
  auto* ctx = static_cast<SSL_CTX*>(contexto);
  intento->visto = true;
  std::string sinDhe;
  bool dhe = false;
  const STACK_OF(SSL_CIPHER)* lista = SSL_CTX_get_ciphers(ctx);
  for (int i = 0; lista != nullptr && i < sk_SSL_CIPHER_num(lista); ++i) {
    const SSL_CIPHER* c = sk_SSL_CIPHER_value(lista, i);
    if (EsDhe(c)) {
      dhe = true;
      continue;
    }
    // TLS 1.3's suites have a list of their own, which the cipher list does not name.
    if (SSL_CIPHER_get_kx_nid(c) == NID_kx_any) continue;
    if (!sinDhe.empty()) sinDhe += ':';
    sinDhe += SSL_CIPHER_get_name(c);
  }
  intento->dheEnSistema = dhe;
  switch (intento->perfil) {
    case PerfilTls::Sistema:
      break;
    case PerfilTls::SinDhe:
      // A list of DHE suites alone stays as it is: there is nothing stronger to offer first.
      if (dhe && !sinDhe.empty() && SSL_CTX_set_cipher_list(ctx, sinDhe.c_str()) != 1)
        return CURLE_SSL_CIPHER;
      break;
    case PerfilTls::Bajo:
      if (SSL_CTX_get_security_level(ctx) > 1) SSL_CTX_set_security_level(ctx, 1);
      break;
  }
  return CURLE_OK;
}

// A handshake that the profile without DHE may have caused to fail: the server's key too small for the
// level, or no suite shared (the server's handshake_failure or insufficient_security alert, or none on our
// side).
bool FalloDeNegociacion(const std::string& detalle) {
  for (const char* causa : {"dh key too small", "alert handshake failure", "alert insufficient security",
                            "no shared cipher", "no cipher match", "no ciphers available"}) {
    if (detalle.find(causa) != std::string::npos) return true;
  }
  return false;
}

// The AFIP hosts (host:port, lower case, and where it is reached when a connect-to entry names it) whose
// handshake needed the lowered level in this process: their later connections start there.
std::mutex gMutexNiveles;
std::set<std::string> gHostsBajos;

std::string Minusculas(std::string texto) {
  for (char& c : texto) c = MinusculaAscii(c);
  return texto;
}

std::string ClaveNivel(const std::string& url, const std::vector<std::string>& conectarA) {
  std::string clave = Minusculas(HostDeUrl(url));
  if (clave.find(':') == std::string::npos) clave += ":443";
  for (const std::string& entrada : conectarA) {
    if (Minusculas(entrada).rfind(clave + ":", 0) == 0) return clave + " " + entrada;
  }
  return clave;
}

bool NivelBajoRecordado(const std::string& clave) {
  const std::lock_guard<std::mutex> lock(gMutexNiveles);
  return gHostsBajos.count(clave) != 0;
}

void RecordarNivelBajo(const std::string& clave) {
  const std::lock_guard<std::mutex> lock(gMutexNiveles);
  gHostsBajos.insert(clave);
}

constexpr const char* kQuitarDos =
    "Quite TLSSeguridadBaja=2 de la sección [Servicios] del archivo de configuración: sin ese valor el nivel "
    "se baja solo para los servidores de AFIP, y solo cuando hace falta";
constexpr const char* kPonerUno =
    "Si confía en ese servidor, ponga TLSSeguridadBaja=1 en la sección [Servicios] del archivo de "
    "configuración";

// What a failed handshake means and what to do about it; none when it is not one of the failures the
// profiles decide (a certificate, a cut connection).
std::optional<std::string> ExplicarNegociacion(const std::string& host, const std::string& detalle,
                                               const IntentoTls& intento, SeguridadTlsBaja regla, bool afip) {
  const bool bajo = intento.perfil == PerfilTls::Bajo;
  if (Contains(detalle, "dh key too small")) {
    const std::string causa =
        "El servidor " + host +
        " ofrece una clave Diffie-Hellman demasiado corta para el nivel de seguridad de "
        "OpenSSL (dh key too small). ";
    if (bajo) {
      return causa +
             "Es corta aun con el nivel bajado a 1: Ocelar no puede conectarse con ese servidor de forma "
             "segura. Avise a quien lo administra";
    }
    return causa + (regla == SeguridadTlsBaja::Nunca && afip ? kQuitarDos : kPonerUno);
  }
  if (!FalloDeNegociacion(detalle)) return std::nullopt;
  const std::string causa = "No hay ningún cifrado en común con el servidor " + host + " (" + detalle + "). ";
  if (!intento.dheEnSistema) {
    return causa +
           "El OpenSSL de este sistema no ofrece intercambio de claves DHE (su configuración lo excluye o la "
           "biblioteca no lo trae), y hay servidores, entre ellos algunos de AFIP, que no ofrecen otro. Pida "
           "a "
           "quien administra este equipo que permita DHE en la configuración de OpenSSL del sistema (la "
           "línea "
           "CipherString, sin !kDHE), o use Ocelar en un equipo que lo permita";
  }
  if (bajo) {
    return causa +
           "Tampoco con el nivel de seguridad de OpenSSL bajado a 1. Revise la configuración de OpenSSL del "
           "sistema (CipherString, Groups, SignatureAlgorithms) o avise a quien administra ese servidor";
  }
  return causa + (regla == SeguridadTlsBaja::Nunca && afip ? kQuitarDos : kPonerUno);
}

}  // namespace

void OlvidarNivelesTls() {
  const std::lock_guard<std::mutex> lock(gMutexNiveles);
  gHostsBajos.clear();
}

std::string HostDeUrl(const std::string& url) {
  CURLU* u = curl_url();
  if (u == nullptr) return url;
  std::string result = url;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    result = host;
    char* port = nullptr;
    if (curl_url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK) {
      result += ':';
      result += port;
      curl_free(port);
    }
    curl_free(host);
  }
  curl_url_cleanup(u);
  return result;
}

HttpOptions HttpOptions::FromServicios(const ConfiguracionServicios& s) {
  HttpOptions o;
  o.caFile = s.CA;
  // Zero or a negative value becomes 60 seconds; passed on as it is, 0 would mean no time limit to
  // libcurl.
  o.timeoutSeconds = s.Timeout > 0 ? s.Timeout : 60;
  o.lowSecurityLevel = s.TLSSeguridadBaja;
  o.connectTo = s.ConectarA;
  o.cancelacion = s.Cancelacion;
  return o;
}

// libcurl keeps plain pointers to errorBuffer and connectTo, so both must outlive the easy handle;
// they do, since members are destroyed after the destructor's body. The null checks serve a
// constructor that throws with only one of the two handles created.
struct HttpTransport::Handle {
  CURL* curl = nullptr;
  // The transfer runs on a multi handle of its own, whose wait can watch the cancel token beside the sockets;
  // it also keeps the connection for the next call.
  CURLM* multi = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Slist connectTo;
  ~Handle() {
    if (multi != nullptr) curl_multi_cleanup(multi);
    if (curl != nullptr) curl_easy_cleanup(curl);
  }

  // The transfer's result. When the token is set during it, the transfer is abandoned at once (the connection
  // with it) and `cancelled` is set.
  CURLcode Perform(const TokenCancelacion* token, bool& cancelled) {
    // The caller passes `cancelled` as false and must test it before the result, which is still
    // CURLE_OK when the wait is abandoned through the token.
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_OK;
    for (;;) {
      int running = 0;
      const CURLMcode step = curl_multi_perform(multi, &running);
      bool done = false;
      int left = 0;
      // Finished transfers are collected before the step's error and the token are looked at, so
      // an answer that is already complete wins over a cancellation arriving just then.
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
          result = message->data.result;
          done = true;
        }
      }
      if (done) break;
      if (step != CURLM_OK) {
        result = CURLE_OUT_OF_MEMORY;
        break;
      }
      if (token != nullptr && token->Cancelado()) {
        cancelled = true;
        break;
      }
      // The token's descriptor joins libcurl's sockets in the wait, so setting the token can end
      // it early; without activity the loop still comes round at least every 1000 ms.
      curl_waitfd wake{token != nullptr ? token->Descriptor() : -1, CURL_WAIT_POLLIN, 0};
      if (curl_multi_poll(multi, token != nullptr ? &wake : nullptr, token != nullptr ? 1u : 0u, 1000,
                          nullptr) != CURLM_OK) {
        result = CURLE_OUT_OF_MEMORY;
        break;
      }
    }
    // Every exit from the loop passes here: the easy handle must leave the multi handle before the
    // next Post can add it again.
    curl_multi_remove_handle(multi, curl);
    return result;
  }
};

HttpTransport::HttpTransport(HttpOptions options)
    : options_(std::move(options)), handle_(std::make_unique<Handle>()) {
  InitCurlOnce();
  handle_->curl = curl_easy_init();
  handle_->multi = curl_multi_init();
  // A throw here leaks nothing: handle_ is already a complete member, so its destructor frees
  // whichever handle was created.
  if (handle_->curl == nullptr || handle_->multi == nullptr)
    throw TransportError("No se pudo iniciar el cliente HTTP (libcurl)");
  CURL* c = handle_->curl;
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle_->errorBuffer);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // The system's store stands in for the anchors only while no bundle is named; a named bundle is then all
  // that is trusted, and libcurl's built-in folder is not consulted beside it.
  if (!options_.carpetaSistema.empty()) {
    curl_easy_setopt(c, CURLOPT_CAPATH, options_.carpetaSistema.c_str());
    curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
  }
  // Runs after the folder's block on purpose: when both are given, the bundle replaces the folder.
  // With neither, libcurl's built-in locations stay in force.
  if (!options_.caFile.empty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  for (const std::string& entrada : options_.connectTo) Append(handle_->connectTo, entrada);
  if (handle_->connectTo) curl_easy_setopt(c, CURLOPT_CONNECT_TO, handle_->connectTo.get());
  // Covers the whole transfer, from connecting to the last byte, not each wait separately.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, options_.timeoutSeconds);
  // Refuses early an answer that announces too great a length; WriteBody counts what really
  // arrives, which also covers answers that announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &ReadHeader);
  if (options_.cancelacion) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, options_.cancelacion.get());
    // libcurl leaves progress reports off by default, and OnProgress would not be called without
    // this.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
}

HttpTransport::~HttpTransport() = default;

HttpResponse HttpTransport::Post(const std::string& url, std::string_view contentType,
                                 std::string_view soapActionHeader, std::string_view body, Reenvio reenvio) {
  CURL* c = handle_->curl;
  const TokenCancelacion* const token = options_.cancelacion.get();
  if (token != nullptr && token->Cancelado())
    throw CancelledError("Se canceló la comunicación con " + HostDeUrl(url) + " antes de enviar la petición");
  Slist headers;
  Append(headers, "Content-Type: " + std::string(contentType));
  Append(headers, "SOAPAction: " + std::string(soapActionHeader));
  Append(headers, "Expect:");  // no 100-continue round trip before the body

  Reception reception;
  reception.limit = options_.maxResponseBytes;
  handle_->errorBuffer[0] = '\0';
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reception);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reception);
  // libcurl re-sends only over a reused connection: a new one for this request rules that out. The new
  // connection is kept for the requests that follow.
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, reenvio == Reenvio::Prohibido ? 1L : 0L);

  // The TLS profile. AFIP's hosts in the automatic rule: the system's list without DHE first (ECDHE where
  // the server has it, whatever the order it prefers), and only when that handshake fails for want of a
  // shared suite, once more at the lowered level; a host that needed it starts there for the rest of the
  // process. TLSSeguridadBaja=1 lowers the level for every host, 2 never; any other host gets the system's
  // context as it is.
  const std::string nombre = NombreDeHost(url);
  const bool afip = BajaSeguridadTls(SeguridadTlsBaja::Automatica, nombre);
  const std::string claveNivel = ClaveNivel(url, options_.connectTo);
  IntentoTls intento;
  bool escalonado = false;
  if (options_.lowSecurityLevel == SeguridadTlsBaja::Siempre) {
    intento.perfil = PerfilTls::Bajo;
  } else if (options_.lowSecurityLevel == SeguridadTlsBaja::Automatica && afip) {
    escalonado = !NivelBajoRecordado(claveNivel);
    intento.perfil = escalonado ? PerfilTls::SinDhe : PerfilTls::Bajo;
  }
  curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &AjustarContextoTls);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &intento);

  bool cancelled = false;
  CURLcode rc = handle_->Perform(token, cancelled);
  if (escalonado && !cancelled && rc == CURLE_SSL_CONNECT_ERROR && intento.visto &&
      FalloDeNegociacion(handle_->errorBuffer)) {
    // The handshake failed before a byte of the request left: trying again sends it once.
    reception = Reception{};
    reception.limit = options_.maxResponseBytes;
    handle_->errorBuffer[0] = '\0';
    intento = IntentoTls{PerfilTls::Bajo};
    rc = handle_->Perform(token, cancelled);
    if (rc == CURLE_OK) RecordarNivelBajo(claveNivel);
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, nullptr);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, nullptr);
  if (cancelled || (rc == CURLE_ABORTED_BY_CALLBACK && token != nullptr && token->Cancelado()))
    throw CancelledError("Se canceló la comunicación con " + HostDeUrl(url));

  if (rc != CURLE_OK) {
    const std::string host = HostDeUrl(url);
    std::string detail = handle_->errorBuffer[0] != '\0' ? handle_->errorBuffer : curl_easy_strerror(rc);
    if (rc == CURLE_SSL_CONNECT_ERROR || rc == CURLE_SSL_CIPHER) {
      if (auto explicacion = ExplicarNegociacion(host, detail, intento, options_.lowSecurityLevel, afip))
        throw TransportError(*explicacion);
    }
    switch (rc) {
      case CURLE_COULDNT_RESOLVE_HOST:
        throw TransportError("No se pudo resolver el nombre del servidor " + host + ": " + detail);
      case CURLE_COULDNT_CONNECT: {
        long osErrno = 0;
        curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &osErrno);
        const std::string reason = osErrno != 0 ? std::strerror(static_cast<int>(osErrno)) : detail;
        throw TransientTransportError("No se pudo conectar con " + host + ": " + reason);
      }
      case CURLE_OPERATION_TIMEDOUT:
        throw TransientTransportError("Sin respuesta completa de " + host + " en " +
                                      std::to_string(options_.timeoutSeconds) +
                                      (options_.timeoutSeconds == 1 ? " segundo" : " segundos") +
                                      " (valor Timeout de la sección [Servicios])");
      case CURLE_PEER_FAILED_VERIFICATION:
        throw TransportError("Certificado del servidor " + host + " no verificado: " + detail);
      case CURLE_SSL_CACERT_BADFILE:
        throw TransportError("No se pudo leer el archivo de autoridades de certificación \"" +
                             options_.caFile + "\" (valor CA de la sección [Servicios]): " + detail);
      case CURLE_SSL_CONNECT_ERROR:
        throw TransportError("Falló la conexión segura (TLS) con " + host + ": " + detail);
      case CURLE_FILESIZE_EXCEEDED:
        throw TransportError("La respuesta de " + host + " supera el límite de " +
                             std::to_string(options_.maxResponseBytes) + " bytes");
      case CURLE_WRITE_ERROR:
        if (reception.overLimit) {
          throw TransportError("La respuesta de " + host + " supera el límite de " +
                               std::to_string(options_.maxResponseBytes) + " bytes");
        }
        break;
      case CURLE_GOT_NOTHING:
        throw TransientTransportError("El servidor " + host + " cerró la conexión sin responder");
      case CURLE_PARTIAL_FILE:
      case CURLE_RECV_ERROR:
      case CURLE_SEND_ERROR:
        throw TransientTransportError("Se cortó la comunicación con " + host + ": " + detail);
      default:
        break;
    }
    throw TransportError("Falló la comunicación con " + host + ": " + detail);
  }

  HttpResponse response;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  char* type = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
    response.contentType = type;
  response.reason = std::move(reception.reason);
  response.body = std::move(reception.body);
  return response;
}

}  // namespace ocelar
