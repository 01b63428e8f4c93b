/*
 * Writes message objects to pugixml trees and reads them back, checking element names, order,
 * values and presence flags. The round-trip tests build an object, write it, read that tree into a
 * new object and write again, so a loss in either direction shows up as different text. Other
 * tests feed hand-written XML to the reader alone, or compare the writer's exact text under
 * different converter options. Two rules run through them: assigning a member flags it as
 * specified, even with an empty or null value, and the flag decides whether the writer considers
 * it at all. Array wrappers own their items and are flagged by storing, not by resizing.
 */
#include "wsfev1/RemotableXml.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Soap.h"
#include "wsfev1/Muestras.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {
namespace {

using test::Agregar;
using test::Hijos;
using test::Texto;

// Given to the writer it becomes the root's default namespace, and given to the reader it selects
// which child elements count. A round trip needs the same value on both sides.
constexpr const char* kNs = kNamespaceWSFEv1;

// Writes obj, reads the tree back into a new object, writes that again: both trees must be the same.
template <class T>
std::unique_ptr<T> IdaYVuelta(const T& original, pugi::xml_document& doc) {
  // Options are 0 so that empty strings are written too and take part in the comparison. The
  // original must not hold a flagged null: it would be written as xsi:nil, which reads back as
  // absent, and the second tree would differ.
  const pugi::xml_node escrito = WriteRemotable(doc, "Raiz", original, 0, kNs);
  auto leido = std::make_unique<T>();
  ReadRemotable(escrito, kNs, *leido);
  pugi::xml_document otra;
  // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and this
  // function returns one. The first tree stays in the caller's document for further checks.
  EXPECT_EQ(Texto(escrito), Texto(WriteRemotable(otra, "Raiz", *leido, 0, kNs)));
  return leido;
}

// Returns a wrapper holding exactly one item, ready to be moved into SetErrors.
std::unique_ptr<ArrayOfErr> Errores(std::int32_t code, const std::string& msg) {
  auto errores = std::make_unique<ArrayOfErr>();
  auto err = std::make_unique<Err>();
  err->Code = code;
  err->SetMsg(msg);
  Agregar<&ArrayOfErr::SetErrArray>(*errores, std::move(err));
  return errores;
}

// Assigns the code alone, so the round trips also cover an event whose text was not set.
std::unique_ptr<ArrayOfEvt> Eventos(std::int32_t code) {
  auto eventos = std::make_unique<ArrayOfEvt>();
  auto evt = std::make_unique<Evt>();
  evt->Code = code;
  Agregar<&ArrayOfEvt::SetEvtArray>(*eventos, std::move(evt));
  return eventos;
}

TEST(RemotableXml, BatchWithListsAndInheritanceSurvivesARoundTrip) {
  const auto original = test::MuestraFECAESolicitar();
  pugi::xml_document doc;
  const auto leido = IdaYVuelta(*original, doc);

  const pugi::xml_node lote = doc.child("Raiz").child("FeCAEReq");
  // Vector equality checks names, number and order together, so a swapped or repeated element
  // fails as well as a missing one.
  EXPECT_EQ(Hijos(lote.child("FeCabReq")), (std::vector<std::string>{"CantReg", "PtoVta", "CbteTipo"}));
  EXPECT_EQ(Hijos(lote.child("FeDetReq")), (std::vector<std::string>{"FECAEDetRequest", "FECAEDetRequest"}));
  EXPECT_EQ(Hijos(lote.child("FeDetReq").first_child().child("Tributos")),
            (std::vector<std::string>{"Tributo", "Tributo"}));

  ASSERT_NE(leido->Auth(), nullptr);
  EXPECT_EQ(leido->Auth()->Token(), "PD94bWwgdmVyc2lvbj0iMS4wIj8+");
  EXPECT_EQ(leido->Auth()->Cuit, 20111111112);
  const FECAERequest* req = leido->FeCAEReq();
  ASSERT_NE(req, nullptr);
  ASSERT_NE(req->FeCabReq(), nullptr);
  EXPECT_EQ(req->FeCabReq()->CantReg, 2);
  ASSERT_EQ(req->FeDetReq()->Len(), 2);
  // Index 1 is the second voucher. The sample numbers its vouchers 101 and 102, so finding 102
  // here shows that the items kept their order.
  const FECAEDetRequest* det = req->FeDetReq()->GetFECAEDetRequestArray(1);
  ASSERT_NE(det, nullptr);
  EXPECT_EQ(det->CbteDesde, 102);
  // Doubles are compared exactly, so the text must carry enough digits to restore the same value.
  // Writing amounts with two decimals would turn 1e-7 into 0 and fail on the next line.
  EXPECT_EQ(det->ImpTotConc, 0.1);
  EXPECT_EQ(det->ImpOpEx, 1e-7);
  EXPECT_EQ(det->ImpIVA, 1234567890123.25);
  // 9223372036854775807 is far above 2^53, so a conversion that passed through a double would
  // change it.
  EXPECT_EQ(det->CbtesAsoc()->GetCbteAsocArray(0)->Nro, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(det->Tributos()->GetTributoArray(0)->Id, std::numeric_limits<std::int16_t>::max());
  EXPECT_EQ(det->Tributos()->GetTributoArray(1)->Id, std::numeric_limits<std::int16_t>::min());
  // The markup characters have to be escaped when written and restored when read, and the accented
  // letters must survive as they are.
  EXPECT_EQ(det->Tributos()->GetTributoArray(1)->Desc(), "Percepción IIBB <Córdoba> & \"otros\"");
  EXPECT_EQ(det->Tributos()->GetTributoArray(1)->Importe, -245.06);
  EXPECT_EQ(det->Iva()->GetAlicIvaArray(0)->Importe, 2100.105);
  EXPECT_EQ(det->Opcionales()->GetOpcionalArray(0)->Valor(), "0000003100012345678901");
  // Reading sets the flag just as the setter does; without it a second write would leave the
  // element out.
  EXPECT_TRUE(det->FMonId_Specified);
}

TEST(RemotableXml, ResponsesSurviveARoundTrip) {
  {
    SCOPED_TRACE("FECompConsultaResponse: 29 elements, the base's first, PtoVta and CbteTipo last");
    FECompConsultaResponse respuesta;
    auto voucher = std::make_unique<FECompConsResponse>();
    // The same template that fills a request voucher fills this response, since both have the
    // members it assigns. It puts 1234 in both CbteDesde and CbteHasta.
    test::LlenarDetalle(*voucher, 1234);
    voucher->SetResultado("A");
    voucher->SetCodAutorizacion("74123456789012");
    voucher->SetEmisionTipo("CAE");
    voucher->SetFchVto("20240325");
    voucher->SetFchProceso("20240315103015");
    auto obs = std::make_unique<ArrayOfObs>();
    auto o = std::make_unique<Obs>();
    o->Code = 10217;
    o->SetMsg("observación");
    Agregar<&ArrayOfObs::SetObsArray>(*obs, std::move(o));
    voucher->SetObservaciones(std::move(obs));
    voucher->PtoVta = 2;
    voucher->CbteTipo = 1;
    // Ownership passes to the response here, so the voucher has to be complete by now; the local
    // pointer is empty afterwards.
    respuesta.SetResultGet(std::move(voucher));
    respuesta.SetErrors(Errores(602, "No existen datos"));
    respuesta.SetEvents(Eventos(35));

    pugi::xml_document doc;
    const auto leido = IdaYVuelta(respuesta, doc);
    EXPECT_EQ(Hijos(doc.child("Raiz")), (std::vector<std::string>{"ResultGet", "Errors", "Events"}));
    EXPECT_EQ(
        Hijos(doc.child("Raiz").child("ResultGet")),
        (std::vector<std::string>{
            "Concepto",     "DocTipo",      "DocNro",        "CbteDesde", "CbteHasta",       "CbteFch",
            "ImpTotal",     "ImpTotConc",   "ImpNeto",       "ImpOpEx",   "ImpTrib",         "ImpIVA",
            "FchServDesde", "FchServHasta", "FchVtoPago",    "MonId",     "MonCotiz",        "CbtesAsoc",
            "Tributos",     "Iva",          "Opcionales",    "Resultado", "CodAutorizacion", "EmisionTipo",
            "FchVto",       "FchProceso",   "Observaciones", "PtoVta",    "CbteTipo"}));
    ASSERT_NE(leido->ResultGet(), nullptr);
    EXPECT_EQ(leido->ResultGet()->PtoVta, 2);
    EXPECT_EQ(leido->ResultGet()->CbteHasta, 1234);
    EXPECT_EQ(leido->ResultGet()->Observaciones()->GetObsArray(0)->Code, 10217);
    EXPECT_EQ(leido->Errors()->GetErrArray(0)->Msg(), "No existen datos");
  }
  {
    SCOPED_TRACE("FEPtoVentaResponse: 32-bit Nro at both ends of its range");
    FEPtoVentaResponse respuesta;
    auto puntos = std::make_unique<ArrayOfPtoVenta>();
    for (std::int32_t nro : {std::numeric_limits<std::int32_t>::min(), std::int32_t{40000},
                             std::numeric_limits<std::int32_t>::max()}) {
      auto punto = std::make_unique<PtoVenta>();
      punto->Nro = nro;
      punto->SetEmisionTipo("CAE - Ws");
      punto->SetBloqueado("N");
      Agregar<&ArrayOfPtoVenta::SetPtoVentaArray>(*puntos, std::move(punto));
    }
    respuesta.SetResultGet(std::move(puntos));
    pugi::xml_document doc;
    const auto leido = IdaYVuelta(respuesta, doc);
    ASSERT_EQ(leido->ResultGet()->Len(), 3);
    EXPECT_EQ(leido->ResultGet()->GetPtoVentaArray(0)->Nro, std::numeric_limits<std::int32_t>::min());
    // A point of sale above 32767 no longer fails the whole list.
    EXPECT_EQ(leido->ResultGet()->GetPtoVentaArray(1)->Nro, 40000);
    EXPECT_EQ(leido->ResultGet()->GetPtoVentaArray(2)->Nro, std::numeric_limits<std::int32_t>::max());
    // FchBaja was not assigned, so no element was written and the flag stays false after reading,
    // which tells a missing date from an empty one.
    EXPECT_FALSE(leido->ResultGet()->GetPtoVentaArray(2)->FFchBaja_Specified);
  }
  {
    SCOPED_TRACE("FECAEAGetResponse and FECAEASinMovResponse: 16-bit Orden, derived class with lists");
    FECAEAGetResponse caea;
    auto get = std::make_unique<FECAEAGet>();
    get->SetCAEA("24113333333333");
    // 202403 does not fit in 16 bits, while Orden beside it is a 16-bit member; a table that mixed
    // up their widths would fail here.
    get->Periodo = 202403;
    get->Orden = 2;
    get->SetFchTopeInf("20240405");
    caea.SetResultGet(std::move(get));
    pugi::xml_document doc;
    const auto leido = IdaYVuelta(caea, doc);
    EXPECT_EQ(leido->ResultGet()->Orden, 2);
    EXPECT_EQ(leido->ResultGet()->Periodo, 202403);

    FECAEASinMovResponse sinMov;
    sinMov.SetCAEA("24113333333333");
    sinMov.PtoVta = 7;
    sinMov.SetResultado("A");
    sinMov.SetEvents(Eventos(1));
    // A document of its own, because child("Raiz") returns the first match and could find the
    // previous tree in a shared one.
    pugi::xml_document doc2;
    const auto leido2 = IdaYVuelta(sinMov, doc2);
    // Errors was left unset and is therefore missing from the list, not present as an empty
    // element.
    EXPECT_EQ(Hijos(doc2.child("Raiz")), (std::vector<std::string>{"CAEA", "PtoVta", "Resultado", "Events"}));
    EXPECT_EQ(leido2->PtoVta, 7);
    EXPECT_EQ(leido2->Events()->GetEvtArray(0)->Code, 1);
  }
}

// Element order comes from each type's description, not from the order of the setter calls. Both
// SinMovimiento requests are filled with CAEA first, yet one writes it first and the other last;
// the last response is filled with its events first and writes its errors first.
TEST(RemotableXml, OrdersThatDifferFromOneTypeToAnother) {
  FECAEASinMovimientoConsultar consultar;
  consultar.SetCAEA("24113333333333");
  consultar.PtoVta = 3;
  FECAEASinMovimientoInformar informar;
  informar.SetCAEA("24113333333333");
  informar.PtoVta = 3;
  FECAEResponse cae;
  cae.SetErrors(Errores(10016, "x"));
  cae.SetEvents(Eventos(35));
  FECAEAResponse caea;
  caea.SetErrors(Errores(10016, "x"));
  caea.SetEvents(Eventos(35));
  FERegXReqResponse otra;
  otra.SetEvents(Eventos(35));
  otra.SetErrors(Errores(10016, "x"));

  pugi::xml_document doc;
  EXPECT_EQ(Hijos(WriteRemotable(doc, "A", consultar, 0)), (std::vector<std::string>{"CAEA", "PtoVta"}));
  EXPECT_EQ(Hijos(WriteRemotable(doc, "B", informar, 0)), (std::vector<std::string>{"PtoVta", "CAEA"}));
  EXPECT_EQ(Hijos(WriteRemotable(doc, "C", cae, 0)), (std::vector<std::string>{"Events", "Errors"}));
  EXPECT_EQ(Hijos(WriteRemotable(doc, "D", caea, 0)), (std::vector<std::string>{"Events", "Errors"}));
  // RegXReq appears although nothing assigned it: this number has no presence flag to leave it out
  // and is written as 0.
  EXPECT_EQ(Hijos(WriteRemotable(doc, "E", otra, 0)),
            (std::vector<std::string>{"RegXReq", "Errors", "Events"}));
}

// Each case is written twice, with and without soDontSendEmptyNodes, and compared with one exact
// text for each. The cases separate three states a member can be in: not set, set to something
// empty, and set to null.
TEST(RemotableXml, EmptyValuesUnderEachConverterOption) {
  struct Caso {
    const char* nombre;
    // A plain function pointer, which lambdas without captures convert to. The lambdas need their
    // explicit return type, since a pointer to the derived class would otherwise give a different
    // signature.
    std::unique_ptr<TRemotable> (*hacer)();
    const char* conOpcion;  // soDontSendEmptyNodes
    const char* sinOpcion;
  };
  const std::vector<Caso> casos{
      {"Auth never set", []() -> std::unique_ptr<TRemotable> { return std::make_unique<FECompConsultar>(); },
       "<R/>", "<R/>"},
      {"empty token and sign, flagged",
       []() -> std::unique_ptr<TRemotable> {
         auto p = std::make_unique<FEAuthRequest>();
         // Assigning an empty string still flags the member. Without the option that gives an
         // empty Token element, with it nothing; Cuit is a number and is sent as 0 in both.
         p->SetToken("");
         p->SetSign("");
         return p;
       },
       "<R><Cuit>0</Cuit></R>", "<R><Token/><Sign/><Cuit>0</Cuit></R>"},
      {"null Auth, flagged",
       []() -> std::unique_ptr<TRemotable> {
         auto p = std::make_unique<FECompConsultar>();
         // Storing null flags Auth, unlike leaving it alone as in the first case, so without the
         // option the element is written as nil.
         p->SetAuth(nullptr);
         return p;
       },
       "<R/>", "<R><Auth xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/></R>"},
      {"array wrapper grown but never stored into",
       []() -> std::unique_ptr<TRemotable> {
         auto p = std::make_unique<FERegXReqResponse>();
         auto errores = std::make_unique<ArrayOfErr>();
         // Growing the array does not flag it, so its two null slots are not written under either
         // option. The Errors element itself stays even with soDontSendEmptyNodes: the option
         // drops empty strings and nulls, not an object without children.
         errores->SetErrArrayLength(2);
         p->SetErrors(std::move(errores));
         return p;
       },
       "<R><RegXReq>0</RegXReq><Errors/></R>", "<R><RegXReq>0</RegXReq><Errors/></R>"},
      {"a null item in a flagged array",
       []() -> std::unique_ptr<TRemotable> {
         auto errores = std::make_unique<ArrayOfErr>();
         errores->SetLen(1);
         // Storing is what flags the array, even when null is stored. Here the slot becomes a nil
         // item, or disappears with the option.
         errores->SetErrArray(0, nullptr);
         return errores;
       },
       "<R/>", "<R><Err xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/></R>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const auto objeto = caso.hacer();
    pugi::xml_document doc;
    // Both trees go into one document; Texto prints just the node returned, so the first does not
    // show up in the second.
    EXPECT_EQ(Texto(WriteRemotable(doc, "R", *objeto, soDontSendEmptyNodes)), caso.conOpcion);
    EXPECT_EQ(Texto(WriteRemotable(doc, "R", *objeto, 0)), caso.sinOpcion);
  }
}

TEST(RemotableXml, ReadsWhatTheLiveServiceSends) {
  // Prefixed and default declarations of the service namespace, elements of other namespaces and of no
  // namespace, elements the types do not know (nested too), xsi:nil, whitespace, CDATA and comments.
  const char* xml = R"(<r:FECompConsultarResult xmlns:r="http://ar.gov.afip.dif.FEV1/"
      xmlns:i="http://www.w3.org/2001/XMLSchema-instance">
    <ResultGet xmlns="http://ar.gov.afip.dif.FEV1/">
      <Concepto> 2 </Concepto>
      <DocNro>+20111111112</DocNro>
      <o:DocTipo xmlns:o="urn:otro">99</o:DocTipo>
      <CbteFch i:nil="true" />
      <MonId><![CDATA[D]]>OL<!-- comentario --></MonId>
      <MonCotiz>1.0E3</MonCotiz>
      <CondicionIVAReceptorId>5</CondicionIVAReceptorId>
      <Compradores><Comprador><DocTipo>80</DocTipo><Porcentaje>100</Porcentaje></Comprador></Compradores>
      <PeriodoAsoc><FchDesde>20240301</FchDesde></PeriodoAsoc>
      <Tributos>
        <Tributo><Id>7</Id></Tributo>
        <Tributo i:nil="1" />
        <r:Tributo><Id>-8</Id><Desc></Desc></r:Tributo>
      </Tributos>
      <Observaciones i:nil="true"><Obs><Code>1</Code></Obs></Observaciones>
      <PtoVta xmlns="">55</PtoVta>
      <CbteTipo>
        11
      </CbteTipo>
    </ResultGet>
    <r:Errors/>
  </r:FECompConsultarResult>)";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml));
  FECompConsultaResponse respuesta;
  // The name of the root is not checked by the reader: the round trips pass a Raiz to the same
  // function. Matching starts with its children.
  ReadRemotable(doc.document_element(), kNs, respuesta);

  const FECompConsResponse* v = respuesta.ResultGet();
  ASSERT_NE(v, nullptr);
  // Blanks around a number are ignored, so " 2 " gives 2, and the next line shows that a leading
  // plus sign is accepted too.
  EXPECT_EQ(v->Concepto, 2);
  EXPECT_EQ(v->DocNro, 20111111112);
  EXPECT_EQ(v->DocTipo, 0) << "an element of another namespace is not the service's";
  EXPECT_FALSE(v->FCbteFch_Specified) << "nil reads as absent";
  // The value is spread over a CDATA section, "D", and a text node, "OL", with a comment behind
  // them. The reader must join the pieces; taking the first child alone would give "D".
  EXPECT_EQ(v->MonId(), "DOL");
  EXPECT_EQ(v->MonCotiz, 1000.0);
  ASSERT_NE(v->Tributos(), nullptr);
  // Three items arrive and the middle one is nil, written as "1" where CbteFch uses "true"; both
  // spellings count. Index 1 is therefore the third item of the document, whose prefix names the
  // same service namespace.
  ASSERT_EQ(v->Tributos()->Len(), 2) << "a nil item is skipped";
  EXPECT_EQ(v->Tributos()->GetTributoArray(1)->Id, -8);
  // An empty element is not a nil one: Desc reads as specified with an empty string.
  EXPECT_TRUE(v->Tributos()->GetTributoArray(1)->FDesc_Specified);
  EXPECT_EQ(v->Tributos()->GetTributoArray(1)->Desc(), "");
  // Nil wins over content: the Obs inside the element is not read.
  EXPECT_EQ(v->Observaciones(), nullptr);
  EXPECT_FALSE(v->FObservaciones_Specified);
  EXPECT_EQ(v->PtoVta, 0) << "an element of no namespace is not the service's";
  EXPECT_EQ(v->CbteTipo, 11);
  ASSERT_NE(respuesta.Errors(), nullptr);
  // An empty Errors element gives an object without items, not null. Code that looks for errors
  // has to check the length as well as the pointer.
  EXPECT_EQ(respuesta.Errors()->Len(), 0);
  EXPECT_FALSE(respuesta.Errors()->FErr_Specified);
  EXPECT_FALSE(respuesta.FEvents_Specified);
}

TEST(RemotableXml, AValueThatDoesNotConvertNamesElementAndText) {
  struct Caso {
    const char* xml;
    // Path from the root element down to the failing one, joined with slashes and including the
    // root's own name.
    const char* ruta;
    const char* texto;
  };
  // The two integers are one above the largest value of their width: 32767 + 1 and 2147483647 + 1.
  // Decimal commas and the word infinity are refused for doubles. An empty element is an error for
  // a number, although it is a valid value for a string.
  const std::vector<Caso> casos{
      {"<ResultGet><Tributos><Tributo><Id>32768</Id></Tributo></Tributos></ResultGet>",
       "FECompConsultarResult/ResultGet/Tributos/Tributo/Id", "«32768», que no es un entero de 16 bits"},
      {"<ResultGet><PtoVta>2147483648</PtoVta></ResultGet>", "FECompConsultarResult/ResultGet/PtoVta",
       "«2147483648», que no es un entero de 32 bits"},
      {"<ResultGet><DocNro>20-11111111-2</DocNro></ResultGet>", "FECompConsultarResult/ResultGet/DocNro",
       "«20-11111111-2», que no es un entero de 64 bits"},
      {"<ResultGet><ImpTotal>1,5</ImpTotal></ResultGet>", "FECompConsultarResult/ResultGet/ImpTotal",
       "«1,5», que no es un número"},
      {"<ResultGet><ImpNeto>infinity</ImpNeto></ResultGet>", "FECompConsultarResult/ResultGet/ImpNeto",
       "«infinity», que no es un número"},
      {"<Errors><Err><Code/></Err></Errors>", "FECompConsultarResult/Errors/Err/Code",
       "«», que no es un entero de 32 bits"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.xml);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        (std::string("<FECompConsultarResult xmlns=\"") + kNs + "\">" + caso.xml + "</FECompConsultarResult>")
            .c_str()));
    FECompConsultaResponse respuesta;
    try {
      ReadRemotable(doc.document_element(), kNs, respuesta);
      // Reached when the reader accepts the value; without it such a case would pass silently.
      // ADD_FAILURE records the failure and lets the loop go on to the next case.
      ADD_FAILURE() << "no error raised";
    } catch (const ProtocolError& e) {
      // Path and text are searched for within the message, so the wording around them is free to
      // change.
      EXPECT_NE(std::string(e.what()).find(caso.ruta), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(caso.texto), std::string::npos) << e.what();
    }
  }
}

TEST(RemotableXml, ArrayWrapperOperations) {
  ArrayOfErr errores;
  EXPECT_EQ(errores.Len(), 0);
  EXPECT_FALSE(errores.FErr_Specified);
  // The wrapper starts with xoInlineArrays set, which makes its items direct children of the
  // wrapper's element.
  EXPECT_NE(errores.SerializationOptions() & xoInlineArrays, 0u);

  errores.SetErrArrayLength(2);
  EXPECT_EQ(errores.GetErrArrayLength(), 2);
  EXPECT_FALSE(errores.FErr_Specified) << "resizing does not flag the element";
  // New slots hold null, and an index outside the array also reads as null, so the getter alone
  // cannot tell an empty slot from a wrong index.
  EXPECT_EQ(errores.GetErrArray(0), nullptr);
  EXPECT_EQ(errores.GetErrArray(2), nullptr);
  EXPECT_EQ(errores.GetErrArray(-1), nullptr);
  // Storing is stricter than reading: with length 2 the valid indexes are 0 and 1, and index 2
  // throws instead of growing the array.
  EXPECT_THROW(errores.SetErrArray(2, std::make_unique<Err>()), Error);

  auto err = std::make_unique<Err>();
  err->Code = 7;
  // Slot 1 is filled while slot 0 is still null; a single store is enough to flag the array.
  errores.SetErrArray(1, std::move(err));
  EXPECT_TRUE(errores.FErr_Specified);
  EXPECT_EQ(errores.GetErrArray(1)->Code, 7);

  // Shrinking from 2 to 1 cuts off the item just stored at index 1, which then reads as null like
  // any index past the end.
  errores.SetLen(1);
  EXPECT_EQ(errores.Len(), 1);
  EXPECT_EQ(errores.GetErrArray(1), nullptr);

  ArrayOfErr otros;
  Array_Of_Err items;
  items.push_back(std::make_unique<Err>());
  items.push_back(std::make_unique<Err>());
  // Replacing the whole array flags it in one step, and the length follows from the items moved
  // in.
  otros.SetErr(std::move(items));
  EXPECT_TRUE(otros.FErr_Specified);
  EXPECT_EQ(otros.Len(), 2);
}

TEST(RemotableXml, WrapperWithoutInlineArraysNestsItsItems) {
  FECompConsultaResponse respuesta;
  auto errores = Errores(1, "a");
  // Clears xoInlineArrays on this one wrapper. Its array then gets an element of its own around
  // the items, so the path becomes Errors/Err/Err instead of Errors/Err.
  errores->SetSerializationOptions(0);
  respuesta.SetErrors(std::move(errores));
  pugi::xml_document doc;
  const pugi::xml_node escrito = WriteRemotable(doc, "R", respuesta, 0, kNs);
  EXPECT_EQ(Texto(escrito), std::string("<R xmlns=\"") + kNs +
                                "\"><Errors><Err><Err><Code>1</Code><Msg>a</Msg></Err></Err></Errors></R>");
}

}  // namespace
}  // namespace ocelar
