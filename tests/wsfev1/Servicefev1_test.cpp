// The binding: registration, the request envelopes of the nineteen operations against the service's schema,
// the reading of response documents as the service sends them, and the factory of the interface.
#include "wsfev1/servicefev1.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Process.h"
#include "platform/Runtime.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/InvRegistry.h"
#include "platform/soap/THTTPRIO.h"
#include "support/TempDir.h"
#include "wsfev1/Muestras.h"
#include "wsfev1/OperacionesWsfev1.h"

namespace ocelar {
namespace {

using test::Agregar;
using test::Hijos;
using test::Texto;

// The options the facade sets on its proxy, with those the interface's registration adds.
constexpr std::uint32_t kOpcionesFachada =
    soDocument | soLiteralParams | soUTF8InHeader | soDontSendEmptyNodes;

// Registration runs once per suite, before its first test, because writing and reading messages
// depend on the registered types.
class Servicefev1 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegistrarServicefev1();
    RegistrarServicefev1();  // a second run changes nothing and raises nothing
  }
};

// The Body's child of an envelope, decoded from its bytes.
pugi::xml_node CuerpoDe(const std::string& sobre, pugi::xml_document& doc) {
  // The node is a handle into doc, which the caller supplies so that the tree outlives this call.
  return soap::ReadEnvelope(sobre, doc);
}

TEST_F(Servicefev1, RegistersTheInterfaceWithItsNamespaceActionAndOptions) {
  const InterfaceRegistration* interfaz = InvRegistry::Instance().Find("Iwsfev1Soap");
  ASSERT_NE(interfaz, nullptr);
  EXPECT_EQ(interfaz->nameSpace, "http://ar.gov.afip.dif.FEV1/");
  EXPECT_EQ(interfaz->encoding, "utf-8");
  // The registration holds a template; AccionSoap, checked below, gives the same address with the
  // operation's name in place of the marker.
  EXPECT_EQ(interfaz->defaultSoapAction, "http://ar.gov.afip.dif.FEV1/%operationName%");
  EXPECT_EQ(interfaz->invokeOptions, ioDocument | ioLiteral);
  // Counts the nineteen operations plus FEParamGetCondicionIvaReceptor, FEParamGetTiposPaises and
  // FEParamGetActividades. It must change along with the interface.
  EXPECT_EQ(interfaz->externalParamNames.size(), 22u);
  for (const auto& [operacion, nombres] : interfaz->externalParamNames) {
    EXPECT_EQ(nombres, (std::pair<std::string, std::string>("parameters1", "parameters"))) << operacion;
  }
  EXPECT_EQ(AccionSoap("FECompConsultar"), "http://ar.gov.afip.dif.FEV1/FECompConsultar");
  EXPECT_EQ(AccionSoap("FEParamGetTiposDoc"), "http://ar.gov.afip.dif.FEV1/FEParamGetTiposDoc");
}

TEST_F(Servicefev1, WritesTheVoucherQueryAndTheHealthCheck) {
  FECompConsultar consulta;
  auto auth = std::make_unique<FEAuthRequest>();
  auth->SetToken("tok");
  auth->SetSign("");  // flagged but empty: not sent
  auth->Cuit = 20111111112;
  consulta.SetAuth(std::move(auth));
  auto req = std::make_unique<FECompConsultaReq>();
  req->CbteTipo = 1;
  req->CbteNro = 1234;
  req->PtoVta = 2;
  consulta.SetFeCompConsReq(std::move(req));
  pugi::xml_document doc;
  // Comparing the whole text fixes the order of the elements, the namespace declared once on the
  // wrapper, and the absence of Sign.
  EXPECT_EQ(
      Texto(CuerpoDe(EscribirPeticion(consulta, kOpcionesFachada), doc)),
      "<FECompConsultar "
      "xmlns=\"http://ar.gov.afip.dif.FEV1/\"><Auth><Token>tok</Token><Cuit>20111111112</Cuit>"
      "</Auth><FeCompConsReq><CbteTipo>1</CbteTipo><CbteNro>1234</CbteNro><PtoVta>2</PtoVta></FeCompConsReq>"
      "</FECompConsultar>");

  // A request without members is still written as an empty element in the service's namespace,
  // since the wrapper names the operation.
  EXPECT_EQ(Texto(CuerpoDe(EscribirPeticion(PFEDummy(), kOpcionesFachada), doc)),
            "<FEDummy xmlns=\"http://ar.gov.afip.dif.FEV1/\"/>");

  // A null object is left out, but an integer that was not assigned is still written: Auth is
  // missing from the result while CbteTipo is there.
  PFECompUltimoAutorizado sinAuth;
  sinAuth.PtoVta = 2;
  EXPECT_EQ(Hijos(CuerpoDe(EscribirPeticion(sinAuth, kOpcionesFachada), doc)),
            (std::vector<std::string>{"PtoVta", "CbteTipo"}));
}

// For the request types with a SetAuth member; PFEDummy has no use for it and is built directly in
// the table below.
template <class P>
std::unique_ptr<P> ConAuth() {
  auto peticion = std::make_unique<P>();
  peticion->SetAuth(test::MuestraAuth());
  return peticion;
}

// One row of the parameterised test. Operation and caso together form the test's name, so two rows
// for the same operation need different caso values.
struct PeticionDeOperacion {
  const char* operacion;
  // Holds a maker instead of the message itself: a unique_ptr member would make the row impossible
  // to copy, and ValuesIn copies its rows. It also gives each test a fresh object.
  std::function<std::unique_ptr<TRemotable>()> hacer;
  bool nuevos = false;  // carries elements the nineteen-operation schema does not know
  const char* caso = "";
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// shown as raw bytes.
void PrintTo(const PeticionDeOperacion& peticion, std::ostream* os) {
  *os << peticion.operacion << peticion.caso;
}

std::unique_ptr<FECAEARegInformativo> MuestraFECAEARegInformativo(bool nuevos) {
  auto p = ConAuth<FECAEARegInformativo>();
  auto lote = std::make_unique<FECAEARequest>();
  auto cabecera = std::make_unique<FECAEACabRequest>();
  // Must agree with the number of details appended below, here one.
  cabecera->CantReg = 1;
  cabecera->PtoVta = 4;
  cabecera->CbteTipo = 6;
  lote->SetFeCabReq(std::move(cabecera));
  auto detalle = std::make_unique<ArrayOfFECAEADetRequest>();
  auto det = std::make_unique<FECAEADetRequest>();
  // Fills the members this detail type shares with FECAEDetRequest; the CAEA is set separately
  // because the template does not touch it.
  test::LlenarDetalle(*det, 5);
  det->SetCAEA("24113333333333");
  if (nuevos) {
    // Has to follow LlenarDetalle, since it completes the associated voucher that call created and
    // would skip it if the list were still null.
    test::LlenarNuevos(*det);
    det->SetCbteFchHsGen("20240315103000");
  }
  Agregar<&ArrayOfFECAEADetRequest::SetFECAEADetRequestArray>(*detalle, std::move(det));
  lote->SetFeDetReq(std::move(detalle));
  p->SetFeCAEARegInfReq(std::move(lote));
  return p;
}

// Built on the first call and then shared by the coverage test and the suite's instantiation. It
// has 25 rows for 22 operations: FECAESolicitar, FECAEARegInformativo and FEParamGetCotizacion
// appear twice, once plain and once with newer elements. A row marked nuevos is validated against
// the newer schema alone.
const std::vector<PeticionDeOperacion>& Peticiones() {
  static const std::vector<PeticionDeOperacion> peticiones{
      {"FECAESolicitar", [] { return test::MuestraFECAESolicitar(); }},
      {"FECAESolicitar", [] { return test::MuestraFECAESolicitar(true); }, true, "ConElementosNuevos"},
      {"FECompTotXRequest", [] { return ConAuth<PFECompTotXRequest>(); }},
      {"FEDummy", [] { return std::make_unique<PFEDummy>(); }},
      {"FECompUltimoAutorizado",
       [] {
         auto p = ConAuth<PFECompUltimoAutorizado>();
         p->PtoVta = 2;
         p->CbteTipo = 6;
         return p;
       }},
      {"FECompConsultar",
       [] {
         auto p = ConAuth<FECompConsultar>();
         auto req = std::make_unique<FECompConsultaReq>();
         req->CbteTipo = 1;
         req->CbteNro = 1234;
         req->PtoVta = 2;
         p->SetFeCompConsReq(std::move(req));
         return p;
       }},
      {"FECAEARegInformativo", [] { return MuestraFECAEARegInformativo(false); }},
      {"FECAEARegInformativo", [] { return MuestraFECAEARegInformativo(true); }, true, "ConElementosNuevos"},
      {"FECAEASolicitar",
       [] {
         auto p = ConAuth<FECAEASolicitar>();
         p->Periodo = 202403;
         p->Orden = 2;
         return p;
       }},
      {"FECAEASinMovimientoConsultar",
       [] {
         auto p = ConAuth<FECAEASinMovimientoConsultar>();
         p->SetCAEA("24113333333333");
         p->PtoVta = 4;
         return p;
       }},
      {"FECAEASinMovimientoInformar",
       [] {
         auto p = ConAuth<FECAEASinMovimientoInformar>();
         p->PtoVta = 4;
         p->SetCAEA("24113333333333");
         return p;
       }},
      {"FECAEAConsultar",
       [] {
         auto p = ConAuth<FECAEAConsultar>();
         p->Periodo = 202403;
         p->Orden = 1;
         return p;
       }},
      {"FEParamGetCotizacion",
       [] {
         auto p = ConAuth<FEParamGetCotizacion>();
         p->SetMonId("DOL");
         return p;
       }},
      {"FEParamGetTiposTributos", [] { return ConAuth<FEParamGetTiposTributos>(); }},
      {"FEParamGetTiposMonedas", [] { return ConAuth<FEParamGetTiposMonedas>(); }},
      {"FEParamGetTiposIva", [] { return ConAuth<FEParamGetTiposIva>(); }},
      {"FEParamGetTiposOpcional", [] { return ConAuth<FEParamGetTiposOpcional>(); }},
      {"FEParamGetTiposConcepto", [] { return ConAuth<FEParamGetTiposConcepto>(); }},
      {"FEParamGetPtosVenta", [] { return ConAuth<FEParamGetPtosVenta>(); }},
      {"FEParamGetTiposCbte", [] { return ConAuth<FEParamGetTiposCbte>(); }},
      {"FEParamGetTiposDoc", [] { return ConAuth<FEParamGetTiposDoc>(); }},
      {"FEParamGetCotizacion",
       [] {
         auto p = ConAuth<FEParamGetCotizacion>();
         p->SetMonId("DOL");
         // The date is what makes this row a newer one; the same operation without it also passes
         // the nineteen-operation schema.
         p->SetFchCotiz("20240115");
         return p;
       },
       true, "ConFecha"},
      {"FEParamGetCondicionIvaReceptor",
       [] {
         auto p = ConAuth<FEParamGetCondicionIvaReceptor>();
         p->SetClaseCmp("A");
         return p;
       },
       true},
      {"FEParamGetTiposPaises", [] { return ConAuth<FEParamGetTiposPaises>(); }, true},
      {"FEParamGetActividades", [] { return ConAuth<FEParamGetActividades>(); }, true},
  };
  return peticiones;
}

TEST_F(Servicefev1, EveryOperationHasARequestSampleCheckedAgainstTheSchema) {
  std::set<std::string> conMuestra;
  // The set folds repeated operations, so the 25 rows count as 22 names.
  for (const PeticionDeOperacion& p : Peticiones()) conMuestra.insert(p.operacion);
  for (const OperacionWsfev1& op : kOperacionesWsfev1)
    EXPECT_EQ(conMuestra.count(op.nombre), 1u) << op.nombre;
  // Catches the opposite case from the loop: a sample whose operation is not in the table.
  EXPECT_EQ(conMuestra.size(), std::size(kOperacionesWsfev1));
}

// Validates the element (saved as a document of its own) against one of AFIP's published schemas with
// xmllint.
void ValidarContraEsquema(const pugi::xml_node& elemento, const std::string& esquema) {
  // Any failure here marks the running test as failed, but an ASSERT returns from this function
  // only, so the caller goes on.
  test::TempDir dir;
  pugi::xml_document aparte;
  // The copy becomes the root, as the schema expects. Only declarations on the element itself come
  // along; a prefix declared on the envelope would be lost, so the body must declare its own
  // namespace.
  aparte.append_copy(elemento);
  ASSERT_TRUE(aparte.save_file((dir / "cuerpo.xml").c_str()));
  ProcessOptions opciones;
  opciones.captureOutput = true;
  const ProcessResult r = RunProcess(
      {"xmllint", "--noout", "--schema", test::AfipPath(esquema).string(), (dir / "cuerpo.xml").string()},
      opciones);
  // Tells a tool that could not be started apart from a document that was rejected, which shows as
  // a nonzero exit code with xmllint's message.
  ASSERT_EQ(r.spawnError, 0) << "xmllint (libxml2-utils) is missing";
  EXPECT_TRUE(r.exited && r.exitCode == 0) << r.output << test::ReadFile(dir / "cuerpo.xml");
}

// Inherits SetUpTestSuite, so the types are registered even when this suite is run alone.
class Operacion : public Servicefev1, public ::testing::WithParamInterface<PeticionDeOperacion> {};

TEST_P(Operacion, RequestBodyValidatesAgainstTheServiceSchema) {
  const auto peticion = GetParam().hacer();
  pugi::xml_document doc;
  const pugi::xml_node cuerpo = CuerpoDe(EscribirPeticion(*peticion, kOpcionesFachada), doc);
  // The plain name shows that the wrapper carries no prefix; its namespace comes from the default
  // declaration checked next.
  EXPECT_STREQ(cuerpo.name(), GetParam().operacion);
  EXPECT_STREQ(cuerpo.attribute("xmlns").value(), kNamespaceWSFEv1);
  ValidarContraEsquema(cuerpo, "wsfev1.xsd");
  // What uses none of the newer elements is still a valid request of the nineteen operations.
  if (!GetParam().nuevos) ValidarContraEsquema(cuerpo, "wsfev1-19ops.xsd");
}

INSTANTIATE_TEST_SUITE_P(Veintidos, Operacion, ::testing::ValuesIn(Peticiones()),
                         [](const ::testing::TestParamInfo<PeticionDeOperacion>& caso) {
                           // GoogleTest needs unique names made of letters, digits or underscores:
                           // the second FECAESolicitar row becomes
                           // FECAESolicitarConElementosNuevos.
                           return std::string(caso.param.operacion) + caso.param.caso;
                         });

// A response fixture's Body child, checked first against the newer schema the live test service publishes.
pugi::xml_node Respuesta(const std::string& archivo, pugi::xml_document& doc) {
  const pugi::xml_node cuerpo = soap::ReadEnvelope(test::ReadFile(test::DataPath("wsfev1/" + archivo)), doc);
  // Guards the fixture itself, so that a reading test does not pass on a document the service's
  // schema would reject. The node is returned even if validation fails.
  ValidarContraEsquema(cuerpo, "wsfev1.xsd");
  return cuerpo;
}

TEST_F(Servicefev1, ReadsAVoucherCarryingElementsTheTypesDoNotKnow) {
  pugi::xml_document doc;
  const auto respuesta =
      LeerRespuesta<FECompConsultarResponse>(Respuesta("Respuesta-FECompConsultar-ElementosNuevos.xml", doc));
  const FECompConsultaResponse* resultado = respuesta->FECompConsultarResult();
  ASSERT_NE(resultado, nullptr);
  // An element absent from the response reads as a null pointer, not as an empty list, so callers
  // must test it before using it.
  EXPECT_EQ(resultado->Errors(), nullptr);
  ASSERT_NE(resultado->Events(), nullptr);
  EXPECT_EQ(resultado->Events()->GetEvtArray(0)->Code, 35);
  const FECompConsResponse* v = resultado->ResultGet();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->DocNro, 30712345678);
  // Exact comparison without tolerance: the decimal text has to be parsed to the same double as
  // the literal.
  EXPECT_EQ(v->ImpTotal, 12345.67);
  EXPECT_EQ(v->MonCotiz, 1.0);
  EXPECT_EQ(v->FchVtoPago(), "20240415");
  EXPECT_EQ(v->CbtesAsoc()->GetCbteAsocArray(0)->Nro, 77);
  EXPECT_EQ(v->Tributos()->GetTributoArray(0)->Desc(), "Percepción IIBB Córdoba");
  EXPECT_EQ(v->Iva()->GetAlicIvaArray(0)->Importe, 2100.11);
  EXPECT_EQ(v->Opcionales()->GetOpcionalArray(0)->Id(), "2101");
  EXPECT_EQ(v->CodAutorizacion(), "74123456789012");
  EXPECT_EQ(v->Observaciones()->GetObsArray(0)->Code, 10217);
  EXPECT_EQ(v->PtoVta, 2);
  EXPECT_EQ(v->CbteTipo, 1);
}

TEST_F(Servicefev1, ReadsAVoucherReportedOnlyThroughErrors) {
  pugi::xml_document doc;
  const auto respuesta =
      LeerRespuesta<FECompConsultarResponse>(Respuesta("Respuesta-FECompConsultar-Errores.xml", doc));
  const FECompConsultaResponse* resultado = respuesta->FECompConsultarResult();
  ASSERT_NE(resultado, nullptr);
  EXPECT_EQ(resultado->ResultGet(), nullptr);
  // An absent element leaves its flag false. The batch test below shows the contrast, where an
  // empty CAE element sets the flag and gives an empty string.
  EXPECT_FALSE(resultado->FResultGet_Specified);
  // Here the voucher is missing and the error list carries the outcome, so a reader has to look at
  // both.
  ASSERT_EQ(resultado->Errors()->Len(), 1);
  EXPECT_EQ(resultado->Errors()->GetErrArray(0)->Code, 602);
}

TEST_F(Servicefev1, ReadsABatchResultWithObservationsAndEmptyCae) {
  pugi::xml_document doc;
  const auto respuesta =
      LeerRespuesta<FECAESolicitarResponse>(Respuesta("Respuesta-FECAESolicitar-Observaciones.xml", doc));
  const FECAEResponse* r = respuesta->FECAESolicitarResult();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FeCabResp()->Cuit, 20111111112);
  EXPECT_EQ(r->FeCabResp()->Resultado(), "P");
  ASSERT_EQ(r->FeDetResp()->Len(), 2);
  EXPECT_EQ(r->FeDetResp()->GetFECAEDetResponseArray(0)->CAE(), "74111111111111");
  const FECAEDetResponse* rechazado = r->FeDetResp()->GetFECAEDetResponseArray(1);
  // The flag, not the text, tells that the element came: a rejected voucher has a CAE element with
  // nothing in it.
  EXPECT_TRUE(rechazado->FCAE_Specified);
  EXPECT_EQ(rechazado->CAE(), "");
  ASSERT_EQ(rechazado->Observaciones()->Len(), 2);
  EXPECT_EQ(rechazado->Observaciones()->GetObsArray(1)->Code, 10063);
  EXPECT_EQ(r->Errors(), nullptr);
}

TEST_F(Servicefev1, ARoundTripThroughEnvelopeBytesKeepsEveryValue) {
  // Request objects written to bytes and read back as the response wrapper of the same shape.
  FECompConsultarResponse respuesta;
  auto resultado = std::make_unique<FECompConsultaResponse>();
  auto voucher = std::make_unique<FECompConsResponse>();
  // Brings in the values most likely to be damaged on the way: the largest 64-bit number, both
  // 16-bit limits, 1e-7, and text with accents, quotes and angle brackets.
  test::LlenarDetalle(*voucher, 99);
  voucher->PtoVta = 3;
  resultado->SetResultGet(std::move(voucher));
  respuesta.SetFECompConsultarResult(std::move(resultado));
  const std::string sobre = EscribirPeticion(respuesta, kOpcionesFachada);
  pugi::xml_document doc;
  const auto leida = LeerRespuesta<FECompConsultarResponse>(CuerpoDe(sobre, doc));
  // Compares the two texts instead of member by member, so a value lost or altered in reading
  // shows up whichever member it belongs to.
  EXPECT_EQ(EscribirPeticion(*leida, kOpcionesFachada), sobre);
}

TEST_F(Servicefev1, AResponseWithoutItsWrapperElementIsAProtocolError) {
  // In order: an empty body, the result without its wrapper, the wrapper in a foreign namespace,
  // the wrapper in no namespace, and another operation's wrapper. Name and namespace must both
  // match.
  const std::vector<std::string> cuerpos{
      "",
      "<FECompConsultarResult xmlns=\"http://ar.gov.afip.dif.FEV1/\"/>",
      "<FECompConsultarResponse xmlns=\"http://otro.example/\"/>",
      "<FECompConsultarResponse/>",
      "<FECAESolicitarResponse xmlns=\"http://ar.gov.afip.dif.FEV1/\"/>",
  };
  for (const std::string& cuerpo : cuerpos) {
    SCOPED_TRACE(cuerpo);
    pugi::xml_document doc;
    const std::string sobre =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + cuerpo +
        "</soap:Body></soap:Envelope>";
    try {
      LeerRespuesta<FECompConsultarResponse>(CuerpoDe(sobre, doc));
      // Reached only when nothing was thrown. An exception of another type leaves the test and is
      // reported by GoogleTest as a failure.
      ADD_FAILURE() << "no error raised";
    } catch (const ProtocolError& e) {
      // The message must name the wrapper that was expected, whatever came in its place.
      EXPECT_NE(std::string(e.what()).find("FECompConsultarResponse"), std::string::npos) << e.what();
    }
  }
}

TEST_F(Servicefev1, GetServiceSoapAttachesTheInterfaceToAProxy) {
  EXPECT_THROW(GetServiceSoap(true, "", nullptr), Error);

  THTTPRIO propio;
  // Leaves out soDocument and soLiteralParams on purpose: attaching the interface must add them
  // and keep these two, which gives kOpcionesFachada.
  propio.ConverterOptions = soUTF8InHeader | soDontSendEmptyNodes;
  const auto servicio = GetServiceSoap(false, "", &propio);
  // The service works on the caller's proxy, not on a copy. The proxy is declared first and so
  // outlives the service.
  EXPECT_EQ(&servicio->Proxy(), &propio);
  EXPECT_EQ(propio.URL(), "https://wswhomo.afip.gov.ar/wsfev1/service.asmx");
  EXPECT_EQ(propio.ConverterOptions, kOpcionesFachada);

  // With a null proxy the service supplies its own, which takes the given address and carries just
  // the two options the interface adds. No operation is called here, so nothing has to listen
  // there.
  const auto conDireccion = GetServiceSoap(false, "https://127.0.0.1:1/wsfev1/service.asmx", nullptr);
  EXPECT_EQ(conDireccion->Proxy().URL(), "https://127.0.0.1:1/wsfev1/service.asmx");
  EXPECT_EQ(conDireccion->Proxy().ConverterOptions, soDocument | soLiteralParams);
}

}  // namespace
}  // namespace ocelar
