/*
 * Runs the simulated services inside the test process and plays the client side against them. The
 * constructor copies certificates shared by the whole process into the fixture's folder, builds
 * one set of options from them and starts one or two instances. Login then chains the static and
 * const helpers: a ticket request is signed by the openssl tool, wrapped in a SOAP envelope,
 * posted over TLS, and the credentials are read from the answer. The remaining methods prepare
 * files for the program under test: odd keys, certificates with other dates and the settings file
 * that names the running instances.
 */
#include "support/SimuladorPrueba.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <pugixml.hpp>

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/Runtime.h"

// Handed to posix_spawnp below, so a child sees what a test has changed with setenv by that
// moment.
extern char** environ;

namespace ocelar::test {
namespace {

namespace fs = std::filesystem;

// Making RSA keys takes about a second each: the fixture certifies the stored test keys instead, once per
// CUIT for the whole test program.
struct Juego {
  // Kept beside the paths in certs because those files exist only as long as this folder does.
  TempDir carpeta;
  sim::Certificados certs;
};

// Makes the set on the first request for a CUIT and returns the same one afterwards. The lock is
// held while the files are made, so a second thread waits instead of making its own. The map is
// static and its entries are not erased, so the reference stays valid until the program ends.
const sim::Certificados& CertificadosDelProceso(const std::string& cuit) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<Juego>> juegos;
  std::lock_guard lock(mutex);
  auto& juego = juegos[cuit];
  if (!juego) {
    juego = std::make_unique<Juego>();
    const sim::ClavesExistentes claves{DataPath("simulador/claves/ca.key"),
                                       DataPath("simulador/claves/servidor.key"),
                                       DataPath("simulador/claves/contribuyente.key")};
    juego->certs = sim::CrearCertificados(juego->carpeta.Path(), cuit, claves);
  }
  return juego->certs;
}

// Keeps the file name and returns the new path, which is what the constructor stores in certs_.
fs::path Copiar(const fs::path& origen, const fs::path& carpeta) {
  fs::path destino = carpeta / origen.filename();
  fs::copy_file(origen, destino, fs::copy_options::overwrite_existing);
  return destino;
}

// Runs a program from an argument vector (no shell) with all three standard streams on /dev/null; returns
// its exit status, or -1 when it could not run.
int Ejecutar(const std::vector<std::string>& argv) {
  // These pointers borrow the strings of argv, which must outlive the spawn; the closing null
  // pointer marks the end of the vector for the child.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&acciones, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  // A name without a slash, such as "openssl", is looked up in PATH. Failure comes back as the
  // return value, not through errno.
  const int e = posix_spawnp(&pid, args[0], &acciones, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (e != 0) return -1;
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0) {
  }
  // A child ended by a signal has no exit status and also counts as -1, so a caller need only
  // compare with 0.
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

std::string FechaArgentina(std::chrono::system_clock::time_point t) {
  // Moves the instant back three hours and formats it as if it were UTC, so the machine's own time
  // zone plays no part: 15:00:00 UTC becomes 12:00:00-03:00, the same instant.
  const std::time_t s = std::chrono::system_clock::to_time_t(t - std::chrono::hours(3));
  std::tm tm{};
  gmtime_r(&s, &tm);
  char b[40];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  return b;
}

}  // namespace

std::string SimuladorPrueba::TicketRequest(const std::string& servicio, std::chrono::seconds desdeGeneracion,
                                           std::chrono::seconds hastaExpiracion) {
  // Both times come from one reading of the clock, so they lie exactly hastaExpiracion -
  // desdeGeneracion apart: 24 hours with the default offsets of -12 h and +12 h.
  const auto ahora = std::chrono::system_clock::now();
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<loginTicketRequest "
         "version=\"1.0\"><header><uniqueId>" +
         std::to_string(std::rand() % 1000000) + "</uniqueId><generationTime>" +
         FechaArgentina(ahora + desdeGeneracion) + "</generationTime><expirationTime>" +
         FechaArgentina(ahora + hastaExpiracion) + "</expirationTime></header><service>" + servicio +
         "</service></loginTicketRequest>";
}

std::string SimuladorPrueba::FirmarCms(const std::string& contenido, const fs::path& cert,
                                       const fs::path& clave, bool detached) const {
  // Holds the tool's input and output; it is removed on return and also when a failure is raised
  // below.
  TempDir tmp;
  WriteFile(tmp / "ticket.xml", contenido);
  std::vector<std::string> argv = {"openssl",
                                   "cms",
                                   "-sign",
                                   "-in",
                                   (tmp / "ticket.xml").string(),
                                   "-out",
                                   (tmp / "ticket.cms").string(),
                                   "-signer",
                                   (cert.empty() ? Certificado() : cert).string(),
                                   "-inkey",
                                   (clave.empty() ? Clave() : clave).string(),
                                   "-outform",
                                   "PEM",
                                   "-binary"};
  // Without this option the tool leaves the signed content out of the message, which is just what
  // a detached signature is.
  if (!detached) argv.push_back("-nodetach");
  if (Ejecutar(argv) != 0) throw std::runtime_error("openssl cms -sign failed");
  const std::string pem = ReadFile(tmp / "ticket.cms");
  std::string base64;
  std::size_t i = 0;
  // Strips the PEM armour: lines that begin with "-----" and empty lines are dropped, and the
  // others are joined with CR LF whatever ending they had. "-----BEGIN CMS-----\nMIIB\n-----END
  // CMS-----\n" gives "MIIB\r\n".
  while (i < pem.size()) {
    std::size_t fin = pem.find('\n', i);
    // A last line without a newline runs to the end of the text; i then becomes size + 1 and the
    // loop ends.
    if (fin == std::string::npos) fin = pem.size();
    std::string linea = pem.substr(i, fin - i);
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (!linea.empty() && linea.rfind("-----", 0) != 0) base64 += linea + "\r\n";
    i = fin + 1;
  }
  return base64;
}

// The cms text goes in unescaped, which base64 allows. Without the prefix in0 belongs to no
// namespace, because the envelope declares no default one.
std::string SimuladorPrueba::SobreLoginCms(const std::string& cms, bool in0Calificado) {
  // The first piece has to be a std::string, since + cannot join two character pointers.
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
             "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
             "xmlns:wsaa=\"http://wsaa.view.sua.dvadac.desein.afip.gov\"><soapenv:Body><wsaa:loginCms>") +
         (in0Calificado ? "<wsaa:in0>" : "<in0>") + cms + (in0Calificado ? "</wsaa:in0>" : "</in0>") +
         "</wsaa:loginCms></soapenv:Body></soapenv:Envelope>";
}

RespuestaHttp SimuladorPrueba::Post(const std::string& ruta, const std::string& soapAction,
                                    const std::string& cuerpo, bool produccion) const {
  if (produccion && !prod_) throw std::logic_error("SimuladorPrueba: started without a production instance");
  const sim::Simulador& s = produccion ? *prod_ : *homo_;
  httplib::SSLClient cliente("127.0.0.1", s.Puerto());
  // The server's certificate was issued by the fixture's own CA, which the system's store does not
  // hold, so verification needs this file.
  cliente.set_ca_cert_path(Ca().c_str());
  cliente.enable_server_certificate_verification(true);
  cliente.set_tcp_nodelay(true);
  cliente.set_read_timeout(std::chrono::seconds(30));
  const httplib::Headers cabeceras = {{"SOAPAction", soapAction}};
  RespuestaHttp r;
  const auto res = cliente.Post(ruta.c_str(), cabeceras, cuerpo, "text/xml; charset=\"utf-8\"");
  // Only a failed exchange ends here, leaving status at 0. An HTTP error such as a 500 with a SOAP
  // fault is an answer like any other and keeps its body.
  if (!res) {
    r.error = httplib::to_string(res.error());
    return r;
  }
  r.status = res->status;
  r.contentType = res->get_header_value("Content-Type");
  r.cuerpo = res->body;
  return r;
}

Credenciales SimuladorPrueba::Login(const std::string& servicio, bool produccion) {
  const RespuestaHttp r =
      Post(kRutaWSAA, "\"\"", SobreLoginCms(FirmarCms(TicketRequest(servicio))), produccion);
  pugi::xml_document sobre;
  sobre.load_string(r.cuerpo.c_str());
  // The ticket is an XML document carried as escaped text inside the envelope, hence the second
  // parse. Matching by local name makes the prefix irrelevant.
  const std::string ticket = sobre.select_node("//*[local-name()='loginCmsReturn']").node().child_value();
  pugi::xml_document doc;
  // When the exchange failed or the answer is a fault, no loginCmsReturn is found, the ticket is
  // empty and loading it fails too. The message prefers the transport error and otherwise shows
  // the body with the fault.
  if (r.status != 200 || !doc.load_string(ticket.c_str())) {
    throw std::runtime_error("SimuladorPrueba::Login: " + (r.error.empty() ? r.cuerpo : r.error));
  }
  const pugi::xml_node credenciales = doc.child("loginTicketResponse").child("credentials");
  return {credenciales.child_value("token"), credenciales.child_value("sign")};
}

SimuladorPrueba::SimuladorPrueba(OpcionesSimulador opciones) : opciones_(std::move(opciones)) {
  const sim::Certificados& base = CertificadosDelProceso(opciones_.cuit);
  const fs::path certs = carpeta_ / "certs";
  fs::create_directories(certs);
  // The values are positional and must follow the field order of sim::Certificados. Each fixture
  // works on copies, so a test that alters its files leaves the process-wide set alone.
  certs_ = {Copiar(base.caCert, certs),
            Copiar(base.caKey, certs),
            Copiar(base.servidorCert, certs),
            Copiar(base.servidorKey, certs),
            Copiar(base.contribuyenteCert, certs),
            Copiar(base.contribuyenteKey, certs)};

  sim::Opciones o;
  o.servidorCert = certs_.servidorCert;
  o.servidorKey = certs_.servidorKey;
  o.caContribuyentes = certs_.caCert;
  o.cuit = std::stoll(opciones_.cuit);
  o.comprobantes = opciones_.comprobantes;
  o.duracionTicket = opciones_.duracionTicket;
  o.dhDebil = opciones_.dhDebil;
  o.hoy = opciones_.hoy;
  o.log = LogHomo();
  homo_ = std::make_unique<sim::Simulador>(o);
  homo_->Iniciar();
  // The second instance reuses the same options, seeded vouchers and fixed day included; only the
  // produccion flag and the log file differ.
  if (opciones_.dosInstancias) {
    o.produccion = true;
    o.log = LogProd();
    prod_ = std::make_unique<sim::Simulador>(o);
    prod_->Iniciar();
  }
}

// Members go in reverse order of declaration: the instances first, then the folder with their
// certificates and logs. Moving carpeta_ below them would remove the files first.
SimuladorPrueba::~SimuladorPrueba() = default;

sim::Simulador& SimuladorPrueba::Prod() {
  if (!prod_)
    throw std::logic_error("SimuladorPrueba: started without a production instance (dosInstancias)");
  return *prod_;
}

// Each call writes the same file again, so it may be called repeatedly; the key ends up readable
// and writable by its owner alone.
fs::path SimuladorPrueba::ClaveAjena() const {
  fs::path destino = carpeta_ / "certs" / "ajena.key";
  fs::copy_file(DataPath("simulador/claves/ajena.key"), destino, fs::copy_options::overwrite_existing);
  fs::permissions(destino, fs::perms::owner_read | fs::perms::owner_write);
  return destino;
}

fs::path SimuladorPrueba::CertificadoConFechas(const std::string& nombre, std::chrono::seconds desde,
                                               std::chrono::seconds hasta) const {
  // Works for both PEM readers because they take the same four arguments; the return type follows
  // the reader, X509* or EVP_PKEY*, and the caller must free the object.
  const auto leer = [](const fs::path& archivo, auto lector) {
    FILE* f = std::fopen(archivo.c_str(), "r");
    if (f == nullptr) throw std::runtime_error("cannot open " + archivo.string());
    auto* objeto = lector(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (objeto == nullptr) throw std::runtime_error("cannot read " + archivo.string());
    return objeto;
  };
  X509* cert = leer(Certificado(), PEM_read_X509);
  EVP_PKEY* claveCa = leer(certs_.caKey, PEM_read_PrivateKey);
  // The offsets are seconds from now and may be negative: -48h is passed as -172800.
  X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(desde.count()));
  X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(hasta.count()));
  // Signing comes after the dates because the signature covers them. X509_sign returns the
  // signature's size, or 0 on failure.
  const bool firmado = X509_sign(cert, claveCa, EVP_sha256()) > 0;
  fs::path destino = carpeta_ / "certs" / nombre;
  FILE* f = firmado ? std::fopen(destino.c_str(), "w") : nullptr;
  const bool escrito = f != nullptr && PEM_write_X509(f, cert) == 1;
  if (f != nullptr) std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(claveCa);
  // One check, made after both objects are freed, covers a failure to sign, to open and to write.
  if (!escrito) throw std::runtime_error("cannot write " + destino.string());
  return destino;
}

fs::path SimuladorPrueba::EscribirIni(const fs::path& carpeta, const IniSimulador& ini) const {
  const sim::Simulador& prod = prod_ ? *prod_ : *homo_;
  std::string texto = "[Validacion]\n";
  texto += "Certificado=" + (ini.certificado.empty() ? Certificado() : ini.certificado).string() + "\n";
  texto += "Clave=" + (ini.clave.empty() ? Clave() : ini.clave).string() + "\n";
  texto += "CUIT=" + (ini.cuit.empty() ? Cuit() : ini.cuit) + "\n";
  texto += std::string("HOMO=") + (ini.homo ? "1" : "0") + "\n";
  texto += "[Servicios]\n";
  texto += "WSAAHomo=" + homo_->Host() + "\n";
  texto += "WSAAProd=" + prod.Host() + "\n";
  texto += "WSWHomo=" + homo_->Host() + "\n";
  texto += "WSWProd=" + prod.Host() + "\n";
  texto += "CA=" + (ini.ca.empty() ? Ca() : ini.ca).string() + "\n";
  texto += "Timeout=" + std::to_string(ini.timeout) + "\n";
  if (ini.conexiones > 0) texto += "Conexiones=" + std::to_string(ini.conexiones) + "\n";
  // Zero is a real setting here and is written as "Reintentos=0"; only a negative value leaves the
  // key out, unlike Conexiones, where 0 does.
  if (ini.reintentos >= 0) texto += "Reintentos=" + std::to_string(ini.reintentos) + "\n";
  fs::path archivo = carpeta / "Ocelar.ini";
  WriteFile(archivo, texto);
  return archivo;
}

}  // namespace ocelar::test
