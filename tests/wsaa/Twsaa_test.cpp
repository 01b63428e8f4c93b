/*
 * Logs in with Twsaa against a TLS server run by the test, which sends back whatever status and
 * body Responder last stored. Each login signs a request with the openssl tool, posts it to that
 * server and reads the ticket out of the answer. Success is 0xFFFF with a new token and sign;
 * failure is 0 with an error code and description, and the earlier ticket is kept. The server's
 * record of requests shows what was sent, or that nothing was. The last test skips Twsaa and calls
 * the SOAP binding directly.
 */
#include "wsaa/Twsaa.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "platform/PruebaTls.h"
#include "platform/Runtime.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/THTTPRIO.h"
#include "platform/soap/XmlNames.h"
#include "wsaa/LoginCms1.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

// The escaped login ticket response inside a loginCms answer.
std::string RespuestaLogin(const std::string& ticket) {
  // Each character is looked at once, so the ampersands added by the escaping are not escaped
  // again. The ticket has to travel as text: put in as elements it is refused, as a case further
  // down shows.
  std::string escapado;
  for (char c : ticket) {
    if (c == '<') {
      escapado += "&lt;";
    } else if (c == '>') {
      escapado += "&gt;";
    } else if (c == '&') {
      escapado += "&amp;";
    } else {
      escapado += c;
    }
  }
  return test::SobreSoap(
      "<loginCmsResponse xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\"><loginCmsReturn>" + escapado +
      "</loginCmsReturn></loginCmsResponse>");
}

// Token and sign go in as they are, so a caller must pass text that needs no escaping in XML.
std::string Ticket(const std::string& token, const std::string& sign) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<loginTicketResponse "
         "version=\"1.0\"><header>"
         "<source>CN=wsaahomo</source><uniqueId>1</uniqueId></header><credentials><token>" +
         token + "</token><sign>" + sign + "</sign></credentials></loginTicketResponse>";
}

// A WSAA stand-in whose answers the test sets, with a test PKI and a private temporary folder.
class TwsaaTest : public ::testing::Test {
 protected:
  // Registers the binding's types before any test logs in, and makes the keys once for the suite.
  // The server's certificate is issued for the loopback address by ca_, the authority that SetUp
  // puts in the settings.
  static void SetUpTestSuite() {
    RegistrarLoginCms1();
    pki_ = new test::TempDir();
    ca_ = test::CrearCa(pki_->Path(), "ca");
    servidor_ = test::CrearCertificado(pki_->Path(), "srv", ca_, "/CN=127.0.0.1", "IP:127.0.0.1");
    contribuyente_ = test::CrearCertificado(pki_->Path(), "contribuyente", ca_, "/CN=prueba", "");
  }
  static void TearDownTestSuite() {
    delete pki_;
    pki_ = nullptr;
  }

  void SetUp() override {
    servicios.CA = ca_.cert.string();
    servicios.OpenSSL = "openssl";
    servicios.Timeout = 10;
    fs::create_directory(temporales_);
    setenv("TMPDIR", temporales_.c_str(), 1);
    // The handler runs on the server's threads while the test thread may be storing the next
    // answer, hence the lock.
    wsaa_ = std::make_unique<test::ServidorTls>(servidor_,
                                                [this](const httplib::Request&, httplib::Response& res) {
                                                  const std::lock_guard<std::mutex> lock(mutex_);
                                                  res.status = status_;
                                                  res.set_content(cuerpo_, "text/xml; charset=utf-8");
                                                });
  }
  void TearDown() override {
    // Must come first: the handler uses mutex_, status_ and cuerpo_, which are declared after
    // wsaa_ and would otherwise be destroyed while the server still existed.
    wsaa_.reset();
    EXPECT_TRUE(fs::is_empty(temporales_)) << "a temporary file outlived the login";
    unsetenv("TMPDIR");
  }

  // The answer stays in force for every later request until the next call, so set it before Login.
  void Responder(int status, std::string cuerpo) {
    const std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    cuerpo_ = std::move(cuerpo);
  }

  // Returns 0xFFFF for a login and 0 for a failure; the reason is then in the object's error pair.
  std::uint16_t Login(Twsaa& w, const std::string& url) {
    return w.login(contribuyente_.cert.string(), contribuyente_.key.string(), url, "wsfe");
  }
  std::string Url() const { return wsaa_->Url(kRutaWSAA); }

  static test::TempDir* pki_;
  static test::ParClave ca_, servidor_, contribuyente_;
  test::TempDir dir_;
  const fs::path temporales_ = dir_ / "tmp";
  std::unique_ptr<test::ServidorTls> wsaa_;
  std::vector<std::string> mensajes_;
  ScopedMessageSink sink_{[this](const std::string& m) { mensajes_.push_back(m); }};
  // What each Twsaa of the test is made with.
  ConfiguracionServicios servicios;

 private:
  // Guards status_ and cuerpo_, which the test thread writes and the server's threads read.
  std::mutex mutex_;
  int status_ = 200;
  std::string cuerpo_;
};
test::TempDir* TwsaaTest::pki_ = nullptr;
test::ParClave TwsaaTest::ca_;
test::ParClave TwsaaTest::servidor_;
test::ParClave TwsaaTest::contribuyente_;

TEST_F(TwsaaTest, RequestHasTheWireShapeAndItsBodyValidatesAgainstTheSchema) {
  Responder(200, RespuestaLogin(Ticket("T", "S")));
  Twsaa w(servicios);
  // ASSERT, since without a login there may be no request to look at below.
  ASSERT_EQ(Login(w, Url()), 0xFFFF) << w.Get_ErrorDesc();
  const auto recibidos = wsaa_->Recibidos();
  ASSERT_EQ(recibidos.size(), 1u);
  EXPECT_EQ(recibidos[0].path, kRutaWSAA);
  EXPECT_EQ(recibidos[0].soapAction, "\"\"");
  EXPECT_EQ(recibidos[0].contentType, "text/xml; charset=\"utf-8\"");

  pugi::xml_document sobre;
  ASSERT_TRUE(sobre.load_string(recibidos[0].body.c_str()));
  EXPECT_EQ(soap::NamespaceUri(sobre.document_element()), soap::kSoapEnvNamespace);
  pugi::xml_document solo;
  // From the envelope to its first child and that one's first child, so it reaches the operation
  // only while no header stands before the body.
  const pugi::xml_node operacion = sobre.document_element().first_child().first_child();
  solo.append_copy(operacion);
  // The element's namespace is declared on itself, so the copy stands alone.
  solo.save_file((dir_ / "loginCms.xml").c_str());
  // The schema check would not necessarily object to an empty value, so the presence of the signed
  // text is checked apart.
  EXPECT_FALSE(std::string(operacion.child("in0").text().get()).empty());

  ProcessOptions o;
  // Keeps what xmllint prints, so that a failure shows which rule of the schema was broken.
  o.captureOutput = true;
  const ProcessResult xmllint =
      RunProcess({"xmllint", "--noout", "--schema", test::AfipPath("wsaa.xsd").string(),
                  (dir_ / "loginCms.xml").string()},
                 o);
  EXPECT_EQ(xmllint.exitCode, 0) << xmllint.output << "\n" << recibidos[0].body;
}

TEST_F(TwsaaTest, OutcomeAndErrorPairByAnswer) {
  struct Caso {
    const char* nombre;
    int status;
    std::string cuerpo;
    std::uint16_t resultado;
    std::int32_t codigo;
    std::string descripcion;  // exact, or a fragment when parcial
    // For descriptions that have other text around the part that matters here; the rest must match
    // to the letter.
    bool parcial = false;
    std::string token = "", sign = "";
  };
  // A fault code becomes the error code only when it is all digits and fits in 32 signed bits:
  // "600" gives 600, while "99999999999", "-5" and "ns1:cms.cert.untrusted" give -1. Failures that
  // are not faults give -1 as well. In each of these the description still says what went wrong.
  const std::vector<Caso> casos = {
      {"ticket", 200, RespuestaLogin(Ticket("T+/=", "S==")), 0xFFFF, 0, "", false, "T+/=", "S=="},
      {"ticket without token", 200,
       RespuestaLogin("<loginTicketResponse><credentials><sign>s</sign></credentials></loginTicketResponse>"),
       0, -1, "WSAA respondió un ticket de acceso sin token", true},
      {"fault with a qualified code", 500,
       test::FaultSoap("ns1:cms.cert.untrusted", "Certificado no emitido por AC de confianza"), 0, -1,
       "Certificado no emitido por AC de confianza"},
      {"fault with digits", 500, test::FaultSoap("600", "ValidacionDeToken: No aparecio CUIT"), 0, 600,
       "ValidacionDeToken: No aparecio CUIT"},
      {"fault with digits past 32 bits", 500, test::FaultSoap("99999999999", "grande"), 0, -1, "grande"},
      {"fault with a signed number", 500, test::FaultSoap("-5", "negativo"), 0, -1, "negativo"},
      {"declared fault type", 500,
       test::FaultSoap("ns1:xml.bad", "Documento mal formado", "<ns2:fault xmlns:ns2=\"urn:x\"/>"), 0, -1,
       "Documento mal formado"},
      {"HTTP error page", 503, "<html>mantenimiento</html>", 0, -1, "respondió HTTP 503", true},
      {"answer that is no envelope", 200, "mantenimiento", 0, -1, "no es XML bien formado", true},
      {"ticket that is not XML", 200, RespuestaLogin("<loginTicketResponse><credentials>"), 0, -1,
       "El texto no es XML bien formado", true},
      {"ticket of another kind", 200, RespuestaLogin("<loginTicketRequest/>"), 0, -1,
       "Node \"loginTicketResponse\" not found"},
      {"answer without loginCmsReturn", 200, test::SobreSoap("<loginCmsResponse/>"), 0, -1, "loginCmsReturn",
       true},
      {"ticket as markup instead of text", 200,
       test::SobreSoap(
           "<loginCmsResponse><loginCmsReturn><loginTicketResponse/></loginCmsReturn></loginCmsResponse>"),
       0, -1, "en lugar del texto del ticket", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Responder(c.status, c.cuerpo);
    // A new object per case, because a success leaves the error pair alone and a failure leaves
    // the ticket alone; a shared one would carry values over from the case before.
    Twsaa w(servicios);
    EXPECT_EQ(Login(w, Url()), c.resultado);
    EXPECT_EQ(w.Get_ErrorCode(), c.codigo);
    if (c.parcial) {
      EXPECT_NE(w.Get_ErrorDesc().find(c.descripcion), std::string::npos) << w.Get_ErrorDesc();
    } else {
      EXPECT_EQ(w.Get_ErrorDesc(), c.descripcion);
    }
    EXPECT_EQ(w.Get_Token(), c.token);
    EXPECT_EQ(w.Get_Sign(), c.sign);
  }
  EXPECT_TRUE(mensajes_.empty());

  // Beside the pair, the fault code's local part, by which a caller recognises a fault; none for other
  // failures.
  struct Falla {
    int status;
    std::string cuerpo, local;
  };
  // Shared by the three answers on purpose: the last must give an empty fault code right after
  // "600", so an old code may not survive a failure of another kind. The first shows that the
  // prefix before the colon is dropped.
  Twsaa w(servicios);
  for (const Falla& f :
       {Falla{500,
              test::FaultSoap("ns1:coe.alreadyAuthenticated",
                              "El CEE ya posee un TA valido para el acceso al WSN solicitado"),
              "coe.alreadyAuthenticated"},
        Falla{500, test::FaultSoap("600", "x"), "600"}, Falla{503, "<html/>", ""}}) {
    SCOPED_TRACE(f.local);
    Responder(f.status, f.cuerpo);
    EXPECT_EQ(Login(w, Url()), 0);
    EXPECT_EQ(w.Get_FaultCode(), f.local);
  }
}

TEST_F(TwsaaTest, FailedLoginKeepsTheEarlierTicketAndSuccessKeepsTheErrorPair) {
  Twsaa w(servicios);
  // Fills the error pair first, so there is something for the success that follows to leave in
  // place.
  Responder(500, test::FaultSoap("ns1:coe.notAuthorized", "Computador no autorizado a acceder al servicio"));
  EXPECT_EQ(Login(w, Url()), 0);
  Responder(200, RespuestaLogin(Ticket("T1", "S1")));
  EXPECT_EQ(Login(w, Url()), 0xFFFF);
  EXPECT_EQ(w.Get_ErrorCode(), -1) << "success leaves the error pair as it was";
  EXPECT_EQ(w.Get_ErrorDesc(), "Computador no autorizado a acceder al servicio");
  // The token here is good and the sign is not, as it holds an element instead of text. T1 staying
  // shows that the token is not replaced before the sign has been read too.
  Responder(200, RespuestaLogin("<loginTicketResponse><credentials><token>T2</token><sign><x/></sign>"
                                "</credentials></loginTicketResponse>"));
  EXPECT_EQ(Login(w, Url()), 0);
  EXPECT_EQ(w.Get_ErrorDesc(), "Element \"sign\" does not contain a single text node");
  EXPECT_EQ(w.Get_Token(), "T1");
  EXPECT_EQ(w.Get_Sign(), "S1");
}

TEST_F(TwsaaTest, EmptyUrlIsTheTestEndpointOfTheSettings) {
  // Only the host is set, yet the request must arrive at kRutaWSAA, so the path is added by the
  // code under test.
  servicios.WSAAHomo = wsaa_->Host();
  Responder(200, RespuestaLogin(Ticket("T", "S")));
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, ""), 0xFFFF) << w.Get_ErrorDesc();
  ASSERT_EQ(wsaa_->Recibidos().size(), 1u);
  EXPECT_EQ(wsaa_->Recibidos()[0].path, kRutaWSAA);
}

// Signing comes before the connection, so a tool that cannot start leaves the server without any
// request. The exception TOpenSSL raises does not leave login: it becomes the error pair, with
// code -1, and no separate message is shown.
TEST_F(TwsaaTest, AToolThatCannotStartFailsTheLoginOnceAndSendsNothing) {
  servicios.OpenSSL = (dir_ / "no-existe" / "openssl").string();
  Responder(200, RespuestaLogin(Ticket("T", "S")));
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, Url()), 0);
  EXPECT_TRUE(mensajes_.empty());
  EXPECT_EQ(w.Get_ErrorCode(), -1);
  const std::string desc = w.Get_ErrorDesc();
  // The errno line comes first; the tool's path, the system's text for the error and the name of
  // the setting follow somewhere after it.
  EXPECT_EQ(desc.rfind("Error 2\n", 0), 0u) << desc;
  EXPECT_NE(desc.find(servicios.OpenSSL), std::string::npos) << desc;
  EXPECT_NE(desc.find("No such file or directory"), std::string::npos) << desc;
  EXPECT_NE(desc.find("OpenSSL"), std::string::npos) << desc;
  EXPECT_TRUE(wsaa_->Recibidos().empty());
}

// An answer whose token or sign is missing or blank is no login: the earlier ticket stays, the pair says why.
TEST_F(TwsaaTest, AnAnswerWithoutTokenOrSignIsAFailedLogin) {
  Twsaa w(servicios);
  Responder(200, RespuestaLogin(Ticket("T1", "S1")));
  // Gives the object a ticket to lose; without it the checks of T1 and S1 below would prove
  // nothing.
  ASSERT_EQ(Login(w, Url()), 0xFFFF) << w.Get_ErrorDesc();
  struct Caso {
    const char* nombre;
    std::string respuesta;
    const char* falta;
  };
  // The token is looked at first, so a ticket lacking both is reported as lacking the token.
  // Whitespace alone counts as missing. The third field completes the fragment searched for, as in
  // "sin token".
  const Caso casos[] = {
      {"sin credenciales", "<loginTicketResponse><credentials/></loginTicketResponse>", "token"},
      {"token vacío", Ticket("", "S2"), "token"},
      {"token en blanco", Ticket(" \n ", "S2"), "token"},
      {"sin sign", "<loginTicketResponse><credentials><token>T2</token></credentials></loginTicketResponse>",
       "firma (sign)"},
      {"sign vacío", Ticket("T2", ""), "firma (sign)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Responder(200, RespuestaLogin(c.respuesta));
    EXPECT_EQ(Login(w, Url()), 0);
    EXPECT_EQ(w.Get_ErrorCode(), -1);
    EXPECT_NE(w.Get_ErrorDesc().find(std::string("sin ") + c.falta), std::string::npos) << w.Get_ErrorDesc();
    EXPECT_EQ(w.Get_Token(), "T1");
    EXPECT_EQ(w.Get_Sign(), "S1");
  }
}

TEST_F(TwsaaTest, ServerOfAnUnknownAuthorityGetsNothing) {
  // Holds the other authority's files, so it must stay alive until the login is over.
  test::TempDir otra;
  // The server still shows a certificate signed by ca_, which this authority did not issue. The
  // check fails during the TLS handshake, before the signed request is sent.
  servicios.CA = test::CrearCa(otra.Path(), "otra").cert.string();
  Twsaa w(servicios);
  EXPECT_EQ(Login(w, Url()), 0);
  EXPECT_EQ(w.Get_ErrorCode(), -1);
  EXPECT_NE(w.Get_ErrorDesc().find("no verificado"), std::string::npos) << w.Get_ErrorDesc();
  EXPECT_TRUE(wsaa_->Recibidos().empty());
}

TEST_F(TwsaaTest, BindingRaisesTheDeclaredFaultTypeAndRefusesWsdlMode) {
  HttpOptions o;
  // The binding is used here without Twsaa, so the authority has to be given to the connection by
  // hand.
  o.caFile = ca_.cert.string();
  THTTPRIO rio(o);
  Responder(500, test::FaultSoap("ns1:x", "declarada", "<ns2:fault xmlns:ns2=\"urn:x\"/>"));
  // The type of the exception follows from the detail element: with the declared one it is
  // `fault`, and without it, as in the next answer, a SoapFault carrying the fault's text.
  EXPECT_THROW(GetLoginCMS(false, Url(), &rio)->loginCms("x"), fault);
  Responder(500, test::FaultSoap("ns1:x", "otra"));
  try {
    GetLoginCMS(false, Url(), &rio)->loginCms("x");
    FAIL() << "no fault";
  } catch (const fault&) {
    FAIL() << "a fault without the declared detail is not `fault`";
  } catch (const SoapFault& f) {
    EXPECT_STREQ(f.what(), "otra");
  }
  // Tests that one bit alone, so other options set on the connection do not matter.
  EXPECT_EQ(rio.ConverterOptions & soDocument, static_cast<std::uint32_t>(soDocument));
  EXPECT_THROW(GetLoginCMS(true, "", &rio), ProtocolError);
  // The two loginCms calls account for both requests, so WSDL mode was refused without sending
  // anything.
  EXPECT_EQ(wsaa_->Recibidos().size(), 2u);
}

}  // namespace
}  // namespace ocelar
