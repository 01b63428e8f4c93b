#pragma once
// HTTPS POST over libcurl with one connection kept and reused for the object's life. Peer and host
// verification are always on. The TLS context is the one the system's OpenSSL configuration gives, narrowed
// or lowered for AFIP's hosts as SeguridadTlsBaja says, never replaced by a list of ours. Failures raise
// TransportError naming the host, what failed and what to do.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SeguridadTlsBaja.h"

namespace ocelar {

struct ConfiguracionServicios;
class TokenCancelacion;

struct HttpOptions {
  std::string caFile;          // PEM bundle of the only trust anchors; empty: the system's store
  std::string carpetaSistema;  // the system's store as a hashed folder; empty: libcurl's built-in one
  long timeoutSeconds = 60;    // bound of each call, connection included
  // When the handshake may go down to OpenSSL's security level 1 (the 1024-bit DH keys of some servers):
  // Automatica for AFIP's hosts, and only after the system's list without DHE found no suite shared
  SeguridadTlsBaja lowSecurityLevel = SeguridadTlsBaja::Automatica;
  // libcurl connect-to entries ("HOST:PORT:CONNECT-HOST:CONNECT-PORT"): a named host reached at another
  // address, its certificate still verified against the name; for tests
  std::vector<std::string> connectTo;
  std::size_t maxResponseBytes = 16u * 1024u * 1024u;
  // Once set, the call in flight is abandoned at once and no new one starts (CancelledError); null: never.
  std::shared_ptr<TokenCancelacion> cancelacion;

  // From the service settings (Runtime.h): CA, Timeout, TLSSeguridadBaja, ConectarA, Cancelacion.
  static HttpOptions FromServicios(const ConfiguracionServicios& servicios);
};

struct HttpResponse {
  long status = 0;
  std::string reason;  // reason phrase of the status line ("Internal Server Error"); empty when none came
  std::string contentType;
  std::string body;  // raw bytes as received
};

// Forgets which AFIP hosts needed the lowered level in this process (for tests).
void OlvidarNivelesTls();

// "host" or "host:port" of a URL, for messages; the URL itself when it does not parse.
std::string HostDeUrl(const std::string& url);

// Whether a request may travel a second time. libcurl sends a request again, once, when a kept connection
// dies without a byte of answer; the server may have acted on the first one all the same.
enum class Reenvio {
  Permitido,  // queries: the kept connection is used, and the request may be re-sent
  Prohibido,  // operations that change something at the server: a new connection, never re-sent
};

class HttpTransport {
 public:
  explicit HttpTransport(HttpOptions options = {});
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // POSTs body to url with the headers "Content-Type: <contentType>" and "SOAPAction: <soapActionHeader>"
  // (the header value exactly as given, quotes included). Returns whatever status the server answered; raises
  // TransportError when no complete answer arrived (connection, TLS, time-out, size bound), CancelledError
  // when the options' token was set before or during the call (the connection is then dropped).
  HttpResponse Post(const std::string& url, std::string_view contentType, std::string_view soapActionHeader,
                    std::string_view body, Reenvio reenvio = Reenvio::Permitido);

  const HttpOptions& Options() const noexcept { return options_; }

 private:
  HttpOptions options_;
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace ocelar
