// The WSAA login end to end: the real openssl tool, real TLS, and the project's simulator on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/MessageSink.h"
#include "platform/PruebaTls.h"
#include "platform/Runtime.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/XmlNames.h"
#include "support/SimuladorPrueba.h"
#include "wsaa/LoginCms1.h"
#include "wsaa/Twsaa.h"
#include "wsaa/uXmlObject.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The body's element of an envelope, as a document of its own (its namespaces declared on itself).
std::string ElementoDelCuerpo(const std::string& sobre) {
  pugi::xml_document doc;
  const pugi::xml_node elemento = soap::ReadEnvelope(sobre, doc);
  pugi::xml_document solo;
  // Copying takes the element's own attributes but not the declarations on its ancestors, such as
  // those on the Envelope. The two steps below put back the one its name depends on; otherwise a
  // schema check would see the element in no namespace.
  pugi::xml_node copia = solo.append_copy(elemento);
  if (!copia.attribute("xmlns") && soap::NamespaceUri(elemento) != "" &&
      std::string_view(elemento.name()).find(':') == std::string_view::npos) {
    copia.append_attribute("xmlns") = std::string(soap::NamespaceUri(elemento)).c_str();
  }
  const std::string_view nombre = elemento.name();
  // For a prefixed name the declaration must use the same prefix: "ns1:respuesta" has its colon at
  // 3, so the attribute is "xmlns:ns1". One already on the element is left as it is.
  if (const std::size_t dos = nombre.find(':'); dos != std::string_view::npos) {
    const std::string atributo = "xmlns:" + std::string(nombre.substr(0, dos));
    if (!copia.attribute(atributo.c_str()))
      copia.append_attribute(atributo.c_str()) = std::string(soap::NamespaceUri(elemento)).c_str();
  }
  std::ostringstream out;
  // Raw format adds no indentation, so the text inside the elements stays as it was received.
  solo.save(out, "", pugi::format_raw);
  return out.str();
}

// True when xmllint finds the file valid against WSAA's schema; the tool's words otherwise go to `salida`.
bool ValidaContraEsquema(const fs::path& archivo, std::string& salida) {
  ProcessOptions o;
  o.captureOutput = true;
  const ProcessResult r = RunProcess(
      {"xmllint", "--noout", "--schema", test::AfipPath("wsaa.xsd").string(), archivo.string()}, o);
  // Set on success as well, so a caller can print it without asking which case it was.
  salida = r.output;
  return r.exited && r.exitCode == 0;
}

// Gives each test its own running simulator, a scratch folder and a configuration that trusts the
// simulator's CA. A test may change servicios before it makes its Twsaa. TMPDIR points to a
// separate empty folder during the test, which lets TearDown detect files left behind by a login.
class LoginSimuladorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistrarLoginCms1();
    servicios.CA = sim_.Ca().string();
    servicios.OpenSSL = "openssl";
    servicios.Timeout = 5;
    fs::create_directory(temporales_);
    // Set only now, after sim_ and dir_ have made their own folders, so those do not land in the
    // folder that must end up empty.
    setenv("TMPDIR", temporales_.c_str(), 1);
    // Ticket times are Argentina's wall clock whatever the machine's zone: a zone far east of it still logs
    // in.
    setenv("TZ", "<+11>-11", 1);
    // Makes the C library take up the new TZ. The sign in a POSIX zone is reversed: -11 means
    // eleven hours ahead of UTC, fourteen ahead of Argentina.
    tzset();
  }
  void TearDown() override {
    // Has to run before dir_ is destroyed, since that would remove any leftover along with the
    // folder.
    EXPECT_TRUE(fs::is_empty(temporales_)) << "a temporary file outlived the login";
    unsetenv("TMPDIR");
    unsetenv("TZ");
    tzset();
  }

  // The tests expect 0xFFFF for a login that succeeded and 0 for one that failed.
  std::uint16_t Login(Twsaa& w, const fs::path& cert, const fs::path& clave) {
    return w.login(cert.string(), clave.string(), sim_->UrlWSAA(), "wsfe");
  }

  // The fault string of the last answer of the simulated WSAA.
  std::string UltimoFaultString() {
    // Reading an envelope that holds a fault raises SoapFault, so the catch is the normal way out.
    // The texts in parentheses stand for the other cases and show up in a failed comparison.
    const auto peticiones = sim_->Peticiones();
    if (peticiones.empty()) return "(sin peticiones)";
    pugi::xml_document doc;
    try {
      soap::ReadEnvelope(peticiones.back().respuesta, doc);
    } catch (const SoapFault& f) {
      return f.FaultString();
    }
    return "(sin fault)";
  }

  test::SimuladorPrueba sim_;
  test::TempDir dir_;
  // Initialised from dir_, so it must stay declared after it.
  const fs::path temporales_ = dir_ / "tmp";
  std::vector<std::string> mensajes_;
  // Collects messages sent to the sink; the tests expect none, because a failed login reports
  // through Get_ErrorDesc. Declared after mensajes_ so that it is destroyed before the vector it
  // writes to.
  ScopedMessageSink sink_{[this](const std::string& m) { mensajes_.push_back(m); }};
  // What each Twsaa of the test is made with.
  ConfiguracionServicios servicios;
};

TEST_F(LoginSimuladorTest, SuccessfulLoginGivesTheSimulatorsTicket) {
  Twsaa w(servicios);
  ASSERT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0xFFFF) << w.Get_ErrorDesc();
  const auto peticiones = sim_->Peticiones();
  ASSERT_EQ(peticiones.size(), 1u);
  const sim::Peticion& p = peticiones[0];
  EXPECT_EQ(p.operacion, "loginCms");
  // The header's value is the two quote characters themselves, an empty quoted string.
  EXPECT_EQ(p.soapAction, "\"\"");

  // The expected token and sign are taken from the answer the simulator recorded, not from Twsaa,
  // so the comparison does not rest on the client's own parsing. The nodes point into doc, which
  // has to outlive them.
  pugi::xml_document doc;
  const pugi::xml_node respuesta = soap::ReadEnvelope(p.respuesta, doc);
  TRespTicketAcceso ticket(respuesta.first_child().text().get());
  EXPECT_FALSE(ticket.token().empty());
  EXPECT_EQ(w.Get_Token(), ticket.token());
  EXPECT_EQ(w.Get_Sign(), ticket.sign());
  EXPECT_EQ(w.Get_ErrorCode(), 0);
  EXPECT_TRUE(mensajes_.empty());

  // The simulator's answer as WSAA's schema describes it (the client's request is checked in Twsaa_test).
  std::string salida;
  // Written directly in dir_ and not in its tmp folder, which TearDown expects to find empty.
  test::WriteFile(dir_ / "respuesta.xml", ElementoDelCuerpo(p.respuesta));
  EXPECT_TRUE(ValidaContraEsquema(dir_ / "respuesta.xml", salida)) << salida;
}

// Each case spoils one thing about the certificate or the key and lists fragments the error must
// contain, among them the path or name of the file to blame. The simulator is shared by all the
// cases, so a request count of 0 after each one also covers those before it.
TEST_F(LoginSimuladorTest, CertificateAndKeyThatCannotSignFailBeforeAnythingIsSent) {
  // The taxpayer's own key, encrypted: it matches the certificate, so the pass phrase is the only
  // obstacle.
  const fs::path claveConFrase = dir_ / "con-frase.key";
  test::Openssl({"pkey", "-in", sim_.Clave().string(), "-aes256", "-passout", "pass:secreta", "-out",
                 claveConFrase.string()});
  // Both keep the taxpayer's key and CA, so the dates alone can cause the refusal: one validity
  // ended a day ago, the other starts in a day.
  const fs::path vencido = sim_.CertificadoConFechas("vencido.crt", -48h, -24h);
  const fs::path futuro = sim_.CertificadoConFechas("futuro.crt", 24h, 48h);
  const fs::path noEsCertificado = dir_ / "texto.crt";
  test::WriteFile(noEsCertificado, "no es un certificado\n");
  const fs::path carpeta = dir_.Path();
  struct Caso {
    const char* nombre;
    fs::path cert, clave;
    std::vector<std::string> enMensaje;
  };
  for (const Caso& c : std::vector<Caso>{
           {"certificate missing",
            dir_ / "no-existe.crt",
            sim_.Clave(),
            {"No se encontró el archivo del certificado", (dir_ / "no-existe.crt").string()}},
           {"key missing",
            sim_.Certificado(),
            dir_ / "no-existe.key",
            {"No se encontró el archivo de la clave privada", (dir_ / "no-existe.key").string()}},
           {"a folder for the key",
            sim_.Certificado(),
            carpeta,
            {"no es un archivo común", carpeta.string()}},
           {"not a certificate", noEsCertificado, sim_.Clave(), {"no contiene un certificado", "texto.crt"}},
           {"a certificate for the key",
            sim_.Certificado(),
            sim_.Certificado(),
            {"no contiene una clave privada", sim_.Certificado().string()}},
           {"key of another certificate",
            sim_.Certificado(),
            sim_.ClaveAjena(),
            {"La clave privada " + sim_.ClaveAjena().string() + " no corresponde al certificado " +
             sim_.Certificado().string()}},
           {"key protected by a pass phrase",
            sim_.Certificado(),
            claveConFrase,
            {"con-frase.key", "está protegida con una frase de contraseña"}},
           {"expired certificate",
            vencido,
            sim_.Clave(),
            {"vencido.crt", "está vencido: válido del ", " UTC al "}},
           {"certificate not valid yet",
            futuro,
            sim_.Clave(),
            {"futuro.crt", "todavía no es válido: válido del "}},
       }) {
    SCOPED_TRACE(c.nombre);
    const auto inicio = std::chrono::steady_clock::now();
    Twsaa w(servicios);
    EXPECT_EQ(Login(w, c.cert, c.clave), 0);
    // A tool asking for the pass phrase would hang with nobody to type it; the limit turns such a
    // wait into a failure.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s) << "the check waited for input";
    EXPECT_EQ(w.Get_ErrorCode(), -1);
    for (const std::string& parte : c.enMensaje) EXPECT_THAT(w.Get_ErrorDesc(), ::testing::HasSubstr(parte));
    EXPECT_EQ(w.Get_Token(), "");
    EXPECT_EQ(sim_->CantidadPeticiones("loginCms"), 0u);
  }
  EXPECT_TRUE(mensajes_.empty());
}

// Compares the expiry shown in the error with the one openssl prints for the same file, so a time
// zone slip would be noticed: SetUp has set the local zone to UTC+11, while the message must be in
// UTC.
TEST_F(LoginSimuladorTest, DatesOfACertificateOutOfItsValidityAreTheCertificates) {
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.CertificadoConFechas("vencido.crt", -48h, -24h), sim_.Clave()), 0);
  // The dates as the certificate holds them, read back by the tool itself.
  ProcessOptions o;
  o.captureOutput = true;
  const ProcessResult r = RunProcess({"openssl", "x509", "-noout", "-enddate", "-dateopt", "iso_8601", "-in",
                                      (sim_.Carpeta() / "certs" / "vencido.crt").string()},
                                     o);
  ASSERT_TRUE(r.exited && r.exitCode == 0) << r.output;
  // "notAfter=2026-12-20 04:39:52Z" -> "20/12/2026 04:39:52 UTC"
  const std::string iso = r.output.substr(r.output.find('=') + 1, 20);
  // Picks the parts by position in "2026-12-20 04:39:52Z": day at 8, month at 5, year at 0 and the
  // time's eight characters at 11. The final Z is left out and " UTC" takes its place.
  const std::string esperada =
      iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11, 8) + " UTC";
  EXPECT_THAT(w.Get_ErrorDesc(), ::testing::EndsWith(" al " + esperada));
}

TEST_F(LoginSimuladorTest, AToolThatStillSignsNothingHasItsWordsShownWithTheServicesAnswer) {
  const fs::path herramienta = dir_ / "falla.sh";
  test::WriteFile(herramienta, "#!/bin/sh\necho 'unable to load signing key file' >&2\nexit 3\n");
  // A file written by WriteFile is not executable by itself, and the login has to be able to start
  // this one.
  fs::permissions(herramienta, fs::perms::owner_all);
  servicios.OpenSSL = herramienta.string();
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0);
  EXPECT_EQ(w.Get_ErrorCode(), -1);
  EXPECT_EQ(w.Get_ErrorDesc(), UltimoFaultString() + "\nopenssl: unable to load signing key file");
  EXPECT_EQ(sim_->CantidadPeticiones("loginCms"), 1u);
  EXPECT_TRUE(mensajes_.empty());
}

// A fault code made of digits becomes the error code itself, here 500, and the description is the
// fault string alone. The other failures whose code is checked in these tests give -1.
TEST_F(LoginSimuladorTest, FaultCodeOfDigitsIsThatNumber) {
  sim_->FijarFaultSoap("500", "Error interno del servidor");
  sim_->FijarFalla(sim::Falla::FaultSoap, 1, "wsaa");
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0);
  EXPECT_EQ(w.Get_ErrorCode(), 500);
  EXPECT_EQ(w.Get_ErrorDesc(), "Error interno del servidor");
}

TEST_F(LoginSimuladorTest, AMissingToolFailsTheLoginWithOneMessageAndSendsNothing) {
  // The folder sin-openssl is not created, so starting the tool fails with ENOENT, which is 2 on
  // Linux and opens the message.
  servicios.OpenSSL = (dir_ / "sin-openssl" / "openssl").string();
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0);
  EXPECT_TRUE(mensajes_.empty());
  EXPECT_EQ(w.Get_ErrorCode(), -1);
  // rfind with position 0 can match only at the start, so this requires the description to begin
  // with that text; whatever follows it is free.
  EXPECT_EQ(
      w.Get_ErrorDesc().rfind("Error 2\nNo se pudo ejecutar la herramienta de firma " + servicios.OpenSSL, 0),
      0u)
      << w.Get_ErrorDesc();
  EXPECT_EQ(sim_->CantidadPeticiones("loginCms"), 0u);
}

TEST_F(LoginSimuladorTest, ServerCertificateOfAnUnknownAuthoritySendsNothing) {
  // Replaces the CA that issued the simulator's certificate with an unrelated one. Verification
  // then fails during the TLS handshake, before any HTTP request, so the simulator records nothing
  // at all.
  servicios.CA = test::CrearCa(dir_.Path(), "otra-ca").cert.string();
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0);
  EXPECT_EQ(w.Get_ErrorCode(), -1);
  EXPECT_NE(w.Get_ErrorDesc().find("no verificado"), std::string::npos) << w.Get_ErrorDesc();
  EXPECT_TRUE(sim_->Peticiones().empty());
}

// Restores the current folder on the way out.
class CarpetaActual {
 public:
  // The old folder is saved in the initialiser, before the body changes it.
  explicit CarpetaActual(const fs::path& nueva) : anterior_(fs::current_path()) { fs::current_path(nueva); }
  ~CarpetaActual() { fs::current_path(anterior_); }
  CarpetaActual(const CarpetaActual&) = delete;
  CarpetaActual& operator=(const CarpetaActual&) = delete;

 private:
  fs::path anterior_;
};

// Paths must reach the openssl tool as single arguments and as file names. A blank would split
// them in a shell, and "-signer" and "-nodetach" are also spelled like options of its cms command.
TEST_F(LoginSimuladorTest, PathsWithBlanksOrALeadingDash) {
  fs::create_directories(dir_ / "mis certificados");
  fs::copy_file(sim_.Certificado(), dir_ / "mis certificados" / "el certificado.crt");
  fs::copy_file(sim_.Clave(), dir_ / "mis certificados" / "la clave.key");
  fs::copy_file(sim_.Certificado(), dir_ / "-signer");
  fs::copy_file(sim_.Clave(), dir_ / "-nodetach");
  struct Caso {
    fs::path cert, clave;
  };
  // The dashed names are relative and resolve only from this folder. As a local it is destroyed
  // before the fixture's dir_, so the process has left the folder by the time it is removed.
  const CarpetaActual aqui(dir_.Path());
  for (const Caso& c : std::vector<Caso>{
           {dir_ / "mis certificados" / "el certificado.crt", dir_ / "mis certificados" / "la clave.key"},
           {"-signer", "-nodetach"}}) {
    SCOPED_TRACE(c.cert.string());
    sim_->OlvidarTickets();  // a second ticket for the same certificate would be refused as already issued
    Twsaa w(servicios);
    EXPECT_EQ(Login(w, c.cert, c.clave), 0xFFFF) << w.Get_ErrorDesc();
    EXPECT_FALSE(w.Get_Token().empty());
  }
}

}  // namespace
}  // namespace ocelar
