// One call of the binding over real TLS to a local server: the request bytes and SOAP action that travel, the
// raw response handed to OnAfterExecute before decoding, and the decoded response wrapper.
#include "platform/PruebaTls.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Errors.h"
#include "platform/HttpTransport.h"
#include "platform/soap/THTTPRIO.h"
#include "support/TempDir.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {
namespace {

TEST(Servicefev1Llamada, AnOperationPostsItsEnvelopeAndDecodesTheAnswer) {
  // The class and interface registrations must exist before the call is encoded or its answer
  // decoded.
  RegistrarServicefev1();
  test::TempDir dir;
  // A certificate authority made for this run signs the server's certificate, which names the
  // loopback address because the client connects by address and not by host name.
  const test::ParClave ca = test::CrearCa(dir.Path(), "ca");
  const test::ParClave servidor =
      test::CrearCertificado(dir.Path(), "srv", ca, "/CN=127.0.0.1", "IP:127.0.0.1");
  const std::string respuesta =
      test::ReadFile(test::DataPath("wsfev1/Respuesta-FECompConsultar-ElementosNuevos.xml"));
  // Answers by SOAPAction, whose header value includes the quotes; anything but FEDummy gets the
  // voucher file. The handler refers to respuesta, which is declared earlier and so outlives the
  // server.
  test::ServidorTls tls(servidor, [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("SOAPAction") == "\"http://ar.gov.afip.dif.FEV1/FEDummy\"") {
      res.set_content(
          test::SobreSoap("<FEDummyResponse xmlns=\"http://ar.gov.afip.dif.FEV1/\"><FEDummyResult>"
                          "<AppServer>OK</AppServer><DbServer>OK</DbServer><AuthServer>OK</AuthServer>"
                          "</FEDummyResult></FEDummyResponse>"),
          "text/xml; charset=utf-8");
    } else {
      res.set_content(respuesta, "text/xml; charset=utf-8");
    }
  });

  HttpOptions opciones;
  // The new authority is in no system store, so the client has to be given its certificate or the
  // handshake would fail.
  opciones.caFile = ca.cert.string();
  THTTPRIO rio(opciones);
  rio.ConverterOptions = soUTF8InHeader | soDontSendEmptyNodes;
  std::string capturada;
  // Copies the view into a string, which stays valid after the callback returns. Each call
  // overwrites the one before.
  rio.OnAfterExecute = [&](const std::string&, std::string_view cuerpo) { capturada = cuerpo; };
  const auto servicio = GetServiceSoap(false, tls.Url("/wsfev1/service.asmx"), &rio);

  FECompConsultar peticion;
  auto auth = std::make_unique<FEAuthRequest>();
  auth->Cuit = 20111111112;
  peticion.SetAuth(std::move(auth));
  auto req = std::make_unique<FECompConsultaReq>();
  req->CbteTipo = 1;
  req->CbteNro = 1234;
  req->PtoVta = 2;
  peticion.SetFeCompConsReq(std::move(req));
  // The order of these two calls fixes the indexes used on the recorded requests below.
  const auto resultado = servicio->FECompConsultar(peticion);
  const auto dummy = servicio->FEDummy(PFEDummy());

  // Two calls were made, so what is left is the raw answer to the second, FEDummy.
  EXPECT_EQ(capturada,
            test::SobreSoap("<FEDummyResponse xmlns=\"http://ar.gov.afip.dif.FEV1/\"><FEDummyResult>"
                            "<AppServer>OK</AppServer><DbServer>OK</DbServer><AuthServer>OK</AuthServer>"
                            "</FEDummyResult></FEDummyResponse>"));
  ASSERT_NE(resultado->FECompConsultarResult(), nullptr);
  ASSERT_NE(resultado->FECompConsultarResult()->ResultGet(), nullptr);
  EXPECT_EQ(resultado->FECompConsultarResult()->ResultGet()->CbteDesde, 1234);
  ASSERT_NE(dummy->FEDummyResult(), nullptr);
  EXPECT_EQ(dummy->FEDummyResult()->AuthServer(), "OK");

  const auto recibidos = tls.Recibidos();
  ASSERT_EQ(recibidos.size(), 2u);
  EXPECT_EQ(recibidos[0].path, "/wsfev1/service.asmx");
  EXPECT_EQ(recibidos[0].soapAction, "\"http://ar.gov.afip.dif.FEV1/FECompConsultar\"");
  EXPECT_EQ(recibidos[0].contentType, "text/xml; charset=\"utf-8\"");
  // The bytes on the wire must equal what EscribirPeticion gives for the same options, read from
  // the proxy after the factory has added its own.
  EXPECT_EQ(recibidos[0].body, EscribirPeticion(peticion, rio.ConverterOptions));
  // Token was not assigned, so no element for it may travel.
  EXPECT_EQ(recibidos[0].body.find("<Token"), std::string::npos);
  EXPECT_EQ(recibidos[1].remotePort, recibidos[0].remotePort) << "one kept-alive connection";
}

}  // namespace
}  // namespace ocelar
