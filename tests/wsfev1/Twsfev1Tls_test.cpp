// The WSFEv1 client against AFIP's test host names served by the simulator's weak-DH instance (TLS 1.2, DHE
// only, 1024-bit group): the setting TLSSeguridadBaja reaches the login and the service calls.
#include <gtest/gtest.h>

#include <string>

#include "platform/Runtime.h"
#include "support/ConfiguracionOpenssl.h"
#include "support/Dhe.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"
#include "wsaa/LoginCms1.h"
#include "wsfev1/Twsfev1.h"
#include "wsfev1/servicefev1.h"

namespace ocelar::test {
namespace {

// OpenSSL's configuration for this program: the library's default list at security level 2, as Debian ships
// it (tests/data/tls/README.md).
const bool kConfiguracionOpenssl =
    UsarConfiguracionOpenssl(std::string(OCELAR_TEST_DATA) + "/tls/openssl-nivel2.cnf");

TEST(Twsfev1Tls, AfipsHostsWorkAtTheAutomaticLevelAndTheSettingTwoNamesItself) {
  if (const std::string falta = SinDheEnSistema(); !falta.empty()) GTEST_SKIP() << falta;
  RegistrarLoginCms1();
  RegistrarServicefev1();
  OpcionesSimulador opciones;
  opciones.dhDebil = true;
  SimuladorPrueba sim(opciones);
  const std::string puerto = std::to_string(sim->Puerto());
  ConfiguracionServicios s;
  s.CA = sim.Ca().string();
  s.Timeout = 10;
  s.ConectarA = {"wsaahomo.afip.gov.ar:443:127.0.0.1:" + puerto,
                 "wswhomo.afip.gov.ar:443:127.0.0.1:" + puerto};

  // The defaults: AFIP's test hosts, no TLSSeguridadBaja.
  Twsfev1 cliente(s);
  cliente.Set_CUIT(20111111112);
  ASSERT_EQ(cliente.Login(sim.Certificado().string(), sim.Clave().string(), ""), 0xFFFF) << [&] {
    std::string d;
    cliente.Get_ErrorDesc(d);
    return d;
  }();
  std::int64_t ultimo = -1;
  EXPECT_EQ(cliente.RecuperaLastCMP(1, 1, ultimo), 0xFFFF);
  EXPECT_EQ(ultimo, 0);
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);

  s.TLSSeguridadBaja = SeguridadTlsBaja::Nunca;
  Twsfev1 nunca(s);
  EXPECT_EQ(nunca.Login(sim.Certificado().string(), sim.Clave().string(), ""), 0);
  std::string desc;
  nunca.Get_ErrorDesc(desc);
  EXPECT_NE(desc.find("wsaahomo.afip.gov.ar"), std::string::npos) << desc;
  EXPECT_NE(desc.find("dh key too small"), std::string::npos) << desc;
  EXPECT_NE(desc.find("Quite TLSSeguridadBaja=2"), std::string::npos) << desc;
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);
}

}  // namespace
}  // namespace ocelar::test
