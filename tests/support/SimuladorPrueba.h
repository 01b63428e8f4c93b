#pragma once
// A running simulator for a test: certificates in a temporary folder, a test instance (and on request a
// production instance) on free ports of 127.0.0.1, and a settings file that points the program at it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "simulador/Simulador.h"
#include "support/TempDir.h"

namespace ocelar::test {

// An HTTP answer as a test client saw it; status 0 when the exchange failed (error says why).
struct RespuestaHttp {
  int status = 0;
  std::string contentType, cuerpo, error;
};

// Credentials of a ticket the simulated WSAA issued.
struct Credenciales {
  std::string token, sign;
};

// The day the simulator takes as today in the tests (15 January 2024, a Monday): the batches of the tests and
// tests/data/cli/lote-ejemplo.json are dated around it.
inline constexpr std::chrono::sys_days kHoyPrueba{std::chrono::year{2024} / 1 / 15};

struct OpcionesSimulador {
  bool dosInstancias = false;          // also a production instance on a second port
  std::string cuit = "20111111112";    // the taxpayer certificate's CUIT and the simulator's
  std::filesystem::path comprobantes;  // JSON file of seeded vouchers, given to both instances
  std::chrono::hours duracionTicket{12};
  bool dhDebil = false;  // instances that offer only 1024-bit Diffie-Hellman (Opciones::dhDebil)
  // The simulator's "today" (Opciones::hoy): a fixed day, so that the dates of the tests' batches fall
  // within WSFEv1's window on any day and in any time zone; nullopt: the real day.
  std::optional<std::chrono::sys_days> hoy = kHoyPrueba;
};

// What EscribirIni writes; empty fields take the fixture's own files and CUIT.
struct IniSimulador {
  bool homo = true;  // HOMO=1
  std::filesystem::path certificado, clave, ca;
  std::string cuit;
  int timeout = 10;  // seconds
  // Left out (0 for conexiones, a negative value for reintentos): the program's defaults, as it ships; a test
  // of the one-at-a-time loop or without retries asks for it by name.
  int conexiones = 0;
  int reintentos = -1;
};

class SimuladorPrueba {
 public:
  // Starts the instances; the certificates are made once per process and copied into Carpeta().
  explicit SimuladorPrueba(OpcionesSimulador opciones = {});
  ~SimuladorPrueba();
  SimuladorPrueba(const SimuladorPrueba&) = delete;
  SimuladorPrueba& operator=(const SimuladorPrueba&) = delete;

  sim::Simulador& Homo() { return *homo_; }
  // Raises std::logic_error when the fixture was started with one instance.
  sim::Simulador& Prod();
  sim::Simulador* operator->() { return homo_.get(); }

  const sim::Certificados& Certificados() const { return certs_; }
  const std::filesystem::path& Ca() const { return certs_.caCert; }
  const std::filesystem::path& Certificado() const { return certs_.contribuyenteCert; }
  const std::filesystem::path& Clave() const { return certs_.contribuyenteKey; }
  const std::string& Cuit() const { return opciones_.cuit; }
  const TempDir& Carpeta() const { return carpeta_; }
  // Request log files of the instances.
  std::filesystem::path LogHomo() const { return carpeta_ / "simulador-homo.log"; }
  std::filesystem::path LogProd() const { return carpeta_ / "simulador-prod.log"; }

  // A valid unencrypted key that does not match the taxpayer's certificate.
  std::filesystem::path ClaveAjena() const;
  // The taxpayer's certificate (same key, same CA) made valid from now + desde to now + hasta, in the
  // fixture's folder under `nombre`.
  std::filesystem::path CertificadoConFechas(const std::string& nombre, std::chrono::seconds desde,
                                             std::chrono::seconds hasta) const;

  // Writes carpeta/Ocelar.ini: section Validacion (Certificado, Clave, CUIT, HOMO) and section Servicios
  // (WSAAHomo, WSAAProd, WSWHomo, WSWProd as host:port, CA, Timeout, Conexiones, Reintentos). With one
  // instance the production keys name the test instance too. Returns the file's path.
  std::filesystem::path EscribirIni(const std::filesystem::path& carpeta, const IniSimulador& ini = {}) const;

  // A loginTicketRequest for `servicio` whose times lie the given offsets from now, in the -03:00 form.
  static std::string TicketRequest(const std::string& servicio = "wsfe",
                                   std::chrono::seconds desdeGeneracion = -std::chrono::hours(12),
                                   std::chrono::seconds hastaExpiracion = std::chrono::hours(12));
  // The base64 body (CR LF lines) of `openssl cms -sign -nodetach` over `contenido`, by default with the
  // taxpayer's certificate and key; `detached` leaves the content out. Raises std::runtime_error when the
  // tool fails (a key that does not match, for one).
  std::string FirmarCms(const std::string& contenido, const std::filesystem::path& cert = {},
                        const std::filesystem::path& clave = {}, bool detached = false) const;
  // A SOAP 1.1 envelope around loginCms with in0 = cms (in0 qualified unless told otherwise).
  static std::string SobreLoginCms(const std::string& cms, bool in0Calificado = true);
  // One POST over a new TLS connection that verifies the server against Ca().
  RespuestaHttp Post(const std::string& ruta, const std::string& soapAction, const std::string& cuerpo,
                     bool produccion = false) const;
  // Logs in to the simulated WSAA with the taxpayer's certificate; raises std::runtime_error on a fault.
  Credenciales Login(const std::string& servicio = "wsfe", bool produccion = false);

 private:
  OpcionesSimulador opciones_;
  TempDir carpeta_;
  sim::Certificados certs_;
  std::unique_ptr<sim::Simulador> homo_, prod_;
};

}  // namespace ocelar::test
