#pragma once
// The local simulator of AFIP's WSAA and WSFEv1 over HTTPS on 127.0.0.1: a library that tests start on port
// 0, script and read back, and the program ocelar-simulador.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ocelar::sim {

// Files made by CrearCertificados in a folder.
struct Certificados {
  std::filesystem::path caCert, caKey;  // test CA (signs the server and the taxpayer)
  // server certificate for 127.0.0.1, localhost and AFIP's test hosts (wswhomo, wsaahomo .afip.gov.ar)
  std::filesystem::path servidorCert, servidorKey;
  // taxpayer certificate and its key (no pass phrase)
  std::filesystem::path contribuyenteCert, contribuyenteKey;
};

// Unencrypted PEM keys to certify instead of fresh ones; an empty path: a fresh RSA 2048 key.
struct ClavesExistentes {
  std::filesystem::path ca, servidor, contribuyente;
};

// Creates a test CA, a server certificate (subjectAltName 127.0.0.1, localhost, wswhomo.afip.gov.ar,
// wsaahomo.afip.gov.ar: a test can reach those names on the simulator) and a taxpayer certificate
// (subject "CN=ocelar-test, serialNumber=CUIT <cuit>") with its key, in folder; returns their paths. Keys are
// written unencrypted with mode 0600. Existing files are replaced.
Certificados CrearCertificados(const std::filesystem::path& folder, const std::string& cuit = "20111111112",
                               const ClavesExistentes& claves = {});
// Writes a fresh unencrypted RSA key (mode 0600): one that matches no certificate.
void CrearClave(const std::filesystem::path& archivo);

// How WSFEv1 treats a voucher without the receiver's VAT condition, or with one that does not suit the
// voucher's class (RG 5616): AFIP's first stage observed it on an accepted voucher; since 1 July 2025 it
// rejects it.
enum class EtapaRG5616 {
  Observacion,  // accepted, with Obs 10246 / 10242
  Rechazo,      // rejected (Resultado "R") with Obs 10246 / 10242
};

// How WSFEv1 checks the vouchers of a CAE request or a CAEA report, and the CAEA requests.
enum class Reglas {
  Afip,   // as the live service: date window, documents, service dates, VAT, notes, FCE, points of sale
  Laxas,  // only numbering, amounts and RG 5616: vouchers and CAEA requests AFIP would refuse go through
};

struct Opciones {
  std::filesystem::path servidorCert, servidorKey;  // TLS identity of the server
  std::filesystem::path caContribuyentes;           // CA that taxpayer certificates must chain to
  std::int64_t cuit = 20111111112;                  // the CUIT that the taxpayer's tickets may act for
  std::filesystem::path comprobantes;               // JSON file of seeded vouchers; empty: none
  bool produccion = false;                          // names the instance in logs and in FEDummy
  std::uint16_t puerto = 0;                         // 0: any free port
  std::chrono::hours duracionTicket{12};            // life of an issued ticket
  std::filesystem::path log;                        // request log file; empty: none (still kept in memory)
  // AFIP's notices (Evt: code and message) that every WSFEv1 answer but FEDummy's carries in its Events list.
  std::vector<std::pair<std::int32_t, std::string>> eventos;
  // As some of AFIP's servers: TLS 1.2 only, DHE suites only, a 1024-bit Diffie-Hellman group, which OpenSSL
  // refuses at its security level 2 ("dh key too small").
  bool dhDebil = false;
  EtapaRG5616 etapaRG5616 = EtapaRG5616::Rechazo;  // the service as it runs today
  // The simulator's "today", a civil day in Argentina: the day of the vouchers' date window, of the CAEA
  // request window, of the rates and of the process stamps (at the real time of day). Empty: the real day.
  // Tickets keep the real clock.
  std::optional<std::chrono::sys_days> hoy;
  Reglas reglas = Reglas::Afip;
};

// A series of vouchers for Simulador::SembrarSerie: numbers desde..hasta of one type and point of sale,
// porDia a day from fechaInicial (yyyymmdd) on.
struct SerieComprobantes {
  std::int32_t tipo = 1, ptoVta = 1;
  std::int64_t desde = 1, hasta = 1;
  std::string fechaInicial = "20240101";
  std::int64_t porDia = 1;
  std::string emisionTipo = "CAE";
};

// A point of sale as FEParamGetPtosVenta lists it.
struct PuntoVentaSimulado {
  std::int32_t nro = 1;
  std::string emisionTipo = "CAE";  // "CAE" or "CAEA"
  std::string bloqueado = "N";
  std::string fchBaja = "NULL";
};

// Switches for tests.
enum class Falla {
  Ninguna,
  SinRespuesta,           // reads the request and never answers (until the client gives up)
  Http500,                // HTTP 500 with a plain text body
  ConexionCortada,        // closes the connection without answering
  FaultSoap,              // a soap:Server fault
  CuerpoTruncado,         // a 200 answer cut in the middle of the envelope
  ElementosDesconocidos,  // normal answers carrying the newer elements the client's types do not know
  CabeceraSoap,           // normal WSFEv1 answers with a soap:Header (FEHeaderInfo) before the Body
  OtroNumero,             // FECompConsultar answers the voucher asked for as if it were the next number
  TextoExtenso,           // FECompConsultar answers the voucher with a FchProceso of 300 characters
  Retenida,  // held for the time FijarRetencion gives, then answered normally (a service that hangs)
  Http429,   // HTTP 429 Too Many Requests with Retry-After, a plain text body
  Http503,   // HTTP 503 Service Unavailable with Retry-After, a plain text body
  // WSFEv1 answers HTTP 200 with only Err 501 "Error interno de base de datos" / Err 502 "Error interno de
  // base de datos - Autorizador" in its Errors, the operation not carried out (AFIP's internal failures that
  // pass); FEDummy still answers OK, and WSAA answers as always.
  Err501,
  Err502,
  // WSAA: a loginTicketResponse whose token and sign are empty; the ticket is not held as issued
  TicketSinCredenciales,
};

// What the simulator received.
struct Peticion {
  std::string servicio;    // "wsaa" or "wsfev1"
  std::string operacion;   // loginCms, FECompConsultar, ...
  std::string soapAction;  // header value as received, quotes included
  std::string contentType;
  std::string cuerpo;          // request body bytes
  std::string respuesta;       // response body bytes sent (empty when none)
  std::uint64_t conexion = 0;  // id of the TCP connection that carried it (1, 2, ... in order of acceptance)
  int status = 0;              // HTTP status answered; 0 when nothing was answered
};

class Simulador {
 public:
  explicit Simulador(Opciones opciones);
  ~Simulador();  // Detener()
  Simulador(const Simulador&) = delete;
  Simulador& operator=(const Simulador&) = delete;

  // Binds 127.0.0.1 and serves in background threads. Raises std::runtime_error when it cannot listen.
  void Iniciar();
  // Stops listening, ends open connections and held requests, and waits for the server's threads. Idempotent.
  void Detener();

  std::uint16_t Puerto() const;
  std::string Host() const;     // "127.0.0.1:<port>"
  std::string UrlWSAA() const;  // "https://127.0.0.1:<port>/ws/services/LoginCms"
  std::string UrlWSFE() const;  // "https://127.0.0.1:<port>/wsfev1/service.asmx"

  void FijarDemora(std::chrono::milliseconds porPeticion);
  // The next `veces` requests (-1: all until changed) fail this way; `servicio` "wsaa" or "wsfev1" limits the
  // switch to that service's requests (the others are answered normally and not counted), empty: both.
  void FijarFalla(Falla falla, int veces = -1, const std::string& servicio = {});
  // FECompConsultar asking for voucher `numero` fails this way, the next `veces` times (-1: until changed),
  // before and instead of the switch of FijarFalla; Falla::Ninguna drops it.
  void FijarFallaComprobante(std::int64_t numero, Falla falla, int veces = 1);
  // FECompConsultar asking for voucher `numero` is answered after `demora` (besides FijarDemora's), so that
  // answers of requests in flight arrive in a chosen order; 0 drops it.
  void FijarDemoraComprobante(std::int64_t numero, std::chrono::milliseconds demora);
  // How long Falla::Retenida holds a request (5 s unless changed). A held request ends early, unanswered,
  // when its client closes the connection or the simulator stops, so a test never waits for the time to pass.
  void FijarRetencion(std::chrono::milliseconds tiempo);
  // Waits until `cantidad` requests are being held at once by Falla::Retenida, or `tiempo` has passed;
  // returns whether they were.
  bool EsperarRetenidas(std::size_t cantidad, std::chrono::milliseconds tiempo) const;
  // Requests held by Falla::Retenida right now.
  std::size_t Retenidas() const;
  // The fault code and string that Falla::FaultSoap answers with (as written, e.g. "500" or "soap:Server");
  // by default each service's own server fault.
  void FijarFaultSoap(const std::string& faultcode, const std::string& faultstring);
  // The stage of RG 5616 for the vouchers authorised or reported from now on.
  void FijarEtapaRG5616(EtapaRG5616 etapa);
  // The simulator's "today" from now on (Opciones::hoy); nullopt: the real day.
  void FijarHoy(std::optional<std::chrono::sys_days> dia);
  // The rules of the vouchers and CAEA requests from now on (Opciones::reglas).
  void FijarReglas(Reglas reglas);

  // Seeds a voucher from one JSON object with FECompConsResponse's element names (CbteTipo, PtoVta, CbteDesde
  // required). Replaces one with the same type, point of sale and number.
  void SembrarComprobante(const std::string& json);
  // Seeds a series of vouchers at once (ComprobantesDeSerie), as many as a period test needs.
  void SembrarSerie(const SerieComprobantes& serie);
  // The points of sale FEParamGetPtosVenta answers from now on, instead of its own list; an empty list makes
  // it answer that there are none (602).
  void FijarPuntosVenta(const std::vector<PuntoVentaSimulado>& puntos);
  // The notices (Evt: code and text) that every WSFEv1 answer but FEDummy's carries from now on, as AFIP
  // announces its changes; none to drop them.
  void FijarEventos(const std::vector<std::pair<std::int32_t, std::string>>& eventos);
  // Waits until `cantidad` requests of `operacion` have been received (a held one counts once it is held), or
  // `tiempo` has passed; returns whether they were.
  bool EsperarPeticiones(const std::string& operacion, std::size_t cantidad,
                         std::chrono::milliseconds tiempo) const;
  // Makes every ticket issued so far expired / unknown (a rejected ticket).
  void ExpirarTickets();
  void OlvidarTickets();

  std::vector<Peticion> Peticiones() const;
  std::size_t CantidadPeticiones(const std::string& operacion) const;
  std::size_t CantidadConexiones() const;  // TCP connections accepted so far
  void LimpiarRegistro();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ocelar::sim
