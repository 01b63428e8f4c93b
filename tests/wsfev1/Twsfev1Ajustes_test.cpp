// Two WSFEv1 clients made from different settings live side by side in one process: each reaches its own
// hosts, trusts only its own authority, keeps its own time bound and signs with its own tool.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Runtime.h"
#include "simulador/Simulador.h"
#include "support/TempDir.h"
#include "wsaa/LoginCms1.h"
#include "wsfev1/Twsfev1.h"
#include "wsfev1/servicefev1.h"

namespace ocelar::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint16_t kTrue = 0xFFFF;

// One simulated AFIP with a certificate authority of its own, and a signing tool that notes each run in a
// file of its own before it hands over to openssl.
class AfipPropia {
 public:
  explicit AfipPropia(const std::string& claveCa) {
    const sim::ClavesExistentes claves{DataPath("simulador/claves/" + claveCa),
                                       DataPath("simulador/claves/servidor.key"),
                                       DataPath("simulador/claves/contribuyente.key")};
    certs_ = sim::CrearCertificados(carpeta_.Path(), "20111111112", claves);
    sim::Opciones o;
    o.servidorCert = certs_.servidorCert;
    o.servidorKey = certs_.servidorKey;
    o.caContribuyentes = certs_.caCert;
    simulador_ = std::make_unique<sim::Simulador>(o);
    simulador_->Iniciar();
    herramienta_ = carpeta_ / "herramienta";
    WriteFile(herramienta_, "#!/bin/sh\necho firma >> '" + Marca().string() + "'\nexec openssl \"$@\"\n");
    fs::permissions(herramienta_, fs::perms::owner_all);
  }

  // Both services at this simulator, trusting this authority alone, each call bounded by timeout seconds.
  ConfiguracionServicios Configuracion(int timeout) const {
    ConfiguracionServicios s;
    s.WSAAHomo = s.WSAAProd = s.WSWHomo = s.WSWProd = simulador_->Host();
    s.CA = certs_.caCert.string();
    s.OpenSSL = herramienta_.string();
    s.Timeout = timeout;
    return s;
  }

  // Operations received, in order.
  std::vector<std::string> Operaciones() const {
    std::vector<std::string> ops;
    for (const auto& p : simulador_->Peticiones()) ops.push_back(p.operacion);
    return ops;
  }
  // Runs of this signing tool so far.
  std::size_t Firmas() const {
    std::istringstream lineas(ReadFile(Marca()));
    std::size_t n = 0;
    for (std::string l; std::getline(lineas, l);) ++n;
    return n;
  }

  sim::Simulador& Simulador() { return *simulador_; }
  const sim::Certificados& Certificados() const { return certs_; }

 private:
  fs::path Marca() const { return carpeta_ / "firmas.txt"; }

  TempDir carpeta_;
  sim::Certificados certs_;
  std::unique_ptr<sim::Simulador> simulador_;
  fs::path herramienta_;
};

class Twsfev1Ajustes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegistrarLoginCms1();
    RegistrarServicefev1();
  }

  // Logs in at the WSAA test endpoint of the client's own settings (empty URL).
  static std::uint16_t Ingresar(Twsfev1& cliente, const AfipPropia& afip) {
    return cliente.Login(afip.Certificados().contribuyenteCert.string(),
                         afip.Certificados().contribuyenteKey.string(), "");
  }

  static bool DummyOk(Twsfev1& cliente) {
    std::string app, auth, db;
    return cliente.Dummy(app, auth, db) == kTrue && app == "OK";
  }

  AfipPropia a{"ca.key"};
  AfipPropia b{"ajena.key"};
};

TEST_F(Twsfev1Ajustes, CadaClienteUsaSusHostsSuAutoridadYSuHerramienta) {
  Twsfev1 clienteA(a.Configuracion(1));
  Twsfev1 clienteB(b.Configuracion(10));
  EXPECT_EQ(clienteA.Get_URL(), a.Simulador().UrlWSFE());
  EXPECT_EQ(clienteB.Get_URL(), b.Simulador().UrlWSFE());

  std::string desc;
  ASSERT_EQ(Ingresar(clienteA, a), kTrue) << (clienteA.Get_ErrorDesc(desc), desc);
  ASSERT_EQ(Ingresar(clienteB, b), kTrue) << (clienteB.Get_ErrorDesc(desc), desc);
  EXPECT_TRUE(DummyOk(clienteA));
  EXPECT_TRUE(DummyOk(clienteB));
  EXPECT_EQ(a.Operaciones(), (std::vector<std::string>{"loginCms", "FEDummy"}));
  EXPECT_EQ(b.Operaciones(), (std::vector<std::string>{"loginCms", "FEDummy"}));
  EXPECT_EQ(a.Firmas(), 1u);
  EXPECT_EQ(b.Firmas(), 1u);

  // Each trusts its own authority only: the other simulator's certificate is refused before anything is sent.
  clienteA.Set_URL(b.Simulador().UrlWSFE());
  EXPECT_THROW(DummyOk(clienteA), TransportError);
  clienteB.Set_URL(a.Simulador().UrlWSFE());
  EXPECT_THROW(DummyOk(clienteB), TransportError);
  EXPECT_EQ(a.Operaciones().size(), 2u);
  EXPECT_EQ(b.Operaciones().size(), 2u);
}

TEST_F(Twsfev1Ajustes, CadaClienteTieneSuPropioLimiteDeTiempo) {
  Twsfev1 clienteA(a.Configuracion(1));
  Twsfev1 clienteB(b.Configuracion(10));
  // Both simulators answer after a second and a half: past the bound of one client, within the other's.
  a.Simulador().FijarDemora(1500ms);
  b.Simulador().FijarDemora(1500ms);
  EXPECT_THROW(DummyOk(clienteA), TransportError);
  EXPECT_TRUE(DummyOk(clienteB));
}

}  // namespace
}  // namespace ocelar::test
