// The simulator's server: connections, the request record and log, the failure switches and stopping.
#include <gtest/gtest.h>

#include <httplib.h>
#include <pugixml.hpp>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Runtime.h"
#include "support/Dhe.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

using namespace std::chrono_literals;
using sim::Falla;

// The const_cast serves to call Homo() through a const reference. Verification is on, so the
// server's certificate must cover the host given, be it the address or "localhost".
std::unique_ptr<httplib::SSLClient> Cliente(const SimuladorPrueba& sim,
                                            const std::string& host = "127.0.0.1") {
  auto c = std::make_unique<httplib::SSLClient>(host, const_cast<SimuladorPrueba&>(sim).Homo().Puerto());
  c->set_ca_cert_path(sim.Ca().c_str());
  c->enable_server_certificate_verification(true);
  // Without keep-alive httplib would open a connection for each request, and the tests that count
  // connections or leave one idle would lose their meaning.
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);
  // Long on purpose: the tests that stop the server expect it to take under 5 s, so a client
  // giving up by itself can't be mistaken for a prompt stop.
  c->set_read_timeout(30s);
  return c;
}

// The SOAPAction sent is a pair of double quotes with nothing between them, not a missing header.
httplib::Result PostWsaa(httplib::SSLClient& c, const std::string& cuerpo) {
  return c.Post(kRutaWSAA, {{"SOAPAction", "\"\""}}, cuerpo, "text/xml; charset=\"utf-8\"");
}

// Waits until the simulator has recorded `n` requests (the request is then being held or answered).
void EsperarPeticiones(sim::Simulador& s, std::size_t n) {
  // The limit turns a request that never arrives into a failure instead of an endless wait.
  const auto limite = std::chrono::steady_clock::now() + 30s;
  while (s.Peticiones().size() < n && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
  // An ASSERT in a helper returns only from the helper; the calling test goes on after the
  // failure.
  ASSERT_GE(s.Peticiones().size(), n);
}

TEST(Servidor, KeptAliveConnectionCarriesEveryRequest) {
  SimuladorPrueba sim;
  auto cliente = Cliente(sim);
  for (int i = 0; i < 100; ++i) {
    // The body is refused with a 500 each time, so this also shows that an error answer does not
    // close the connection.
    const auto r = PostWsaa(*cliente, "<no-es-soap/>");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    ASSERT_EQ(r->status, 500);
  }
  const auto peticiones = sim->Peticiones();
  ASSERT_EQ(peticiones.size(), 100u);
  for (const auto& p : peticiones) EXPECT_EQ(p.conexion, peticiones.front().conexion);
  // Checked apart from the records: the loop above compares the connection numbers of requests,
  // while this would also notice a connection that carried none.
  EXPECT_EQ(sim->CantidadConexiones(), 1u);

  // A second client, by the certificate's other name, is a second connection.
  auto otro = Cliente(sim, "localhost");
  ASSERT_TRUE(PostWsaa(*otro, "<no-es-soap/>"));
  EXPECT_EQ(sim->CantidadConexiones(), 2u);
  EXPECT_NE(sim->Peticiones().back().conexion, peticiones.front().conexion);
}

TEST(Servidor, RecordsAndLogsEachRequest) {
  SimuladorPrueba sim;
  // The login is a request too, so it takes place 0 in the record and FEDummy place 1.
  sim.Login();
  const std::string cuerpo =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<FEDummy xmlns=\"http://ar.gov.afip.dif.FEV1/\"/></soap:Body></soap:Envelope>";
  const RespuestaHttp r = sim.Post(kRutaWSFEv1, "\"http://ar.gov.afip.dif.FEV1/FEDummy\"", cuerpo);
  // A status of 0 means no HTTP answer arrived, and r.error then says why.
  ASSERT_NE(r.status, 0) << r.error;

  const auto peticiones = sim->Peticiones();
  ASSERT_EQ(peticiones.size(), 2u);
  EXPECT_EQ(peticiones[0].operacion, "loginCms");
  EXPECT_EQ(peticiones[0].soapAction, "\"\"");
  EXPECT_EQ(peticiones[1].servicio, "wsfev1");
  EXPECT_EQ(peticiones[1].operacion, "FEDummy");
  EXPECT_EQ(peticiones[1].soapAction, "\"http://ar.gov.afip.dif.FEV1/FEDummy\"");
  EXPECT_EQ(peticiones[1].contentType, "text/xml; charset=\"utf-8\"");
  EXPECT_EQ(peticiones[1].cuerpo, cuerpo);
  // The record keeps the answer exactly as the client received it.
  EXPECT_EQ(peticiones[1].respuesta, r.cuerpo);
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);

  const std::string log = ReadFile(sim.LogHomo());
  EXPECT_NE(
      log.find("homologacion conexion=" + std::to_string(peticiones[0].conexion) + " wsaa loginCms 200\n"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find(" wsfev1 FEDummy "), std::string::npos) << log;
  // The log names requests; it never holds the credentials.
  EXPECT_EQ(log.find("token"), std::string::npos);

  sim->LimpiarRegistro();
  EXPECT_TRUE(sim->Peticiones().empty());
}

TEST(Servidor, SwitchesFailTheNextRequestsOnly) {
  SimuladorPrueba sim;
  struct Caso {
    Falla falla;
    int status;  // 0: no answer at all
    const char* tipo;
  };
  // The content type tells the cases apart: the plain HTTP 500 comes as text/plain, while the SOAP
  // fault, also a 500, comes as XML.
  const Caso casos[] = {
      {Falla::Http500, 500, "text/plain; charset=utf-8"},
      {Falla::FaultSoap, 500, "text/xml;charset=utf-8"},
      {Falla::CuerpoTruncado, 200, "text/xml;charset=utf-8"},
      {Falla::ConexionCortada, 0, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.falla));
    // Tickets and records outlive a round. Forgetting both lets each case begin without a ticket
    // and count only its own request.
    sim->OlvidarTickets();
    sim->LimpiarRegistro();
    sim->FijarFalla(c.falla, 1);
    // The same signed envelope is sent twice, first under the failure and then without it, so only
    // the switch can explain the different result.
    const std::string sobre = SimuladorPrueba::SobreLoginCms(sim.FirmarCms(SimuladorPrueba::TicketRequest()));
    const RespuestaHttp r = sim.Post(kRutaWSAA, "\"\"", sobre);
    EXPECT_EQ(r.status, c.status) << r.error;
    EXPECT_EQ(r.contentType, c.tipo);
    ASSERT_EQ(sim->Peticiones().size(), 1u);
    // Holds for the damaged answers as well: the record has what was really sent, not the full
    // answer the service had prepared.
    EXPECT_EQ(sim->Peticiones()[0].respuesta, r.cuerpo);
    pugi::xml_document doc;
    switch (c.falla) {
      case Falla::FaultSoap:
        ASSERT_TRUE(doc.load_string(r.cuerpo.c_str()));
        // pugixml does not resolve namespaces, so the prefix is compared as part of the text.
        EXPECT_STREQ(doc.select_node("//faultcode").node().child_value(), "soapenv:Server");
        break;
      case Falla::CuerpoTruncado:
        // The body must fail to parse and still contain the envelope's opening tag: cut short, not
        // empty or replaced.
        EXPECT_FALSE(doc.load_string(r.cuerpo.c_str()));
        EXPECT_NE(r.cuerpo.find("<soapenv:Envelope"), std::string::npos);
        break;
      default:
        break;
    }
    // Counted down: the next request is answered by the service (a truncated answer still issued its ticket).
    sim->OlvidarTickets();
    const RespuestaHttp siguiente = sim.Post(kRutaWSAA, "\"\"", sobre);
    EXPECT_EQ(siguiente.status, 200) << siguiente.cuerpo;
  }
}

TEST(Servidor, FaultSoapCarriesTheGivenCodeOnBothServices) {
  SimuladorPrueba sim;
  sim->FijarFaultSoap("500", "Error <interno>");
  // With no count given the failure stays on, which the loop needs, as it sends one request to
  // each service.
  sim->FijarFalla(Falla::FaultSoap);
  for (const char* ruta : {kRutaWSAA, kRutaWSFEv1}) {
    SCOPED_TRACE(ruta);
    const RespuestaHttp r = sim.Post(ruta, "\"\"", "<x/>");
    EXPECT_EQ(r.status, 500);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(r.cuerpo.c_str())) << r.cuerpo;
    EXPECT_STREQ(doc.select_node("//faultcode").node().child_value(), "500");
    // The angle brackets come back intact only if the simulator escaped them when it built the
    // XML.
    EXPECT_STREQ(doc.select_node("//faultstring").node().child_value(), "Error <interno>");
  }
}

TEST(Servidor, SwitchCanBeLimitedToOneService) {
  SimuladorPrueba sim;
  // A count of -1 sets no limit, and the last argument names the service whose requests fail.
  sim->FijarFalla(Falla::Http500, -1, "wsfev1");
  EXPECT_NO_THROW(sim.Login());
  sim->OlvidarTickets();
  EXPECT_NO_THROW(sim.Login());  // WSAA's requests are not counted: still on for WSFEv1
  // text/plain is what marks the switch's own 500. The status alone would not do, since a body
  // like this one may get a 500 from the service itself.
  EXPECT_EQ(sim.Post(kRutaWSFEv1, "\"http://ar.gov.afip.dif.FEV1/FEDummy\"", "<x/>").contentType,
            "text/plain; charset=utf-8");
}

TEST(Servidor, StopEndsAHeldRequestAndIdleConnections) {
  SimuladorPrueba sim;
  auto idle = Cliente(sim);  // answered once, then left open
  // Must be answered before the switch is set, or this request would be held as well.
  ASSERT_TRUE(PostWsaa(*idle, "<x/>"));

  sim->FijarFalla(Falla::SinRespuesta);
  // The held call blocks its thread, so it runs apart with a client of its own.
  auto retenida = std::async(std::launch::async, [&] {
    auto c = Cliente(sim);
    return PostWsaa(*c, "<x/>").error();
  });
  // Two requests: the one from the idle client and the held one. Stopping earlier could cut the
  // second before the server had it, and the test would no longer cover a held request.
  EsperarPeticiones(sim.Homo(), 2);
  // A wait of zero only asks whether the call has ended; timeout means that it is still held.
  EXPECT_EQ(retenida.wait_for(0s), std::future_status::timeout);

  const auto inicio = std::chrono::steady_clock::now();
  sim->Detener();
  const auto demora = std::chrono::steady_clock::now() - inicio;
  // Far below the client's 30 s and the server's 60 s keep-alive.
  EXPECT_LT(demora, 5s);
  EXPECT_NE(retenida.get(), httplib::Error::Success);
  // The held request stays in the record, with 0 for the answer it never got.
  EXPECT_EQ(sim->Peticiones().back().status, 0);
}

TEST(Servidor, StopDoesNotWaitForTheDelay) {
  SimuladorPrueba sim;
  // Ten minutes is far beyond the 5 s allowed below, so a stop that waited for the delay could not
  // pass.
  sim->FijarDemora(10min);
  auto demorada = std::async(std::launch::async, [&] {
    auto c = Cliente(sim);
    return PostWsaa(*c, "<x/>").error();
  });
  const auto limite = std::chrono::steady_clock::now() + 30s;
  // Waits for the connection and not for a recorded request, so the test does not depend on
  // whether a delayed request is recorded before or after its delay.
  while (sim->CantidadConexiones() == 0 && std::chrono::steady_clock::now() < limite)
    std::this_thread::yield();
  const auto inicio = std::chrono::steady_clock::now();
  sim->Detener();
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);
  EXPECT_NE(demorada.get(), httplib::Error::Success);
}

TEST(Servidor, RefusesToStartWithoutItsCertificate) {
  TempDir tmp;
  sim::Opciones o;
  o.servidorCert = tmp / "no-existe.crt";
  o.servidorKey = tmp / "no-existe.key";
  o.caContribuyentes = tmp / "no-existe-ca.crt";
  // Constructing with missing files must not throw; the files matter only from Iniciar on, the one
  // call expected to fail.
  sim::Simulador s(o);
  EXPECT_THROW(s.Iniciar(), std::runtime_error);
}

// A TLS set-up that fails says which step: the Diffie-Hellman set-up of the weak-DH instance (on a library
// without DHE), the certificate, the key, or a key of another certificate.
TEST(Servidor, ATlsSetUpThatFailsNamesTheStep) {
  SimuladorPrueba base;
  const sim::Certificados& c = base.Certificados();
  struct Caso {
    const char* nombre;
    std::filesystem::path cert, key;
    bool dhDebil;
    const char* dice;
  };
  // Each case spoils one thing and keeps the rest valid, so the message can only come from that
  // step. The last one pairs the server's certificate with the taxpayer's key, a good key of
  // another pair.
  std::vector<Caso> casos = {
      {"certificado ausente", base.Carpeta() / "no-existe.crt", c.servidorKey, false,
       "certificado del servidor"},
      {"clave ausente", c.servidorCert, base.Carpeta() / "no-existe.key", false, "clave del servidor"},
      {"clave de otro certificado", c.servidorCert, c.contribuyenteKey, false,
       "no corresponde al certificado"},
  };
  // Empty when the library has DHE; otherwise the weak-DH case is added. One of the two weak-DH
  // checks, this one or the one at the end, runs on any library.
  const std::string sinDhe = SinDheEnBiblioteca();
  if (!sinDhe.empty()) {
    casos.push_back(
        {"DH débil sin DHE", c.servidorCert, c.servidorKey, true, "no ofrece intercambio de claves DHE"});
  }
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    sim::Opciones o;
    o.servidorCert = k.cert;
    o.servidorKey = k.key;
    o.caContribuyentes = c.caCert;
    o.dhDebil = k.dhDebil;
    sim::Simulador s(o);
    try {
      s.Iniciar();
      ADD_FAILURE() << "it started";
    } catch (const std::runtime_error& e) {
      const std::string mensaje = e.what();
      EXPECT_NE(mensaje.find(k.dice), std::string::npos) << mensaje;
      if (k.dhDebil) {
        // The files are good in this case, so a message that spoke of the certificate would point
        // to the wrong step.
        EXPECT_EQ(mensaje.find("certificado"), std::string::npos) << mensaje;
      }
    }
  }
  // Where the library has DHE, the weak-DH instance starts with the same files.
  if (sinDhe.empty()) {
    sim::Opciones o;
    o.servidorCert = c.servidorCert;
    o.servidorKey = c.servidorKey;
    o.caContribuyentes = c.caCert;
    o.dhDebil = true;
    sim::Simulador s(o);
    EXPECT_NO_THROW(s.Iniciar());
  }
}

// A port another simulator listens on cannot be bound a second time (the two would share its connections);
// once it is free again, it can be bound at once.
TEST(Servidor, RefusesAPortInUseAndTakesItOnceFree) {
  SimuladorPrueba sim;
  sim::Opciones o;
  o.servidorCert = sim.Certificados().servidorCert;
  o.servidorKey = sim.Certificados().servidorKey;
  o.caContribuyentes = sim.Ca();
  // Asks for the very port the first simulator got, so the two must collide.
  o.puerto = sim->Puerto();
  sim::Simulador segundo(o);
  try {
    segundo.Iniciar();
    ADD_FAILURE() << "a second simulator listens on port " << o.puerto;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(o.puerto) + " ya está en uso"),
              std::string::npos)
        << e.what();
  }
  // The first one still answers every request.
  auto c = Cliente(sim);
  const auto r = PostWsaa(*c, "<x/>");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  // Exactly one request: the failed start took no connection away from the first simulator and
  // added nothing to its record.
  EXPECT_EQ(sim->Peticiones().size(), 1u);
  // Closes the client's connection before the server stops, so none is open when the port is
  // released.
  c.reset();

  sim->Detener();
  // The same object that failed before is started again: a refused Iniciar must leave it fit for
  // another try. The port is still the one asked for, not a new one.
  EXPECT_NO_THROW(segundo.Iniciar());
  EXPECT_EQ(segundo.Puerto(), o.puerto);
}

}  // namespace
}  // namespace ocelar::test
