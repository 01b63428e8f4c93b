// The WSAA login end to end: the real openssl tool, real TLS, and the project's simulator on 127.0.0.1.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/MessageSink.h"
#include "platform/PruebaTls.h"
#include "platform/Runtime.h"
#include "platform/Soap.h"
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
  pugi::xml_node copia = solo.append_copy(elemento);
  if (!copia.attribute("xmlns") && soap::NamespaceUri(elemento) != "" &&
      std::string_view(elemento.name()).find(':') == std::string_view::npos) {
    copia.append_attribute("xmlns") = soap::NamespaceUri(elemento).c_str();
  }
  const std::string_view nombre = elemento.name();
  if (const std::size_t dos = nombre.find(':'); dos != std::string_view::npos) {
    const std::string atributo = "xmlns:" + std::string(nombre.substr(0, dos));
    if (!copia.attribute(atributo.c_str())) copia.append_attribute(atributo.c_str()) = soap::NamespaceUri(elemento).c_str();
  }
  std::ostringstream out;
  solo.save(out, "", pugi::format_raw);
  return out.str();
}

// True when xmllint finds the file valid against WSAA's schema; the tool's words otherwise go to `salida`.
bool ValidaContraEsquema(const fs::path& archivo, std::string& salida) {
  ProcessOptions o;
  o.captureOutput = true;
  const ProcessResult r =
      RunProcess({"xmllint", "--noout", "--schema", test::DataPath("afip/wsaa.xsd").string(), archivo.string()}, o);
  salida = r.output;
  return r.exited && r.exitCode == 0;
}

class LoginSimuladorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistrarLoginCms1();
    servicios.CA = sim_.Ca().string();
    servicios.OpenSSL = "openssl";
    servicios.Timeout = 5;
    fs::create_directory(temporales_);
    setenv("TMPDIR", temporales_.c_str(), 1);
    // Ticket times are Argentina's wall clock whatever the machine's zone: a zone far east of it still logs in.
    setenv("TZ", "<+11>-11", 1);
    tzset();
  }
  void TearDown() override {
    EXPECT_TRUE(fs::is_empty(temporales_)) << "a temporary file outlived the login";
    unsetenv("TMPDIR");
    unsetenv("TZ");
    tzset();
  }

  std::uint16_t Login(Twsaa& w, const fs::path& cert, const fs::path& clave) {
    return w.login(cert.string(), clave.string(), sim_->UrlWSAA(), "wsfe");
  }

  // The fault string of the last answer of the simulated WSAA.
  std::string UltimoFaultString() {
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
  const fs::path temporales_ = dir_ / "tmp";
  std::vector<std::string> mensajes_;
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
  EXPECT_EQ(p.soapAction, "\"\"");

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
  test::WriteFile(dir_ / "respuesta.xml", ElementoDelCuerpo(p.respuesta));
  EXPECT_TRUE(ValidaContraEsquema(dir_ / "respuesta.xml", salida)) << salida;
}

TEST_F(LoginSimuladorTest, FailuresGiveFalseAndTheFaultsPair) {
  const fs::path claveConFrase = dir_ / "con-frase.key";
  test::Openssl({"pkey", "-in", sim_.Clave().string(), "-aes256", "-passout", "pass:secreta", "-out",
                 claveConFrase.string()});
  struct Caso {
    const char* nombre;
    fs::path clave;
  };
  for (const Caso& c : std::vector<Caso>{{"key of another certificate", sim_.ClaveAjena()},
                                         {"key protected by a pass phrase", claveConFrase}}) {
    SCOPED_TRACE(c.nombre);
    const auto inicio = std::chrono::steady_clock::now();
    Twsaa w(servicios);
    EXPECT_EQ(Login(w, sim_.Certificado(), c.clave), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s) << "the signing waited for input";
    EXPECT_EQ(w.Get_ErrorCode(), -1);
    EXPECT_EQ(w.Get_ErrorDesc(), UltimoFaultString());
    EXPECT_FALSE(w.Get_ErrorDesc().empty());
    EXPECT_EQ(w.Get_Token(), "");
  }
  EXPECT_TRUE(mensajes_.empty());
}

TEST_F(LoginSimuladorTest, FaultCodeOfDigitsIsThatNumber) {
  sim_->FijarFaultSoap("500", "Error interno del servidor");
  sim_->FijarFalla(sim::Falla::FaultSoap, 1, "wsaa");
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0);
  EXPECT_EQ(w.Get_ErrorCode(), 500);
  EXPECT_EQ(w.Get_ErrorDesc(), "Error interno del servidor");
}

TEST_F(LoginSimuladorTest, MissingToolShowsErrorTwoAndThenTheFault) {
  servicios.OpenSSL = (dir_ / "sin-openssl" / "openssl").string();
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, sim_.Certificado(), sim_.Clave()), 0);
  EXPECT_EQ(mensajes_, std::vector<std::string>{"Error 2"});
  EXPECT_EQ(w.Get_ErrorCode(), -1);
  EXPECT_EQ(w.Get_ErrorDesc(), UltimoFaultString());
  EXPECT_EQ(sim_->CantidadPeticiones("loginCms"), 1u);
}

TEST_F(LoginSimuladorTest, ServerCertificateOfAnUnknownAuthoritySendsNothing) {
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
  explicit CarpetaActual(const fs::path& nueva) : anterior_(fs::current_path()) { fs::current_path(nueva); }
  ~CarpetaActual() { fs::current_path(anterior_); }
  CarpetaActual(const CarpetaActual&) = delete;
  CarpetaActual& operator=(const CarpetaActual&) = delete;

 private:
  fs::path anterior_;
};

TEST_F(LoginSimuladorTest, PathsWithBlanksOrALeadingDash) {
  fs::create_directories(dir_ / "mis certificados");
  fs::copy_file(sim_.Certificado(), dir_ / "mis certificados" / "el certificado.crt");
  fs::copy_file(sim_.Clave(), dir_ / "mis certificados" / "la clave.key");
  fs::copy_file(sim_.Certificado(), dir_ / "-signer");
  fs::copy_file(sim_.Clave(), dir_ / "-nodetach");
  struct Caso {
    fs::path cert, clave;
  };
  const CarpetaActual aqui(dir_.Path());
  for (const Caso& c : std::vector<Caso>{{dir_ / "mis certificados" / "el certificado.crt",
                                          dir_ / "mis certificados" / "la clave.key"},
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
