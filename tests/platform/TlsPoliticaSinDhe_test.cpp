// The transport on a system whose OpenSSL policy excludes DHE (CipherString with !kDHE, as hardened systems
// set it): the program runs under such a configuration, so that the tests run the same on a library with DHE
// and on one without.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Errors.h"
#include "platform/HttpTransport.h"
#include "platform/PruebaTls.h"
#include "support/ConfiguracionOpenssl.h"
#include "support/Dhe.h"

namespace ocelar {
namespace {

using test::ParClave;
using test::ServidorTls;

// OpenSSL's configuration for this program: the default list without DHE, as hardened systems set it
// (tests/data/tls/README.md).
const bool kConfiguracionOpenssl =
    test::UsarConfiguracionOpenssl(std::string(OCELAR_TEST_DATA) + "/tls/openssl-sin-dhe.cnf");

constexpr const char* kUrlAfip = "https://wswhomo.afip.gov.ar/wsfev1/service.asmx";

class TlsPoliticaSinDhe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    ca_ = test::CrearCa(dir_->Path(), "ca");
    afip_ = test::CrearCertificado(dir_->Path(), "afip", ca_, "/CN=wswhomo.afip.gov.ar",
                                   "DNS:wswhomo.afip.gov.ar", true);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    OlvidarNivelesTls();
    test::RegistroTls::Reiniciar();
  }

  static HttpOptions Opciones(int puerto, SeguridadTlsBaja regla) {
    HttpOptions o;
    o.caFile = ca_.cert.string();
    o.timeoutSeconds = 10;
    o.lowSecurityLevel = regla;
    o.connectTo = {"wswhomo.afip.gov.ar:443:127.0.0.1:" + std::to_string(puerto)};
    return o;
  }

  static test::TempDir* dir_;
  static ParClave ca_, afip_;
};
test::TempDir* TlsPoliticaSinDhe::dir_ = nullptr;
ParClave TlsPoliticaSinDhe::ca_, TlsPoliticaSinDhe::afip_;

TEST_F(TlsPoliticaSinDhe, TheTestsPolicyIsInForce) {
  ASSERT_TRUE(kConfiguracionOpenssl) << "the program could not start again under its configuration";
  EXPECT_FALSE(test::SinDheEnSistema().empty());
}

// A host that offers only DHE cannot be reached; whatever the rule, the failure says that this system offers
// no DHE and what to do, is no passing failure, and the automatic rule tried twice (without DHE, then at the
// lowered level) before saying so. Where the library has DHE the server is a real one; where it has none the
// server answers as such a server answers a client without DHE.
TEST_F(TlsPoliticaSinDhe, ADheOnlyHostFailsSayingThisSystemOffersNoDhe) {
  std::unique_ptr<ServidorTls> real;
  std::unique_ptr<test::ServidorSinCifradoComun> imitado;
  int puerto = 0;
  if (test::SinDheEnBiblioteca().empty()) {
    real = std::make_unique<ServidorTls>(
        afip_, [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); },
        [](SSL_CTX& ctx) {
          test::SoloDhCorto(ctx);
          test::RegistroTls::Contar(ctx);
        });
    puerto = real->Puerto();
  } else {
    imitado = std::make_unique<test::ServidorSinCifradoComun>();
    puerto = imitado->Puerto();
  }
  const auto intentos = [&] { return real ? test::RegistroTls::Handshakes().load() : imitado->Conexiones(); };

  struct Caso {
    SeguridadTlsBaja regla;
    int intentos;
  };
  int antes = 0;
  for (const Caso& c : {Caso{SeguridadTlsBaja::Automatica, 2}, Caso{SeguridadTlsBaja::Siempre, 1},
                        Caso{SeguridadTlsBaja::Nunca, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.regla));
    HttpTransport t(Opciones(puerto, c.regla));
    try {
      t.Post(kUrlAfip, "text/plain", "\"\"", "x");
      ADD_FAILURE() << "the call worked";
    } catch (const TransientTransportError& e) {
      ADD_FAILURE() << "told as passing: " << e.what();
    } catch (const TransportError& e) {
      const std::string mensaje = e.what();
      EXPECT_NE(mensaje.find("El OpenSSL de este sistema no ofrece intercambio de claves DHE"),
                std::string::npos)
          << mensaje;
      EXPECT_NE(mensaje.find("wswhomo.afip.gov.ar"), std::string::npos) << mensaje;
      EXPECT_NE(mensaje.find("!kDHE"), std::string::npos) << mensaje;
    }
    EXPECT_EQ(intentos() - antes, c.intentos);
    antes = intentos();
  }
  if (real) {
    EXPECT_TRUE(real->Recibidos().empty());
  }
}

// A server that prefers DHE and has ECDHE too gets ECDHE under every rule: lowering the level does not bring
// back what the policy excludes.
TEST_F(TlsPoliticaSinDhe, NoDheIsUsedWithAnEcdheServerUnderAnyRule) {
  ServidorTls servidor(
      afip_, [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); },
      [](SSL_CTX& ctx) {
        test::DheYEcdhe(ctx);
        test::RegistroTls::Contar(ctx);
      });
  for (const SeguridadTlsBaja regla :
       {SeguridadTlsBaja::Automatica, SeguridadTlsBaja::Siempre, SeguridadTlsBaja::Nunca}) {
    SCOPED_TRACE(static_cast<int>(regla));
    test::RegistroTls::Reiniciar();
    HttpTransport t(Opciones(servidor.Puerto(), regla));
    EXPECT_EQ(t.Post(kUrlAfip, "text/plain", "\"\"", "x").body, "ok");
    EXPECT_EQ(test::RegistroTls::UltimoKx(), NID_kx_ecdhe);
    EXPECT_EQ(test::RegistroTls::Handshakes(), 1);
  }
}

}  // namespace
}  // namespace ocelar
