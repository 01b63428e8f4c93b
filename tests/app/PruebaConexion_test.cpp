// "Probar conexión" without the window, against the local simulator over TLS: each check with its result,
// the ticket kept for the next query, nothing sent to WSAA with settings known to be wrong, and never the
// token or the sign in what is shown.
#include <gtest/gtest.h>

#include <chrono>

#include "app/ConsultaPrueba.h"
#include "app/sesion/AlmacenTickets.h"
#include "app/sesion/PruebaConexion.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"

namespace ocelar::test {
namespace {

using E = EstadoComprobacion;

// Each check's name and state, in order.
std::vector<std::pair<std::string, E>> Estados(const PruebaConexion& p) {
  std::vector<std::pair<std::string, E>> estados;
  for (const Comprobacion& c : p.comprobaciones) estados.emplace_back(c.nombre, c.estado);
  return estados;
}

std::string Detalle(const PruebaConexion& p, const std::string& nombre) {
  const Comprobacion* c = p.Buscar(nombre);
  EXPECT_NE(c, nullptr) << nombre;
  return c ? c->detalle : std::string();
}

class PruebaConexionTest : public ::testing::Test {
 protected:
  ConsultaPrueba prueba;
};

TEST_F(PruebaConexionTest, ConLaConfiguracionCorrectaTodoPasaYElTicketQuedaParaLaConsulta) {
  Sembrar(prueba.sim.Homo(), 1, 1, 1, 2);
  prueba.EscribirIni();

  const PruebaConexion p = ProbarConexion(prueba.carpetas);
  EXPECT_EQ(Estados(p),
            (std::vector<std::pair<std::string, E>>{{"CUIT", E::Correcta},
                                                    {"Certificado y clave", E::Correcta},
                                                    {"WSFEv1 (FEDummy)", E::Correcta},
                                                    {"Login en WSAA", E::Correcta},
                                                    {"Acceso a WSFEv1 con el CUIT", E::Correcta}}));
  EXPECT_TRUE(p.Correcta());
  ASSERT_TRUE(p.certificado);
  EXPECT_EQ(p.certificado->titular, "CN=ocelar-test, serialNumber=CUIT 20111111112");
  EXPECT_EQ(p.certificado->cuit, "20111111112");
  EXPECT_LT(p.certificado->validoDesde, p.certificado->validoHasta);
  EXPECT_NE(Detalle(p, "Certificado y clave").find(TextoFechaUtc(p.certificado->validoHasta)),
            std::string::npos);
  EXPECT_NE(Detalle(p, "WSFEv1 (FEDummy)").find("AppServer OK, DbServer OK, AuthServer OK"),
            std::string::npos);
  EXPECT_NE(Detalle(p, "Login en WSAA").find("válido hasta"), std::string::npos)
      << Detalle(p, "Login en WSAA");
  EXPECT_EQ(prueba.sim->CantidadPeticiones("loginCms"), 1u);
  EXPECT_EQ(prueba.sim->CantidadPeticiones("FECompTotXRequest"), 1u);

  // Neither the token nor the sign of the ticket is ever part of what is shown.
  std::string token, sign;
  for (const auto& pet : prueba.sim->Peticiones()) {
    if (pet.operacion != "FECompTotXRequest") continue;
    token = TextoDe(pet.cuerpo, "Token");
    sign = TextoDe(pet.cuerpo, "Sign");
  }
  ASSERT_FALSE(token.empty());
  ASSERT_FALSE(sign.empty());
  for (const Comprobacion& c : p.comprobaciones) {
    EXPECT_EQ(c.detalle.find(token), std::string::npos) << c.nombre;
    EXPECT_EQ(c.detalle.find(sign), std::string::npos) << c.nombre;
  }

  // The next query takes the ticket the check kept, and so does a second check.
  prueba.Consultar(1, 1, 1, 2);
  EXPECT_EQ(prueba.Filas().size(), 2u);
  EXPECT_TRUE(ProbarConexion(prueba.carpetas).Correcta());
  EXPECT_EQ(prueba.sim->CantidadPeticiones("loginCms"), 1u);
}

TEST_F(PruebaConexionTest, ConfiguracionErroneaNoLlegaAWsaa) {
  struct Caso {
    const char* nombre;
    std::string ini;
    const char* fallida;
    const char* texto;
  };
  const std::string servicios = "[Servicios]\nWSAAHomo=" + prueba.sim->Host() +
                                "\nWSWHomo=" + prueba.sim->Host() + "\nCA=" + prueba.sim.Ca().string() +
                                "\nTimeout=10\n";
  const std::string cert = prueba.sim.Certificado().string();
  const std::string clave = prueba.sim.Clave().string();
  const auto validacion = [&](const std::string& c, const std::string& k, const std::string& cuit) {
    return "[Validacion]\nCertificado=" + c + "\nClave=" + k + "\nCUIT=" + cuit + "\nHOMO=1\n";
  };
  const std::string vencido =
      prueba.sim.CertificadoConFechas("vencido.crt", -std::chrono::hours(48), -std::chrono::hours(24))
          .string();
  const std::string futuro =
      prueba.sim.CertificadoConFechas("futuro.crt", std::chrono::hours(24), std::chrono::hours(48)).string();
  const std::vector<Caso> casos = {
      {"clave de otro certificado", validacion(cert, prueba.sim.ClaveAjena().string(), "20111111112"),
       "Certificado y clave", "no corresponde al certificado"},
      {"certificado vencido", validacion(vencido, clave, "20111111112"), "Certificado y clave",
       "está vencido"},
      {"certificado que todavía no vale", validacion(futuro, clave, "20111111112"), "Certificado y clave",
       "todavía no es válido"},
      {"dígito verificador equivocado", validacion(cert, clave, "20-11111111-3"), "CUIT",
       "dígito verificador"},
      {"certificado inexistente",
       "[Validacion]\nCertificado=/no/existe.crt\nClave=" + clave + "\nCUIT=20111111112\nHOMO=1\n",
       "Certificado y clave", "No se encontró el archivo del certificado /no/existe.crt"},
      {"un archivo que no es un certificado",
       "[Validacion]\nCertificado=" + clave + "\nClave=" + clave + "\nCUIT=20111111112\nHOMO=1\n",
       "Certificado y clave", "no contiene un certificado X.509"},
      {"sin clave", "[Validacion]\nCertificado=" + cert + "\nClave=\nCUIT=20111111112\nHOMO=1\n",
       "Certificado y clave", "Falta la clave"},
      {"CUIT que no es un número",
       "[Validacion]\nCertificado=" + cert + "\nClave=" + clave + "\nCUIT=20-1111x111-2\nHOMO=1\n", "CUIT",
       "CUIT"},
      {"sin CUIT", "[Validacion]\nCertificado=" + cert + "\nClave=" + clave + "\nCUIT=\nHOMO=1\n", "CUIT",
       "Falta el CUIT"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    prueba.sim->LimpiarRegistro();
    WriteFile(prueba.programa / "Ocelar.ini", caso.ini + servicios);
    const PruebaConexion p = ProbarConexion(prueba.carpetas);
    ASSERT_EQ(p.comprobaciones.size(), 5u);
    const Comprobacion* fallida = p.Buscar(caso.fallida);
    ASSERT_NE(fallida, nullptr);
    EXPECT_EQ(fallida->estado, E::Fallida);
    EXPECT_NE(fallida->detalle.find(caso.texto), std::string::npos) << fallida->detalle;
    // The health check needs no credentials and still runs; the login and the access check do not.
    EXPECT_EQ(p.Buscar("WSFEv1 (FEDummy)")->estado, E::Correcta);
    EXPECT_EQ(p.Buscar("Login en WSAA")->estado, E::Omitida);
    EXPECT_EQ(p.Buscar("Acceso a WSFEv1 con el CUIT")->estado, E::Omitida);
    EXPECT_FALSE(p.Correcta());
    EXPECT_EQ(prueba.sim->CantidadPeticiones("loginCms"), 0u);
    EXPECT_EQ(prueba.sim->CantidadPeticiones("FEDummy"), 1u);
  }
}

TEST_F(PruebaConexionTest, CadaFallaDelServicioQuedaEnSuComprobacion) {
  prueba.EscribirIni();
  // WSFEv1 down for its health check: said there; the login still runs.
  prueba.sim->FijarFalla(sim::Falla::Http500, 1, "wsfev1");
  PruebaConexion p = ProbarConexion(prueba.carpetas);
  EXPECT_EQ(p.Buscar("WSFEv1 (FEDummy)")->estado, E::Fallida);
  EXPECT_NE(Detalle(p, "WSFEv1 (FEDummy)").find("500"), std::string::npos) << Detalle(p, "WSFEv1 (FEDummy)");
  EXPECT_EQ(p.Buscar("Login en WSAA")->estado, E::Correcta);
  EXPECT_EQ(p.Buscar("Acceso a WSFEv1 con el CUIT")->estado, E::Correcta);

  // A CUIT the certificate does not act for: the login works, WSFEv1 refuses, and the check names the CUIT.
  IniSimulador ini;
  ini.cuit = "20304050609";
  prueba.EscribirIni(ini);
  p = ProbarConexion(prueba.carpetas);
  EXPECT_EQ(p.Buscar("Login en WSAA")->estado, E::Correcta);
  EXPECT_EQ(p.Buscar("Acceso a WSFEv1 con el CUIT")->estado, E::Fallida);
  EXPECT_NE(Detalle(p, "Acceso a WSFEv1 con el CUIT").find("20304050609"), std::string::npos);

  // WSAA unreachable: the login fails in its check and the access check is not tried.
  prueba.sim->FijarFalla(sim::Falla::ConexionCortada, -1, "wsaa");
  prueba.sim->LimpiarRegistro();
  WriteFile(AlmacenTickets::ArchivoPredeterminado(), "{}");
  p = ProbarConexion(prueba.carpetas);
  EXPECT_EQ(p.Buscar("Login en WSAA")->estado, E::Fallida);
  EXPECT_FALSE(Detalle(p, "Login en WSAA").empty());
  EXPECT_EQ(p.Buscar("Acceso a WSFEv1 con el CUIT")->estado, E::Omitida);
}

TEST_F(PruebaConexionTest, UnaConfiguracionIlegibleEsUnaComprobacionFallida) {
  std::filesystem::create_directory(prueba.programa / "Ocelar.ini");
  const PruebaConexion p = ProbarConexion(prueba.carpetas);
  ASSERT_EQ(p.comprobaciones.size(), 1u);
  EXPECT_EQ(p.comprobaciones[0].nombre, "Configuración");
  EXPECT_EQ(p.comprobaciones[0].estado, E::Fallida);
  EXPECT_NE(p.comprobaciones[0].detalle.find("Ocelar.ini"), std::string::npos) << p.comprobaciones[0].detalle;
  EXPECT_TRUE(prueba.sim->Peticiones().empty());
}

// A stopped check is no result: none of its checks says "Fallida" for the stop, and nothing is sent.
TEST_F(PruebaConexionTest, UnaPruebaCanceladaNoEsUnResultado) {
  prueba.EscribirIni();
  auto cancelacion = std::make_shared<TokenCancelacion>();
  cancelacion->Cancelar();
  EXPECT_THROW(ProbarConexion(prueba.carpetas, cancelacion), CancelledError);
  EXPECT_TRUE(prueba.sim->Peticiones().empty());
}

}  // namespace
}  // namespace ocelar::test
