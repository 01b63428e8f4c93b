#include "platform/HttpTransport.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <stdlib.h>

#include <atomic>
#include <memory>

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/PruebaTls.h"
#include "platform/Runtime.h"
#include "platform/TokenCancelacion.h"
#include "support/ConfiguracionOpenssl.h"
#include "support/Dhe.h"
#include "support/SimuladorPrueba.h"

namespace ocelar {
namespace {

using test::ParClave;
using test::ServidorTls;

// OpenSSL's configuration for this program: the library's default list at security level 2, as Debian ships
// it (tests/data/tls/README.md).
const bool kConfiguracionOpenssl =
    test::UsarConfiguracionOpenssl(std::string(OCELAR_TEST_DATA) + "/tls/openssl-nivel2.cnf");

// Certificates for the whole suite, made once in the constructor. The server certificates are
// signed by ca; otraCa signs none of them, so a client that trusts only otraCa must reject every
// server here.
struct Pki {
  // Declared first so that it is destroyed last: the key pairs below refer to files inside this
  // folder.
  test::TempDir dir;
  ParClave ca, otraCa, servidor, otroNombre, servidorRsa;
  Pki() {
    ca = test::CrearCa(dir.Path(), "ca");
    otraCa = test::CrearCa(dir.Path(), "otra-ca");
    servidor =
        test::CrearCertificado(dir.Path(), "servidor", ca, "/CN=127.0.0.1", "IP:127.0.0.1,DNS:localhost");
    otroNombre = test::CrearCertificado(dir.Path(), "otro", ca, "/CN=otro.example", "DNS:otro.example");
    // This pair and afip, made with the extra true, are the ones given to the servers that are set
    // up for DHE.
    servidorRsa = test::CrearCertificado(dir.Path(), "rsa", ca, "/CN=127.0.0.1", "IP:127.0.0.1", true);
    afip = test::CrearCertificado(dir.Path(), "afip", ca, "/CN=wswhomo.afip.gov.ar",
                                  "DNS:wswhomo.afip.gov.ar", true);
  }
  // Its place below the constructor does no harm: members are default-constructed before the
  // constructor's body runs, so the assignment there finds it ready.
  ParClave afip;
};

// Holds the certificates in a static member, so they are created before the first test of the
// suite and deleted after the last one. Tests must treat them as read-only, because a change would
// reach the tests that follow.
class HttpTransportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pki_ = new Pki(); }
  static void TearDownTestSuite() {
    delete pki_;
    pki_ = nullptr;
  }

  // Trusts the CA that signed the servers' certificates. The result is a fresh copy, so a test can
  // alter it without affecting another.
  static HttpOptions Opciones(long timeout = 10) {
    HttpOptions o;
    o.caFile = pki_->ca.cert.string();
    o.timeoutSeconds = timeout;
    return o;
  }

  // Turns a failed call into its message, so that a test can look for fragments in it. Only
  // TransportError is caught; an exception of an unrelated type leaves the function and fails the
  // test. The text returned on success is compared literally by the bundle test, so both must
  // change together.
  static std::string MensajeDe(HttpTransport& t, const std::string& url) {
    try {
      t.Post(url, "text/xml", "\"\"", "<x/>");
    } catch (const TransportError& e) {
      return e.what();
    }
    return "(no error)";
  }

  static Pki* pki_;
};
Pki* HttpTransportTest::pki_ = nullptr;

TEST_F(HttpTransportTest, PostsHeadersAndBodyAndReusesTheConnection) {
  // Status 500 shows that an HTTP error is handed back as an ordinary response and not thrown;
  // SOAP 1.1 sends its faults with that status, so the body has to reach the caller.
  ServidorTls servidor(pki_->servidor, [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("<respuesta/>", "text/xml; charset=utf-8");
  });
  HttpTransport t(Opciones());
  const std::string cuerpo(5000, 'a');  // large enough that a client would otherwise ask for 100-continue
  const HttpResponse r =
      t.Post(servidor.Url("/ws/services/LoginCms"), "text/xml; charset=\"utf-8\"", "\"\"", cuerpo);
  t.Post(servidor.Url("/otra"), "text/xml", "\"accion\"", "<b/>");

  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.reason, "Internal Server Error");
  EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
  EXPECT_EQ(r.body, "<respuesta/>");
  const auto recibidos = servidor.Recibidos();
  // An assertion and not an expectation, because the lines below index both entries.
  ASSERT_EQ(recibidos.size(), 2u);
  EXPECT_EQ(recibidos[0].path, "/ws/services/LoginCms");
  EXPECT_EQ(recibidos[0].soapAction, "\"\"");
  EXPECT_EQ(recibidos[0].contentType, "text/xml; charset=\"utf-8\"");
  EXPECT_EQ(recibidos[0].body, cuerpo);
  EXPECT_EQ(recibidos[1].soapAction, "\"accion\"");
  // The client's source port stays the same only while the TCP connection is kept, so equal ports
  // on the two requests prove the reuse.
  EXPECT_EQ(recibidos[0].remotePort, recibidos[1].remotePort) << "second call opened a new connection";
}

TEST_F(HttpTransportTest, FailuresNameTheHostAndWhatFailed) {
  ServidorTls bueno(pki_->servidor, [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  ServidorTls otroNombre(pki_->otroNombre, [](const httplib::Request&, httplib::Response&) {});
  int cerrado = 0;
  {
    // Lives just long enough to obtain a port number. Once the block ends nothing listens there,
    // and a connection to it is refused.
    ServidorTls efimero(pki_->servidor, [](const httplib::Request&, httplib::Response&) {});
    cerrado = efimero.Puerto();
  }
  const std::string hostCerrado = "127.0.0.1:" + std::to_string(cerrado);

  struct Caso {
    const char* nombre;
    HttpOptions opciones;
    std::string url;
    std::vector<std::string> fragmentos;
  };
  HttpOptions otraCa = Opciones();
  otraCa.caFile = pki_->otraCa.cert.string();
  HttpOptions sinArchivoCa = Opciones();
  sinArchivoCa.caFile = (pki_->dir / "no-existe.pem").string();
  HttpOptions limitada = Opciones();
  // The handler of bueno answers with 5000 bytes, five times this bound.
  limitada.maxResponseBytes = 1000;
  const std::vector<Caso> casos = {
      {"unknown CA", otraCa, bueno.Url(), {"Certificado del servidor " + bueno.Host() + " no verificado"}},
      {"name mismatch", Opciones(), otroNombre.Url(), {"Certificado del servidor " + otroNombre.Host()}},
      {"refused",
       Opciones(),
       "https://" + hostCerrado + "/",
       {"No se pudo conectar con " + hostCerrado, "refused"}},
      {"CA file missing", sinArchivoCa, bueno.Url(), {"no-existe.pem", "CA"}},
      {"over the size bound", limitada, bueno.Url(), {bueno.Host(), "supera el límite de 1000 bytes"}},
  };
  // A new transport per case, so that no case can ride on a connection opened under another case's
  // options.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    HttpTransport t(c.opciones);
    const std::string mensaje = MensajeDe(t, c.url);
    for (const std::string& f : c.fragmentos) EXPECT_NE(mensaje.find(f), std::string::npos) << mensaje;
  }
  // Three cases point at bueno. The two with a CA problem stop before any request is sent; the
  // size case has to send its request to get the oversized answer, hence one.
  EXPECT_EQ(bueno.Recibidos().size(), 1u) << "only the size-bound case may reach the handler";
}

TEST_F(HttpTransportTest, ANamedBundleIsTheOnlyTrustAndTheSystemsFolderIsNotConsultedBesideIt) {
  ServidorTls servidor(pki_->servidor, [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<ok/>", "text/xml");
  });
  // The system's store of this test: a hashed folder that holds the server's CA.
  test::TempDir sistema;
  std::filesystem::copy_file(pki_->ca.cert, sistema / "ca.pem");
  // OpenSSL finds a CA in a folder by a file name derived from the subject's hash. Without this
  // step ca.pem would be there but never found.
  test::Openssl({"rehash", sistema.Path().string()});
  // The middle case carries the proof: the folder does hold the right CA, so the failure shows
  // that a named bundle replaces the folder and is not added to it.
  struct Caso {
    const char* nombre;
    std::string caFile;
    bool llega;
  };
  for (const Caso& c : std::vector<Caso>{{"no bundle: the system's store", "", true},
                                         {"a bundle of another CA", pki_->otraCa.cert.string(), false},
                                         {"the bundle of the server's CA", pki_->ca.cert.string(), true}}) {
    SCOPED_TRACE(c.nombre);
    HttpOptions o = Opciones();
    o.caFile = c.caFile;
    o.carpetaSistema = sistema.Path().string();
    HttpTransport t(o);
    // The server is shared by the cases and its record grows, so each case compares with the count
    // before its own call.
    const std::size_t antes = servidor.Recibidos().size();
    const std::string mensaje = MensajeDe(t, servidor.Url());
    if (c.llega) {
      EXPECT_EQ(mensaje, "(no error)");
      EXPECT_EQ(servidor.Recibidos().size(), antes + 1);
    } else {
      EXPECT_NE(mensaje.find("no verificado"), std::string::npos) << mensaje;
      // An unchanged count shows that the rejected server never received the request, not merely
      // that the call reported an error.
      EXPECT_EQ(servidor.Recibidos().size(), antes);
    }
  }
}

TEST_F(HttpTransportTest, SizeBoundHoldsWithoutContentLength) {
  ServidorTls servidor(pki_->servidor, [](const httplib::Request&, httplib::Response& res) {
    // A chunked answer announces no length, so the bound must be applied to the bytes as they
    // arrive. The handler offers 8 x 4096 = 32768 bytes; the limit of 10000 is passed in the third
    // piece, at 12288.
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      const std::string trozo(4096, 'y');
      for (int i = 0; i < 8; ++i) sink.write(trozo.data(), trozo.size());
      sink.done();
      return true;
    });
  });
  HttpOptions o = Opciones();
  o.maxResponseBytes = 10000;
  HttpTransport t(o);
  const std::string mensaje = MensajeDe(t, servidor.Url());
  EXPECT_NE(mensaje.find("supera el límite de 10000 bytes"), std::string::npos) << mensaje;
}

TEST_F(HttpTransportTest, TimeoutBoundsACallThatGetsNoAnswer) {
  // Set after the server's threads started, read by the handler: atomic, not ordered by the socket alone.
  std::atomic<ServidorTls*> yo{nullptr};
  // The handler needs the server whose constructor receives it, so it goes through a pointer that
  // is filled in afterwards, before the first call can reach it. It then blocks until Liberar,
  // which leaves the client without an answer.
  ServidorTls servidor(
      pki_->servidor, [&yo](const httplib::Request&, httplib::Response&) { yo.load()->EsperarLiberacion(); });
  yo = &servidor;
  HttpTransport t(Opciones(1));
  const std::string mensaje = MensajeDe(t, servidor.Url());
  // Frees the handler once the call has given up; otherwise it would still be waiting when the
  // server is destroyed.
  servidor.Liberar();
  // The space after "segundo" is part of the check: the plural "1 segundos" would not match.
  EXPECT_NE(mensaje.find("Sin respuesta completa de " + servidor.Host() + " en 1 segundo "),
            std::string::npos)
      << mensaje;
  EXPECT_NE(mensaje.find("Timeout"), std::string::npos) << mensaje;
}

// The token is set while the server holds the request: the call ends at once, and nothing more is sent with
// it.
TEST_F(HttpTransportTest, ACancelEndsTheCallInFlightAndSendsNothingMore) {
  auto token = std::make_shared<TokenCancelacion>();
  std::atomic<ServidorTls*> yo{nullptr};
  ServidorTls servidor(pki_->servidor, [&](const httplib::Request&, httplib::Response& res) {
    // Cancelling from inside the handler guarantees that the request has already arrived, so the
    // first call is interrupted in flight and not before it starts.
    token->Cancelar();
    yo.load()->EsperarLiberacion();
    res.set_content("tarde", "text/plain");
  });
  yo = &servidor;
  // A timeout far longer than the test should take, so that the cancellation is what ends the
  // call.
  HttpOptions o = Opciones(20);
  o.cancelacion = token;
  HttpTransport t(o);
  EXPECT_THROW(t.Post(servidor.Url(), "text/xml", "\"\"", "<x/>"), CancelledError);
  // The token stays set after the first call, so this one must throw before sending anything; the
  // count of one below confirms it.
  EXPECT_THROW(t.Post(servidor.Url(), "text/xml", "\"\"", "<x/>"), CancelledError);
  // Must come before the last call of the test, which passes through the same handler and would
  // otherwise block there too.
  servidor.Liberar();
  EXPECT_EQ(servidor.Recibidos().size(), 1u);

  // A transport without the token is not touched by it.
  HttpTransport otro(Opciones());
  EXPECT_EQ(otro.Post(servidor.Url(), "text/xml", "\"\"", "<x/>").body, "tarde");
}

TEST_F(HttpTransportTest, WeakDhKeyIsRefusedByDefaultAndNamesTheSetting) {
  // The helper returns the reason why DHE cannot be tested on this system, or an empty text when
  // it can; the reason is shown as the skip message.
  if (const std::string falta = test::SinDheEnSistema(); !falta.empty()) GTEST_SKIP() << falta;
  ServidorTls servidor(
      pki_->servidorRsa,
      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); },
      &test::SoloDhCorto);
  HttpTransport normal(Opciones());
  const std::string mensaje = MensajeDe(normal, servidor.Url());
  EXPECT_NE(mensaje.find("dh key too small"), std::string::npos) << mensaje;
  EXPECT_NE(mensaje.find("TLSSeguridadBaja"), std::string::npos) << mensaje;
  EXPECT_NE(mensaje.find("Servicios"), std::string::npos) << mensaje;
  EXPECT_NE(mensaje.find(servidor.Host()), std::string::npos) << mensaje;

  HttpOptions baja = Opciones();
  baja.lowSecurityLevel = SeguridadTlsBaja::Siempre;
  HttpTransport permisivo(baja);
  EXPECT_EQ(permisivo.Post(servidor.Url(), "text/plain", "\"\"", "x").body, "ok");
  // The setting belongs to that transport only.
  EXPECT_NE(MensajeDe(normal, servidor.Url()).find("dh key too small"), std::string::npos);
}

// An AFIP host reached through connect-to at a test server on 127.0.0.1.
HttpOptions OpcionesAfip(const HttpOptions& base, const ServidorTls& servidor, SeguridadTlsBaja regla) {
  HttpOptions o = base;
  o.lowSecurityLevel = regla;
  o.connectTo = {"wswhomo.afip.gov.ar:443:127.0.0.1:" + std::to_string(servidor.Puerto())};
  return o;
}
// Gives no port, so it means 443 and matches the entry built by OpcionesAfip; an explicit
// different port would miss it.
constexpr const char* kUrlAfip = "https://wswhomo.afip.gov.ar/wsfev1/service.asmx";

// A server that prefers DHE and also has ECDHE: the automatic rule offers it no DHE, so ECDHE is what is
// used; the system's context as it is (rule 2) lets the server's preference through, which shows that the
// server would have taken DHE.
TEST_F(HttpTransportTest, AnAfipHostOfferingDheAndEcdheGetsEcdhe) {
  if (const std::string falta = test::SinDheEnSistema(); !falta.empty()) GTEST_SKIP() << falta;
  ServidorTls servidor(
      pki_->afip,
      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); },
      [](SSL_CTX& ctx) {
        test::DheYEcdhe(ctx);
        // Hooks the counters into this server's context; the handshake count and last key exchange
        // checked below come from there.
        test::RegistroTls::Contar(ctx);
      });
  struct Caso {
    SeguridadTlsBaja regla;
    int kx;
  };
  // Nunca also ends in DHE, which shows that this server's group is acceptable at the normal
  // level; what steers the first case to ECDHE is the automatic rule and not a weak key.
  for (const Caso& c :
       {Caso{SeguridadTlsBaja::Automatica, NID_kx_ecdhe}, Caso{SeguridadTlsBaja::Siempre, NID_kx_dhe},
        Caso{SeguridadTlsBaja::Nunca, NID_kx_dhe}}) {
    SCOPED_TRACE(static_cast<int>(c.regla));
    // The level that worked for a host is remembered across transports, and the cases use the same
    // host name. Without this a case could start from what an earlier one learned.
    OlvidarNivelesTls();
    test::RegistroTls::Reiniciar();
    HttpTransport t(OpcionesAfip(Opciones(), servidor, c.regla));
    EXPECT_EQ(t.Post(kUrlAfip, "text/plain", "\"\"", "x").body, "ok");
    EXPECT_EQ(test::RegistroTls::UltimoKx(), c.kx);
    // One handshake means that the expected key exchange was agreed at the first try, with no
    // failed attempt before it.
    EXPECT_EQ(test::RegistroTls::Handshakes(), 1);
  }
}

// An AFIP host with nothing but 1024-bit DHE: the handshake without DHE fails, the one at the lowered level
// works, and the next connection to that host, on another transport, goes there at once.
TEST_F(HttpTransportTest, AnAfipHostWithOnlyWeakDhePaysTheFailedHandshakeOncePerProcess) {
  if (const std::string falta = test::SinDheEnSistema(); !falta.empty()) GTEST_SKIP() << falta;
  ServidorTls servidor(
      pki_->afip,
      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); },
      [](SSL_CTX& ctx) {
        test::SoloDhCorto(ctx);
        test::RegistroTls::Contar(ctx);
      });
  // Needed for the counts below: if an earlier test had left a level for this host, the first call
  // would skip the failing handshake and the count would be 1.
  OlvidarNivelesTls();
  test::RegistroTls::Reiniciar();
  const HttpOptions o = OpcionesAfip(Opciones(), servidor, SeguridadTlsBaja::Automatica);
  HttpTransport primera(o);
  // Even a call that forbids resending may repeat the handshake, because a handshake that fails
  // has not yet carried the request.
  EXPECT_EQ(primera.Post(kUrlAfip, "text/plain", "\"\"", "x", Reenvio::Prohibido).body, "ok");
  EXPECT_EQ(test::RegistroTls::Handshakes(), 2);
  EXPECT_EQ(test::RegistroTls::UltimoKx(), NID_kx_dhe);
  HttpTransport segunda(o);
  EXPECT_EQ(segunda.Post(kUrlAfip, "text/plain", "\"\"", "x").body, "ok");
  // Two from the first transport plus one from the second: a new transport has no connection to
  // reuse, but it starts directly at the remembered level. Four would mean that the failure was
  // paid again.
  EXPECT_EQ(test::RegistroTls::Handshakes(), 3);
  // The failed handshake sent nothing: the operation that must not travel twice arrived once.
  EXPECT_EQ(servidor.Recibidos().size(), 2u);
}

// The simulator's weak-DH instance (TLS 1.2, DHE only, 1024-bit group, as some of AFIP's servers), reached
// under AFIP's test host name through connect-to, with a certificate for that name.
TEST(SeguridadTlsBajaSimulador, AutomaticLowersTheLevelForAfipHostsOnlyAndVerificationStaysOn) {
  if (const std::string falta = test::SinDheEnSistema(); !falta.empty()) GTEST_SKIP() << falta;
  test::OpcionesSimulador opciones;
  opciones.dhDebil = true;
  test::SimuladorPrueba sim(opciones);
  const std::string puerto = std::to_string(sim->Puerto());
  const std::string afip = "https://wswhomo.afip.gov.ar" + std::string(kRutaWSFEv1);
  const std::string otro = "https://otro.example" + std::string(kRutaWSFEv1);
  struct Caso {
    const char* nombre;
    SeguridadTlsBaja regla;
    std::string url;
    // For a failing case, a fragment that the error message must contain.
    const char* falla;  // nullptr: the call works
  };
  // Covers both kinds of host under the rules. The messages for the refused key differ by cause:
  // where the setting forbids lowering, the advice is to remove it; where the host is not AFIP's,
  // to set it to 1.
  const Caso casos[] = {
      {"automática, AFIP", SeguridadTlsBaja::Automatica, afip, nullptr},
      {"siempre, AFIP", SeguridadTlsBaja::Siempre, afip, nullptr},
      {"siempre, otro servidor", SeguridadTlsBaja::Siempre, sim->UrlWSFE(), nullptr},
      {"nunca, AFIP", SeguridadTlsBaja::Nunca, afip, "Quite TLSSeguridadBaja=2"},
      {"automática, otro servidor", SeguridadTlsBaja::Automatica, sim->UrlWSFE(), "ponga TLSSeguridadBaja=1"},
      // Lowering the level leaves the name check as it was: the certificate does not name otro.example.
      {"siempre, nombre ajeno al certificado", SeguridadTlsBaja::Siempre, otro, "no verificado"},
  };
  const std::string dummy =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><FEDummy "
      "xmlns=\"http://ar.gov.afip.dif.FEV1/\"/></soap:Body></soap:Envelope>";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    HttpOptions o;
    o.caFile = sim.Ca().string();
    o.timeoutSeconds = 10;
    o.lowSecurityLevel = c.regla;
    // Both names lead to the same simulator, so the outcome depends on the rule and the name, not
    // on which server answers.
    o.connectTo = {"wswhomo.afip.gov.ar:443:127.0.0.1:" + puerto, "otro.example:443:127.0.0.1:" + puerto};
    HttpTransport t(o);
    try {
      const HttpResponse r =
          t.Post(c.url, "text/xml; charset=\"utf-8\"", "\"http://ar.gov.afip.dif.FEV1/FEDummy\"", dummy);
      // Reached only when Post returned, so a case that names an expected failure fails here.
      EXPECT_EQ(c.falla, nullptr) << "the call worked";
      EXPECT_EQ(r.status, 200);
      EXPECT_NE(r.body.find("<AppServer>OK</AppServer>"), std::string::npos) << r.body;
    } catch (const TransportError& e) {
      // Stops the test if the case expected success, since the lines below would otherwise build a
      // string from a null pointer.
      ASSERT_NE(c.falla, nullptr) << e.what();
      const std::string mensaje = e.what();
      EXPECT_NE(mensaje.find(c.falla), std::string::npos) << mensaje;
      // The foreign-name case runs with the level already lowered and fails on the certificate, so
      // the key size is not the reason given. The other failures must mention it.
      if (std::string(c.falla) != "no verificado") {
        EXPECT_NE(mensaje.find("dh key too small"), std::string::npos) << mensaje;
      }
    }
  }
}

TEST(SeguridadTlsBaja, TheSettingAndTheHostDecide) {
  struct Valor {
    const char* texto;  // nullptr: the key is absent
    SeguridadTlsBaja regla;
  };
  test::TempDir dir;
  // The same ini file is rewritten for each value. When the key is absent the section still exists
  // with Timeout, so the default comes from the missing key and not from a missing section; " 2 "
  // shows that surrounding blanks are ignored.
  for (const Valor& v :
       {Valor{nullptr, SeguridadTlsBaja::Automatica}, Valor{"", SeguridadTlsBaja::Automatica},
        Valor{"0", SeguridadTlsBaja::Automatica}, Valor{"1", SeguridadTlsBaja::Siempre},
        Valor{"2", SeguridadTlsBaja::Nunca}, Valor{" 2 ", SeguridadTlsBaja::Nunca}}) {
    SCOPED_TRACE(v.texto == nullptr ? "(ausente)" : v.texto);
    test::WriteFile(dir / "Ocelar.ini",
                    std::string("[Servicios]\nTimeout=5\n") +
                        (v.texto == nullptr ? "" : "TLSSeguridadBaja=" + std::string(v.texto)) + "\n");
    EXPECT_EQ(ConfiguracionServicios::Leer(IniFile((dir / "Ocelar.ini").string())).TLSSeguridadBaja, v.regla);
  }

  // The comparison ignores case and accepts the final dot of a fully qualified name. Nunca wins
  // even for these hosts.
  for (const char* host : {"wswhomo.afip.gov.ar", "WSAA.AFIP.GOV.AR", "servicios1.afip.gov.ar."}) {
    EXPECT_TRUE(BajaSeguridadTls(SeguridadTlsBaja::Automatica, host)) << host;
    EXPECT_FALSE(BajaSeguridadTls(SeguridadTlsBaja::Nunca, host)) << host;
  }
  // The name must end in the domain with a label before it: the bare domain does not count,
  // "noafip.gov.ar" only shares letters with it, and in the example.com name the domain is not at
  // the end. Siempre does not look at the host at all.
  for (const char* host :
       {"afip.gov.ar", "noafip.gov.ar", "wswhomo.afip.gov.ar.example.com", "127.0.0.1", ""}) {
    EXPECT_FALSE(BajaSeguridadTls(SeguridadTlsBaja::Automatica, host)) << host;
    EXPECT_TRUE(BajaSeguridadTls(SeguridadTlsBaja::Siempre, host)) << host;
  }
}

TEST(HostDeUrl, GivesHostAndExplicitPort) {
  // Without a port in the URL none is added, not even the default 443; the next case keeps the one
  // that is written.
  EXPECT_EQ(HostDeUrl("https://wsaa.afip.gov.ar/ws/services/LoginCms"), "wsaa.afip.gov.ar");
  EXPECT_EQ(HostDeUrl("https://127.0.0.1:4443/x"), "127.0.0.1:4443");
  // Text that is not a URL comes back unchanged, so a message built from it can still show what
  // was configured.
  EXPECT_EQ(HostDeUrl("no es una url"), "no es una url");
}

}  // namespace
}  // namespace ocelar
