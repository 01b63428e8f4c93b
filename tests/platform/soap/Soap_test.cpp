/*
 * Covers the SOAP layer from the inside out: reading and writing envelopes, resolving XML
 * namespaces, the two registries, and finally THTTPRIO exchanging messages with a local HTTPS
 * server. ReadEnvelope fills a document that the caller owns and returns a node inside it, so the
 * document has to live as long as the node is used. Failures fall into three kinds kept apart
 * throughout: SoapFault for a fault sent by the service, ProtocolError for an answer that is no
 * SOAP envelope, and TransportError for an HTTP status that rules the answer out.
 */
#include "platform/soap/Envelope.h"
#include "platform/soap/InvRegistry.h"
#include "platform/soap/RemClassRegistry.h"
#include "platform/soap/THTTPRIO.h"
#include "platform/soap/XmlNames.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/PruebaTls.h"

namespace ocelar {
namespace {

constexpr const char* kEnv = "http://schemas.xmlsoap.org/soap/envelope/";

// Builds an envelope under any prefix. Sobre("S", b) opens with S:Envelope and declares xmlns:S,
// while an empty prefix gives plain names and declares the SOAP namespace as the default one.
std::string Sobre(const std::string& prefijo, const std::string& body) {
  const std::string p = prefijo.empty() ? "" : prefijo + ":";
  const std::string x = prefijo.empty() ? "xmlns" : "xmlns:" + prefijo;
  return "<" + p + "Envelope " + x + "=\"" + kEnv + "\"><" + p + "Body>" + body + "</" + p + "Body></" + p +
         "Envelope>";
}

TEST(ReadEnvelope, ReturnsTheBodysFirstElementOrRaises) {
  // The four outcomes: a node is returned, a null node is returned for an empty Body, SoapFault is
  // raised, or ProtocolError is raised.
  enum class Espera { Elemento, Vacio, Fault, Protocolo };
  struct Caso {
    const char* nombre;
    std::string bytes;
    Espera espera;
    std::string nombreOCodigo;  // element's local name, or the fault code
    std::string faultString;
  };
  // Elements are recognised by namespace and local name, never by prefix, so soapenv, S and the
  // default namespace all work while an Envelope in another namespace is refused. Fault texts come
  // back decoded and the code trimmed: " 600 " gives "600" and "&amp;" gives "&". The cut case
  // keeps 40 bytes, which ends inside the namespace URI.
  const std::vector<Caso> casos = {
      {"prefix soapenv", Sobre("soapenv", "<r:loginCmsResponse xmlns:r=\"urn:x\"/>"), Espera::Elemento,
       "loginCmsResponse", ""},
      {"prefix S, declaration, whitespace",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           Sobre("S", "\n  <a:R xmlns:a=\"urn:x\"><a:v>1</a:v></a:R>\n"),
       Espera::Elemento, "R", ""},
      {"default namespace", Sobre("", "<R xmlns=\"urn:x\"/>"), Espera::Elemento, "R", ""},
      {"header before body",
       "<e:Envelope xmlns:e=\"" + std::string(kEnv) + "\"><e:Header/><e:Body><R/></e:Body></e:Envelope>",
       Espera::Elemento, "R", ""},
      {"empty body", Sobre("soap", ""), Espera::Vacio, "", ""},
      {"fault with qualified code",
       Sobre("soapenv",
             "<soapenv:Fault><faultcode "
             "xmlns:ns1=\"http://xml.apache.org/axis/\">ns1:cms.cert.untrusted</faultcode>"
             "<faultstring>Certificado no emitido por AC de confianza</faultstring></soapenv:Fault>"),
       Espera::Fault, "ns1:cms.cert.untrusted", "Certificado no emitido por AC de confianza"},
      {"fault with digits and blanks",
       Sobre("x",
             "<x:Fault><faultcode> 600 </faultcode><faultstring>Falla &amp; más</faultstring></x:Fault>"),
       Espera::Fault, "600", "Falla & más"},
      {"fault with server code", Sobre("soap", "<soap:Fault><faultcode>soap:Server</faultcode></soap:Fault>"),
       Espera::Fault, "soap:Server", ""},
      {"Fault outside the envelope namespace is a plain element", Sobre("s", "<Fault xmlns=\"urn:otro\"/>"),
       Espera::Elemento, "Fault", ""},
      {"not XML", "Internal Server Error", Espera::Protocolo, "", ""},
      {"empty", "", Espera::Protocolo, "", ""},
      {"cut in the middle", Sobre("s", "<R/>").substr(0, 40), Espera::Protocolo, "", ""},
      {"not an envelope", "<html><body>error</body></html>", Espera::Protocolo, "", ""},
      {"Envelope in another namespace",
       "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body/>"
       "</s:Envelope>",
       Espera::Protocolo, "", ""},
      {"Envelope without namespace", "<Envelope><Body><R/></Body></Envelope>", Espera::Protocolo, "", ""},
      {"envelope without Body", "<s:Envelope xmlns:s=\"" + std::string(kEnv) + "\"/>", Espera::Protocolo, "",
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A fresh document for each case, declared outside the switch so that the returned node stays
    // valid while it is checked.
    pugi::xml_document doc;
    switch (c.espera) {
      case Espera::Elemento: {
        const pugi::xml_node n = soap::ReadEnvelope(c.bytes, doc);
        ASSERT_TRUE(n);
        EXPECT_EQ(soap::LocalName(n), c.nombreOCodigo);
        break;
      }
      case Espera::Vacio:
        // An empty Body is a valid answer, so the result is a null node and not an exception.
        EXPECT_FALSE(soap::ReadEnvelope(c.bytes, doc));
        break;
      case Espera::Fault:
        try {
          soap::ReadEnvelope(c.bytes, doc);
          ADD_FAILURE() << "no fault raised";
        } catch (const SoapFault& f) {
          EXPECT_EQ(f.FaultCode(), c.nombreOCodigo);
          EXPECT_EQ(f.FaultString(), c.faultString);
          // The exception's text is the fault string alone, and it is empty when the fault has
          // none, as in the soap:Server case.
          EXPECT_EQ(std::string(f.what()), c.faultString);
        }
        break;
      case Espera::Protocolo:
        EXPECT_THROW(soap::ReadEnvelope(c.bytes, doc), ProtocolError);
        break;
    }
  }
}

TEST(ReadEnvelope, FaultKeepsItsDetailAsXml) {
  pugi::xml_document doc;
  try {
    // Detail gives the markup inside the detail element without that element itself, keeping the
    // namespace declaration so the piece can be parsed alone.
    soap::ReadEnvelope(Sobre("s",
                             "<s:Fault><faultcode>c</faultcode><faultstring>f</faultstring><detail>"
                             "<ns2:fault xmlns:ns2=\"urn:x\">uno</ns2:fault></detail></s:Fault>"),
                       doc);
    FAIL() << "no fault raised";
  } catch (const SoapFault& f) {
    EXPECT_EQ(f.Detail(), "<ns2:fault xmlns:ns2=\"urn:x\">uno</ns2:fault>");
  }
}

TEST(WriteEnvelope, GivesAnEnvelopeThatReadsBack) {
  // The callback fills the Body. Only loginCms carries the xmlns attribute and in0 must inherit
  // it, while the text "a<b&c" has to be escaped on writing and decoded on reading.
  const std::string bytes = soap::WriteEnvelope([](pugi::xml_node body) {
    pugi::xml_node op = body.append_child("loginCms");
    op.append_attribute("xmlns") = "urn:servicio";
    op.append_child("in0").text().set("a<b&c");
  });
  // rfind with position 0 tests for a prefix: the declaration must be the very first bytes.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << bytes;
  pugi::xml_document doc;
  const pugi::xml_node op = soap::ReadEnvelope(bytes, doc);
  EXPECT_EQ(soap::LocalName(op), "loginCms");
  EXPECT_EQ(soap::NamespaceUri(op), "urn:servicio");
  EXPECT_EQ(soap::NamespaceUri(op.child("in0")), "urn:servicio");
  EXPECT_STREQ(op.child("in0").text().get(), "a<b&c");
  EXPECT_EQ(soap::NamespaceUri(doc.document_element()), kEnv);
}

TEST(NamespaceUri, ResolvesPrefixesUpTheTree) {
  pugi::xml_document doc;
  ASSERT_TRUE(
      doc.load_string("<a:r xmlns:a=\"urn:a\" xmlns=\"urn:def\"><b:x "
                      "xmlns:b=\"urn:b\"><y/><a:z/><c:w/></b:x><v xml:lang=\"es\"/></a:r>"));
  const pugi::xml_node x = doc.document_element().first_child();
  EXPECT_EQ(soap::NamespaceUri(doc.document_element()), "urn:a");
  EXPECT_EQ(soap::NamespaceUri(x), "urn:b");
  // y has no prefix and takes the default namespace declared on the root, because b:x declares
  // only its own prefix.
  EXPECT_EQ(soap::NamespaceUri(x.child("y")), "urn:def");
  // pugixml knows nothing of namespaces, so child() needs the name with its prefix.
  EXPECT_EQ(soap::NamespaceUri(x.child("a:z")), "urn:a");
  // The prefix c is declared nowhere, which gives an empty string and not an error.
  EXPECT_EQ(soap::NamespaceUri(x.child("c:w")), "");
  EXPECT_EQ(soap::LocalName(x.child("a:z")), "z");
  EXPECT_EQ(soap::LocalName(x.child("y")), "y");
}

TEST(Registries, SoapActionAndTypeRegistration) {
  // Both registries are reached through Instance(), so the test uses names made up for it to stay
  // clear of other registrations.
  InvRegistry& inv = InvRegistry::Instance();
  inv.RegisterInterface("IPrueba", "urn:prueba", "UTF-8");
  inv.RegisterDefaultSOAPAction("IPrueba", "urn:prueba/%operationName%");
  inv.RegisterInvokeOptions("IPrueba", ioDocument);
  // Options add up over calls: the second keeps the first, and both bits are expected below.
  inv.RegisterInvokeOptions("IPrueba", ioLiteral);
  ASSERT_NE(inv.Find("IPrueba"), nullptr);
  EXPECT_EQ(inv.Find("IPrueba")->invokeOptions, ioDocument | ioLiteral);
  // The %operationName% mark in the registered default is replaced by the operation asked for.
  EXPECT_EQ(inv.SoapAction("IPrueba", "FEDummy"), "urn:prueba/FEDummy");
  EXPECT_EQ(inv.Find("INoRegistrada"), nullptr);

  RemClassRegistry& tipos = RemClassRegistry::Instance();
  tipos.RegisterXSClass("TPrueba", "urn:prueba", "Prueba");
  // A class is tied to one XML name, so registering it again under another raises instead of
  // replacing the first.
  EXPECT_THROW(tipos.RegisterXSClass("TPrueba", "urn:prueba", "Otra"), ProtocolError);
  ASSERT_NE(tipos.FindByXmlType("urn:prueba", "Prueba"), nullptr);
  EXPECT_EQ(tipos.FindByXmlType("urn:prueba", "Prueba")->className, "TPrueba");
  // Namespace and name must both match for a type to be found.
  EXPECT_EQ(tipos.FindByXmlType("urn:otro", "Prueba"), nullptr);
}

// Gives its tests a real TLS exchange. The CA and the server certificate are made once for the
// whole suite, since each needs runs of the openssl tool, while the server, the proxy and the list
// of seen answers belong to a single test.
class THTTPRIOTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    ca_ = test::CrearCa(dir_->Path(), "ca");
    servidor_ = test::CrearCertificado(dir_->Path(), "srv", ca_, "/CN=127.0.0.1", "IP:127.0.0.1");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // A proxy whose every exchange gets status and body back from the test server.
  struct Escenario {
    int status;
    std::string cuerpo;
    std::string contentType = "text/xml; charset=utf-8";
  };
  // The handler keeps its own copy of the scenario, as callers may pass a temporary and the server
  // goes on answering after this method returns.
  std::unique_ptr<test::ServidorTls> Servidor(const Escenario& e) {
    return std::make_unique<test::ServidorTls>(servidor_,
                                               [e](const httplib::Request&, httplib::Response& res) {
                                                 res.status = e.status;
                                                 res.set_content(e.cuerpo, e.contentType.c_str());
                                               });
  }
  std::unique_ptr<THTTPRIO> Proxy(const test::ServidorTls& s) {
    HttpOptions o;
    // The server's certificate is signed by the CA made for this suite, which no system store
    // knows.
    o.caFile = ca_.cert.string();
    auto rio = std::make_unique<THTTPRIO>(o);
    rio->SetURL(s.Url("/servicio"));
    // The hook captures this, so the proxy must not be used after the fixture is gone. Each answer
    // is stored as method, bar, bytes, for example "Operacion|<?xml ...".
    rio->OnAfterExecute = [this](const std::string& metodo, std::string_view bytes) {
      visto_.push_back(metodo + "|" + std::string(bytes));
    };
    return rio;
  }

  // A pointer, so that the folder is created in SetUpTestSuite and removed in TearDownTestSuite
  // instead of lasting for the whole program.
  static test::TempDir* dir_;
  static test::ParClave ca_;
  static test::ParClave servidor_;
  std::vector<std::string> visto_;
};
test::TempDir* THTTPRIOTest::dir_ = nullptr;
test::ParClave THTTPRIOTest::ca_;
test::ParClave THTTPRIOTest::servidor_;

TEST_F(THTTPRIOTest, ExecuteSendsTheActionAndHandsTheRawBytesToTheHook) {
  const std::string respuesta = test::SobreSoap("<R xmlns=\"urn:x\"><v>1</v></R>");
  auto s = Servidor({200, respuesta});
  auto rio = Proxy(*s);
  pugi::xml_document doc;
  const pugi::xml_node r = rio->Execute("Operacion", "urn:x/Operacion", "<pedido/>", doc);
  EXPECT_STREQ(r.child("v").text().get(), "1");
  ASSERT_EQ(s->Recibidos().size(), 1u);
  // The action travels inside double quotes, as SOAP 1.1 has it, although the caller passes it
  // without them.
  EXPECT_EQ(s->Recibidos()[0].soapAction, "\"urn:x/Operacion\"");
  EXPECT_EQ(s->Recibidos()[0].contentType, "text/xml; charset=\"utf-8\"");
  EXPECT_EQ(s->Recibidos()[0].body, "<pedido/>");
  // The hook gets the complete answer as received, envelope included, and runs once per call.
  EXPECT_EQ(visto_, std::vector<std::string>{"Operacion|" + respuesta});
}

TEST_F(THTTPRIOTest, ExecuteFailuresByKind) {
  const std::string fault = test::FaultSoap("ns1:cms.bad", "CMS invalido");
  struct Caso {
    const char* nombre;
    Escenario escenario;
    std::string fragmento;  // empty: a SoapFault is expected
  };
  // A 500 may carry a fault, so its body is read first and the status is reported only if no fault
  // is found. A 404 is refused even with a good envelope, and a 200 without one is a protocol
  // error.
  const std::vector<Caso> casos = {
      {"fault with 500", {500, fault}, ""},
      {"fault with 200", {200, fault}, ""},
      {"500 with a page",
       {500, "<html>boom</html>", "text/html"},
       "respondió HTTP 500 Internal Server Error"},
      {"404 with an envelope", {404, test::SobreSoap("<R/>")}, "respondió HTTP 404 Not Found"},
      {"200 with no envelope", {200, "no es xml"}, "no es XML"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Cleared for each case, so the check at the end of the loop also shows that the hook ran
    // exactly once.
    visto_.clear();
    auto s = Servidor(c.escenario);
    auto rio = Proxy(*s);
    pugi::xml_document doc;
    try {
      rio->Execute("loginCms", "", "<p/>", doc);
      ADD_FAILURE() << "no error raised";
    } catch (const SoapFault& f) {
      // Each handler first checks that its kind of error was the expected one, since a wrong kind
      // would otherwise be caught without notice.
      EXPECT_TRUE(c.fragmento.empty()) << f.what();
      EXPECT_EQ(f.FaultCode(), "ns1:cms.bad");
      EXPECT_STREQ(f.what(), "CMS invalido");
    } catch (const Error& e) {
      const std::string m = e.what();
      EXPECT_FALSE(c.fragmento.empty()) << m;
      EXPECT_NE(m.find(c.fragmento), std::string::npos) << m;
      // A refused status must name the host and port that answered, so the message tells which
      // service failed.
      if (c.escenario.status != 200) {
        EXPECT_NE(dynamic_cast<const TransportError*>(&e), nullptr) << m;
        EXPECT_NE(m.find(s->Host()), std::string::npos) << m;
      } else {
        EXPECT_NE(dynamic_cast<const ProtocolError*>(&e), nullptr) << m;
      }
    }
    EXPECT_EQ(visto_, std::vector<std::string>{"loginCms|" + c.escenario.cuerpo}) << "hook sees every answer";
  }
}

}  // namespace
}  // namespace ocelar
