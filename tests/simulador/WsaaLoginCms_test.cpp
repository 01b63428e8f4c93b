// The simulated WSAA over real TLS, with login ticket requests signed by the openssl tool.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/Runtime.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Exercises the simulated login service end to end: a login ticket request is signed into a CMS,
// wrapped in a SOAP envelope and posted, and the answer is read back as a ticket or as a fault.
// The fixture's helpers chain in that order, while the free functions take answers apart or damage
// a CMS on purpose. googletest builds a new fixture for each test, so issued tickets and recorded
// requests do not carry over between tests. Within one test they do, which makes the order of
// logins matter.
constexpr const char* kNsAxis = "http://xml.apache.org/axis/";

struct Fault {
  std::string codigo;       // faultcode text as sent, "ns1:cms.bad"
  std::string nsDelCodigo;  // namespace its prefix is bound to
  std::string texto;
};

// Returns an empty Fault when the body is not XML, and empty fields when it holds no fault, so a
// comparison with an expected code fails instead of crashing.
Fault LeerFault(const std::string& cuerpo) {
  pugi::xml_document doc;
  if (!doc.load_string(cuerpo.c_str())) return {};
  const pugi::xml_node codigo = doc.select_node("//faultcode").node();
  Fault f{codigo.child_value(), {}, doc.select_node("//faultstring").node().child_value()};
  // For "ns1:cms.bad" this is "ns1", and the loop then looks for the attribute "xmlns:ns1".
  // Without a colon the whole text is taken as the prefix.
  const std::string prefijo = f.codigo.substr(0, f.codigo.find(':'));
  // pugixml does not resolve namespaces, so the binding is searched by hand from faultcode
  // outwards. The nearest declaration wins, as XML scoping requires, hence the break.
  for (pugi::xml_node n = codigo; n; n = n.parent()) {
    if (const auto a = n.attribute(("xmlns:" + prefijo).c_str())) {
      f.nsDelCodigo = a.value();
      break;
    }
  }
  return f;
}

// The login ticket response that loginCmsReturn carries as text.
std::string TicketDe(const std::string& cuerpo) {
  pugi::xml_document doc;
  doc.load_string(cuerpo.c_str());
  // child_value gives the text with its entities already decoded, so the caller can parse the
  // result as a second XML document. It is empty when the element is missing.
  return doc.select_node("//*[local-name()='loginCmsReturn']").node().child_value();
}

// The CMS with `de` replaced by `por` (same length) inside its signed content.
std::string Alterar(const std::string& base64, const std::string& de, const std::string& por) {
  // EVP_DecodeBlock wants whole groups of four characters, so the line breaks inside the base64
  // are taken out first.
  std::string limpio;
  for (const char c : base64) {
    if (c != '\r' && c != '\n') limpio += c;
  }
  std::string der(limpio.size(), '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                      reinterpret_cast<const unsigned char*>(limpio.data()), static_cast<int>(limpio.size()));
  // The decoder returns three bytes for every four characters and counts '=' padding as zero
  // bytes, so up to two zeros may trail the DER. They are encoded again below as ordinary data.
  der.resize(static_cast<std::size_t>(n));
  const auto pos = der.find(de);
  if (pos == std::string::npos) return {};
  // DER stores the length of each element ahead of its bytes. An equal-length replacement keeps
  // those lengths true, so the CMS still parses and only the signature stops matching.
  der.replace(pos, de.size(), por);
  std::string texto(der.size() * 2 + 4, '\0');
  const int m =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(texto.data()),
                      reinterpret_cast<const unsigned char*>(der.data()), static_cast<int>(der.size()));
  // The encoder's count leaves out the NUL it writes at the end, so this resize drops both the NUL
  // and the unused room.
  texto.resize(static_cast<std::size_t>(m));
  return texto;
}

class WsaaLoginCms : public ::testing::Test {
 protected:
  RespuestaHttp Login(const std::string& cms, bool in0Calificado = true) {
    return sim_.Post(kRutaWSAA, "\"\"", SimuladorPrueba::SobreLoginCms(cms, in0Calificado));
  }
  // Signs with the default certificate and key; tests that need others call FirmarCms themselves
  // and pass the result to Login.
  RespuestaHttp LoginTicket(const std::string& ticket) { return Login(sim_.FirmarCms(ticket)); }

  SimuladorPrueba sim_;
};

TEST_F(WsaaLoginCms, IssuesATicketForTheSignedRequest) {
  const RespuestaHttp r = LoginTicket(SimuladorPrueba::TicketRequest());
  ASSERT_EQ(r.status, 200) << r.error << r.cuerpo;
  EXPECT_EQ(r.contentType, "text/xml;charset=utf-8");

  pugi::xml_document ticket;
  // The ticket is XML carried as text inside the SOAP answer, hence this second parse.
  ASSERT_TRUE(ticket.load_string(TicketDe(r.cuerpo).c_str())) << r.cuerpo;
  const pugi::xml_node raiz = ticket.child("loginTicketResponse");
  ASSERT_TRUE(raiz);
  EXPECT_STREQ(raiz.attribute("version").value(), "1.0");
  const pugi::xml_node header = raiz.child("header");
  EXPECT_EQ(std::string(header.child_value("destination")), "SERIALNUMBER=CUIT 20111111112, CN=ocelar-test");
  EXPECT_NE(std::string(header.child_value("source")), "");
  EXPECT_NE(std::string(header.child_value("uniqueId")), "");
  const std::string generacion = header.child_value("generationTime");
  const std::string expiracion = header.child_value("expirationTime");
  EXPECT_TRUE(generacion.ends_with("-03:00")) << generacion;
  EXPECT_TRUE(expiracion.ends_with("-03:00")) << expiracion;
  // Comparing the strings orders them by time because both are timestamps of the same layout with
  // the same -03:00 offset, as checked just above.
  EXPECT_LT(generacion, expiracion);

  const std::string token = raiz.child("credentials").child_value("token");
  const std::string sign = raiz.child("credentials").child_value("sign");
  EXPECT_GT(token.size(), 100u);
  EXPECT_GT(sign.size(), 100u);

  const auto peticiones = sim_->Peticiones();
  ASSERT_EQ(peticiones.size(), 1u);
  EXPECT_EQ(peticiones[0].servicio, "wsaa");
  EXPECT_EQ(peticiones[0].operacion, "loginCms");
  // The recorded answer must be the very body the client received, not a rebuilt one.
  EXPECT_EQ(peticiones[0].respuesta, r.cuerpo);
  EXPECT_EQ(peticiones[0].status, 200);
}

TEST_F(WsaaLoginCms, ResponseBodiesValidateAgainstTheServiceSchema) {
  const RespuestaHttp r = LoginTicket(SimuladorPrueba::TicketRequest());
  ASSERT_EQ(r.status, 200) << r.cuerpo;
  pugi::xml_document sobre;
  ASSERT_TRUE(sobre.load_string(r.cuerpo.c_str()));
  const pugi::xml_node respuesta = sobre.select_node("//*[local-name()='Body']/*").node();
  ASSERT_TRUE(respuesta);
  pugi::xml_document suelto;
  // Only the element inside Body is checked against the schema, without its envelope. The copy
  // takes the node's own attributes but not its ancestors', so the answer has to declare the
  // namespaces it uses on itself.
  suelto.append_copy(respuesta);
  TempDir tmp;
  suelto.save_file((tmp / "respuesta.xml").c_str());
  const std::string orden = "xmllint --noout --schema " + AfipPath("wsaa.xsd").string() + " " +
                            (tmp / "respuesta.xml").string() + " 2>" + (tmp / "xmllint.txt").string();
  // xmllint exits with zero only if the document validates. Its messages go to a file that is read
  // just when the expectation fails.
  EXPECT_EQ(std::system(orden.c_str()), 0) << ReadFile(tmp / "xmllint.txt");
}

TEST_F(WsaaLoginCms, AcceptsAnUnqualifiedIn0) {
  const RespuestaHttp r = Login(sim_.FirmarCms(SimuladorPrueba::TicketRequest()), false);
  EXPECT_EQ(r.status, 200) << r.cuerpo;
}

TEST_F(WsaaLoginCms, RejectsLoginCmsOutsideTheServiceNamespace) {
  // The CMS inside is properly signed, so the namespace of loginCms is the only thing wrong. The
  // fault then carries the envelope's own prefix instead of the ns1 of the login faults.
  const std::string sobre =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
      "<loginCms xmlns=\"urn:otro\"><in0>" +
      sim_.FirmarCms(SimuladorPrueba::TicketRequest()) +
      "</in0></loginCms></soapenv:Body></soapenv:Envelope>";
  const RespuestaHttp r = sim_.Post(kRutaWSAA, "\"\"", sobre);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(LeerFault(r.cuerpo).codigo, "soapenv:Client");
}

// One row of the fault table. When both ticket and in0 are empty, an empty in0 is sent.
struct CasoFault {
  const char* nombre;
  std::string ticket;  // login ticket request to sign; empty: `in0` goes as it is
  std::string in0;
  const char* codigo;
  const char* texto;  // nullptr: any
};

TEST_F(WsaaLoginCms, FaultsOnEachKindOfBadRequest) {
  const std::string bueno = SimuladorPrueba::TicketRequest();
  // The two durations place generationTime and expirationTime relative to now. The time cases step
  // just past a limit: generated 25 hours ago or expiring 25 hours ahead breaks the 24-hour rule
  // by one hour, and the pair -1 and -2 hours puts the expiry before the generation.
  const CasoFault casos[] = {
      {"in0 vacío", "", "", "ns1:cms.bad", nullptr},
      {"no es base64", "", "****", "ns1:cms.bad", nullptr},
      {"base64 que no es CMS", "", "PGE+YjwvYT4=", "ns1:cms.bad", nullptr},
      {"servicio desconocido", SimuladorPrueba::TicketRequest("wsxyz"), "", "ns1:coe.notAuthorized",
       "Computador no autorizado a acceder al servicio"},
      {"generationTime futuro", SimuladorPrueba::TicketRequest("wsfe", hours(1), hours(12)), "",
       "ns1:xml.generationTime.invalid", nullptr},
      {"generationTime de hace más de 24 horas",
       SimuladorPrueba::TicketRequest("wsfe", -hours(25), hours(12)), "", "ns1:xml.generationTime.invalid",
       nullptr},
      {"generationTime ilegible",
       "<loginTicketRequest version=\"1.0\"><header><uniqueId>1</uniqueId>"
       "<generationTime>ayer</generationTime><expirationTime>2030-01-01T00:00:00-03:00</expirationTime></"
       "header>"
       "<service>wsfe</service></loginTicketRequest>",
       "", "ns1:xml.generationTime.invalid", nullptr},
      {"expirationTime más de 24 horas adelante",
       SimuladorPrueba::TicketRequest("wsfe", -hours(1), hours(25)), "", "ns1:xml.expirationTime.invalid",
       nullptr},
      {"expirationTime antes de generationTime", SimuladorPrueba::TicketRequest("wsfe", -hours(1), -hours(2)),
       "", "ns1:xml.expirationTime.invalid", nullptr},
      {"contenido que no es XML", "esto no es XML", "", "ns1:xml.bad", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const RespuestaHttp r = Login(c.ticket.empty() ? c.in0 : sim_.FirmarCms(c.ticket));
    EXPECT_EQ(r.status, 500) << r.error;
    const Fault f = LeerFault(r.cuerpo);
    EXPECT_EQ(f.codigo, c.codigo) << r.cuerpo;
    // The namespace is checked as well as the text, since a prefix such as ns1 means nothing
    // without its binding.
    EXPECT_EQ(f.nsDelCodigo, kNsAxis);
    if (c.texto != nullptr) {
      EXPECT_EQ(f.texto, c.texto);
    }
    EXPECT_FALSE(f.texto.empty());
  }
  // Refused requests are recorded too, one for each row. The count has to be taken before the good
  // login below, which adds another.
  EXPECT_EQ(sim_->Peticiones().size(), std::size(casos));
  // None of them left a ticket behind.
  EXPECT_EQ(LoginTicket(bueno).status, 200);
}

TEST_F(WsaaLoginCms, RejectsASignatureWithoutTheContentAlteredOrFromAnotherCa) {
  const std::string ticket = SimuladorPrueba::TicketRequest();
  // The empty arguments keep the default certificate and key; the last one leaves the content out
  // of the CMS. That counts as a bad CMS, not as an invalid signature.
  const RespuestaHttp detached = Login(sim_.FirmarCms(ticket, {}, {}, true));
  EXPECT_EQ(LeerFault(detached.cuerpo).codigo, "ns1:cms.bad");

  const std::string alterado = Alterar(sim_.FirmarCms(ticket), "<service>wsfe<", "<service>wsfx<");
  // If the text were not found, Alterar would return an empty string and the login would fail as
  // cms.bad, for a reason unrelated to the signature.
  ASSERT_FALSE(alterado.empty());
  EXPECT_EQ(LeerFault(Login(alterado).cuerpo).codigo, "ns1:cms.sign.invalid");

  TempDir otra;
  // Another CA (another key), certifying the same taxpayer key.
  const auto ajenos = sim::CrearCertificados(
      otra.Path(), "20111111112",
      {DataPath("simulador/claves/ajena.key"), DataPath("simulador/claves/servidor.key"), sim_.Clave()});
  // The signature itself is sound here and the CUIT and key are the usual ones, so the issuer of
  // the certificate is all that can be refused.
  const RespuestaHttp r = Login(sim_.FirmarCms(ticket, ajenos.contribuyenteCert, ajenos.contribuyenteKey));
  const Fault f = LeerFault(r.cuerpo);
  EXPECT_EQ(f.codigo, "ns1:cms.cert.untrusted");
  EXPECT_EQ(f.texto, "Certificado no emitido por AC de confianza");
}

TEST_F(WsaaLoginCms, AKeyThatDoesNotMatchTheCertificateCannotSign) {
  // The failure comes from the signing step, so nothing is posted to the simulator.
  EXPECT_THROW(sim_.FirmarCms(SimuladorPrueba::TicketRequest(), {}, sim_.ClaveAjena()), std::runtime_error);
}

TEST_F(WsaaLoginCms, RefusesASecondTicketWhileTheFirstIsValid) {
  const std::string ticket = SimuladorPrueba::TicketRequest();
  ASSERT_EQ(LoginTicket(ticket).status, 200);

  // The same request text is sent in every login of this test, so what decides the outcome is
  // whether a valid ticket is held, not the request.
  const RespuestaHttp otra = LoginTicket(ticket);
  const Fault f = LeerFault(otra.cuerpo);
  EXPECT_EQ(f.codigo, "ns1:coe.alreadyAuthenticated");
  EXPECT_EQ(f.texto, "El CEE ya posee un TA valido para el acceso al WSN solicitado");

  sim_->ExpirarTickets();
  EXPECT_EQ(LoginTicket(ticket).status, 200);
  // The login just before left a new valid ticket, so there is one to forget. Without this call
  // the next login would be refused.
  sim_->OlvidarTickets();
  EXPECT_EQ(LoginTicket(ticket).status, 200);
}

TEST(WsaaInstancias, EachInstanceKeepsItsOwnTickets) {
  OpcionesSimulador opciones;
  opciones.dosInstancias = true;
  SimuladorPrueba sim(opciones);
  const Credenciales homo = sim.Login();
  const Credenciales prod = sim.Login("wsfe", true);
  EXPECT_NE(homo.token, prod.token);
  // Counted before the last login, because a refused request is recorded as well.
  EXPECT_EQ(sim.Homo().CantidadPeticiones("loginCms"), 1u);
  EXPECT_EQ(sim.Prod().CantidadPeticiones("loginCms"), 1u);
  EXPECT_THROW(sim.Login(), std::runtime_error);  // already authenticated on the test instance
}

}  // namespace
}  // namespace ocelar::test
