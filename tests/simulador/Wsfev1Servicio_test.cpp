// The simulated WSFEv1 answering hand-written requests: envelope and faults, Auth, seeded and authorised
// vouchers, CAEA, parameter queries.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Wsfev1Prueba.h"
#include "platform/Errors.h"
#include "simulador/Wsfev1Escritor.h"
#include "simulador/Wsfev1Fecha.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

using sim::TextoDouble;

// The names of the children of an element, in order.
std::vector<std::string> Nombres(pugi::xml_node padre) {
  // A handle to no element gives an empty list, so a missing parent shows up as a mismatch and not
  // as a crash. pugixml counts text among the children, with an empty name, so this suits elements
  // that hold other elements.
  std::vector<std::string> r;
  for (const auto h : padre.children()) r.emplace_back(h.name());
  return r;
}

// s with the first occurrence of de replaced by a.
std::string Cambiar(std::string s, const std::string& de, const std::string& a) {
  // The text to replace must be present: otherwise find gives npos and replace throws
  // std::out_of_range, so a case whose literal no longer matches DetalleCae stops the test instead
  // of sending an unchanged voucher. The parameter is a copy, so one base text can serve many
  // cases.
  return s.replace(s.find(de), de.size(), a);
}

// An empty subclass that gives the suite its name; the class under test is the one of the same
// name in sim. GoogleTest builds a new fixture for each test, so the service, its register and its
// tickets do not pass from one test to the next; within a test, Iniciar does that job.
class Wsfev1Servicio : public Wsfev1Prueba {};

// Sends no Auth, hence Crudo and not Pedir. The body is compared as text because a parsed
// comparison would miss a change in the XML declaration, the order of the namespace declarations
// or the spacing between elements.
TEST_F(Wsfev1Servicio, AnswersInTheEndpointsExactShape) {
  const auto r = Crudo(AccionWsfev1("FEDummy"), SobreWsfev1("FEDummy", ""));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.operacion, "FEDummy");
  EXPECT_EQ(
      r.cuerpo,
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><FEDummyResponse "
      "xmlns=\"http://ar.gov.afip.dif.FEV1/\"><FEDummyResult><AppServer>OK</AppServer><DbServer>OK</DbServer>"
      "<AuthServer>OK</AuthServer></FEDummyResult></FEDummyResponse></soap:Body></soap:Envelope>");
}

TEST_F(Wsfev1Servicio, ReadsElementsByNamespaceNotByPrefix) {
  // The voucher both ways of writing the request are meant to find. Type 6, point of sale 3 and
  // number 8 differ from one another, so reading one element in the place of another would end in
  // 602.
  servicio_->SembrarComprobante(R"({"CbteTipo": 6, "PtoVta": 3, "CbteDesde": 8})");
  const std::string auth = "<a:Auth><a:Token>" + ticket_.token + "</a:Token><a:Sign>" + ticket_.sign +
                           "</a:Sign><a:Cuit>20111111112</a:Cuit></a:Auth>";
  // Written by hand because SobreWsfev1 puts the service namespace as the default one. Here the
  // envelope uses s and the operation a, the action comes without its quotes, there is an empty
  // Header before the Body, and the number has blanks around it: \" 8 \" must still read as 8.
  const auto conPrefijo =
      Crudo("http://ar.gov.afip.dif.FEV1/FECompConsultar",  // without quotes too
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/><s:Body>"
            "<a:FECompConsultar xmlns:a=\"http://ar.gov.afip.dif.FEV1/\">" +
                auth +
                "<a:FeCompConsReq><a:CbteTipo>6</a:CbteTipo><a:CbteNro> 8 </a:CbteNro><a:PtoVta>3</a:PtoVta>"
                "</a:FeCompConsReq></a:FECompConsultar></s:Body></s:Envelope>");
  EXPECT_EQ(conPrefijo.Valor("ResultGet/CbteDesde"), "8") << conPrefijo.cuerpo;

  // Unqualified elements, or ones marked nil, are not the service's: the numbers read as 0.
  const auto sinEspacio =
      Pedir("FECompConsultar",
            "<FeCompConsReq><CbteTipo xmlns=\"\">6</CbteTipo><CbteNro xmlns=\"\">8</CbteNro>"
            "<PtoVta xmlns=\"\">3</PtoVta></FeCompConsReq>");
  // With xmlns=\"\" the three numbers leave the service's namespace while their parent stays in
  // it. The query then looks for type 0, point of sale 0, number 0, and gets the not-found code
  // although voucher 8 is there.
  EXPECT_EQ(sinEspacio.Valor("Errors/Err/Code"), "602");
  const auto nil =
      Pedir("FECompConsultar",
            "<FeCompConsReq xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\">"
            "<CbteTipo>6</CbteTipo><CbteNro>8</CbteNro><PtoVta>3</PtoVta></FeCompConsReq>");
  // Here the names are right but the parent is marked nil, so what it holds is ignored and the
  // result is again a query for zeros.
  EXPECT_EQ(nil.Valor("Errors/Err/Code"), "602");
}

// A request that cannot be routed or read is answered with status 500 and a SOAP fault, unlike an
// Auth or business error, which comes with status 200 and an Errors element. The table pairs an
// action with a body so that either of them can be the wrong one.
TEST_F(Wsfev1Servicio, RefusesWhatTheEndpointCannotRouteOrReadWithAFault) {
  // The fault string is given by its beginning because some of them go on with a position in the
  // document, which would tie the case to the exact length of the request.
  struct Caso {
    const char* nombre;
    std::string accion, cuerpo;
    const char* faultcode;
    const char* comienzo;  // of the fault string
  };
  // A well-formed request with a good ticket. In the cases that pair it with a wrong action, only
  // the action can be the cause of the fault.
  const std::string consulta =
      SobreWsfev1("FECompUltimoAutorizado", Auth() + "<PtoVta>1</PtoVta><CbteTipo>1</CbteTipo>");
  const Caso casos[] = {
      {"acción desconocida", AccionWsfev1("FEParamGetTiposCompradores"),
       SobreWsfev1("FEParamGetTiposCompradores", Auth()), "soap:Client",
       "Server did not recognize the value of HTTP Header SOAPAction: "
       "http://ar.gov.afip.dif.FEV1/FEParamGetTiposCompradores."},
      {"acción vacía", "\"\"", consulta, "soap:Client",
       "Server did not recognize the value of HTTP Header SOAPAction: ."},
      {"acción de otro espacio", "\"http://otro/FECompUltimoAutorizado\"", consulta, "soap:Client",
       "Server did not recognize the value"},
      {"cuerpo de otra operación", AccionWsfev1("FECompConsultar"), consulta, "soap:Client",
       "Server was unable to read request. ---> There is an error in XML document (1, "},
      {"no es XML", AccionWsfev1("FEDummy"), "<soap:Envelope", "soap:Client",
       "Server was unable to read request. ---> There is an error in XML document"},
      {"SOAP 1.2", AccionWsfev1("FEDummy"),
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>",
       "soap:VersionMismatch", "Possible SOAP version mismatch"},
      {"sin Body", AccionWsfev1("FEDummy"),
       "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", "soap:Client",
       "Server was unable to read request."},
      {"número ilegible", AccionWsfev1("FECompUltimoAutorizado"),
       SobreWsfev1("FECompUltimoAutorizado", Auth() + "<PtoVta>uno</PtoVta><CbteTipo>1</CbteTipo>"),
       "soap:Client", "Server was unable to read request. ---> There is an error in XML document (1, "},
      {"número fuera de rango", AccionWsfev1("FECompUltimoAutorizado"),
       SobreWsfev1("FECompUltimoAutorizado", Auth() + "<PtoVta>2147483648</PtoVta><CbteTipo>1</CbteTipo>"),
       "soap:Client", "Server was unable to read request."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Crudo also expects the answer to parse, so a fault has to be well-formed XML even when the
    // request, such as the unfinished envelope tag, was not.
    const auto r = Crudo(c.accion, c.cuerpo);
    EXPECT_EQ(r.status, 500);
    // pugixml matches names as written and does not resolve namespaces, so this path requires the
    // answer to use the prefix soap, even for the request whose own envelope prefix was e.
    const auto fault = r.doc->select_node("/soap:Envelope/soap:Body/soap:Fault").node();
    ASSERT_TRUE(fault) << r.cuerpo;
    EXPECT_EQ(std::string(fault.child_value("faultcode")), c.faultcode);
    // rfind with position 0 can match only at the start, so a result of 0 means the string begins
    // with the expected text. The number out of range is 2147483648, one more than a 32-bit signed
    // integer holds.
    EXPECT_EQ(std::string(fault.child_value("faultstring")).rfind(c.comienzo, 0), 0u)
        << fault.child_value("faultstring");
  }
  // The log names a request by its action, or by its body when the action is empty.
  std::string operacion;
  // Called without Crudo because the answer does not matter here, just the operation name that
  // Atender leaves in its third argument. With no action to go by, the name has to come from the
  // element inside the Body.
  servicio_->Atender("", consulta, operacion);
  EXPECT_EQ(operacion, "FECompUltimoAutorizado");
  // There is no Auth in this body and the answer is still the fault about the number, so the
  // elements are read before the ticket is checked. Valor starts from the result node, but a path
  // that begins with a slash is taken from the root of the document, which lets it reach the
  // fault.
  const auto ilegible = Crudo(AccionWsfev1("FECompUltimoAutorizado"),
                              SobreWsfev1("FECompUltimoAutorizado", "<PtoVta>x</PtoVta>"));
  EXPECT_NE(ilegible.Valor("/soap:Envelope/soap:Body/soap:Fault/faultstring")
                .find("Input string was not in a correct format."),
            std::string::npos);
}

// Auth errors are ordinary answers with code 600, and the message tells the causes apart. The
// cases go from no Auth at all to a good ticket used for a CUIT it does not cover; a missing Cuit
// reads as 0 and is named so in the message.
TEST_F(Wsfev1Servicio, RejectsAuthThatTheTicketsDoNotBack) {
  // A live ticket from the same registry but issued for wsfex. It provides a token and sign that
  // belong together yet do not open this service, and a sign that does not go with the fixture's
  // token.
  const auto otroServicio = tickets_.Emitir("cert", "wsfex", opciones_.cuit, std::chrono::hours(12));
  // The fixture's Auth writes the token and sign of ticket_, so mixed or empty credentials have to
  // be put together here.
  const auto conToken = [](const std::string& token, const std::string& sign, const std::string& cuit) {
    return "<Auth><Token>" + token + "</Token><Sign>" + sign + "</Sign><Cuit>" + cuit + "</Cuit></Auth>";
  };
  struct Caso {
    const char* nombre;
    std::string auth;
    const char* comienzo;
  };
  const Caso casos[] = {
      {"sin Auth", "", "ValidacionDeToken: "},
      {"token vacío", conToken("", ticket_.sign, "20111111112"), "ValidacionDeToken: "},
      {"sign de otro ticket", conToken(ticket_.token, otroServicio.sign, "20111111112"),
       "ValidacionDeToken: Error al verificar hash"},
      {"ticket de otro servicio", conToken(otroServicio.token, otroServicio.sign, "20111111112"),
       "ValidacionDeToken: Error al verificar hash"},
      {"otra CUIT", Auth(20222222223),
       "ValidacionDeToken: No aparecio CUIT en lista de relaciones: 20222222223"},
      {"sin Cuit", "<Auth><Token>" + ticket_.token + "</Token><Sign>" + ticket_.sign + "</Sign></Auth>",
       "ValidacionDeToken: No aparecio CUIT en lista de relaciones: 0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Six cases over three operations make 18 requests. The operations answer in different shapes,
    // a voucher, a table and a plain number, so the check must happen before the operation's own
    // work and give the same Errors element in all three.
    for (const std::string op : {"FECompConsultar", "FEParamGetTiposIva", "FECompTotXRequest"}) {
      const auto r = Crudo(AccionWsfev1(op), SobreWsfev1(op, c.auth));
      EXPECT_EQ(r.status, 200);
      EXPECT_EQ(r.Valor("Errors/Err/Code"), "600") << op;
      EXPECT_EQ(r.Valor("Errors/Err/Msg").rfind(c.comienzo, 0), 0u) << r.Valor("Errors/Err/Msg");
      EXPECT_FALSE(r.Tiene("ResultGet"));
    }
  }
  // The counterpart of the loop: the same operation with the fixture's ticket answers its number,
  // so the 600 above came from the Auth and not from the operation.
  EXPECT_EQ(Pedir("FECompTotXRequest").Valor("RegXReq"), "250");
  EXPECT_FALSE(Pedir("FECompTotXRequest").Tiene("Errors"));

  // The service works on the fixture's registry: Iniciar builds it on tickets_ first and issues
  // the ticket afterwards. That is why tickets expired here stop working at once, with no need for
  // a new service.
  tickets_.Expirar();
  const auto vencido = Pedir("FEParamGetTiposIva");
  EXPECT_EQ(vencido.Valor("Errors/Err/Code"), "600");
  // The trailing 0 limits rfind to the start of the message. What follows the fixed part are
  // times, which change from run to run.
  EXPECT_EQ(vencido.Valor("Errors/Err/Msg")
                .rfind("ValidacionDeToken: No validaron las fechas del token GenTime, ExpTime, NowUTC: ", 0),
            0u);
  // FEDummy needs no ticket at all.
  EXPECT_EQ(Crudo(AccionWsfev1("FEDummy"), SobreWsfev1("FEDummy", "")).Valor("AppServer"), "OK");
}

TEST_F(Wsfev1Servicio, AnswersSeededVouchersWithTheirElementsInOrder) {
  // The seed file is read when the service is built, and the fixture's constructor has already
  // built one without it. The option has to be set first and Iniciar called after it, which also
  // replaces the ticket that Pedir sends.
  opciones_.comprobantes = DataPath("simulador/comprobantes.json");
  Iniciar();
  // Takes type, point of sale and number, though the request carries the number before the point
  // of sale. Note that ultimo, further down, takes the point of sale first: swapped integers would
  // compile and query another series.
  const auto consulta = [&](int tipo, int pto, long long nro) {
    return Pedir("FECompConsultar", "<FeCompConsReq><CbteTipo>" + std::to_string(tipo) +
                                        "</CbteTipo><CbteNro>" + std::to_string(nro) + "</CbteNro><PtoVta>" +
                                        std::to_string(pto) + "</PtoVta></FeCompConsReq>");
  };
  const auto a = consulta(1, 1, 1);
  // ResultGet alone: a successful query carries no Errors element, not even an empty one.
  EXPECT_EQ(Nombres(a.Resultado()), (std::vector<std::string>{"ResultGet"}));
  // The order matters as much as the presence, since clients may read the answer as a sequence.
  // Elements the voucher does not have, such as the service dates or the associated vouchers, are
  // left out instead of being sent empty.
  EXPECT_EQ(Nombres(a.Resultado().child("ResultGet")),
            (std::vector<std::string>{
                "Concepto",    "DocTipo",    "DocNro",     "CbteDesde", "CbteHasta", "CbteFch",
                "ImpTotal",    "ImpTotConc", "ImpNeto",    "ImpOpEx",   "ImpTrib",   "ImpIVA",
                "MonId",       "MonCotiz",   "Tributos",   "Iva",       "Resultado", "CodAutorizacion",
                "EmisionTipo", "FchVto",     "FchProceso", "PtoVta",    "CbteTipo"}));
  // Amounts are written with the digits they need: 121.5 and not 121.50, a rate of 1 and not 1.0.
  // The figures fit together as well: 21 of VAT and 0.5 of other taxes leave 100 of the 121.5.
  EXPECT_EQ(a.Valor("ResultGet/ImpTotal"), "121.5");
  EXPECT_EQ(a.Valor("ResultGet/ImpTrib"), "0.5");
  EXPECT_EQ(a.Valor("ResultGet/MonCotiz"), "1");
  EXPECT_EQ(a.Valor("ResultGet/Tributos/Tributo/Desc"), "Percepcion municipal");
  EXPECT_EQ(a.Valor("ResultGet/Iva/AlicIva/Importe"), "21");
  EXPECT_EQ(a.Valor("ResultGet/CodAutorizacion"), "74031234567890");

  // The credit note complements the invoice above: it has the optional parts the invoice lacks,
  // and lacks the two lists the invoice has. Between them they show where the optional elements
  // go.
  const auto nc = consulta(3, 1, 1);
  const auto nombres = Nombres(nc.Resultado().child("ResultGet"));
  EXPECT_EQ(nombres.size(), 27u);  // all 29 but Tributos and Iva
  EXPECT_EQ(nc.Valor("ResultGet/ImpTotal"), "0.01");
  EXPECT_EQ(nc.Valor("ResultGet/MonCotiz"), "1025.5");
  EXPECT_EQ(nc.Valor("ResultGet/CbtesAsoc/CbteAsoc/Nro"), "1");
  EXPECT_EQ(nc.Valor("ResultGet/Opcionales/Opcional/Id"), "2101");
  EXPECT_EQ(nc.Valor("ResultGet/Observaciones/Obs/Code"), "10217");
  EXPECT_EQ(nc.Valor("ResultGet/CbteHasta"), "1");  // defaults to CbteDesde

  // A lot of consumer vouchers answers every number of its range.
  EXPECT_EQ(consulta(6, 2, 6).Valor("ResultGet/CbteDesde"), "5");
  // The lot covers 5 to 7 in a single voucher. Asking for 6 or 7 finds that same voucher, so its
  // CbteDesde is 5 whichever number was asked for.
  EXPECT_EQ(consulta(6, 2, 7).Valor("ResultGet/CbteHasta"), "7");

  // One miss for each part of the key: the number after the only invoice, the number after the lot
  // that ends in 7, another point of sale and another type. The first tuple sets the element type
  // for the braced lists after it, with a long long number as consulta expects.
  for (const auto& [tipo, pto, nro] : {std::tuple{1, 1, 2LL}, {6, 2, 8LL}, {1, 2, 1LL}, {2, 1, 1LL}}) {
    const auto r = consulta(tipo, pto, nro);
    EXPECT_EQ(Nombres(r.Resultado()), (std::vector<std::string>{"Errors"}));
    EXPECT_EQ(r.Valor("Errors/Err/Code"), "602");
    EXPECT_EQ(r.Valor("Errors/Err/Msg"),
              "No existen datos en nuestros registros para los parametros ingresados.");
  }

  // Point of sale first and type second, the reverse of consulta.
  const auto ultimo = [&](int pto, int tipo) {
    return Pedir("FECompUltimoAutorizado", "<PtoVta>" + std::to_string(pto) + "</PtoVta><CbteTipo>" +
                                               std::to_string(tipo) + "</CbteTipo>");
  };
  // The last number of a lot is its CbteHasta: for the voucher from 5 to 7 it is 7, so the next
  // one to authorise is 8.
  EXPECT_EQ(ultimo(2, 6).Valor("CbteNro"), "7");
  EXPECT_EQ(ultimo(1, 1).Valor("CbteNro"), "1");
  // A series with no vouchers is not an error: it answers 0, so a client that adds one to the last
  // number starts at 1.
  const auto vacio = ultimo(9, 11);
  EXPECT_EQ(Nombres(vacio.Resultado()), (std::vector<std::string>{"PtoVta", "CbteTipo", "CbteNro"}));
  EXPECT_EQ(vacio.Valor("CbteNro"), "0");
  EXPECT_EQ(vacio.Valor("PtoVta"), "9");

  // Seeding again replaces the voucher with the same number.
  servicio_->SembrarComprobante(R"({"CbteTipo": 1, "PtoVta": 1, "CbteDesde": 1, "ImpTotal": 2147483647})");
  // The largest 32-bit integer comes back in full, without an exponent. This also shows that the
  // new seed is the one answered, as the file gave 121.5 for this voucher.
  EXPECT_EQ(consulta(1, 1, 1).Valor("ResultGet/ImpTotal"), "2147483647");
  // The replacement is of the whole voucher, not a merge: the new seed has no Iva list, and the
  // one from the file is gone.
  EXPECT_FALSE(consulta(1, 1, 1).Tiene("ResultGet/Iva"));
}

// Seeds are read strictly, so that a mistake in a test's data is reported instead of becoming a
// voucher with zeros in it. The message has to name the element, with its place in a list where
// there is one, as in Tributos[0].Id.
TEST_F(Wsfev1Servicio, RefusesSeedsThatDoNotDescribeAVoucher) {
  // Just a part of the message is compared, which leaves the service free to put the source of the
  // seed or other context around it.
  struct Caso {
    const char* json;
    const char* mensaje;  // part of the error
  };
  const Caso casos[] = {
      {R"({"PtoVta": 1, "CbteDesde": 1})", "\"CbteTipo\" es obligatorio"},
      {R"({"CbteTipo": 1, "PtoVta": 1, "CbteDesde": 1, "ImpTotl": 5})",
       "\"ImpTotl\" no es un elemento conocido"},
      {R"({"CbteTipo": "A", "PtoVta": 1, "CbteDesde": 1})", "\"CbteTipo\" debe ser un número entero"},
      {R"({"CbteTipo": 1, "PtoVta": 1, "CbteDesde": 1, "ImpNeto": "100"})", "\"ImpNeto\" debe ser un número"},
      {R"({"CbteTipo": 1, "PtoVta": 1, "CbteDesde": 1, "Tributos": [{"Id": 70000}]})",
       "\"Tributos[0].Id\" está fuera de rango"},
      {R"({"CbteTipo": 1, "PtoVta": 1, "CbteDesde": 1, "Iva": {"Id": 5}})", "\"Iva\" debe ser una lista"},
      {R"([{"CbteTipo": 1, "PtoVta": 1, "CbteDesde": 1}, 3])", "debe ser un objeto JSON"},
      {R"({"CbteTipo": 1,)", "JSON ilegible"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.json);
    // Caught by hand because EXPECT_THROW would not show the message. ADD_FAILURE marks a seed
    // that was taken and lets the loop go on to the next case; an exception of another type is not
    // caught here and fails the test.
    try {
      servicio_->SembrarComprobante(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
  }
  TempDir dir;
  opciones_.comprobantes = dir / "no-existe.json";
  // The constructor of the service throws for a file that is not there. As that happens while the
  // new object is being built, servicio_ keeps the service it had.
  EXPECT_THROW(Iniciar(), Error);
  // A list with one voucher that has its type but not its point of sale. The message has to name
  // both the file and the missing element, since a file may hold many vouchers.
  WriteFile(dir / "malo.json", R"([{"CbteTipo": 1}])");
  opciones_.comprobantes = dir / "malo.json";
  try {
    Iniciar();
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("malo.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"PtoVta\" es obligatorio"), std::string::npos) << e.what();
  }
}

// Follows two vouchers from the request to the register: accepted together, each with a code of
// its own, then seen by the last-number query and by the voucher query with the same code.
TEST_F(Wsfev1Servicio, AuthorisesTheNextNumbersAndRemembersThem) {
  // The two vouchers are numbers 1 and 2 of a series with nothing in it. Their dates differ by one
  // day, so that the due dates tell which date they are counted from.
  const auto r =
      Pedir("FECAESolicitar", LoteCae(2, 1, 6, DetalleCae(1, "20240301") + DetalleCae(2, "20240302")));
  ASSERT_EQ(r.status, 200) << r.cuerpo;
  EXPECT_FALSE(r.Tiene("Errors"));
  EXPECT_EQ(Nombres(r.Resultado().child("FeCabResp")),
            (std::vector<std::string>{"Cuit", "PtoVta", "CbteTipo", "FchProceso", "CantReg", "Resultado",
                                      "Reproceso"}));
  EXPECT_EQ(r.Valor("FeCabResp/Cuit"), "20111111112");
  EXPECT_EQ(r.Valor("FeCabResp/CbteTipo"), "6");
  // Fourteen characters are a date and a time, AAAAMMDDHHMMSS. The length is checked and not the
  // value, since the time depends on the moment of the run.
  EXPECT_EQ(r.Valor("FeCabResp/FchProceso").size(), 14u);
  EXPECT_EQ(r.Valor("FeCabResp/CantReg"), "2");
  EXPECT_EQ(r.Valor("FeCabResp/Resultado"), "A");
  EXPECT_EQ(r.Valor("FeCabResp/Reproceso"), "N");
  const auto detalles = r.Resultado().child("FeDetResp").children("FECAEDetResponse");
  // Kept in the order of the answer, so caes[0] belongs to number 1 and caes[1] to number 2; the
  // query below relies on it.
  std::vector<std::string> caes;
  for (const auto d : detalles) {
    EXPECT_EQ(std::string(d.child_value("Resultado")), "A");
    EXPECT_FALSE(d.child("Observaciones"));
    caes.emplace_back(d.child_value("CAE"));
    // Fourteen characters, and none outside the digits. Checked on the text because a number would
    // lose any leading zero.
    EXPECT_EQ(caes.back().size(), 14u);
    EXPECT_EQ(caes.back().find_first_not_of("0123456789"), std::string::npos);
  }
  // Fatal on purpose: the lines after it index both codes.
  ASSERT_EQ(caes.size(), 2u);
  EXPECT_NE(caes[0], caes[1]);
  EXPECT_EQ(r.Valor("FeDetResp/FECAEDetResponse[2]/CbteDesde"), "2");
  // Ten days after the voucher's own date: 1 March gives 11 March. Number 2, dated 2 March, gives
  // 12 March further down, which would not be so if the ten days ran from today. XPath positions
  // start at 1.
  EXPECT_EQ(r.Valor("FeDetResp/FECAEDetResponse[1]/CAEFchVto"), "20240311");
  EXPECT_EQ(Nombres(r.Resultado().child("FeDetResp").first_child()),
            (std::vector<std::string>{"Concepto", "DocTipo", "DocNro", "CbteDesde", "CbteHasta", "CbteFch",
                                      "Resultado", "CAE", "CAEFchVto"}));

  EXPECT_EQ(Pedir("FECompUltimoAutorizado", "<PtoVta>1</PtoVta><CbteTipo>6</CbteTipo>").Valor("CbteNro"),
            "2");
  const auto c =
      Pedir("FECompConsultar",
            "<FeCompConsReq><CbteTipo>6</CbteTipo><CbteNro>2</CbteNro><PtoVta>1</PtoVta></FeCompConsReq>");
  // The query must give back what was stored on authorisation, not a code made anew.
  EXPECT_EQ(c.Valor("ResultGet/CodAutorizacion"), caes[1]);
  EXPECT_EQ(c.Valor("ResultGet/EmisionTipo"), "CAE");
  EXPECT_EQ(c.Valor("ResultGet/Resultado"), "A");
  EXPECT_EQ(c.Valor("ResultGet/FchVto"), "20240312");
  EXPECT_EQ(c.Valor("ResultGet/CbteFch"), "20240302");
  // The request carried 121.000000, as std::to_string writes six decimals. The answer has 121, so
  // the amount is kept as a number and written in the service's own format.
  EXPECT_EQ(c.Valor("ResultGet/ImpTotal"), "121");
  EXPECT_EQ(c.Valor("ResultGet/Iva/AlicIva/Id"), "5");
  EXPECT_EQ(c.Valor("ResultGet/PtoVta"), "1");
  EXPECT_EQ(c.Valor("ResultGet/FchProceso").size(), 14u);
}

TEST_F(Wsfev1Servicio, RejectsVouchersOutOfSequenceEachOnItsOwn) {
  // Brings today up to the dates in the batch. From the fixture's 1 March, a voucher of 10 March
  // would be nine days ahead, and refused for that with the same code 10016 as a wrong number,
  // which would hide what is being tested.
  servicio_->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 3 / 10});
  // Sets both sides of the sequence: the next number is 11, and its date cannot be before 10
  // March.
  servicio_->SembrarComprobante(R"({"CbteTipo": 1, "PtoVta": 4, "CbteDesde": 10, "CbteFch": "20240310"})");
  // 11 is next; 13 skips one; 12 follows the accepted 11; 12 again is a repetition; 13 dated before 12.
  const auto a = [](std::int64_t n, const char* fecha) { return DetalleCae(n, fecha, 100, 1); };  // class A
  // Vouchers are judged one after another against the state left by those accepted before them.
  // Once 11 is taken, 13 is refused because 12 is due; 12 is taken; the second 12 is a repeat; and
  // the last 13 has the right number but a date one day before that of 12.
  const auto r = Pedir("FECAESolicitar", LoteCae(5, 4, 1,
                                                 a(11, "20240310") + a(13, "20240311") + a(12, "20240312") +
                                                     a(12, "20240312") + a(13, "20240311")));
  // P stands for a batch with both outcomes. A batch with nothing but accepted vouchers gives A,
  // and one with nothing but refused ones gives R, as the end of this test shows.
  EXPECT_EQ(r.Valor("FeCabResp/Resultado"), "P");
  const char* esperado[] = {"A", "R", "A", "R", "R"};
  int i = 0;
  // Goes through the answers by position, so it also requires them to keep the order of the
  // request; the numbers alone could not tell the two vouchers 12 apart.
  for (const auto d : r.Resultado().child("FeDetResp").children()) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(d.child_value("Resultado")), esperado[i]);
    // A refused voucher has its observations where an accepted one has its code and due date.
    if (esperado[i][0] == 'R') {
      EXPECT_EQ(Nombres(d), (std::vector<std::string>{"Concepto", "DocTipo", "DocNro", "CbteDesde",
                                                      "CbteHasta", "CbteFch", "Resultado", "Observaciones"}));
      EXPECT_EQ(d.select_node("Observaciones/Obs/Code").node().child_value(), std::string("10016"));
      EXPECT_EQ(d.select_node("Observaciones/Obs/Msg").node().child_value(),
                std::string("El numero o fecha del comprobante no se corresponde con el proximo a autorizar. "
                            "Consultar metodo FECompUltimoAutorizado."));
    }
    ++i;
  }
  // Without this, an answer with fewer vouchers, or none, would pass the loop unnoticed.
  EXPECT_EQ(i, 5);
  // The refused vouchers did not advance the series: it stays at 12, the highest number accepted.
  EXPECT_EQ(Pedir("FECompUltimoAutorizado", "<PtoVta>4</PtoVta><CbteTipo>1</CbteTipo>").Valor("CbteNro"),
            "12");

  // A batch with a single voucher, far out of sequence. With nothing accepted the header says R
  // and not P, and the last number is unchanged.
  const auto todo = Pedir("FECAESolicitar", LoteCae(1, 4, 1, DetalleCae(99)));
  EXPECT_EQ(todo.Valor("FeCabResp/Resultado"), "R");
  EXPECT_EQ(Pedir("FECompUltimoAutorizado", "<PtoVta>4</PtoVta><CbteTipo>1</CbteTipo>").Valor("CbteNro"),
            "12");
}

// Changes one thing at a time in a voucher that would be accepted, and compares the observation it
// brings. Two of the cases are variants that must still be accepted, so the rules are checked from
// both sides.
TEST_F(Wsfev1Servicio, ChecksTheVoucherItself) {
  struct Caso {
    const char* nombre;
    std::string detalle;
    int tipo;
    const char* obs;  // expected code; nullptr: accepted
  };
  const std::string base = DetalleCae(1);
  // From 1 to 3 in one voucher. The pattern ends in the next tag's bracket so that it matches the
  // whole value and not just its first digit.
  const std::string rango = Cambiar(base, "<CbteHasta>1<", "<CbteHasta>3<");
  // Adding a digit in front breaks a sum: the total 121.000000 becomes 9121.000000, and the VAT
  // line's 21.000000 becomes 121.000000 against an ImpIVA of 21. The reversed range goes to
  // document type 99, which may have a range in class B, so the order of its ends is what is
  // refused.
  const Caso casos[] = {
      {"sin fecha: hoy", Cambiar(base, "<CbteFch>20240301</CbteFch>", ""), 6, nullptr},
      {"rango en clase A", rango, 1, "10011"},
      {"rango en B a otro documento", rango, 6, "10011"},
      {"lote B a consumidor final", Cambiar(rango, "<DocTipo>80<", "<DocTipo>99<"), 6, nullptr},
      {"hasta menor que desde",
       Cambiar(Cambiar(base, "<CbteHasta>1<", "<CbteHasta>0<"), "<DocTipo>80<", "<DocTipo>99<"), 6, "10011"},
      {"concepto 0", Cambiar(base, "<Concepto>1<", "<Concepto>0<"), 6, "10012"},
      {"fecha ilegible", DetalleCae(1, "2024-03-01"), 6, "10016"},
      {"total que no suma", Cambiar(base, "<ImpTotal>", "<ImpTotal>9"), 6, "10048"},
      {"IVA que no suma su detalle", Cambiar(base, "<Importe>", "<Importe>1"), 6, "10051"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Iniciar();  // a fresh register: number 1 is next
    const auto r = Pedir("FECAESolicitar", LoteCae(1, 1, c.tipo, c.detalle));
    const auto d = r.Resultado().child("FeDetResp").child("FECAEDetResponse");
    ASSERT_TRUE(d) << r.cuerpo;
    if (c.obs == nullptr) {
      EXPECT_EQ(std::string(d.child_value("Resultado")), "A") << r.cuerpo;
      // The voucher sent without a date is answered with one, in eight digits: the service fills
      // in its own day.
      EXPECT_EQ(std::string(d.child_value("CbteFch")).size(), 8u);
    } else {
      EXPECT_EQ(std::string(d.child_value("Resultado")), "R");
      // Reads the first observation in document order. The range in class A keeps DetalleCae's
      // receiver condition 5, which that class does not take, so a voucher may bring more than the
      // one compared here.
      EXPECT_EQ(d.select_node("Observaciones/Obs/Code").node().child_value(), std::string(c.obs)) << r.cuerpo;
      EXPECT_FALSE(d.child("CAE"));
    }
  }
}

// A voucher of a CAE request, element by element (the service does not enforce their order).
struct Cbte {
  int concepto = 1;
  int docTipo = 80;
  // A CUIT the service knows. The number after it, 30500010913, is used below as one that it does
  // not.
  std::int64_t docNro = 30500010912;
  std::string fecha = "20240301";  // the fixture's today
  bool iva = true;                 // 21% on the net amount; without it, a total of the net amount alone
  // Text and not a number, so that the request carries exactly what the case wrote, such as 3.5,
  // instead of the six decimals of std::to_string.
  std::string monCotiz = "1";
  // Condition 1 suits classes A, M and C. A class B voucher has to change it, or it would also be
  // refused for its condition and the list of codes would not match.
  int condicion = 1;
  std::string resto;  // more elements: service dates, associated vouchers, optional data...

  // The amounts agree either way: 100 plus 21 makes 121 with the VAT detail, and without it the
  // total is the net 100, ImpIVA is 0 and the Iva list is left out. The same number goes in both
  // ends of the range, so it is always a single voucher.
  std::string Xml(std::int64_t numero) const {
    const auto n = std::to_string(numero);
    return "<FECAEDetRequest><Concepto>" + std::to_string(concepto) + "</Concepto><DocTipo>" +
           std::to_string(docTipo) + "</DocTipo><DocNro>" + std::to_string(docNro) + "</DocNro><CbteDesde>" +
           n + "</CbteDesde><CbteHasta>" + n + "</CbteHasta><CbteFch>" + fecha + "</CbteFch><ImpTotal>" +
           (iva ? "121" : "100") +
           "</ImpTotal><ImpTotConc>0</ImpTotConc><ImpNeto>100</ImpNeto><ImpOpEx>0</ImpOpEx>" +
           "<ImpTrib>0</ImpTrib><ImpIVA>" + (iva ? "21" : "0") + "</ImpIVA><MonId>PES</MonId><MonCotiz>" +
           monCotiz + "</MonCotiz><CondicionIVAReceptorId>" + std::to_string(condicion) +
           "</CondicionIVAReceptorId>" + resto +
           (iva ? "<Iva><AlicIva><Id>5</Id><BaseImp>100</BaseImp><Importe>21</Importe></AlicIva></Iva>"
                : "") +
           "</FECAEDetRequest>";
  }
};

// What a voucher for services needs besides the common elements: the period, here February 2024,
// and a payment date, which falls after the voucher dates it is used with.
const std::string kServicio =
    "<FchServDesde>20240201</FchServDesde><FchServHasta>20240229</FchServHasta><FchVtoPago>20240315</"
    "FchVtoPago>";
// The optional datum 2101 with a 22-digit CBU. The credit invoices need it; a value with another
// shape, such as 0170-0992, is refused with a code different from the one for having none.
const std::string kCbu =
    "<Opcionales><Opcional><Id>2101</Id><Valor>0170099220000067797370</Valor></Opcional></Opcionales>";

// The codes of the observations of a voucher's answer, sorted.
std::vector<std::string> Codigos(pugi::xml_node detalle) {
  // Sorted so that the comparison does not depend on the order in which the service makes its
  // checks. The codes have five digits, so sorting them as text gives their numeric order.
  // Repeated codes are kept, which makes an observation sent twice a mismatch.
  std::vector<std::string> r;
  for (const auto o : detalle.child("Observaciones").children("Obs")) r.emplace_back(o.child_value("Code"));
  std::sort(r.begin(), r.end());
  return r;
}

// Each case is a pair: a broken voucher with the complete list of codes it must bring, and the
// same kind of voucher put right. The second one guards against a rule that is too strict, which
// the first could not show.
TEST_F(Wsfev1Servicio, RefusesWhatTheLiveServiceRefusesAndTakesTheVoucherMadeRight) {
  struct Caso {
    const char* nombre;
    int tipo;
    Cbte mal;
    std::vector<std::string> codigos;  // sorted
    Cbte bien;
  };
  // The base for class C. It has no VAT, since that class takes none, and condition 5; the cases
  // start from copies of it.
  Cbte c;  // a Factura C to a final consumer
  c.iva = false;
  c.condicion = 5;
  // Takes the voucher by value, changes the copy and returns it. The base c is therefore the same
  // for all the cases that start from it, in whatever order they are written.
  const auto con = [](Cbte b, auto cambio) {
    cambio(b);
    return b;
  };
  const Caso casos[] = {
      {"Factura C de hace 43 días, con IVA, pesos a 3,5",
       11,
       con(c,
           [](Cbte& b) {
             // From 18 January to 1 March 2024 there are 13 days left in January, 29 in February
             // and 1 in March: 43. The voucher has three things wrong and must bring three codes,
             // so the service does not stop at the first.
             b.fecha = "20240118";
             b.iva = true;
             b.monCotiz = "3.5";
           }),
       {"10016", "10039", "10071"},
       c},
      {"Factura C de dentro de 6 días",
       11,
       con(c, [](Cbte& b) { b.fecha = "20240307"; }),
       {"10016"},
       con(c, [](Cbte& b) { b.fecha = "20240306"; })},
      {"servicios de hace 11 días",
       6,
       con(Cbte{},
           [](Cbte& b) {
             b.concepto = 2;
             // Eleven days before 1 March, one more than services may have. The voucher put right
             // is dated 20 February, ten days before. For products the limit seen in the case
             // above is five days ahead: 6 March is taken and 7 March is not.
             b.fecha = "20240219";
             b.condicion = 5;
             b.resto = kServicio;
           }),
       {"10016"},
       con(Cbte{},
           [](Cbte& b) {
             b.concepto = 2;
             b.fecha = "20240220";
             b.condicion = 5;
             b.resto = kServicio;
           })},
      {"Factura A a DocTipo 99, servicios sin fechas, a 30 días",
       1,
       con(Cbte{},
           [](Cbte& b) {
             b.concepto = 2;
             // Document type 99 is a final consumer's, which class A does not take. Together with
             // the date 30 days ahead and the three service dates that are missing, it accounts
             // for five codes in one answer.
             b.docTipo = 99;
             b.docNro = 0;
             b.fecha = "20240331";
           }),
       {"10013", "10016", "10035", "10036", "10037"},
       con(Cbte{},
           [](Cbte& b) {
             b.concepto = 2;
             // The date goes back to the fixture's today and the document to the default CUIT,
             // while concept 2 stays: the voucher is still for services, now with their dates.
             b.resto = kServicio;
           })},
      {"Factura A a una CUIT que no está en el padrón",
       1,
       con(Cbte{}, [](Cbte& b) { b.docNro = 30500010913; }),
       {"10015"},
       Cbte{}},
      {"Factura B gravada sin IVA",
       6,
       con(Cbte{},
           [](Cbte& b) {
             // A net amount of 100 with neither VAT nor its detail. The amounts still add up, so
             // it is not refused for its total but for having a taxed amount without VAT.
             b.iva = false;
             b.condicion = 5;
           }),
       {"10070"},
       con(Cbte{}, [](Cbte& b) { b.condicion = 5; })},
      {"FCE A sin CBU ni vencimiento del pago",
       201,
       Cbte{},
       {"10163", "10168"},
       con(Cbte{}, [](Cbte& b) { b.resto = "<FchVtoPago>20240331</FchVtoPago>" + kCbu; })},
      {"FCE A con un CBU que no lo es",
       201,
       con(Cbte{},
           [](Cbte& b) {
             // The payment date and the optional datum are both present, so the two codes of the
             // previous case do not appear and just the shape of the CBU is at fault.
             b.resto =
                 "<FchVtoPago>20240331</FchVtoPago><Opcionales><Opcional><Id>2101</Id><Valor>0170-0992</"
                 "Valor>"
                 "</Opcional></Opcionales>";
           }),
       {"10165"},
       con(Cbte{}, [](Cbte& b) { b.resto = "<FchVtoPago>20240331</FchVtoPago>" + kCbu; })},
      {"Nota de Crédito A sin comprobante asociado",
       3,
       Cbte{},
       {"10197"},
       con(Cbte{},
           [](Cbte& b) {
             // Invoice 7 is not in the register, which Iniciar has just emptied, and the credit
             // note is accepted all the same: the association has to be there, but it is not
             // looked up.
             b.resto =
                 "<CbtesAsoc><CbteAsoc><Tipo>1</Tipo><PtoVta>1</PtoVta><Nro>7</Nro></CbteAsoc></CbtesAsoc>";
           })},
      {"Nota de Débito B sin el período que corrige",
       7,
       con(Cbte{}, [](Cbte& b) { b.condicion = 5; }),
       {"10197"},
       con(Cbte{},
           [](Cbte& b) {
             b.condicion = 5;
             // A debit note may name a period instead of a voucher. This covers the second way of
             // meeting the same rule as the credit note above.
             b.resto =
                 "<PeriodoAsoc><FchDesde>20240201</FchDesde><FchHasta>20240229</FchHasta></PeriodoAsoc>";
           })},
      {"Factura A a consumidor final", 1, con(Cbte{}, [](Cbte& b) { b.condicion = 5; }), {"10243"}, Cbte{}},
      {"condición frente al IVA fuera de la tabla",
       1,
       con(Cbte{}, [](Cbte& b) { b.condicion = 2; }),
       {"10242"},
       Cbte{}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Iniciar();  // a fresh register: number 1 is next
    // The last number of the case's own series. It is asked for after the refusal and again after
    // the acceptance, to see whether the register moved.
    const auto ultimo = [&] {
      return Pedir("FECompUltimoAutorizado",
                   "<PtoVta>1</PtoVta><CbteTipo>" + std::to_string(caso.tipo) + "</CbteTipo>")
          .Valor("CbteNro");
    };
    // Sent first and with number 1, the same number the corrected voucher uses below. If a refusal
    // used up the number, that second voucher would be refused too.
    const auto mal = Pedir("FECAESolicitar", LoteCae(1, 1, caso.tipo, caso.mal.Xml(1)));
    const auto d = mal.Resultado().child("FeDetResp").child("FECAEDetResponse");
    EXPECT_EQ(std::string(d.child_value("Resultado")), "R") << mal.cuerpo;
    // Compares the complete list, so an observation too many fails the case just as one too few
    // does.
    EXPECT_EQ(Codigos(d), caso.codigos) << mal.cuerpo;
    EXPECT_FALSE(d.child("CAE"));
    // Nothing was kept as authorised.
    EXPECT_EQ(ultimo(), "0");
    // The last number alone would not show a refused voucher that had been stored apart, so the
    // voucher itself is asked for too.
    EXPECT_EQ(
        Pedir("FECompConsultar", "<FeCompConsReq><CbteTipo>" + std::to_string(caso.tipo) +
                                     "</CbteTipo><CbteNro>1</CbteNro><PtoVta>1</PtoVta></FeCompConsReq>")
            .Valor("Errors/Err/Code"),
        "602");

    // On the same service as the refusal, without restarting it: a client can correct a voucher
    // and send it again with its number.
    const auto bien = Pedir("FECAESolicitar", LoteCae(1, 1, caso.tipo, caso.bien.Xml(1)));
    EXPECT_EQ(bien.Valor("FeDetResp/FECAEDetResponse/Resultado"), "A") << bien.cuerpo;
    EXPECT_EQ(bien.Valor("FeDetResp/FECAEDetResponse/CAE").size(), 14u);
    EXPECT_EQ(bien.Valor("FeCabResp/FchProceso").substr(0, 8), "20240301");  // stamped on the set day
    EXPECT_EQ(ultimo(), "1");

    // With the lenient rules the broken voucher goes through (only numbering, amounts and RG 5616 apply).
    if (caso.codigos != std::vector<std::string>{"10242"} &&
        caso.codigos != std::vector<std::string>{"10243"}) {
      // A new service is needed because number 1 has just been granted. The rules are set after
      // Iniciar, as they belong to the service object and the new one starts with the strict ones.
      Iniciar();
      servicio_->FijarReglas(sim::Reglas::Laxas);
      EXPECT_EQ(Pedir("FECAESolicitar", LoteCae(1, 1, caso.tipo, caso.mal.Xml(1)))
                    .Valor("FeDetResp/FECAEDetResponse/Resultado"),
                "A");
    }
  }
}

// The point of sale is checked for the batch as a whole: a wrong one gives an error beside the
// header, with no answer for the single vouchers. Just the production instance has a list to check
// against.
TEST_F(Wsfev1Servicio, ProductionTakesVouchersOnlyAtItsOwnPointsOfSaleInForce) {
  const Cbte b;
  // Sends number 1 each time. That works because the points of sale are separate series and a
  // refused batch stores nothing.
  const auto lote = [&](int pto) { return Pedir("FECAESolicitar", LoteCae(1, pto, 1, b.Xml(1))); };
  const auto informe = [&](int pto) {
    auto d = b.Xml(1);
    // Turns the voucher into one of a CAEA report by renaming both tags and adding the code before
    // the closing one. The 18 and the 17 are the lengths of the closing and the opening tag, so
    // they must change if the tags do.
    d.replace(d.find("</FECAEDetRequest>"), 18, "<CAEA>31234567890123</CAEA></FECAEADetRequest>");
    d.replace(0, 17, "<FECAEADetRequest>");
    return Pedir("FECAEARegInformativo", "<FeCAEARegInfReq><FeCabReq><CantReg>1</CantReg><PtoVta>" +
                                             std::to_string(pto) +
                                             "</PtoVta><CbteTipo>1</CbteTipo></FeCabReq>" + "<FeDetReq>" + d +
                                             "</FeDetReq></FeCAEARegInfReq>");
  };
  // The test instance lists none and takes any.
  EXPECT_EQ(Pedir("FEParamGetPtosVenta").Valor("Errors/Err/Code"), "602");
  EXPECT_EQ(lote(7).Valor("FeCabResp/Resultado"), "A");

  // The option takes effect when the service is built, so Iniciar has to follow. It also empties
  // the register, including the voucher accepted above at point of sale 7.
  opciones_.produccion = true;
  Iniciar();
  // Seeding does not go through the check of points of sale, which is how a voucher gets into
  // number 4, where a request would be refused.
  servicio_->SembrarComprobante(
      R"({"CbteTipo": 1, "PtoVta": 4, "CbteDesde": 1, "CbteFch": "20230601", "Resultado": "A"})");
  // Three different reasons for the same error: a number that is not on the list, one that is no
  // longer in force, and one that exists but for the other kind of authorisation.
  const std::pair<int, const char*> casos[] = {
      {7, "not listed"}, {4, "blocked and dropped"}, {3, "a CAEA point of sale"}};
  for (const auto& [pto, nombre] : casos) {
    SCOPED_TRACE(nombre);
    const auto r = lote(pto);
    EXPECT_EQ(Nombres(r.Resultado()), (std::vector<std::string>{"FeCabResp", "Errors"}));
    EXPECT_EQ(r.Valor("FeCabResp/Resultado"), "R");
    EXPECT_EQ(r.Valor("Errors/Err/Code"), "11002");
    EXPECT_EQ(r.Valor("Errors/Err/Msg"),
              "El punto de venta no se encuentra habilitado a usar en el presente WS");
  }
  EXPECT_EQ(lote(1).Valor("FeCabResp/Resultado"), "A");
  // A CAEA report at a CAE point of sale: refused as a whole.
  EXPECT_EQ(informe(1).Valor("Errors/Err/Code"), "11002");
  // An empty code means that there is no Errors element: the report gets past the check of its
  // point of sale. Nothing is said here about the voucher in it, whose CAEA was never granted.
  EXPECT_EQ(informe(3).Valor("Errors/Err/Code"), "");
  // The old vouchers of a dropped point of sale are still answered.
  EXPECT_EQ(
      Pedir("FECompConsultar",
            "<FeCompConsReq><CbteTipo>1</CbteTipo><CbteNro>1</CbteNro><PtoVta>4</PtoVta></FeCompConsReq>")
          .Valor("ResultGet/CbteFch"),
      "20230601");
  // Set on the running service, with no restart. Point of sale 7 was refused above under the
  // strict rules, so its number 1 is still free.
  servicio_->FijarReglas(sim::Reglas::Laxas);
  EXPECT_EQ(lote(7).Valor("FeCabResp/Resultado"), "A");
}

// The window for a fortnight that starts on the 16th goes from the 11th to the 15th. The days
// tried are both edges, the days just outside them and one well after the start.
TEST_F(Wsfev1Servicio, GrantsACaeaOnlyInTheFiveDaysBeforeItsFortnight) {
  // The second fortnight of March 2024 starts on the 16th.
  const std::pair<unsigned, bool> dias[] = {{10, false}, {11, true}, {15, true}, {16, false}, {20, false}};
  for (const auto& [dia, otorgado] : dias) {
    SCOPED_TRACE(dia);
    // Needed for each day, because a code already granted is given again on any day: the one from
    // the 11th would make the 16th and the 20th look allowed.
    Iniciar();
    servicio_->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 3 / std::chrono::day{dia}});
    const auto r = Pedir("FECAEASolicitar", "<Periodo>202403</Periodo><Orden>2</Orden>");
    EXPECT_EQ(r.Tiene("ResultGet/CAEA"), otorgado) << r.cuerpo;
    EXPECT_EQ(r.Valor("Errors/Err/Code"), otorgado ? "" : "15007");
    // The query agrees with the request: a refusal leaves no code behind to be found.
    EXPECT_EQ(Pedir("FECAEAConsultar", "<Periodo>202403</Periodo><Orden>2</Orden>").Tiene("ResultGet/CAEA"),
              otorgado);
  }
  // Once granted, asking again gives it on any day.
  servicio_->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 3 / 14});
  const auto codigo =
      Pedir("FECAEASolicitar", "<Periodo>202403</Periodo><Orden>2</Orden>").Valor("ResultGet/CAEA");
  servicio_->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 3 / 20});
  EXPECT_EQ(Pedir("FECAEASolicitar", "<Periodo>202403</Periodo><Orden>2</Orden>").Valor("ResultGet/CAEA"),
            codigo);
  Iniciar();
  servicio_->FijarReglas(sim::Reglas::Laxas);
  // A fortnight from years before the fixture's today. With the lenient rules the window does not
  // apply.
  EXPECT_TRUE(Pedir("FECAEASolicitar", "<Periodo>202001</Periodo><Orden>1</Orden>").Tiene("ResultGet/CAEA"));
}

// Without a date, or with today's, the rate is that of the last business day before today; a past
// date keeps its own rate if it was a business day, and otherwise goes back to the one before. The
// cases cover weekends.
TEST_F(Wsfev1Servicio, GivesTheRateOfThePreviousBusinessDayWithItsDate) {
  const auto fecha = [&](unsigned mes, unsigned dia, const std::string& pedida) {
    // Each call sets the day it needs, so the calls do not depend on their order and today can
    // also go backwards.
    servicio_->FijarHoy(
        std::chrono::sys_days{std::chrono::year{2024} / std::chrono::month{mes} / std::chrono::day{dia}});
    return Pedir("FEParamGetCotizacion",
                 "<MonId>DOL</MonId>" + (pedida.empty() ? "" : "<FchCotiz>" + pedida + "</FchCotiz>"))
        .Valor("ResultGet/FchCotiz");
  };
  EXPECT_EQ(fecha(3, 5, ""), "20240304");          // Tuesday: Monday's
  EXPECT_EQ(fecha(3, 4, ""), "20240301");          // Monday: Friday's
  EXPECT_EQ(fecha(3, 3, ""), "20240301");          // Sunday: Friday's
  EXPECT_EQ(fecha(3, 5, "20240304"), "20240304");  // a past business day: its own
  EXPECT_EQ(fecha(3, 5, "20240302"), "20240301");  // a Saturday: Friday's
  EXPECT_EQ(fecha(3, 5, "20240305"), "20240304");  // today: not published yet
}

// These errors are about the batch, so there is a header with R and an Errors element but no
// answers for the vouchers. The voucher inside is a good one where there is any, which leaves the
// header as the cause.
TEST_F(Wsfev1Servicio, RejectsABatchWhoseHeaderIsWrong) {
  struct Caso {
    const char* nombre;
    std::string lote;
    const char* codigo;
  };
  // The batch that announces 251 holds a single voucher, so its count does not match either. It
  // must bring 10000, the code for the size, and not the 10001 of the first case.
  const Caso casos[] = {
      {"CantReg de más", LoteCae(2, 1, 6, DetalleCae(1)), "10001"},
      {"lote vacío", LoteCae(0, 1, 6, ""), "10000"},
      {"más de 250", LoteCae(251, 1, 6, DetalleCae(1)), "10000"},
      {"sin FeCAEReq", "", "10000"},
      {"tipo desconocido", LoteCae(1, 1, 14, DetalleCae(1)), "10007"},
      {"punto de venta 0", LoteCae(1, 0, 6, DetalleCae(1)), "10004"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto r = Pedir("FECAESolicitar", c.lote);
    EXPECT_EQ(Nombres(r.Resultado()), (std::vector<std::string>{"FeCabResp", "Errors"}));
    EXPECT_EQ(r.Valor("FeCabResp/Resultado"), "R");
    EXPECT_EQ(r.Valor("Errors/Err/Code"), c.codigo) << r.cuerpo;
  }
  // The vouchers in those batches had number 1, and the series is still empty: nothing of a batch
  // refused by its header is stored.
  EXPECT_EQ(Pedir("FECompUltimoAutorizado", "<PtoVta>1</PtoVta><CbteTipo>6</CbteTipo>").Valor("CbteNro"),
            "0");
  // An Auth error comes alone.
  const auto sinAuth =
      Crudo(AccionWsfev1("FECAESolicitar"), SobreWsfev1("FECAESolicitar", LoteCae(1, 1, 6, DetalleCae(1))));
  EXPECT_EQ(Nombres(sinAuth.Resultado()), (std::vector<std::string>{"Errors"}));
}

// Eight threads ask for number 1 of the same series at the same moment. Finding the next number
// and storing the voucher must be one step: if two threads could both see that 1 is next, two
// codes would be granted for it.
TEST_F(Wsfev1Servicio, GrantsEachNumberOnceUnderConcurrentBatches) {
  std::atomic<int> aprobados{0};
  std::vector<std::thread> hilos;
  hilos.reserve(8);
  for (int h = 0; h < 8; ++h) {
    // Calls Atender directly, with a string of its own for the operation name, so the threads
    // share just the service and the fixture's ticket, which they read.
    hilos.emplace_back([&] {
      std::string op;
      const auto r =
          servicio_->Atender(AccionWsfev1("FECAESolicitar"),
                             SobreWsfev1("FECAESolicitar", Auth() + LoteCae(1, 1, 6, DetalleCae(1))), op);
      // A plain search is enough. The accepted batch has this text twice, in its header and in its
      // voucher, but it is counted once per answer; a refused one has R in both places.
      if (r.cuerpo.find("<Resultado>A</Resultado>") != std::string::npos) ++aprobados;
    });
  }
  // The threads use local variables by reference, so they have to end before the count is read and
  // before the function returns.
  for (auto& h : hilos) h.join();
  EXPECT_EQ(aprobados.load(), 1);
}

// The life of a CAEA: not there, granted, asked for again, and reported without movement for each
// point of sale. The parts depend on one another, as the code obtained first is used to the end.
TEST_F(Wsfev1Servicio, GrantsAndReportsCaeas) {
  const auto caea = [&](const char* op, int periodo, int orden) {
    return Pedir(
        op, "<Periodo>" + std::to_string(periodo) + "</Periodo><Orden>" + std::to_string(orden) + "</Orden>");
  };
  EXPECT_EQ(caea("FECAEAConsultar", 202402, 2).Valor("Errors/Err/Code"), "602");
  // Asked for in the five days before the fortnight (16 February).
  const auto dia = [](unsigned mes, unsigned d) {
    return std::chrono::sys_days{std::chrono::year{2024} / std::chrono::month{mes} / std::chrono::day{d}};
  };
  // The window for the fortnight that starts on 16 February goes from the 11th to the 15th, and
  // the 12th is inside it. From the fixture's 1 March the request would be refused.
  servicio_->FijarHoy(dia(2, 12));
  const auto s = caea("FECAEASolicitar", 202402, 2);
  EXPECT_EQ(Nombres(s.Resultado().child("ResultGet")),
            (std::vector<std::string>{"CAEA", "Periodo", "Orden", "FchVigDesde", "FchVigHasta", "FchTopeInf",
                                      "FchProceso"}));
  const auto codigo = s.Valor("ResultGet/CAEA");
  EXPECT_EQ(codigo.size(), 14u);
  EXPECT_EQ(codigo.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(s.Valor("ResultGet/Periodo"), "202402");
  EXPECT_EQ(s.Valor("ResultGet/Orden"), "2");
  // Order 2 runs from the 16th to the end of the month, here the 29th because 2024 is a leap year.
  // The last day to report is eight days after that end: 8 March.
  EXPECT_EQ(s.Valor("ResultGet/FchVigDesde"), "20240216");
  EXPECT_EQ(s.Valor("ResultGet/FchVigHasta"), "20240229");
  EXPECT_EQ(s.Valor("ResultGet/FchTopeInf"), "20240308");
  EXPECT_EQ(caea("FECAEASolicitar", 202402, 2).Valor("ResultGet/CAEA"), codigo);
  EXPECT_EQ(caea("FECAEAConsultar", 202402, 2).Valor("ResultGet/CAEA"), codigo);
  // The first fortnight of February has its window in January, from the 27th to the 31st, so the
  // day has to move back.
  servicio_->FijarHoy(dia(1, 29));
  const auto primera = caea("FECAEASolicitar", 202402, 1);
  EXPECT_NE(primera.Valor("ResultGet/CAEA"), codigo);
  EXPECT_EQ(primera.Valor("ResultGet/FchVigHasta"), "20240215");
  // A month 13 and an order 3 bring codes of their own and not the 15007 of a request outside its
  // window, so the values are checked before the day is.
  EXPECT_EQ(caea("FECAEASolicitar", 202413, 1).Valor("Errors/Err/Code"), "15001");
  EXPECT_EQ(caea("FECAEASolicitar", 202402, 3).Valor("Errors/Err/Code"), "15002");
  // A fresh simulator of the same taxpayer grants the same code.
  Iniciar();
  servicio_->FijarHoy(dia(2, 15));
  // Asked for on the 15th, when the first time was the 12th: the code does not depend on the day
  // or on anything kept in the old service, so a restart does not invalidate the codes a client
  // has already stored.
  EXPECT_EQ(caea("FECAEASolicitar", 202402, 2).Valor("ResultGet/CAEA"), codigo);

  // Without movement at point of sale 3, then at 5; 3 again is refused.
  const auto informar = [&](int pto, const std::string& c) {
    // The point of sale takes part in the record: the same code can be reported without movement
    // at 3 and at 5, but not twice at 3.
    return Pedir("FECAEASinMovimientoInformar",
                 "<PtoVta>" + std::to_string(pto) + "</PtoVta><CAEA>" + c + "</CAEA>");
  };
  const auto i3 = informar(3, codigo);
  EXPECT_EQ(Nombres(i3.Resultado()), (std::vector<std::string>{"CAEA", "FchProceso", "PtoVta", "Resultado"}));
  EXPECT_EQ(i3.Valor("Resultado"), "A");
  EXPECT_EQ(i3.Valor("CAEA"), codigo);
  EXPECT_EQ(informar(5, codigo).Valor("Resultado"), "A");
  // The refusal comes in two places, an R in the usual result and an Errors element that gives the
  // reason.
  const auto repetido = informar(3, codigo);
  EXPECT_EQ(repetido.Valor("Resultado"), "R");
  EXPECT_TRUE(repetido.Tiene("Errors/Err/Code"));
  EXPECT_EQ(informar(3, "31234567890123").Valor("Resultado"), "R");

  const auto consultar = [&](const std::string& c, int pto) {
    return Pedir("FECAEASinMovimientoConsultar",
                 "<CAEA>" + c + "</CAEA><PtoVta>" + std::to_string(pto) + "</PtoVta>");
  };
  const auto uno = consultar(codigo, 5);
  EXPECT_EQ(uno.Resultado().child("ResultGet").select_nodes("FECAEASinMov").size(), 1u);
  EXPECT_EQ(uno.Valor("ResultGet/FECAEASinMov/PtoVta"), "5");
  EXPECT_EQ(uno.Valor("ResultGet/FECAEASinMov/CAEA"), codigo);
  // Point of sale 0 stands for no filter, and gives the two reports made above, at 3 and 5. One
  // with no report, such as 7, gives the not-found code instead of an empty list.
  EXPECT_EQ(consultar(codigo, 0).Resultado().child("ResultGet").select_nodes("FECAEASinMov").size(), 2u);
  EXPECT_EQ(consultar(codigo, 7).Valor("Errors/Err/Code"), "602");
}

// Makes a voucher of a CAEA report out of one for a CAE. Both tags have to be renamed, or the XML
// would not be well formed, and the code goes in as the last element. The receiver's condition
// stays at DetalleCae's 5, so it suits class B.
std::string DetalleCaea(std::int64_t numero, const std::string& fecha, const std::string& caea) {
  auto d = DetalleCae(numero, fecha);
  d.replace(d.find("</FECAEDetRequest>"), std::string("</FECAEDetRequest>").size(),
            "<CAEA>" + caea + "</CAEA></FECAEADetRequest>");
  d.replace(0, std::string("<FECAEDetRequest>").size(), "<FECAEADetRequest>");
  return d;
}

TEST_F(Wsfev1Servicio, TakesVouchersIssuedUnderACaea) {
  // Requested before its fortnight; its vouchers are checked against the fortnight, not against the days
  // around today.
  servicio_->FijarHoy(std::chrono::sys_days{std::chrono::year{2023} / 12 / 29});
  const auto codigo =
      Pedir("FECAEASolicitar", "<Periodo>202401</Periodo><Orden>1</Orden>").Valor("ResultGet/CAEA");
  const auto informe = [&](int cant, const std::string& detalles) {
    return Pedir("FECAEARegInformativo",
                 "<FeCAEARegInfReq><FeCabReq><CantReg>" + std::to_string(cant) +
                     "</CantReg><PtoVta>3</PtoVta><CbteTipo>6</CbteTipo></FeCabReq><FeDetReq>" + detalles +
                     "</FeDetReq></FeCAEARegInfReq>");
  };
  // Voucher 1 is inside the fortnight. The first voucher 2 is dated the 20th, after the fortnight
  // ended on the 15th. As it was refused, 2 is still the next number, so the last voucher has a
  // right number and date and fails just for its code.
  const auto r = informe(3, DetalleCaea(1, "20240110", codigo) + DetalleCaea(2, "20240120", codigo) +
                                DetalleCaea(2, "20240112", "39999999999999"));
  EXPECT_EQ(r.Valor("FeCabResp/Resultado"), "P") << r.cuerpo;
  // The CAEA that was sent comes back where a CAE answer has its new code and due date.
  EXPECT_EQ(Nombres(r.Resultado().child("FeDetResp").first_child()),
            (std::vector<std::string>{"Concepto", "DocTipo", "DocNro", "CbteDesde", "CbteHasta", "CbteFch",
                                      "Resultado", "CAEA"}));
  EXPECT_EQ(r.Valor("FeDetResp/FECAEADetResponse[1]/Resultado"), "A");
  EXPECT_EQ(r.Valor("FeDetResp/FECAEADetResponse[1]/CAEA"), codigo);
  EXPECT_EQ(r.Valor("FeDetResp/FECAEADetResponse[2]/Resultado"), "R");  // after the fortnight
  EXPECT_EQ(r.Valor("FeDetResp/FECAEADetResponse[3]/Resultado"), "R");  // unknown CAEA
  const auto c =
      Pedir("FECompConsultar",
            "<FeCompConsReq><CbteTipo>6</CbteTipo><CbteNro>1</CbteNro><PtoVta>3</PtoVta></FeCompConsReq>");
  EXPECT_EQ(c.Valor("ResultGet/EmisionTipo"), "CAEA");
  EXPECT_EQ(c.Valor("ResultGet/CodAutorizacion"), codigo);
  // A CAEA with vouchers at a point of sale cannot be reported without movement there.
  EXPECT_EQ(Pedir("FECAEASinMovimientoInformar", "<PtoVta>3</PtoVta><CAEA>" + codigo + "</CAEA>")
                .Valor("Resultado"),
            "R");
}

// Goes through one known entry of each table and not the whole of it, so a table can grow without
// touching the test.
TEST_F(Wsfev1Servicio, AnswersTheParameterTables) {
  struct Caso {
    const char* op;
    const char* item;
    const char* id;
    // A null description means that it is not compared; the entry must exist with that Id all the
    // same.
    const char* desc;
  };
  const Caso casos[] = {
      {"FEParamGetTiposCbte", "CbteTipo", "11", "Factura C"},
      {"FEParamGetTiposDoc", "DocTipo", "96", "DNI"},
      {"FEParamGetTiposMonedas", "Moneda", "060", "Euro"},
      {"FEParamGetTiposIva", "IvaTipo", "4", "10.5%"},
      {"FEParamGetTiposConcepto", "ConceptoTipo", "3", "Productos y Servicios"},
      {"FEParamGetTiposTributos", "TributoTipo", "99", "Otro"},
      {"FEParamGetTiposOpcional", "OpcionalTipo", "2101", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.op);
    const auto r = Pedir(c.op);
    // The predicate finds the entry by its Id wherever it is in the table. Ids are compared as
    // text, which keeps the leading zero of 060.
    const auto entrada =
        r.Resultado()
            .select_node((std::string("ResultGet/") + c.item + "[Id='" + c.id + "']").c_str())
            .node();
    ASSERT_TRUE(entrada) << r.cuerpo;
    if (c.desc != nullptr) {
      EXPECT_EQ(std::string(entrada.child_value("Desc")), c.desc);
    }
    EXPECT_EQ(Nombres(entrada), (std::vector<std::string>{"Id", "Desc", "FchDesde", "FchHasta"}));
  }
  // The test instance has no points of sale; production lists the taxpayer's.
  EXPECT_EQ(Pedir("FEParamGetPtosVenta").Valor("Errors/Err/Code"), "602");
  // The list of points of sale depends on an option read when the service is built, hence the
  // restart.
  opciones_.produccion = true;
  Iniciar();
  const auto pv = Pedir("FEParamGetPtosVenta");
  EXPECT_EQ(Nombres(pv.Resultado().child("ResultGet").first_child()),
            (std::vector<std::string>{"Nro", "EmisionTipo", "Bloqueado", "FchBaja"}));
  // Number 4 is the one that another test expects to be refused when a batch uses it in
  // production.
  EXPECT_EQ(pv.Valor("ResultGet/PtoVenta[Nro='4']/Bloqueado"), "S");

  const auto dol = Pedir("FEParamGetCotizacion", "<MonId>DOL</MonId>");
  EXPECT_EQ(Nombres(dol.Resultado().child("ResultGet")),
            (std::vector<std::string>{"MonId", "MonCotiz", "FchCotiz"}));
  EXPECT_EQ(dol.Valor("ResultGet/MonId"), "DOL");
  // The exact rate is left open; it just has to be a number above 1. If the element were missing,
  // stod would throw and the test would fail.
  EXPECT_GT(std::stod(dol.Valor("ResultGet/MonCotiz")), 1.0);
  // Today (Friday 1 March) has no rate yet: the previous business day's.
  EXPECT_EQ(dol.Valor("ResultGet/FchCotiz"), "20240229");
  EXPECT_EQ(Pedir("FEParamGetCotizacion", "<MonId>PES</MonId>").Valor("ResultGet/MonCotiz"), "1");
  // A currency that is not in the table and a request without any currency are treated alike: not
  // found.
  for (const char* resto : {"<MonId>XXX</MonId>", ""}) {
    const auto r = Pedir("FEParamGetCotizacion", resto);
    EXPECT_EQ(Nombres(r.Resultado()), (std::vector<std::string>{"Errors"}));
    EXPECT_EQ(r.Valor("Errors/Err/Code"), "602");
  }
}

TEST_F(Wsfev1Servicio, AddsTheNewerElementsOnlyWhenAsked) {
  // Gives the associated voucher just three elements, and has none of the newer ones, so whatever
  // else appears further down is added by the service.
  servicio_->SembrarComprobante(
      R"({"CbteTipo": 3, "PtoVta": 1, "CbteDesde": 4, "DocTipo": 80, "CbteFch": "20240105", "CbtesAsoc": [{"Tipo": 1, "PtoVta": 1, "Nro": 2}]})");
  const auto consulta = [&] {
    return Pedir(
        "FECompConsultar",
        "<FeCompConsReq><CbteTipo>3</CbteTipo><CbteNro>4</CbteNro><PtoVta>1</PtoVta></FeCompConsReq>");
  };
  EXPECT_FALSE(consulta().Tiene("ResultGet/CondicionIVAReceptorId"));
  // Crudo passes this flag with each request, so it works on the next one without a restart, and
  // the stored voucher is the same before and after.
  elementosNuevos_ = true;
  const auto r = consulta();
  // With the flag on, the newer elements have fixed places among the old ones, and Compradores,
  // PeriodoAsoc and Actividades appear although the seed has no data for them. Old elements the
  // seed lacks, such as MonId, are still left out.
  EXPECT_EQ(Nombres(r.Resultado().child("ResultGet")),
            (std::vector<std::string>{
                "Concepto",  "DocTipo",     "DocNro",      "CbteDesde",    "CbteHasta",
                "CbteFch",   "ImpTotal",    "ImpTotConc",  "ImpNeto",      "ImpOpEx",
                "ImpTrib",   "ImpIVA",      "MonCotiz",    "CanMisMonExt", "CondicionIVAReceptorId",
                "CbtesAsoc", "Compradores", "PeriodoAsoc", "Actividades",  "PtoVta",
                "CbteTipo"}));
  EXPECT_EQ(Nombres(r.Resultado().select_node("ResultGet/CbtesAsoc/CbteAsoc").node()),
            (std::vector<std::string>{"Tipo", "PtoVta", "Nro", "Cuit", "CbteFch"}));
  EXPECT_EQ(r.Valor("ResultGet/CondicionIVAReceptorId"), "1");
  elementosNuevos_ = false;
  // Back to the older form: the added elements belonged to the answer and were not written into
  // the register.
  EXPECT_FALSE(consulta().Tiene("ResultGet/Compradores"));
}

// The rule went through two stages: first a wrong condition was observed and the voucher still
// authorised, later it is refused. The same cases run under both, so the difference in the outcome
// comes from the stage alone.
TEST_F(Wsfev1Servicio, AsksForTheReceiversVatConditionAsRg5616Does) {
  // The three messages are compared in full, so their text counts to the letter.
  const std::string sinCondicion =
      "Campo Condicion Frente al IVA del receptor es obligatorio conforme a lo reglamentado por la "
      "Resolucion "
      "General Nro 5616";
  const std::string noValida =
      "El campo Condicion IVA receptor no es un valor valido. Consular metodo FEParamGetCondicionIvaReceptor";
  const std::string deOtraClase =
      "El campo Condicion IVA receptor no es valido para la clase de comprobante informado. Consultar metodo "
      "FEParamGetCondicionIvaReceptor";
  struct Caso {
    const char* nombre;
    int tipo;                      // 1 A, 6 B, 11 C, 51 M
    std::optional<int> condicion;  // none: not sent
    const char* obs;               // nullptr: accepted without observation
  };
  const Caso casos[] = {
      {"sin condición", 6, std::nullopt, "10246"},
      {"A a inscripto", 1, 1, nullptr},
      {"A a monotributo", 1, 6, nullptr},
      {"A a consumidor final", 1, 5, "10243"},
      {"B a consumidor final", 6, 5, nullptr},
      {"B a exento", 6, 4, nullptr},
      {"B a inscripto", 6, 1, "10243"},
      {"C a inscripto", 11, 1, nullptr},
      {"C a no alcanzado", 11, 15, nullptr},
      {"M a trabajador independiente promovido", 51, 16, nullptr},
      {"M a exento", 51, 4, "10243"},
      {"condición que no existe", 11, 99, "10242"},
  };
  // Two stages and twelve cases make 24 vouchers, each on a service of its own.
  for (const auto etapa : {sim::EtapaRG5616::Rechazo, sim::EtapaRG5616::Observacion}) {
    for (const auto& c : casos) {
      const bool rechazo = etapa == sim::EtapaRG5616::Rechazo;
      SCOPED_TRACE(std::string(c.nombre) + (rechazo ? " (hoy)" : " (primera etapa)"));
      Iniciar();  // a fresh register: number 1 is next
      // After Iniciar and not before, because the stage belongs to the service object that Iniciar
      // replaces.
      servicio_->FijarEtapaRG5616(etapa);
      const auto detalle = DetalleCae(1, "20240301", 100, c.condicion);
      // Class C takes no VAT, so its voucher goes through SinIva: the total of 121 becomes the net
      // 100 and the VAT detail disappears. Otherwise it would be refused for the VAT and not
      // judged by its condition.
      const auto r = Pedir("FECAESolicitar", LoteCae(1, 1, c.tipo, c.tipo == 11 ? SinIva(detalle) : detalle));
      const auto d = r.Resultado().child("FeDetResp").child("FECAEDetResponse");
      ASSERT_TRUE(d) << r.cuerpo;
      // A voucher passes if its condition is right, or if it is wrong in the stage that just
      // observes. The condition 5 in class A, for example, gives R today and A with observation
      // 10243 in the first stage.
      const bool aceptado = c.obs == nullptr || !rechazo;
      EXPECT_EQ(std::string(d.child_value("Resultado")), aceptado ? "A" : "R") << r.cuerpo;
      // The authorisation code must be there exactly when the voucher is accepted, so an observed
      // voucher has both a code and an observation.
      EXPECT_EQ(static_cast<bool>(d.child("CAE")), aceptado);
      if (c.obs == nullptr) {
        EXPECT_FALSE(d.child("Observaciones")) << r.cuerpo;
        continue;
      }
      // The first stage observed a voucher without a condition as one whose value is not valid.
      const std::string obs = !rechazo && std::string(c.obs) == "10246" ? "10242" : c.obs;
      EXPECT_EQ(d.select_node("Observaciones/Obs/Code").node().child_value(), obs);
      EXPECT_EQ(d.select_node("Observaciones/Obs/Msg").node().child_value(), obs == "10246"   ? sinCondicion
                                                                             : obs == "10242" ? noValida
                                                                                              : deOtraClase);
    }
  }
  // The report of vouchers issued under a CAEA asks for it too.
  Iniciar();
  // Inside the window of the fortnight that starts on 1 January. The new service has not been
  // given a stage, and the refusal below shows that it starts in the one that refuses.
  servicio_->FijarHoy(std::chrono::sys_days{std::chrono::year{2023} / 12 / 29});
  const auto codigo =
      Pedir("FECAEASolicitar", "<Periodo>202401</Periodo><Orden>1</Orden>").Valor("ResultGet/CAEA");
  auto d = DetalleCae(1, "20240110", 100, std::nullopt);
  // The lengths are those of the closing tag, 18, and the opening tag, 17. The voucher has no
  // condition but is right in its number, date and code, so just 10246 can be expected.
  d.replace(d.find("</FECAEDetRequest>"), 18, "<CAEA>" + codigo + "</CAEA></FECAEADetRequest>");
  d.replace(0, 17, "<FECAEADetRequest>");
  const auto informe = Pedir("FECAEARegInformativo",
                             "<FeCAEARegInfReq><FeCabReq><CantReg>1</CantReg><PtoVta>3</PtoVta><CbteTipo>6</"
                             "CbteTipo></FeCabReq><FeDetReq>" +
                                 d + "</FeDetReq></FeCAEARegInfReq>");
  EXPECT_EQ(informe.Valor("FeDetResp/FECAEADetResponse/Resultado"), "R") << informe.cuerpo;
  EXPECT_EQ(informe.Valor("FeDetResp/FECAEADetResponse/Observaciones/Obs/Code"), "10246");
}

// The table of conditions has to agree with the rule that the authorisation applies, which another
// test checks: condition 1 is listed for A, M and C, and is refused in class B.
TEST_F(Wsfev1Servicio, AnswersTheTablesTheServiceAddedLater) {
  const auto todas = Pedir("FEParamGetCondicionIvaReceptor");
  // Compared with their order, as text: 10 comes after 9, so the table is in numeric and not in
  // alphabetical order.
  std::vector<std::string> ids;
  for (const auto e : todas.Resultado().child("ResultGet").children("CondicionIvaReceptor")) {
    ids.push_back(e.child_value("Id"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "4", "5", "6", "7", "8", "9", "10", "13", "15", "16"}));
  EXPECT_EQ(Nombres(todas.Resultado().child("ResultGet").first_child()),
            (std::vector<std::string>{"Id", "Desc", "Cmp_Clase"}));
  EXPECT_EQ(todas.Valor("ResultGet/CondicionIvaReceptor[Id='1']/Desc"), "IVA Responsable Inscripto");
  EXPECT_EQ(todas.Valor("ResultGet/CondicionIvaReceptor[Id='1']/Cmp_Clase"), "A/M/C");
  EXPECT_EQ(todas.Valor("ResultGet/CondicionIvaReceptor[Id='10']/Desc"), "IVA Liberado – Ley N° 19.640");
  // The counts fit together: the 4 conditions of class A and the 7 of class B make the 11 that
  // class C takes, and class M has as many as A.
  for (const auto& [clase, cuantas] :
       std::vector<std::pair<std::string, std::size_t>>{{"A", 4}, {"M", 4}, {"B", 7}, {"C", 11}}) {
    SCOPED_TRACE(clase);
    const auto r = Pedir("FEParamGetCondicionIvaReceptor", "<ClaseCmp>" + clase + "</ClaseCmp>");
    EXPECT_EQ(r.Resultado().child("ResultGet").select_nodes("CondicionIvaReceptor").size(), cuantas);
  }
  EXPECT_EQ(Pedir("FEParamGetCondicionIvaReceptor", "<ClaseCmp>X</ClaseCmp>").Valor("Errors/Err/Code"),
            "602");

  const auto actividades = Pedir("FEParamGetActividades");
  EXPECT_EQ(Nombres(actividades.Resultado().child("ResultGet").first_child()),
            (std::vector<std::string>{"Id", "Orden", "Desc"}));
  EXPECT_EQ(actividades.Valor("ResultGet/ActividadesTipo/Id"), "620100");
  const auto paises = Pedir("FEParamGetTiposPaises");
  EXPECT_EQ(Nombres(paises.Resultado().child("ResultGet").first_child()),
            (std::vector<std::string>{"Id", "Desc"}));
  EXPECT_EQ(paises.Valor("ResultGet/PaisTipo[Id='200']/Desc"), "ARGENTINA");

  // The rate of a day: that day; a day to come or not a date is refused.
  EXPECT_EQ(Pedir("FEParamGetCotizacion", "<MonId>DOL</MonId><FchCotiz>20240115</FchCotiz>")
                .Valor("ResultGet/FchCotiz"),
            "20240115");
  // Two kinds of bad date, one well written but to come and one with hyphens. The test asks for an
  // error with some code and no rate, without fixing which code.
  for (const char* fecha : {"29991231", "2024-01-15"}) {
    SCOPED_TRACE(fecha);
    const auto r =
        Pedir("FEParamGetCotizacion", std::string("<MonId>DOL</MonId><FchCotiz>") + fecha + "</FchCotiz>");
    EXPECT_FALSE(r.Tiene("ResultGet"));
    EXPECT_FALSE(r.Valor("Errors/Err/Code").empty());
  }
}

// The request carries the newer elements, and the query must give them back even though
// elementosNuevos_ is false: what a voucher was sent with is answered in any case, while the flag
// is about adding what it lacks.
TEST_F(Wsfev1Servicio, RemembersTheNewerElementsOfAnAuthorisedVoucher) {
  // Built without a condition because the text inserted next brings its own, 4, which class B
  // takes. With the default there would be two of them.
  auto detalle = DetalleCae(1, "20240301", 100, std::nullopt);
  detalle.insert(detalle.find("<Iva>"),
                 "<CanMisMonExt>S</CanMisMonExt><CondicionIVAReceptorId>4</CondicionIVAReceptorId>"
                 "<CbtesAsoc><CbteAsoc><Tipo>6</Tipo><PtoVta>2</PtoVta><Nro>8</Nro><Cuit>30500010912</Cuit>"
                 "<CbteFch>20240201</CbteFch></CbteAsoc></CbtesAsoc>");
  // The buyers' shares, 60.5 and 39.5, add up to 100. The period is given just its beginning, to
  // see that a part that was not sent is not made up in the answer.
  detalle.insert(
      detalle.find("</FECAEDetRequest>"),
      "<Compradores><Comprador><DocTipo>80</DocTipo><DocNro>30500010912</DocNro><Porcentaje>60.5"
      "</Porcentaje></Comprador><Comprador><DocTipo>96</DocTipo><DocNro>22333444</DocNro>"
      "<Porcentaje>39.5</Porcentaje></Comprador></Compradores><PeriodoAsoc><FchDesde>20240201"
      "</FchDesde></PeriodoAsoc><Actividades><Actividad><Id>620900</Id></Actividad></Actividades>");
  // Fatal, because the queries after it would have nothing to find if the voucher were refused.
  ASSERT_EQ(Pedir("FECAESolicitar", LoteCae(1, 7, 6, detalle)).Valor("FeCabResp/Resultado"), "A");
  const auto c =
      Pedir("FECompConsultar",
            "<FeCompConsReq><CbteTipo>6</CbteTipo><CbteNro>1</CbteNro><PtoVta>7</PtoVta></FeCompConsReq>");
  EXPECT_EQ(c.Valor("ResultGet/CanMisMonExt"), "S");
  EXPECT_EQ(c.Valor("ResultGet/CondicionIVAReceptorId"), "4");
  EXPECT_EQ(Nombres(c.Resultado().select_node("ResultGet/CbtesAsoc/CbteAsoc").node()),
            (std::vector<std::string>{"Tipo", "PtoVta", "Nro", "Cuit", "CbteFch"}));
  EXPECT_EQ(c.Valor("ResultGet/CbtesAsoc/CbteAsoc/Cuit"), "30500010912");
  EXPECT_EQ(c.Valor("ResultGet/Compradores/Comprador[2]/Porcentaje"), "39.5");
  // FchHasta was not sent, and it is left out instead of coming back empty.
  EXPECT_EQ(Nombres(c.Resultado().child("ResultGet").child("PeriodoAsoc")),
            (std::vector<std::string>{"FchDesde"}));
  EXPECT_EQ(c.Valor("ResultGet/Actividades/Actividad/Id"), "620900");
}

// The service's day is Argentina's (UTC-3 all year), whatever the machine's time zone.
TEST(Wsfev1Fecha, TheDayIsArgentinasWhateverTheTimeZone) {
  using namespace std::chrono;
  // Midnight UTC of 2 March, which in Argentina is still 21:00 on the 1st.
  const sys_days dia{year{2024} / 3 / 2};
  // 02:59 UTC is 23:59 in Argentina, the last minute of 1 March; one minute later, at 03:00 UTC,
  // the day changes. The two lines hold the edge from both sides.
  EXPECT_EQ(sim::AAAAMMDD(sim::DiaArgentina(dia + hours{2} + minutes{59})), "20240301");
  EXPECT_EQ(sim::AAAAMMDD(sim::DiaArgentina(dia + hours{3})), "20240302");
  // This function takes the UTC instant and shifts it itself, so it must not be given one that is
  // already shifted: 03:04:05 UTC is written as 00:04:05 of the same day.
  EXPECT_EQ(sim::AAAAMMDDHHMMSS(dia + hours{3} + minutes{4} + seconds{5}), "20240302000405");
}

// The text has the digits needed to read the same double back: 0.1 + 0.2 needs seventeen and shows
// them. Negative zero loses its sign. Small values keep the decimal form down to 0.0001, and
// 0.00001 turns into 1E-05, with two digits in the exponent.
TEST(Wsfev1TextoDouble, WritesDoublesAsTheServiceRuntimeDoes) {
  // Size alone does not decide the form at the upper end: 1e15 is written as 1E+15, while the
  // larger 1234567890123456, which needs its sixteen digits, is written in full.
  const std::pair<double, const char*> casos[] = {
      {121.5, "121.5"},
      {1, "1"},
      {0.01, "0.01"},
      {0, "0"},
      {-0.0, "0"},
      {-2.25, "-2.25"},
      {1025.5, "1025.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {123456789012345, "123456789012345"},
      {1e15, "1E+15"},
      {1234567890123456, "1234567890123456"},
      {2147483647, "2147483647"},
  };
  for (const auto& [v, texto] : casos) {
    EXPECT_EQ(TextoDouble(v), texto) << v;
  }
}

}  // namespace
}  // namespace ocelar::test
