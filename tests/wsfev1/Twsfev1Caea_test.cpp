// The WSFEv1 client's CAEA operations and parameter queries, against the simulator and fixed answers.
#include <algorithm>
#include <functional>

#include "platform/Errors.h"
#include "wsfev1/Twsfev1Prueba.h"

namespace ocelar::test {
namespace {

// Fixture for the CAEA tests. Each test makes a call on the client fe, then reads the last request
// the simulator received and compares it as one line of text, so an element that is missing, added
// or out of order fails the comparison. Outputs are filled with a marker such as "x" before many
// calls, which shows whether the call really cleared or wrote them. Where the simulator cannot
// give the answer needed, a ServidorFijo with a fixed envelope takes its place through Set_URL.
class Twsfev1Caea : public Twsfev1Prueba {
 protected:
  // Token and Sign are read from the client at the moment of the call, so the expected text
  // follows the ticket in use. Call it after UsarTicket, never before.
  std::string Auth() {
    return "Auth{Token=" + fe->Get_Token() + ",Sign=" + fe->Get_Sign() + ",Cuit=" + sim.Cuit() + "}";
  }
};

TEST_F(Twsfev1Caea, SolicitarYConsultarCaea) {
  UsarTicket();
  // The simulator's date is fixed because the request is judged against it; with the real date the
  // result would change from day to day.
  sim->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 6 / 12});  // before the second fortnight
  struct Caso {
    std::int8_t orden;
    std::uint16_t resultado;
    std::int32_t error;
  };
  // Orden 2 is accepted. Orden -1 is refused by the service, not by the client: the request still
  // goes out, and it must read Orden=-1 and not 255.
  for (const Caso& c : {Caso{2, kTrue, 0}, Caso{-1, 0, 15002}}) {
    SCOPED_TRACE(static_cast<int>(c.orden));
    std::string cae = "x", desde = "x", hasta = "x", tope = "x", proceso = "x";
    EXPECT_EQ(fe->CAEASolicitar(202406, c.orden, cae, desde, hasta, tope, proceso), c.resultado);
    // Orden travels as a 16-bit element with its sign.
    EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
              "FECAEASolicitar{" + Auth() + ",Periodo=202406,Orden=" + std::to_string(c.orden) + "}");
    if (c.resultado == 0) {
      EXPECT_EQ(fe->Get_ErrorCode(), c.error);
      // The joined text is empty only if all five outputs were cleared from their "x".
      EXPECT_EQ(cae + desde + hasta + tope + proceso, "");
      continue;
    }
    EXPECT_EQ(cae.size(), 14u) << cae;
    EXPECT_EQ(desde, "20240616");
    EXPECT_EQ(hasta, "20240630");
    EXPECT_FALSE(tope.empty());
    EXPECT_FALSE(proceso.empty());

    // The query must give back the same five values that the request gave. The literal Orden=2
    // below holds because the -1 case has already left through continue.
    std::string cae2, desde2, hasta2, tope2, proceso2;
    ASSERT_EQ(fe->CAEAConsultar(202406, c.orden, cae2, desde2, hasta2, tope2, proceso2), kTrue);
    EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
              "FECAEAConsultar{" + Auth() + ",Periodo=202406,Orden=2}");
    EXPECT_EQ(cae2 + desde2 + hasta2 + tope2 + proceso2, cae + desde + hasta + tope + proceso);
  }
  std::string cae = "x", desde, hasta, tope, proceso;
  // No CAEA was requested for this period, so the service answers with error 602, and cae loses
  // its "x".
  EXPECT_EQ(fe->CAEAConsultar(202407, 1, cae, desde, hasta, tope, proceso), 0);
  EXPECT_EQ(fe->Get_ErrorCode(), 602);
  EXPECT_EQ(cae, "");
}

// One CAEA is reported without movement for points of sale 3 and 7, then queried for one of them
// and for both. The steps build on each other: the two-line answer further down needs both
// reports.
TEST_F(Twsfev1Caea, SinMovimientoInformarYConsultar) {
  UsarTicket();
  std::string caea, d, h, t, p;
  sim->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 5 / 28});  // before the fortnight
  ASSERT_EQ(fe->CAEASolicitar(202406, 1, caea, d, h, t, p), kTrue);

  std::string resultado = "x";
  ASSERT_EQ(fe->CAEASinMovimientoInformar(3, caea, resultado), kTrue) << ErrorDesc();
  EXPECT_EQ(resultado, "A");
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
            "FECAEASinMovimientoInformar{" + Auth() + ",PtoVta=3,CAEA=" + caea + "}");
  // The same CAEA and point of sale a second time is an error, 1510, and the earlier "A" is
  // cleared from resultado.
  EXPECT_EQ(fe->CAEASinMovimientoInformar(3, caea, resultado), 0);
  EXPECT_EQ(resultado, "");
  EXPECT_EQ(fe->Get_ErrorCode(), 1510);
  // Another point of sale may report the same CAEA. This entry becomes the second line of the
  // query with point of sale 0.
  ASSERT_EQ(fe->CAEASinMovimientoInformar(7, caea, resultado), kTrue);

  std::string lineas = "x";
  // The query sends CAEA before PtoVta, while the report above sends PtoVta first; each expected
  // text keeps its operation's own order.
  ASSERT_EQ(fe->CAEASinMovimientoConsultar(3, caea, lineas), kTrue) << ErrorDesc();
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
            "FECAEASinMovimientoConsultar{" + Auth() + ",CAEA=" + caea + ",PtoVta=3}");
  const std::string linea3 = lineas;
  // rfind with position 0 can only match at the start, so this tests that the line begins with the
  // CAEA and its separator.
  EXPECT_EQ(linea3.rfind(caea + ", ", 0), 0u) << linea3;
  EXPECT_EQ(linea3.substr(linea3.size() - 3), ", 3") << linea3;
  // With an empty date the line would be the CAEA, ", " and ", 3", which is 5 characters more than
  // the CAEA. Anything longer proves that a date is there.
  EXPECT_GT(linea3.size(), caea.size() + 5) << "FchProceso between the separators";
  EXPECT_EQ(linea3.find('\n'), std::string::npos);

  // Point of sale 0 asks for every point of sale, so the answer has two lines: first the one for
  // 3, exactly as it came alone, then the one for 7.
  ASSERT_EQ(fe->CAEASinMovimientoConsultar(0, caea, lineas), kTrue);
  const std::size_t lf = lineas.find('\n');
  ASSERT_NE(lf, std::string::npos) << lineas;
  EXPECT_EQ(lineas.substr(0, lf), linea3);
  EXPECT_EQ(lineas.rfind(", 7"), lineas.size() - 3) << lineas;
  EXPECT_EQ(lineas.find('\n', lf + 1), std::string::npos) << "no final line feed";

  // An empty CAEA is flagged but not sent.
  EXPECT_EQ(fe->CAEASinMovimientoInformar(3, "", resultado), 0);
  // The 0 returned above comes after an exchange: the request did reach the simulator, just
  // without its CAEA element.
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
            "FECAEASinMovimientoInformar{" + Auth() + ",PtoVta=3}");
}

TEST_F(Twsfev1Caea, Cotizacion) {
  UsarTicket();
  double cotiz = -1;
  std::string fecha = "x";
  ASSERT_EQ(fe->ParamGetCotizacion("DOL", cotiz, fecha), kTrue) << ErrorDesc();
  EXPECT_GT(cotiz, 1.0);
  EXPECT_EQ(fecha.size(), 8u) << fecha;
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(), "FEParamGetCotizacion{" + Auth() + ",MonId=DOL}");

  // A failure leaves MonCotiz as the caller had it; an empty MonId is not sent.
  cotiz = 42.5;
  EXPECT_EQ(fe->ParamGetCotizacion("", cotiz, fecha), 0);
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(), "FEParamGetCotizacion{" + Auth() + "}");
  EXPECT_EQ(cotiz, 42.5);
  // The two outputs differ on failure: the text is cleared, while the double keeps the caller's
  // 42.5. Code that calls this must look at the return value and not at the rate.
  EXPECT_EQ(fecha, "");
  EXPECT_EQ(fe->Get_ErrorCode(), 602);
}

TEST_F(Twsfev1Caea, TiposDeConceptoDelSimulador) {
  UsarTicket();
  std::string lineas;
  ASSERT_EQ(fe->ParamGetTiposConcepto(lineas), kTrue) << ErrorDesc();
  // Each line holds the entry's fields joined by ", " in the service's order, with a line feed
  // between entries and none at the end. NULL is text that the service sends, and it is passed on
  // as it is.
  EXPECT_EQ(
      lineas,
      "1, Producto, 20080725, NULL\n2, Servicios, 20080725, NULL\n3, Productos y Servicios, 20080725, NULL");
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(), "FEParamGetTiposConcepto{" + Auth() + "}");

  // With an empty ticket the service refuses the query with error 600, and the list is cleared as
  // on any other failure here.
  fe->EstablecerTicket("", "", "");
  lineas = "x";
  EXPECT_EQ(fe->ParamGetTiposConcepto(lineas), 0);
  EXPECT_EQ(lineas, "");
  EXPECT_EQ(fe->Get_ErrorCode(), 600);
}

// Every other table of the service, one entry a line with its elements in the service's order; the rate of a
// given day.
TEST_F(Twsfev1Caea, TablasDelSimulador) {
  UsarTicket();
  struct Caso {
    // Used for the trace and for the expected request, which must hold Auth and nothing else. That
    // is why the receiver condition query, called with an empty class, must leave ClaseCmp out.
    const char* operacion;
    std::function<std::uint16_t(Twsfev1&, std::string&)> pedir;
    // It may be just the beginning of a line, as in "2101, ", since the search is tied to the
    // start of a line and not to its end.
    const char* linea;  // one of the lines expected
  };
  const Caso casos[] = {
      {"FEParamGetTiposCbte", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposCbte(t); },
       "11, Factura C, 20110330, NULL"},
      {"FEParamGetTiposDoc", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposDoc(t); },
       "96, DNI, 20080725, NULL"},
      {"FEParamGetTiposIva", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposIva(t); },
       "5, 21%, 20090220, NULL"},
      {"FEParamGetTiposMonedas", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposMonedas(t); },
       "DOL, Dólar Estadounidense, 20090403, NULL"},
      {"FEParamGetTiposOpcional", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposOpcional(t); },
       "2101, "},
      {"FEParamGetTiposTributos", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposTributos(t); },
       "99, Otro, "},
      {"FEParamGetCondicionIvaReceptor",
       [](Twsfev1& f, std::string& t) { return f.ParamGetCondicionIvaReceptor("", t); },
       "16, Monotributo Trabajador Independiente Promovido, A/M/C"},
      {"FEParamGetActividades", [](Twsfev1& f, std::string& t) { return f.ParamGetActividades(t); },
       "620900, 2, SERVICIOS DE INFORMÁTICA N.C.P."},
      {"FEParamGetTiposPaises", [](Twsfev1& f, std::string& t) { return f.ParamGetTiposPaises(t); },
       "200, ARGENTINA"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.operacion);
    std::string lineas;
    ASSERT_EQ(c.pedir(*fe, lineas), kTrue) << ErrorDesc();
    EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(), std::string(c.operacion) + "{" + Auth() + "}");
    // The line feed put before both texts ties the match to the start of a line, the first line
    // included: "99, Otro, " would not match inside "199, Otro, ".
    EXPECT_NE(("\n" + lineas + "\n").find("\n" + std::string(c.linea)), std::string::npos) << lineas;
    EXPECT_EQ(lineas.back() == '\n', false);
    EXPECT_NE(fe->UltimoResultado(), nullptr);
  }

  // The test instance has no points of sale of its own, as AFIP's.
  std::string lineas = "x";
  // An empty table comes back as error 602 and return value 0, not as a success with an empty
  // list.
  EXPECT_EQ(fe->ParamGetPtosVenta(lineas), 0);
  EXPECT_EQ(fe->Get_ErrorCode(), 602);
  EXPECT_EQ(lineas, "");

  ASSERT_EQ(fe->ParamGetCondicionIvaReceptor("B", lineas), kTrue) << ErrorDesc();
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
            "FEParamGetCondicionIvaReceptor{" + Auth() + ",ClaseCmp=B}");
  EXPECT_EQ(lineas.substr(0, lineas.find('\n')), "4, IVA Sujeto Exento, B/C");
  // Six line feeds without a final one mean seven entries for class B.
  EXPECT_EQ(std::count(lineas.begin(), lineas.end(), '\n'), 6);

  double cotiz = 0;
  std::string fecha;
  // This overload adds FchCotiz to the request, and the date returned is the day asked for.
  ASSERT_EQ(fe->ParamGetCotizacion("DOL", "20240110", cotiz, fecha), kTrue) << ErrorDesc();
  EXPECT_EQ(fecha, "20240110");
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe(),
            "FEParamGetCotizacion{" + Auth() + ",MonId=DOL,FchCotiz=20240110}");
  cotiz = 7;
  // There is no rate for a day so far ahead. As in the overload without a date, the caller's
  // value, here 7, survives the failure.
  EXPECT_EQ(fe->ParamGetCotizacion("DOL", "29991231", cotiz, fecha), 0);
  EXPECT_EQ(cotiz, 7);
  ASSERT_EQ(fe->Errores().size(), 1u);
  EXPECT_EQ(fe->Errores()[0].Code, fe->Get_ErrorCode());
}

// Vouchers issued under a CAEA, reported as a batch is sent: the request, the answer per voucher with its
// observations and codes, and never a second copy from the transport.
TEST_F(Twsfev1Caea, InformarComprobantesDelCaea) {
  UsarTicket();
  std::string caea, desde, hasta, tope, proceso;
  sim->FijarHoy(std::chrono::sys_days{std::chrono::year{2023} / 12 / 29});  // before the fortnight
  ASSERT_EQ(fe->CAEASolicitar(202401, 1, caea, desde, hasta, tope, proceso), kTrue) << ErrorDesc();
  fe->Reset();
  // Two vouchers of 121 (100 net plus 21 VAT) under the same CAEA. Only the first gets a receiver
  // condition and a generation time, so the second is the one to be rejected.
  fe->AgregaFacturaCAEA(1, 80, 20222222223, 1, 1, "20240110", 121, 0, 100, 0, "", "", "", "PES", 1, caea,
                        "20240110093000");
  // Additions go to the voucher added last, so this must stand before the second
  // AgregaFacturaCAEA.
  fe->AgregaCondicionIVAReceptor(5);
  ASSERT_EQ(fe->AgregaIVA(5, 100, 21), 0u);
  fe->AgregaFacturaCAEA(1, 80, 20222222223, 2, 2, "20240111", 121, 0, 100, 0, "", "", "", "PES", 1, caea, "");
  ASSERT_EQ(fe->AgregaIVA(5, 100, 21), 0u);
  // The point of sale and voucher type are given here and not per voucher. The call returns kTrue
  // although one voucher is rejected, since a rejection belongs to that voucher's own answer.
  ASSERT_EQ(fe->CAEARegInformativo(3, 6), kTrue) << ErrorDesc();
  const CuerpoRecibido pedido(Ultima().cuerpo);
  EXPECT_EQ(pedido.FormaDe("FeCAEARegInfReq/FeCabReq"), "FeCabReq{CantReg=2,PtoVta=3,CbteTipo=6}");
  // ImpIVA=21 is the sum of the AgregaIVA calls, the empty service dates are left out, and CAEA
  // and CbteFchHsGen come last, after the Iva list.
  EXPECT_EQ(
      Forma(Hijo(pedido.Op(), "FeCAEARegInfReq/FeDetReq").first_child()),
      "FECAEADetRequest{Concepto=1,DocTipo=80,DocNro=20222222223,CbteDesde=1,CbteHasta=1,CbteFch=20240110,"
      "ImpTotal=121,ImpTotConc=0,ImpNeto=100,ImpOpEx=0,ImpTrib=0,ImpIVA=21,MonId=PES,MonCotiz=1,"
      "CondicionIVAReceptorId=5,Iva{AlicIva{Id=5,BaseImp=100,Importe=21}},CAEA=" +
          caea + ",CbteFchHsGen=20240110093000}");
  ASSERT_EQ(fe->Get_CAEARespCount(), 2);
  std::string codigo, resultado;
  ASSERT_EQ(fe->CAEARespuesta(0, codigo, resultado), kTrue);
  EXPECT_EQ(codigo, caea);
  EXPECT_EQ(resultado, "A");
  ASSERT_EQ(fe->CAEARespuesta(1, codigo, resultado), kTrue);
  EXPECT_EQ(resultado, "R");
  ASSERT_EQ(fe->CAEARespuestaObservaciones(1).size(), 1u);
  // This voucher has no receiver VAT condition, which the service reports with code 10246.
  EXPECT_EQ(fe->CAEARespuestaObservaciones(1)[0].Code, 10246);
  // Index 2 is past the two answers: the call returns 0 and clears both outputs, without throwing.
  EXPECT_EQ(fe->CAEARespuesta(2, codigo, resultado), 0);
  EXPECT_EQ(codigo + resultado, "");

  sim->FijarFalla(sim::Falla::ConexionCortada, 1, "wsfev1");
  EXPECT_THROW(fe->CAEARegInformativo(3, 6), TransportError);
  // One request is the good report and the other the one cut off. A resend by the transport would
  // make it 3 and could report the vouchers twice.
  EXPECT_EQ(sim->CantidadPeticiones("FECAEARegInformativo"), 2u);

  // Reset drops the report and its answer.
  fe->Reset();
  EXPECT_EQ(fe->Get_CAEARespCount(), 0);
  // After Reset there is no voucher to attach the activity to, so the addition throws.
  EXPECT_THROW(fe->AgregaActividad(1), Error);
}

// Line lists from fixed answers: absent strings give empty fields, errors win over entries, an absent list is
// the empty text.
TEST_F(Twsfev1Caea, ListasDeLineas) {
  const std::string err = "<Errors><Err><Code>700</Code><Msg>con errores</Msg></Err></Errors>";
  struct Caso {
    const char* nombre;
    std::string resultado;
    std::uint16_t esperado;
    std::string texto;
  };
  const Caso conceptos[] = {
      {"dos entradas",
       "<ResultGet><ConceptoTipo><Id>1</Id><Desc>Producto</Desc><FchDesde>20080725</FchDesde><FchHasta>NULL"
       "</FchHasta></ConceptoTipo><ConceptoTipo><Id>-2</Id><Desc>Otro</Desc><FchDesde>a</FchDesde><FchHasta>b"
       "</FchHasta></ConceptoTipo></ResultGet>",
       kTrue, "1, Producto, 20080725, NULL\n-2, Otro, a, b"},
      {"textos ausentes", "<ResultGet><ConceptoTipo><Id>3</Id></ConceptoTipo></ResultGet>", kTrue, "3, , , "},
      {"lista vacía", "<ResultGet/>", kTrue, ""},
      {"sin lista", "", kTrue, ""},
      {"errores y entradas", "<ResultGet><ConceptoTipo><Id>1</Id></ConceptoTipo></ResultGet>" + err, 0, ""},
  };
  // Each case has its own server, which lives until the end of the iteration, so the URL is set
  // anew each time. The text starts as "previo" to show that it is replaced even when the answer
  // is an error or has no list.
  for (const Caso& c : conceptos) {
    SCOPED_TRACE(c.nombre);
    ServidorFijo servidor(sim.Certificados(), SobreRespuesta("FEParamGetTiposConcepto",
                                                             "<FEParamGetTiposConceptoResult>" + c.resultado +
                                                                 "</FEParamGetTiposConceptoResult>"));
    fe->Set_URL(servidor.Url());
    std::string texto = "previo";
    EXPECT_EQ(fe->ParamGetTiposConcepto(texto), c.esperado);
    EXPECT_EQ(texto, c.texto);
  }
  // The last case is the only one with an Errors element, and its code is what the client now
  // holds.
  EXPECT_EQ(fe->Get_ErrorCode(), 700);

  // The fixed answer ignores what was asked, so the call for point of sale 12 also gets -4 back.
  // Numbers keep their sign, and absent texts leave just their separators.
  const Caso sinMovimiento[] = {
      {"una entrada",
       "<ResultGet><FECAEASinMov><CAEA>21234567890123</CAEA><FchProceso>20240601120000</FchProceso><PtoVta>12"
       "</PtoVta></FECAEASinMov></ResultGet>",
       kTrue, "21234567890123, 20240601120000, 12"},
      {"textos ausentes", "<ResultGet><FECAEASinMov><PtoVta>-4</PtoVta></FECAEASinMov></ResultGet>", kTrue,
       ", , -4"},
  };
  for (const Caso& c : sinMovimiento) {
    SCOPED_TRACE(c.nombre);
    ServidorFijo servidor(
        sim.Certificados(),
        SobreRespuesta("FECAEASinMovimientoConsultar", "<FECAEASinMovimientoConsultarResult>" + c.resultado +
                                                           "</FECAEASinMovimientoConsultarResult>"));
    fe->Set_URL(servidor.Url());
    std::string texto = "previo";
    EXPECT_EQ(fe->CAEASinMovimientoConsultar(12, "21234567890123", texto), c.esperado);
    EXPECT_EQ(texto, c.texto);
  }
}

// A success without ResultGet, or an answer without its result element, is refused with a message.
TEST_F(Twsfev1Caea, RespuestasSinResultado) {
  struct Caso {
    const char* operacion;
    std::string resultado;
    std::function<void(Twsfev1&)> llamar;
    const char* falta;
  };
  // Shared by the first two cases. The outputs are thrown away because just the exception matters.
  const auto caea = [](Twsfev1& f) {
    std::string a, b, c, d, e;
    f.CAEASolicitar(202406, 1, a, b, c, d, e);
  };
  // An empty result element lacks ResultGet, while an empty body lacks the result element itself.
  // The list queries above accept an absent ResultGet as an empty list; these operations have
  // values to return and must refuse.
  const Caso casos[] = {
      {"FECAEASolicitar", "<FECAEASolicitarResult/>", caea, "ResultGet"},
      {"FECAEASolicitar", "", caea, "FECAEASolicitarResult"},
      {"FEParamGetCotizacion", "<FEParamGetCotizacionResult/>",
       [](Twsfev1& f) {
         double m = 0;
         std::string fch;
         f.ParamGetCotizacion("DOL", m, fch);
       },
       "ResultGet"},
      {"FECAEASinMovimientoInformar", "",
       [](Twsfev1& f) {
         std::string r;
         f.CAEASinMovimientoInformar(1, "x", r);
       },
       "FECAEASinMovimientoInformarResult"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.operacion) + " sin " + c.falta);
    ServidorFijo servidor(sim.Certificados(), SobreRespuesta(c.operacion, c.resultado));
    fe->Set_URL(servidor.Url());
    // The exception is caught by hand so that its message can be read: it must name the element
    // that is missing. ADD_FAILURE covers a call that returns normally.
    try {
      c.llamar(*fe);
      ADD_FAILURE() << "no error raised";
    } catch (const ProtocolError& e) {
      EXPECT_NE(std::string(e.what()).find(c.falta), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ocelar::test
