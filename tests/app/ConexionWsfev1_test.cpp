// Opening a WSFEv1 session from the settings of a program folder: the settings-only step, the missing-data
// check, the login, and one ticket handed to several clients.
#include "app/sesion/ConexionWsfev1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConsultaPrueba.h"
#include "app/programa/ErrorConfiguracion.h"
#include "app/programa/Main.h"
#include "app/sesion/SesionWsfev1.h"
#include "platform/IniFile.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

using test::Sembrar;
using test::SimuladorPrueba;
using test::TempDir;

// The calls return a 16-bit value with all bits set for true. The checks compare for equality, so
// a plain 1 would not pass.
constexpr std::uint16_t kTrue = 0xFFFF;

class ConexionWsfev1Test : public ::testing::Test {
 protected:
  // The settings are written first, because the start-up step then runs on that same folder.
  ConexionWsfev1Test() {
    sim.EscribirIni(programa.Path());
    carpetas = IniciarAplicacion(programa.Folder());
  }

  test::EstadoTemporal estado;  // the user's ticket store, a fresh one per test
  SimuladorPrueba sim;
  TempDir programa;
  Carpetas carpetas;
};

TEST_F(ConexionWsfev1Test, TheSettingsOnlyStepReachesTheServiceWithoutCertificate) {
  // The two settings are emptied before the connection is built, so it never sees the ones the
  // fixture wrote.
  IniFile ini(programa.Folder() + "Ocelar.ini");
  ini.WriteString("Validacion", "Certificado", "");
  ini.WriteString("Validacion", "Clave", "");
  ConexionWsfev1 conexion(carpetas);
  EXPECT_TRUE(conexion.FaltanDatos());
  EXPECT_EQ(conexion.Facade().Get_URL(), sim->UrlWSFE()) << "the WSFEv1 URL of the mode";
  std::string app, auth, db;
  EXPECT_EQ(conexion.Facade().Dummy(app, auth, db), kTrue) << "the settings' trust anchors";
  EXPECT_EQ(app, "OK");

  EXPECT_EQ(conexion.Ingresar(), ConexionWsfev1::Ingreso::FaltanDatos);
  // Without a completed login there is no session to hand out, and asking for one is an error of
  // the caller.
  EXPECT_THROW(conexion.Sesion(), std::logic_error);
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 0u);
  // The one request is the Dummy call above: the refused Ingresar sent nothing.
  EXPECT_EQ(sim->Peticiones().size(), 1u);
}

TEST_F(ConexionWsfev1Test, OneTicketServesSeveralClients) {
  Sembrar(sim.Homo(), 1, 1, 1, 2);
  ConexionWsfev1 conexion(carpetas);
  ASSERT_EQ(conexion.Ingresar(), ConexionWsfev1::Ingreso::Listo) << DescripcionError(conexion.Facade());
  EXPECT_EQ(conexion.Facade().Get_CUIT(), std::stoll(sim.Cuit()));
  // The single loginCms counted below shows that this second call did not log in again.
  EXPECT_EQ(conexion.Ingresar(), ConexionWsfev1::Ingreso::Listo) << "once in, it stays in";

  const std::unique_ptr<Twsfev1> otra = conexion.OtraFacade();
  const std::unique_ptr<Twsfev1> tercera = conexion.OtraFacade();
  EXPECT_EQ(otra->Get_URL(), conexion.Facade().Get_URL());
  EXPECT_EQ(otra->Get_Token(), conexion.Facade().Get_Token());
  // Neither extra client logs in; each one asks with the token it was given.
  EXPECT_EQ(otra->CmpConsultar(1, 1, 1), kTrue) << DescripcionError(*otra);
  EXPECT_EQ(tercera->CmpConsultar(1, 1, 2), kTrue) << DescripcionError(*tercera);
  EXPECT_EQ(conexion.Sesion().Llamar([&] { return conexion.Facade().CmpConsultar(1, 1, 1); }), kTrue);
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);
  // One query from each of the two extra clients and one through the session.
  EXPECT_EQ(sim->CantidadPeticiones("FECompConsultar"), 3u);
}

TEST_F(ConexionWsfev1Test, AFailedLoginSaysWhyAndACuitThatIsNoNumberSendsNothing) {
  IniFile ini(programa.Folder() + "Ocelar.ini");
  // The key setting is filled in but names another key, so the result is a failed login and not
  // missing data.
  ini.WriteString("Validacion", "Clave", sim.ClaveAjena().string());
  ConexionWsfev1 ajena(carpetas);
  EXPECT_EQ(ajena.Ingresar(), ConexionWsfev1::Ingreso::LoginFallido);
  EXPECT_FALSE(DescripcionError(ajena.Facade()).empty());

  ini.WriteString("Validacion", "CUIT", "20-1111111A-2");
  ConexionWsfev1 letras(carpetas);
  // Clears what the failed login above may have sent, so that the empty list below speaks only for
  // this connection.
  sim->LimpiarRegistro();
  // The letter in the CUIT is found before any login is tried: the wrong key is still set, yet the
  // result is an exception and not LoginFallido.
  EXPECT_THROW(letras.Ingresar(), ErrorConfiguracion);
  EXPECT_TRUE(sim->Peticiones().empty());
}

}  // namespace
}  // namespace ocelar
