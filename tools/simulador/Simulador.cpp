#include "simulador/Simulador.h"

#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/Runtime.h"
#include "simulador/ColaConexiones.h"
#include "simulador/RegistroTickets.h"
#include "simulador/RespuestaAlterada.h"
#include "simulador/WsaaServicio.h"
#include "simulador/Wsfev1Codigos.h"
#include "simulador/Wsfev1Escritor.h"
#include "simulador/Wsfev1Servicio.h"

namespace ocelar::sim {
namespace {

// Connections the listening socket holds before they are accepted: enough for every client of a test or a
// benchmark connecting at once.
constexpr int kColaDeConexiones = 128;

// The connection that the current thread serves (each connection has a thread of its own).
struct ContextoConexion {
  Simulador::Impl* simulador = nullptr;
  std::uint64_t id = 0;
  int fd = -1;  // our duplicate of the connection's socket, through which Detener can end it
};
// Set and cleared by the two hooks of ColaConexiones, so that InfoTls and Atender, on the same
// thread, learn which connection they belong to.
thread_local ContextoConexion tConexion;

std::string HoraUtc() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return b;
}

// The operation a request asks for, without answering it: the last segment of the SOAP action, else the name
// of the body's first element.
std::string OperacionDe(const std::string& soapAction, const std::string& cuerpo) {
  // Quotes go first, then everything up to the last slash: "a/b/FECompConsultar", quotes included,
  // gives FECompConsultar. An action that is empty, only quotes or ends in a slash leaves nothing,
  // and the body decides.
  std::string accion = soapAction;
  accion.erase(std::remove(accion.begin(), accion.end(), '"'), accion.end());
  const auto barra = accion.find_last_of('/');
  if (barra != std::string::npos) accion.erase(0, barra + 1);
  if (!accion.empty()) return accion;
  pugi::xml_document doc;
  if (!doc.load_buffer(cuerpo.data(), cuerpo.size())) return "?";
  // The Body is sought among the root's direct children, with or without a prefix. An element
  // ar:FECompConsultar in it gives FECompConsultar; no Body, or one without elements, gives "?".
  for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
    const std::string nombre = n.name();
    if (nombre == "Body" || nombre.ends_with(":Body")) {
      const pugi::xml_node e =
          n.find_child([](const pugi::xml_node& h) { return h.type() == pugi::node_element; });
      if (!e) return "?";
      const std::string operacion = e.name();
      const auto dos = operacion.find(':');
      return dos == std::string::npos ? operacion : operacion.substr(dos + 1);
    }
  }
  return "?";
}

void InfoTls(const SSL* ssl, int donde, int);

// The last OpenSSL error's text, for a message; the queue is emptied.
std::string ErrorOpenssl() {
  char texto[256] = {};
  const unsigned long codigo = ERR_peek_last_error();
  if (codigo != 0) ERR_error_string_n(codigo, texto, sizeof texto);
  ERR_clear_error();
  return codigo != 0 ? texto : "sin detalle de OpenSSL";
}

// TLS 1.2 with DHE suites only over the 1024-bit MODP group of RFC 2409 (generator 2). The context's own
// security level goes down to 1, which is the least that lets it use that group. "" when it is ready, else
// which step failed.
std::string PrepararDhDebil(SSL_CTX& ctx) {
  SSL_CTX_set_max_proto_version(&ctx, TLS1_2_VERSION);
  // Must come before SSL_CTX_set0_tmp_dh_pkey, which refuses a key below the context's security
  // level.
  SSL_CTX_set_security_level(&ctx, 1);
  if (SSL_CTX_set_cipher_list(&ctx, "kEDH+aRSA:!aNULL:!eNULL@SECLEVEL=1") != 1) {
    return "el OpenSSL de este sistema no ofrece intercambio de claves DHE, que la instancia de "
           "Diffie-Hellman débil necesita (" +
           ErrorOpenssl() + ")";
  }
  BIGNUM* p = BN_get_rfc2409_prime_1024(nullptr);
  BIGNUM* g = BN_new();
  OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY_CTX* pctx = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
  EVP_PKEY* dh = nullptr;
  // The chain stops at the first step that fails, and the free functions below accept null, so one
  // clean-up serves every outcome. The builder only points to p and g, which must live until
  // OSSL_PARAM_BLD_to_param.
  const bool ok = p != nullptr && g != nullptr && bld != nullptr && pctx != nullptr &&
                  BN_set_word(g, 2) == 1 && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_FFC_P, p) == 1 &&
                  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_FFC_G, g) == 1 &&
                  (params = OSSL_PARAM_BLD_to_param(bld)) != nullptr && EVP_PKEY_fromdata_init(pctx) == 1 &&
                  EVP_PKEY_fromdata(pctx, &dh, EVP_PKEY_KEY_PARAMETERS, params) == 1;
  // On success the context owns the key.
  const bool puesto = ok && SSL_CTX_set0_tmp_dh_pkey(&ctx, dh) == 1;
  if (!puesto) EVP_PKEY_free(dh);
  EVP_PKEY_CTX_free(pctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(bld);
  BN_free(g);
  BN_free(p);
  if (!puesto)
    return "no se pudieron preparar los parámetros Diffie-Hellman de 1024 bits (" + ErrorOpenssl() + ")";
  return {};
}

// The CbteNro of a FECompConsultar request (the first element of that local name); nullopt when there is
// none.
std::optional<std::int64_t> NumeroPedido(const std::string& cuerpo) {
  pugi::xml_document doc;
  if (!doc.load_buffer(cuerpo.data(), cuerpo.size())) return std::nullopt;
  const pugi::xml_node nodo = doc.find_node([](const pugi::xml_node& n) {
    const std::string_view nombre = n.name();
    return n.type() == pugi::node_element && (nombre == "CbteNro" || nombre.ends_with(":CbteNro"));
  });
  if (!nodo) return std::nullopt;
  std::int64_t numero = 0;
  const std::string_view texto = nodo.child_value();
  // from_chars takes no leading space or plus sign, and `fin` must reach the end: 12 gives 12,
  // while 12x, an empty element or a value beyond 64 bits gives nullopt.
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
  if (ec != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
  return numero;
}

// True when binding 127.0.0.1:puerto fails because something holds it.
bool PuertoEnUso(std::uint16_t puerto) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int uno = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(puerto);
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool enUso =
      ::bind(fd, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) != 0 && errno == EADDRINUSE;
  ::close(fd);
  return enUso;
}

}  // namespace

class Simulador::Impl {
 public:
  // Members are built in the order they are declared, so opciones and tickets, which wsfev1 is
  // built from, have to stay above it. The service outlasts a stop, while wsaa is made anew by
  // each start.
  explicit Impl(Opciones o)
      : opciones(std::move(o)), wsfev1(std::make_unique<Wsfev1Servicio>(opciones, tickets)) {}

  Opciones opciones;
  RegistroTickets tickets;
  std::unique_ptr<Wsfev1Servicio> wsfev1;
  std::unique_ptr<WsaaServicio> wsaa;
  std::unique_ptr<httplib::SSLServer> servidor;
  std::thread escucha;
  std::uint16_t puerto = 0;

  mutable std::mutex mutex;
  // Notified by Detener alone: it wakes the requests that Esperar and Retener hold.
  std::condition_variable cv;
  mutable std::condition_variable registrada;  // a request was added to `peticiones`
  bool deteniendo = false;
  std::chrono::milliseconds demora{0};
  Falla falla = Falla::Ninguna;
  // Above 0, the requests left that the switch applies to; 0, none; below 0, no limit, as
  // TomarFalla counts down only from above 0.
  int veces = 0;
  std::string servicioFalla;
  std::string faultcode, faultstring;  // of Falla::FaultSoap; empty: each service's default
  std::vector<Peticion> peticiones;
  std::ofstream log;
  std::uint64_t conexiones = 0;
  std::map<std::uint64_t, int> abiertas;                            // connection id -> duplicate socket
  std::map<std::int64_t, std::pair<Falla, int>> fallasComprobante;  // voucher number -> switch, times left
  std::map<std::int64_t, std::chrono::milliseconds> demorasComprobante;  // voucher number -> delay
  std::chrono::milliseconds retencion{std::chrono::seconds(5)};
  std::size_t retenidas = 0;  // requests held right now
  mutable std::condition_variable cambioRetenidas;

  const char* Instancia() const { return opciones.produccion ? "produccion" : "homologacion"; }

  // A loginCms answer with the token and the sign of its ticket emptied, that ticket no longer held.
  std::string SinCredenciales(std::string cuerpo) {
    // The ticket sits in the answer as escaped XML, so the tags are sought as text in that form.
    // With QUJD between the token tags, QUJD is cut out and the tags stay. An answer without the
    // pair passes unchanged.
    for (const std::string elemento : {"token", "sign"}) {
      const std::string abre = "&lt;" + elemento + "&gt;", cierra = "&lt;/" + elemento + "&gt;";
      const std::size_t inicio = cuerpo.find(abre);
      const std::size_t fin = inicio == std::string::npos ? inicio : cuerpo.find(cierra, inicio);
      if (fin == std::string::npos) continue;
      const std::string valor = cuerpo.substr(inicio + abre.size(), fin - inicio - abre.size());
      if (elemento == "token") tickets.Olvidar(valor);
      cuerpo.erase(inicio + abre.size(), fin - inicio - abre.size());
    }
    return cuerpo;
  }

  // The server's TLS context; false with falloTls saying which step failed (the Diffie-Hellman set-up, the
  // certificate, the key, or the two not matching).
  bool PrepararTls(SSL_CTX& ctx) {
    // Errors left by earlier OpenSSL calls on this thread would otherwise be quoted in the
    // messages below.
    ERR_clear_error();
    SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
    if (opciones.dhDebil) {
      falloTls = PrepararDhDebil(ctx);
      if (!falloTls.empty()) return false;
    }
    SSL_CTX_set_options(&ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_info_callback(&ctx, InfoTls);
    // The certificate goes in before the key: OpenSSL then compares the two while loading the key,
    // and a mismatch shows as X509_R_KEY_VALUES_MISMATCH, which gets the message about the pair,
    // not the one about loading.
    if (SSL_CTX_use_certificate_chain_file(&ctx, opciones.servidorCert.c_str()) != 1) {
      falloTls = "no se pudo cargar el certificado del servidor " + opciones.servidorCert.string() + " (" +
                 ErrorOpenssl() + ")";
      return false;
    }
    ERR_clear_error();
    const bool clave = SSL_CTX_use_PrivateKey_file(&ctx, opciones.servidorKey.c_str(), SSL_FILETYPE_PEM) == 1;
    if (!clave && ERR_GET_REASON(ERR_peek_last_error()) != X509_R_KEY_VALUES_MISMATCH) {
      falloTls = "no se pudo cargar la clave del servidor " + opciones.servidorKey.string() + " (" +
                 ErrorOpenssl() + ")";
      return false;
    }
    if (!clave || SSL_CTX_check_private_key(&ctx) != 1) {
      falloTls = "la clave " + opciones.servidorKey.string() + " no corresponde al certificado " +
                 opciones.servidorCert.string() + " (" + ErrorOpenssl() + ")";
      return false;
    }
    ERR_clear_error();
    return true;
  }
  std::string falloTls;

  // The count grows before the id is taken, so ids start at 1; Atender copies the id into its
  // Peticion. The -1 stands until the handshake starts.
  void AlIniciarConexion() {
    std::lock_guard lock(mutex);
    tConexion = ContextoConexion{this, ++conexiones, -1};
  }

  // Erasing and closing under one lock keeps Detener from shutting down a descriptor number that
  // has been closed and given to something else.
  void AlTerminarConexion() {
    std::lock_guard lock(mutex);
    abiertas.erase(tConexion.id);
    if (tConexion.fd >= 0) ::close(tConexion.fd);
    tConexion = ContextoConexion{};
  }

  // At the start of the TLS handshake: the connection's socket is known from here on.
  void RegistrarSocket(int fd) {
    const int uno = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
    std::lock_guard lock(mutex);
    // The duplicate refers to the same connection but keeps its number until AlTerminarConexion
    // closes it, whatever the HTTP library does with its own. If duplicating fails, the connection
    // is served without being listed in `abiertas`.
    tConexion.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (tConexion.fd < 0) return;
    abiertas[tConexion.id] = tConexion.fd;
    // Covers a connection that gets here after Detener went through `abiertas`: the lock puts it
    // either in that pass or in this test.
    if (deteniendo) ::shutdown(tConexion.fd, SHUT_RDWR);
  }

  // The switch that applies to this request of `servicio`, counted down.
  Falla TomarFalla(const std::string& servicio) {
    // A request of another service leaves the count alone. With `veces` 2, the first two matching
    // requests take the switch and the second resets it to Ninguna; a negative count stays as it
    // is.
    std::lock_guard lock(mutex);
    if (falla == Falla::Ninguna || veces == 0) return Falla::Ninguna;
    if (!servicioFalla.empty() && servicioFalla != servicio) return Falla::Ninguna;
    const Falla f = falla;
    if (veces > 0 && --veces == 0) falla = Falla::Ninguna;
    return f;
  }

  // The switch for FECompConsultar of the voucher this request asks for, counted down; Ninguna when none.
  // Its own delay, if any, goes into `demoraPropia`.
  Falla TomarFallaComprobante(const std::string& servicio, const std::string& soapAction,
                              const std::string& cuerpo, std::chrono::milliseconds& demoraPropia) {
    {
      // The request is parsed only when some voucher has a switch or a delay, and with the lock
      // released, so that parsing holds up no other connection. The tables are looked up
      // afterwards under a new lock.
      std::lock_guard lock(mutex);
      if ((fallasComprobante.empty() && demorasComprobante.empty()) || servicio != "wsfev1")
        return Falla::Ninguna;
    }
    if (OperacionDe(soapAction, cuerpo) != "FECompConsultar") return Falla::Ninguna;
    const std::optional<std::int64_t> numero = NumeroPedido(cuerpo);
    if (!numero) return Falla::Ninguna;
    std::lock_guard lock(mutex);
    // A delay is not used up: it stays until FijarDemoraComprobante removes it, and applies even
    // when no switch is found below. The number alone is compared, not the voucher type or the
    // point of sale.
    if (const auto d = demorasComprobante.find(*numero); d != demorasComprobante.end())
      demoraPropia = d->second;
    const auto it = fallasComprobante.find(*numero);
    if (it == fallasComprobante.end()) return Falla::Ninguna;
    const Falla f = it->second.first;
    if (it->second.second > 0 && --it->second.second == 0) fallasComprobante.erase(it);
    return f;
  }

  // Waits for `tiempo`; false when the simulator is being stopped.
  bool Esperar(std::chrono::milliseconds tiempo) {
    std::unique_lock lock(mutex);
    return !cv.wait_for(lock, tiempo, [this] { return deteniendo; });
  }

  // Holds a request until its client closes the connection, the simulator stops, or `hasta` (when given) has
  // come; true only in the last case.
  bool Retener(int fd, std::optional<std::chrono::steady_clock::time_point> hasta = std::nullopt) {
    std::unique_lock lock(mutex);
    while (!deteniendo) {
      // A condition variable cannot watch a socket, so the loop polls it without blocking, then
      // waits up to 20 ms with the lock released. A half-close by the client counts as closed. For
      // fd -1 poll reports nothing, and only a stop or `hasta` ends the hold.
      pollfd p{fd, POLLRDHUP, 0};
      if (::poll(&p, 1, 0) != 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0)
        return false;
      if (hasta && std::chrono::steady_clock::now() >= *hasta) return true;
      cv.wait_for(lock, std::chrono::milliseconds(20));
    }
    return false;
  }

  // Falla::Retenida: holds the request for `retencion`, counted in `retenidas` meanwhile; true when it is to
  // be answered.
  bool RetenerPorUnTiempo(int fd) {
    std::chrono::steady_clock::time_point hasta;
    {
      std::lock_guard lock(mutex);
      // Fixed on entry, so a later FijarRetencion affects only requests held after it.
      hasta = std::chrono::steady_clock::now() + retencion;
      ++retenidas;
    }
    cambioRetenidas.notify_all();
    const bool responder = Retener(fd, hasta);
    {
      std::lock_guard lock(mutex);
      --retenidas;
    }
    cambioRetenidas.notify_all();
    return responder;
  }

  void Registrar(Peticion p) {
    std::lock_guard lock(mutex);
    // A line ends like conexion=3 wsfev1 FECompConsultar 200, or in sin-respuesta for a status of
    // 0. It is written before p is moved into the list.
    if (log.is_open()) {
      log << HoraUtc() << ' ' << Instancia() << " conexion=" << p.conexion << ' ' << p.servicio << ' '
          << p.operacion << ' ' << (p.status != 0 ? std::to_string(p.status) : std::string("sin-respuesta"))
          << '\n';
      log.flush();
    }
    peticiones.push_back(std::move(p));
    registrada.notify_all();
  }

  Respuesta AtenderServicio(const std::string& servicio, const std::string& soapAction,
                            const std::string& cuerpo, std::string& operacion, bool desconocidos) {
    if (servicio == "wsaa") return wsaa->Atender(cuerpo, operacion);
    return wsfev1->Atender(soapAction, cuerpo, operacion, desconocidos);
  }

  void Atender(const httplib::Request& req, httplib::Response& res, const std::string& servicio) {
    Peticion p;
    p.servicio = servicio;
    p.soapAction = req.get_header_value("SOAPAction");
    p.contentType = req.get_header_value("Content-Type");
    p.cuerpo = req.body;
    p.conexion = tConexion.id;
    const int fd = req.ssl != nullptr ? SSL_get_fd(req.ssl) : -1;
    // Once the socket is shut both ways, the 500 cannot reach the client. The callers record the
    // request first, so it is already listed when the client sees the connection end.
    const auto cortar = [&] {
      if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
      res.status = 500;
    };

    std::chrono::milliseconds demoraPropia{0};
    // The voucher's own switch goes first; when there is one, the general switch is neither
    // applied nor counted down. Either is used up here, even if the request then ends without an
    // answer.
    Falla f = TomarFallaComprobante(servicio, p.soapAction, p.cuerpo, demoraPropia);
    if (f == Falla::Ninguna) f = TomarFalla(servicio);
    std::chrono::milliseconds espera;
    {
      std::lock_guard lock(mutex);
      // The two delays add up: 200 ms for every request and 300 ms for this voucher make 500 ms.
      espera = demora + demoraPropia;
    }
    if (espera.count() > 0 && !Esperar(espera)) {
      p.operacion = OperacionDe(p.soapAction, p.cuerpo);
      Registrar(std::move(p));
      cortar();
      return;
    }

    Respuesta r;
    switch (f) {
      // Recorded before it is held, so EsperarPeticiones can see the request while the client
      // still waits.
      case Falla::SinRespuesta:
        p.operacion = OperacionDe(p.soapAction, p.cuerpo);
        Registrar(std::move(p));
        Retener(fd);
        cortar();
        return;
      case Falla::ConexionCortada:
        p.operacion = OperacionDe(p.soapAction, p.cuerpo);
        Registrar(std::move(p));
        cortar();
        return;
      // This case and the next ones through FaultSoap do not hand the request to the service, so
      // it issues or authorises nothing, and the operation has to be worked out from the request
      // itself.
      case Falla::Http500:
        p.operacion = OperacionDe(p.soapAction, p.cuerpo);
        r.status = 500;
        r.contentType = "text/plain; charset=utf-8";
        r.cuerpo = "Error interno del servidor (falla simulada)\n";
        break;
      case Falla::Http429:
      case Falla::Http503:
        p.operacion = OperacionDe(p.soapAction, p.cuerpo);
        r.status = f == Falla::Http429 ? 429 : 503;
        r.contentType = "text/plain; charset=utf-8";
        r.cuerpo = f == Falla::Http429 ? "Too Many Requests\n" : "Service Unavailable\n";
        res.set_header("Retry-After", "1");
        break;
      case Falla::FaultSoap:
        p.operacion = OperacionDe(p.soapAction, p.cuerpo);
        r.status = 500;
        {
          std::unique_lock lock(mutex);
          // Copied under the lock, as FijarFaultSoap may change them meanwhile. An empty code
          // selects both defaults, so a faultstring set without a faultcode is not used.
          const std::string codigo = faultcode, texto = faultstring;
          lock.unlock();
          if (servicio == "wsaa") {
            r.contentType = "text/xml;charset=utf-8";
            r.cuerpo = wsaa->Fault(codigo.empty() ? "soapenv:Server" : codigo,
                                   codigo.empty() ? "Falla simulada del servidor" : texto);
          } else {
            r.cuerpo =
                Wsfev1Escritor::Fault(codigo.empty() ? "soap:Server" : codigo,
                                      codigo.empty() ? "Server was unable to process request. ---> Falla "
                                                       "simulada del servidor"
                                                     : texto);
          }
        }
        break;
      case Falla::Err501:
      case Falla::Err502:
        // A wsaa request is answered normally, though it has used up one of the switch's turns
        // unless FijarFalla named wsfev1.
        if (servicio != "wsfev1") {
          r = AtenderServicio(servicio, p.soapAction, p.cuerpo, p.operacion, false);
        } else {
          r = wsfev1->AtenderConError(
              p.soapAction, p.cuerpo, p.operacion,
              f == Falla::Err501 ? codigos::kErrorInternoBaseDeDatos : codigos::kErrorInternoAutorizador);
        }
        break;
      case Falla::CuerpoTruncado:
        // The service handles the request in full and only its answer is cut, 1001 bytes to 500,
        // so what it did stands. The 200 is set even when the answer was a fault.
        r = AtenderServicio(servicio, p.soapAction, p.cuerpo, p.operacion, false);
        r.status = 200;
        r.cuerpo.resize(r.cuerpo.size() / 2);
        break;
      case Falla::Retenida:
        // False means that the client left or the simulator is stopping, and the service is not
        // asked. Otherwise it is asked after the hold, so the answer reflects its state at that
        // moment.
        if (!RetenerPorUnTiempo(fd)) {
          p.operacion = OperacionDe(p.soapAction, p.cuerpo);
          Registrar(std::move(p));
          cortar();
          return;
        }
        r = AtenderServicio(servicio, p.soapAction, p.cuerpo, p.operacion, false);
        break;
      case Falla::ElementosDesconocidos:
      case Falla::Ninguna:
        r = AtenderServicio(servicio, p.soapAction, p.cuerpo, p.operacion, f == Falla::ElementosDesconocidos);
        break;
      case Falla::CabeceraSoap:
      case Falla::OtroNumero:
      case Falla::TextoExtenso:
        r = AtenderServicio(servicio, p.soapAction, p.cuerpo, p.operacion, false);
        if (servicio == "wsfev1") r.cuerpo = AlterarRespuesta(f, r.cuerpo, opciones.produccion);
        break;
      case Falla::TicketSinCredenciales:
        // The ticket is issued first and then forgotten by SinCredenciales, so TieneVigente does
        // not count it afterwards.
        r = AtenderServicio(servicio, p.soapAction, p.cuerpo, p.operacion, false);
        if (servicio == "wsaa") r.cuerpo = SinCredenciales(r.cuerpo);
        break;
    }
    res.status = r.status;
    // set_content copies the body, so r.cuerpo can then move into the record. The library sends
    // the response after this method returns, hence a client that has its answer finds the request
    // in Peticiones.
    res.set_content(r.cuerpo, r.contentType.c_str());
    p.status = r.status;
    p.respuesta = std::move(r.cuerpo);
    Registrar(std::move(p));
  }
};

namespace {

void InfoTls(const SSL* ssl, int donde, int) {
  // A handshake can start more than once on a connection. The fd test skips one already
  // registered, whose duplicate would otherwise be overwritten and stay open.
  if ((donde & SSL_CB_HANDSHAKE_START) == 0 || tConexion.simulador == nullptr || tConexion.fd >= 0) return;
  const int fd = SSL_get_fd(ssl);
  if (fd >= 0) tConexion.simulador->RegistrarSocket(fd);
}

}  // namespace

Simulador::Simulador(Opciones opciones) : impl_(std::make_unique<Impl>(std::move(opciones))) {}

// Stops before impl_ is destroyed, as the listening and connection threads use Impl through plain
// references and pointers.
Simulador::~Simulador() { Detener(); }

void Simulador::Iniciar() {
  Impl& s = *impl_;
  if (s.servidor) return;
  // A client that goes away makes writes to its socket fail; that must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  s.wsaa = std::make_unique<WsaaServicio>(s.opciones, s.tickets);
  if (!s.opciones.log.empty() && !s.log.is_open()) {
    s.log.open(s.opciones.log, std::ios::app);
    if (!s.log)
      throw std::runtime_error("simulador: no se pudo abrir el registro " + s.opciones.log.string());
  }
  // Kept in a local until the port is bound and listening, so a throw on the way leaves s.servidor
  // empty and Iniciar can be called again.
  auto servidor = std::make_unique<httplib::SSLServer>([&s](SSL_CTX& ctx) { return s.PrepararTls(ctx); });
  if (!servidor->is_valid()) {
    throw std::runtime_error("simulador: " + (s.falloTls.empty() ? "no se pudo preparar TLS" : s.falloTls));
  }
  // The library takes ownership of the queue that this returns. The hooks set and clear tConexion
  // on the thread of each connection.
  servidor->new_task_queue = [&s] {
    return new ColaConexiones([&s] { s.AlIniciarConexion(); }, [&s] { s.AlTerminarConexion(); });
  };
  servidor->set_tcp_nodelay(true);
  servidor->set_keep_alive_max_count(1000000);
  servidor->set_keep_alive_timeout(60);
  servidor->set_read_timeout(10);
  servidor->set_write_timeout(10);
  // 16 * 1048576 = 16777216 bytes; the library refuses a longer body before Atender sees it.
  servidor->set_payload_max_length(16u << 20);
  servidor->Post(kRutaWSAA,
                 [&s](const httplib::Request& req, httplib::Response& res) { s.Atender(req, res, "wsaa"); });
  servidor->Post(kRutaWSFEv1, [&s](const httplib::Request& req, httplib::Response& res) {
    s.Atender(req, res, "wsfev1");
  });

  // cpp-httplib listens with a backlog of 5, fixed in its compiled library: more clients connecting at once
  // lose their SYN and wait a second for its retransmission, which would hide what several connections in
  // flight gain. Listening again on the bound socket raises the backlog.
  // SO_REUSEADDR only: a port left in TIME_WAIT by a stopped simulator can be bound again at once, while a
  // port another simulator listens on cannot (cpp-httplib's default, SO_REUSEPORT, lets both bind it and
  // share its connections).
  socket_t escuchando = INVALID_SOCKET;
  servidor->set_socket_options([&escuchando](socket_t sock) {
    const int uno = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    escuchando = sock;
  });
  int puerto = -1;
  // Port 0 asks the system for a free one. A failure in either branch leaves `puerto` at 0 or
  // below.
  if (s.opciones.puerto == 0) {
    puerto = servidor->bind_to_any_port("127.0.0.1");
  } else if (servidor->bind_to_port("127.0.0.1", s.opciones.puerto)) {
    puerto = s.opciones.puerto;
  }
  if (puerto <= 0) {
    if (s.opciones.puerto != 0 && PuertoEnUso(s.opciones.puerto)) {
      throw std::runtime_error(
          "simulador: el puerto 127.0.0.1:" + std::to_string(s.opciones.puerto) +
          " ya está en uso (¿otro simulador en marcha?); elija otro, o 0 para uno libre");
    }
    throw std::runtime_error("simulador: no se pudo escuchar en 127.0.0.1:" +
                             std::to_string(s.opciones.puerto));
  }
  s.puerto = static_cast<std::uint16_t>(puerto);
  if (escuchando == INVALID_SOCKET || ::listen(escuchando, kColaDeConexiones) != 0)
    throw std::runtime_error("simulador: no se pudo escuchar en 127.0.0.1:" + std::to_string(puerto));
  {
    // Clears what an earlier Detener left; otherwise waits would end at once and RegistrarSocket
    // would cut each new connection. It has to come before the listening thread starts.
    std::lock_guard lock(s.mutex);
    s.deteniendo = false;
  }
  s.servidor = std::move(servidor);
  s.escucha = std::thread([&s] { s.servidor->listen_after_bind(); });
  // stop() does nothing before the accept loop runs; wait for it so that Detener always ends it.
  while (!s.servidor->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void Simulador::Detener() {
  Impl& s = *impl_;
  if (!s.servidor) return;
  {
    // The flag and the shutdowns share one lock with RegistrarSocket, so no registered connection
    // falls between them. Handlers in Esperar or Retener see the flag, and reads on the sockets
    // end.
    std::lock_guard lock(s.mutex);
    s.deteniendo = true;
    for (const auto& [id, fd] : s.abiertas) ::shutdown(fd, SHUT_RDWR);
  }
  s.cv.notify_all();
  s.servidor->stop();
  // listen_after_bind returns once the queue's shutdown has waited for the connection threads, so
  // the server may be destroyed only after this join.
  if (s.escucha.joinable()) s.escucha.join();
  s.servidor.reset();
}

// 0 before the first successful bind. After Detener it still holds the last port, and with option
// 0 the next start may get another.
std::uint16_t Simulador::Puerto() const { return impl_->puerto; }
std::string Simulador::Host() const { return "127.0.0.1:" + std::to_string(impl_->puerto); }
std::string Simulador::UrlWSAA() const { return UrlHttps(Host(), kRutaWSAA); }
std::string Simulador::UrlWSFE() const { return UrlHttps(Host(), kRutaWSFEv1); }

void Simulador::FijarDemora(std::chrono::milliseconds porPeticion) {
  std::lock_guard lock(impl_->mutex);
  impl_->demora = porPeticion;
}

// Replaces the previous switch and its count. An empty `servicio` matches both services, and a
// negative `veces` lasts until the next call.
void Simulador::FijarFalla(Falla falla, int veces, const std::string& servicio) {
  std::lock_guard lock(impl_->mutex);
  impl_->falla = veces == 0 ? Falla::Ninguna : falla;
  impl_->veces = veces;
  impl_->servicioFalla = servicio;
}

// With `numero` 7 and `veces` 1, only the next FECompConsultar for voucher 7 takes the switch, and
// TomarFallaComprobante then drops the entry; a negative count keeps it.
void Simulador::FijarFallaComprobante(std::int64_t numero, Falla falla, int veces) {
  std::lock_guard lock(impl_->mutex);
  if (falla == Falla::Ninguna || veces == 0) {
    impl_->fallasComprobante.erase(numero);
  } else {
    impl_->fallasComprobante[numero] = {falla, veces};
  }
}

void Simulador::FijarDemoraComprobante(std::int64_t numero, std::chrono::milliseconds demora) {
  std::lock_guard lock(impl_->mutex);
  if (demora.count() <= 0) {
    impl_->demorasComprobante.erase(numero);
  } else {
    impl_->demorasComprobante[numero] = demora;
  }
}

void Simulador::FijarRetencion(std::chrono::milliseconds tiempo) {
  std::lock_guard lock(impl_->mutex);
  impl_->retencion = tiempo;
}

// Counts requests held at the same moment, not those held so far; false when `tiempo` passes
// first. A `cantidad` of 0 is met at once.
bool Simulador::EsperarRetenidas(std::size_t cantidad, std::chrono::milliseconds tiempo) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->cambioRetenidas.wait_for(lock, tiempo, [&] { return impl_->retenidas >= cantidad; });
}

std::size_t Simulador::Retenidas() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->retenidas;
}

void Simulador::FijarFaultSoap(const std::string& faultcode, const std::string& faultstring) {
  std::lock_guard lock(impl_->mutex);
  impl_->faultcode = faultcode;
  impl_->faultstring = faultstring;
}

// This and the other calls passed on to wsfev1 can come before Iniciar, as the service is made
// with Impl. They do not take Impl's mutex.
void Simulador::SembrarComprobante(const std::string& json) { impl_->wsfev1->SembrarComprobante(json); }

void Simulador::SembrarSerie(const SerieComprobantes& serie) { impl_->wsfev1->SembrarSerie(serie); }

void Simulador::FijarPuntosVenta(const std::vector<PuntoVentaSimulado>& puntos) {
  impl_->wsfev1->FijarPuntosVenta(puntos);
}

void Simulador::FijarEventos(const std::vector<std::pair<std::int32_t, std::string>>& eventos) {
  impl_->wsfev1->FijarEventos(eventos);
}

void Simulador::FijarEtapaRG5616(EtapaRG5616 etapa) { impl_->wsfev1->FijarEtapaRG5616(etapa); }
void Simulador::FijarHoy(std::optional<std::chrono::sys_days> dia) { impl_->wsfev1->FijarHoy(dia); }
void Simulador::FijarReglas(Reglas reglas) { impl_->wsfev1->FijarReglas(reglas); }
void Simulador::ExpirarTickets() { impl_->tickets.Expirar(); }
void Simulador::OlvidarTickets() { impl_->tickets.Olvidar(); }

std::vector<Peticion> Simulador::Peticiones() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->peticiones;
}

std::size_t Simulador::CantidadPeticiones(const std::string& operacion) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<std::size_t>(std::count_if(impl_->peticiones.begin(), impl_->peticiones.end(),
                                                [&](const Peticion& p) { return p.operacion == operacion; }));
}

bool Simulador::EsperarPeticiones(const std::string& operacion, std::size_t cantidad,
                                  std::chrono::milliseconds tiempo) const {
  std::unique_lock lock(impl_->mutex);
  // Requests recorded before the call count too, and if there are enough it returns at once;
  // LimpiarRegistro sets the count back to zero.
  return impl_->registrada.wait_for(lock, tiempo, [&] {
    return static_cast<std::size_t>(
               std::count_if(impl_->peticiones.begin(), impl_->peticiones.end(),
                             [&](const Peticion& p) { return p.operacion == operacion; })) >= cantidad;
  });
}

// Connections whose thread has started since construction, closed ones and failed handshakes
// included; LimpiarRegistro does not reset it.
std::size_t Simulador::CantidadConexiones() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<std::size_t>(impl_->conexiones);
}

// Empties the list in memory only; the log file keeps its lines.
void Simulador::LimpiarRegistro() {
  std::lock_guard lock(impl_->mutex);
  impl_->peticiones.clear();
}

}  // namespace ocelar::sim
