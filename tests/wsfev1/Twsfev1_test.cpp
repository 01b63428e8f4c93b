// The WSFEv1 client's login, error pair, raw response and single-call queries, over TLS against the
// simulator.
#include <limits>
#include <set>

#include "platform/Errors.h"
#include "wsfev1/Twsfev1Prueba.h"

namespace ocelar::test {
namespace {

using Twsfev1Consultas = Twsfev1Prueba;

TEST_F(Twsfev1Consultas, NuevoClienteSinEstadoYAccesores) {
  const Twsfev1 nuevo;
  EXPECT_EQ(nuevo.Get_URL(), UrlHttps(Servicios().WSWHomo, kRutaWSFEv1));
  EXPECT_EQ(nuevo.Get_CUIT(), 0);
  EXPECT_EQ(nuevo.Get_ErrorCode(), 0);
  std::string desc = "previo";
  EXPECT_EQ(nuevo.Get_ErrorDesc(desc), 0u);
  EXPECT_EQ(desc, "");
  EXPECT_EQ(nuevo.xmlResponse(), "");
  EXPECT_EQ(nuevo.Get_Token(), "");
  EXPECT_EQ(nuevo.Get_Sign(), "");
  EXPECT_EQ(nuevo.Get_AutorizarRespCount(), 0);

  fe->Set_URL("https://otro.example/wsfev1/service.asmx");
  EXPECT_EQ(fe->Get_URL(), "https://otro.example/wsfev1/service.asmx");
  fe->Set_CUIT(30712345671);
  EXPECT_EQ(fe->Get_CUIT(), 30712345671);
}

TEST_F(Twsfev1Consultas, LoginYCmpConsultarVerdaderoYFalso) {
  Sembrar(15);
  ASSERT_EQ(fe->Login(sim.Certificado().string(), sim.Clave().string(), sim->UrlWSAA()), kTrue)
      << fe->Get_ErrorCode() << " " << ErrorDesc();
  EXPECT_FALSE(fe->Get_Token().empty());
  EXPECT_FALSE(fe->Get_Sign().empty());
  // The ticket's expiry, as the WSAA answer wrote it.
  const auto peticiones = sim->Peticiones();
  ASSERT_FALSE(peticiones.empty());
  ASSERT_EQ(peticiones.back().servicio, "wsaa");
  pugi::xml_document sobre, ticket;
  sobre.load_string(peticiones.back().respuesta.c_str());
  ticket.load_string(sobre.select_node("//*[local-name()='loginCmsReturn']").node().child_value());
  const std::string vence = ticket.child("loginTicketResponse").child("header").child_value("expirationTime");
  EXPECT_FALSE(vence.empty());
  EXPECT_EQ(fe->Get_TicketVence(), vence);
  // The login goes through its own proxy: no WSFEv1 answer yet.
  EXPECT_EQ(fe->xmlResponse(), "");

  ASSERT_EQ(fe->CmpConsultar(6, 1, 15), kTrue) << ErrorDesc();
  sim::Peticion p = Ultima();
  EXPECT_EQ(p.operacion, "FECompConsultar");
  EXPECT_EQ(fe->xmlResponse(), p.respuesta);
  const CuerpoRecibido pedido(p.cuerpo);
  EXPECT_EQ(pedido.FormaDe("Auth"),
            "Auth{Token=" + fe->Get_Token() + ",Sign=" + fe->Get_Sign() + ",Cuit=" + sim.Cuit() + "}");
  EXPECT_EQ(pedido.FormaDe("FeCompConsReq"), "FeCompConsReq{CbteTipo=6,CbteNro=15,PtoVta=1}");
  EXPECT_EQ(fe->Get_ErrorCode(), 0);

  // An unknown number: false, the service's error, and the answer kept with its errors.
  EXPECT_EQ(fe->CmpConsultar(6, 1, 16), 0);
  EXPECT_EQ(fe->Get_ErrorCode(), 602);
  EXPECT_EQ(ErrorDesc(), "No existen datos en nuestros registros para los parametros ingresados.");
  p = Ultima();
  EXPECT_EQ(fe->xmlResponse(), p.respuesta);
  EXPECT_NE(fe->xmlResponse().find("<Code>602</Code>"), std::string::npos);

  // A later success keeps the pair.
  EXPECT_EQ(fe->CmpConsultar(6, 1, 15), kTrue);
  EXPECT_EQ(fe->Get_ErrorCode(), 602);
  EXPECT_EQ(ErrorDesc(), "No existen datos en nuestros registros para los parametros ingresados.");
}

// The live service adds elements the client's types do not know: a voucher query still succeeds.
TEST_F(Twsfev1Consultas, RespuestaConElementosNuevosDelServicio) {
  UsarTicket();
  Sembrar(15);
  sim->FijarFalla(sim::Falla::ElementosDesconocidos, 1, "wsfev1");
  ASSERT_EQ(fe->CmpConsultar(6, 1, 15), kTrue) << ErrorDesc();
  EXPECT_NE(fe->xmlResponse().find("<CondicionIVAReceptorId>"), std::string::npos) << fe->xmlResponse();
  std::int64_t ultimo = 0;
  sim->FijarFalla(sim::Falla::ElementosDesconocidos, 1, "wsfev1");
  ASSERT_EQ(fe->RecuperaLastCMP(1, 6, ultimo), kTrue) << ErrorDesc();
  EXPECT_EQ(ultimo, 15);
}

// The voucher of CmpConsultar decoded with every element, the newer ones included, and the notices of the
// answer with their codes.
TEST_F(Twsfev1Consultas, CmpConsultarDaElComprobanteDecodificado) {
  UsarTicket();
  sim->SembrarComprobante(
      R"({"CbteTipo":6,"PtoVta":1,"CbteDesde":3,"DocTipo":80,"DocNro":20222222223,"CbteFch":"20240105",)"
      R"("ImpTotal":121,"ImpNeto":100,"ImpIVA":21,"MonId":"PES","MonCotiz":1,"CondicionIVAReceptorId":4,)"
      R"("Compradores":[{"DocTipo":80,"DocNro":30500010912,"Porcentaje":100}],)"
      R"("Iva":[{"Id":5,"BaseImp":100,"Importe":21}],)"
      R"("CbtesAsoc":[{"Tipo":6,"PtoVta":1,"Nro":2,"Cuit":"20111111112","CbteFch":"20240104"}],)"
      R"("Observaciones":[{"Code":10217,"Msg":"nota"}],"CodAutorizacion":"74123000000001"})");
  EXPECT_EQ(fe->CmpConsultarComprobante(), nullptr);
  ASSERT_EQ(fe->CmpConsultar(6, 1, 3), kTrue) << ErrorDesc();
  const FECompConsResponse* c = fe->CmpConsultarComprobante();
  ASSERT_NE(c, nullptr);
  EXPECT_NE(fe->UltimoResultado(), nullptr);
  EXPECT_EQ(c->CondicionIVAReceptorId(), 4);
  EXPECT_TRUE(c->FCondicionIVAReceptorId_Specified);
  EXPECT_EQ(c->Compradores()->GetCompradorArray(0)->DocNro, 30500010912);
  EXPECT_EQ(c->CbtesAsoc()->GetCbteAsocArray(0)->Cuit(), "20111111112");
  EXPECT_EQ(c->Iva()->GetAlicIvaArray(0)->Importe, 21);
  EXPECT_EQ(c->CodAutorizacion(), "74123000000001");
  EXPECT_EQ(c->Observaciones()->GetObsArray(0)->Code, 10217);
  EXPECT_FALSE(c->FPeriodoAsoc_Specified);

  // A voucher the service does not have: false, no voucher, the error with its code.
  EXPECT_EQ(fe->CmpConsultar(6, 1, 4), 0);
  EXPECT_EQ(fe->CmpConsultarComprobante(), nullptr);
  ASSERT_EQ(fe->Errores().size(), 1u);
  EXPECT_EQ(fe->Errores()[0].Code, 602);

  // Notices (Evt) of an answer, every one with its code.
  ServidorFijo servidor(
      sim.Certificados(),
      SobreRespuesta("FECompConsultar",
                     "<FECompConsultarResult><Events><Evt><Code>41</Code><Msg>Aviso uno</Msg></Evt>"
                     "<Evt><Code>42</Code><Msg>Aviso dos</Msg></Evt></Events>"
                     "</FECompConsultarResult>"));
  fe->Set_URL(servidor.Url());
  ASSERT_EQ(fe->CmpConsultar(6, 1, 3), kTrue);
  EXPECT_EQ(fe->Eventos(), (std::vector<AvisoWsfev1>{{41, "Aviso uno"}, {42, "Aviso dos"}}));
  EXPECT_TRUE(fe->Errores().empty());
  EXPECT_EQ(fe->CmpConsultarComprobante(), nullptr);
}

TEST_F(Twsfev1Consultas, FalloDeLoginTomaElParDelClienteYConservaElTicket) {
  Sembrar(3);
  ASSERT_EQ(fe->Login(sim.Certificado().string(), sim.Clave().string(), sim->UrlWSAA()), kTrue);
  const std::string token = fe->Get_Token();
  const std::string sign = fe->Get_Sign();

  // A key that does not match the certificate: openssl cannot sign, WSAA refuses the empty CMS.
  EXPECT_EQ(fe->Login(sim.Certificado().string(), sim.ClaveAjena().string(), sim->UrlWSAA()), 0);
  EXPECT_EQ(fe->Get_ErrorCode(), -1);
  EXPECT_FALSE(ErrorDesc().empty());
  EXPECT_EQ(fe->Get_Token(), token);
  EXPECT_EQ(fe->Get_Sign(), sign);

  EXPECT_EQ(fe->CmpConsultar(6, 1, 3), kTrue);
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe("Auth"),
            "Auth{Token=" + token + ",Sign=" + sign + ",Cuit=" + sim.Cuit() + "}");
}

TEST_F(Twsfev1Consultas, AntesDelLoginAuthLlevaSoloCuit) {
  EXPECT_EQ(fe->CmpConsultar(6, 1, 1), 0);
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe("Auth"), "Auth{Cuit=" + sim.Cuit() + "}");
  EXPECT_EQ(fe->Get_ErrorCode(), 600);
  EXPECT_EQ(ErrorDesc().rfind("ValidacionDeToken", 0), 0u);
}

TEST_F(Twsfev1Consultas, RecuperaLastCMPDeTreintaYDosBits) {
  UsarTicket();
  Sembrar(std::numeric_limits<std::int32_t>::max(), 11, 4);
  std::int64_t cmp = -5;
  ASSERT_EQ(fe->RecuperaLastCMP(4, 11, cmp), kTrue) << ErrorDesc();
  EXPECT_EQ(cmp, 2147483647);
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
            "FECompUltimoAutorizado{Auth{Token=" + fe->Get_Token() + ",Sign=" + fe->Get_Sign() +
                ",Cuit=" + sim.Cuit() + "},PtoVta=4,CbteTipo=11}");

  // A rejected ticket: false, the service's code, cmp as the caller had it.
  fe->EstablecerTicket("token-ajeno", "sign-ajeno", "");
  cmp = 77;
  EXPECT_EQ(fe->RecuperaLastCMP(4, 11, cmp), 0);
  EXPECT_EQ(cmp, 77);
  EXPECT_EQ(fe->Get_ErrorCode(), 600);
}

TEST_F(Twsfev1Consultas, RecuperaQTYRequest) {
  UsarTicket();
  std::int32_t qty = 0;
  ASSERT_EQ(fe->RecuperaQTYRequest(qty), kTrue);
  EXPECT_EQ(qty, 250);

  fe->EstablecerTicket("", "", "");
  qty = 9;
  EXPECT_EQ(fe->RecuperaQTYRequest(qty), 0);
  EXPECT_EQ(qty, 9);
  EXPECT_EQ(fe->Get_ErrorCode(), 600);
}

TEST_F(Twsfev1Consultas, DummySinLoginNiCuit) {
  Twsfev1 nuevo;
  nuevo.Set_URL(sim->UrlWSFE());
  std::string app = "x", auth = "x", db = "x";
  EXPECT_EQ(nuevo.Dummy(app, auth, db), kTrue);
  EXPECT_EQ(app, "OK");
  EXPECT_EQ(auth, "OK");
  EXPECT_EQ(db, "OK");
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(), "FEDummy=");
  EXPECT_EQ(nuevo.xmlResponse(), Ultima().respuesta);
  EXPECT_EQ(nuevo.Get_ErrorCode(), 0);
}

// Each failure of the exchange itself is raised; the error pair and the string outputs are as they were.
TEST_F(Twsfev1Consultas, FallosDelIntercambioSeLanzanYNoTocanElPar) {
  fe = std::make_unique<Twsfev1>(Configuracion(sim.Ca().string(), 1));
  fe->Set_URL(sim->UrlWSFE());
  fe->Set_CUIT(std::stoll(sim.Cuit()));
  ASSERT_EQ(fe->CmpConsultar(6, 1, 1), 0);  // no ticket: error 600 in the pair
  const std::string desc = ErrorDesc();
  const std::string previa = fe->xmlResponse();

  struct Caso {
    sim::Falla falla;
    int veces;  // requests that fail: a connection dropped before any answer is tried once more on a new one
    const char* tipo;
    bool conservaRespuesta;  // no answer arrived, so the previous one stays
  };
  for (const Caso& c : {Caso{sim::Falla::ConexionCortada, 2, "TransportError", true},
                        Caso{sim::Falla::SinRespuesta, 1, "TransportError", true},
                        Caso{sim::Falla::Http500, 1, "TransportError", false},
                        Caso{sim::Falla::FaultSoap, 1, "SoapFault", false},
                        Caso{sim::Falla::CuerpoTruncado, 1, "ProtocolError", false}}) {
    SCOPED_TRACE(c.tipo + std::string(" ") + std::to_string(static_cast<int>(c.falla)));
    sim->FijarFalla(c.falla, c.veces);
    std::string lanzado = "nada";
    std::string app = "x", auth = "x", db = "x";
    try {
      fe->Dummy(app, auth, db);
    } catch (const SoapFault& e) {
      lanzado = "SoapFault";
      EXPECT_FALSE(e.FaultString().empty());
    } catch (const TransportError&) {
      lanzado = "TransportError";
    } catch (const ProtocolError&) {
      lanzado = "ProtocolError";
    }
    EXPECT_EQ(lanzado, c.tipo);
    EXPECT_EQ(app + auth + db, "");
    EXPECT_EQ(fe->Get_ErrorCode(), 600);
    EXPECT_EQ(ErrorDesc(), desc);
    if (c.conservaRespuesta) {
      EXPECT_EQ(fe->xmlResponse(), previa);
    }
    EXPECT_EQ(fe->CmpConsultar(6, 1, 1), 0) << "the client recovers on the next call";
  }
}

TEST_F(Twsfev1Consultas, CertificadoDelServidorNoConfiableEsFalloDeTransporte) {
  // Trust anchors that did not sign the simulator's certificate.
  const TempDir otra;
  const sim::Certificados ajenos = sim::CrearCertificados(otra.Path());
  Twsfev1 cliente(Configuracion(ajenos.caCert.string(), 10));
  cliente.Set_URL(sim->UrlWSFE());
  EXPECT_THROW(cliente.CmpConsultar(6, 1, 1), TransportError);
  EXPECT_EQ(cliente.Get_ErrorCode(), 0);
  EXPECT_EQ(cliente.xmlResponse(), "");
}

TEST_F(Twsfev1Consultas, UnaConexionSirveCienConsultas) {
  UsarTicket();
  Sembrar(1);
  sim->LimpiarRegistro();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(fe->CmpConsultar(6, 1, 1), kTrue) << i;
  const auto peticiones = sim->Peticiones();
  ASSERT_EQ(peticiones.size(), 100u);
  std::set<std::uint64_t> conexiones;
  for (const auto& p : peticiones) conexiones.insert(p.conexion);
  EXPECT_EQ(conexiones.size(), 1u);
}

// Answers the simulator never gives: a result element missing is refused with a message; Errors present but
// empty, or holding only nil items, is a success.
TEST_F(Twsfev1Consultas, RespuestasIncompletas) {
  const auto consultar = [&](const std::string& resultado) {
    ServidorFijo servidor(sim.Certificados(), SobreRespuesta("FECompConsultar", resultado));
    fe->Set_URL(servidor.Url());
    return fe->CmpConsultar(6, 1, 1);
  };
  try {
    consultar("");
    ADD_FAILURE() << "no error raised";
  } catch (const ProtocolError& e) {
    EXPECT_NE(std::string(e.what()).find("FECompConsultarResult"), std::string::npos) << e.what();
  }
  EXPECT_EQ(consultar("<FECompConsultarResult><Errors/></FECompConsultarResult>"), kTrue);
  EXPECT_EQ(
      consultar(
          R"(<FECompConsultarResult><Errors><Err xsi:nil="true" )"
          R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"/></Errors></FECompConsultarResult>)"),
      kTrue);
  // Three errors: the first one is kept.
  EXPECT_EQ(consultar("<FECompConsultarResult><Errors><Err><Code>501</Code><Msg>uno</Msg></Err>"
                      "<Err><Code>502</Code><Msg>dos</Msg></Err><Err><Code>503</Code><Msg>tres</Msg></Err>"
                      "</Errors></FECompConsultarResult>"),
            0);
  EXPECT_EQ(fe->Get_ErrorCode(), 501);
  EXPECT_EQ(ErrorDesc(), "uno");

  ServidorFijo dummy(sim.Certificados(), SobreRespuesta("FEDummy", ""));
  fe->Set_URL(dummy.Url());
  std::string app, auth, db;
  EXPECT_THROW(fe->Dummy(app, auth, db), ProtocolError);
}

}  // namespace
}  // namespace ocelar::test
