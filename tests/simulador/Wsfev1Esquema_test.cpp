// Every answer body of the simulated WSFEv1, for each operation and its error forms, validated by xmllint
// against the service's published schemas: the current one always, the nineteen-operation one unless the
// newer elements were asked for.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Wsfev1Prueba.h"
#include "platform/Process.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// Collects the message element of many WSFEv1 answers and has xmllint judge them all against a
// schema. The fixture's helpers send a request, check its HTTP status and store the answer under a
// name; validation comes at the end of each test, in one xmllint run per schema. The requests
// share one simulated service, so earlier ones set up later ones: a CAEA must be granted before it
// can be reported, for instance. Failures are reported by sample name, which therefore has to be
// unique within a test.
struct Muestra {
  // Keys the failures in NoValidan, where two samples with the same name would merge into one. The
  // first test also reads the operation from the text before the first space.
  std::string nombre;
  std::string mensaje;  // the element inside soap:Body
};

// Runs xmllint over the samples against a schema; returns the names of those that do not validate, with
// xmllint's words.
std::map<std::string, std::string> NoValidan(const std::vector<Muestra>& muestras, const std::string& xsd) {
  TempDir dir;
  std::vector<std::string> argv = {"xmllint", "--noout", "--schema", AfipPath(xsd).string()};
  // Leads back from the path xmllint prints to the name of the sample.
  std::map<std::string, std::string> archivoANombre;
  for (std::size_t i = 0; i < muestras.size(); ++i) {
    const auto archivo = (dir / ("m" + std::to_string(i) + ".xml")).string();
    WriteFile(archivo, muestras[i].mensaje);
    argv.push_back(archivo);
    archivoANombre[archivo] = muestras[i].nombre;
  }
  ProcessOptions opciones;
  // The verdicts are read from the printed lines. The exit status speaks for the whole run and
  // could not tell which sample failed.
  opciones.captureOutput = true;
  const auto r = RunProcess(argv, opciones);
  EXPECT_EQ(r.spawnError, 0) << "xmllint (libxml2-utils) is needed";
  std::map<std::string, std::string> fallas;
  for (const auto& [archivo, nombre] : archivoANombre) {
    // A sample fails unless xmllint says it validates, so if the tool does not run, every sample
    // is listed. The ".xml" in the path keeps m1 from matching the line of m11.
    if (r.output.find(archivo + " validates") == std::string::npos) fallas[nombre] = "";
  }
  // Attach xmllint's lines to the samples they name.
  std::size_t inicio = 0;
  while (inicio < r.output.size()) {
    const auto fin = r.output.find('\n', inicio);
    const auto linea = r.output.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
    for (const auto& [archivo, nombre] : archivoANombre) {
      // Error lines start with the path and a colon. The count check matters because operator[]
      // would otherwise add a valid sample to the failures if xmllint printed a mere warning about
      // it.
      if (linea.rfind(archivo + ":", 0) == 0 && fallas.count(nombre)) fallas[nombre] += linea + "\n";
    }
    // A last line without a newline ends the loop here; going on would wrap npos + 1 round to zero
    // and start again from the beginning.
    if (fin == std::string::npos) break;
    inicio = fin + 1;
  }
  return fallas;
}

class Wsfev1Esquema : public Wsfev1Prueba {
 protected:
  void Tomar(const std::string& nombre, const RespuestaWsfev1& r) {
    // Refusals are expected with status 200 as well, since the service reports its errors inside
    // the answer.
    EXPECT_EQ(r.status, 200) << nombre << ": " << r.cuerpo;
    muestras_.push_back({nombre, r.Mensaje()});
  }
  void Tomar(const std::string& nombre, const std::string& op, const std::string& resto = {}) {
    Tomar(nombre, Pedir(op, resto));
  }
  // Builds the envelope from resto alone instead of going through Pedir, so no Auth element is
  // sent. It also serves FEDummy, which takes none.
  void TomarSinAuth(const std::string& nombre, const std::string& op, const std::string& resto = {}) {
    Tomar(nombre, Crudo(AccionWsfev1(op), SobreWsfev1(op, resto)));
  }

  std::vector<Muestra> muestras_;
};

// Takes type, number and point of sale, while LoteCae takes count, point of sale and type. A
// voucher sent with LoteCae(1, 7, 6, ...) as number 1 is queried with Consulta(6, 1, 7).
std::string Consulta(int tipo, int nro, int pto) {
  return "<FeCompConsReq><CbteTipo>" + std::to_string(tipo) + "</CbteTipo><CbteNro>" + std::to_string(nro) +
         "</CbteNro><PtoVta>" + std::to_string(pto) + "</PtoVta></FeCompConsReq>";
}

// Turns a CAE detail into a CAEA one by renaming its outer tags and adding the CAEA as last child.
// The header is fixed at one voucher of type 6 at point of sale 3, so only one detail fits.
std::string Informativo(const std::string& caea, int desde, const std::string& fecha) {
  auto d = DetalleCae(desde, fecha);
  // 18 is the length of the closing tag being replaced, and 17 below that of the opening one,
  // which must be the very start of the detail.
  d.replace(d.find("</FECAEDetRequest>"), 18, "<CAEA>" + caea + "</CAEA></FECAEADetRequest>");
  d.replace(0, 17, "<FECAEADetRequest>");
  return "<FeCAEARegInfReq><FeCabReq><CantReg>1</CantReg><PtoVta>3</PtoVta><CbteTipo>6</CbteTipo></FeCabReq>"
         "<FeDetReq>" +
         d + "</FeDetReq></FeCAEARegInfReq>";
}

TEST_F(Wsfev1Esquema, EveryAnswerValidatesAgainstBothSchemas) {
  // Set before Iniciar so that the service starts with these vouchers, which the queries below ask
  // for.
  opciones_.comprobantes = DataPath("simulador/comprobantes.json");
  Iniciar();
  TomarSinAuth("FEDummy", "FEDummy");
  Tomar("FECompTotXRequest", "FECompTotXRequest");
  TomarSinAuth("FECompTotXRequest sin Auth", "FECompTotXRequest");
  Tomar("FECompUltimoAutorizado", "FECompUltimoAutorizado", "<PtoVta>2</PtoVta><CbteTipo>6</CbteTipo>");
  TomarSinAuth("FECompUltimoAutorizado sin Auth", "FECompUltimoAutorizado",
               "<PtoVta>2</PtoVta><CbteTipo>6</CbteTipo>");
  Tomar("FECompConsultar con listas", "FECompConsultar", Consulta(1, 1, 1));
  Tomar("FECompConsultar con asociados y observaciones", "FECompConsultar", Consulta(3, 1, 1));
  Tomar("FECompConsultar 602", "FECompConsultar", Consulta(1, 9, 1));
  TomarSinAuth("FECompConsultar sin Auth", "FECompConsultar", Consulta(1, 1, 1));
  Tomar("FECAESolicitar A", "FECAESolicitar", LoteCae(2, 1, 6, DetalleCae(1) + DetalleCae(2)));
  Tomar("FECAESolicitar P", "FECAESolicitar", LoteCae(2, 1, 6, DetalleCae(3) + DetalleCae(9)));
  Tomar("FECAESolicitar sin condición de IVA", "FECAESolicitar",
        LoteCae(1, 1, 6, DetalleCae(3, "20240301", 100, std::nullopt)));
  // The same voucher without an IVA condition is sent before and after this change of stage, to
  // collect both forms of the answer. The stage stays changed for the rest of the test.
  servicio_->FijarEtapaRG5616(sim::EtapaRG5616::Observacion);
  Tomar("FECAESolicitar observado por RG 5616", "FECAESolicitar",
        LoteCae(1, 1, 6, DetalleCae(3, "20240301", 100, std::nullopt)));
  // The header announces three vouchers but the batch holds one.
  Tomar("FECAESolicitar cabecera errada", "FECAESolicitar", LoteCae(3, 1, 6, DetalleCae(4)));
  TomarSinAuth("FECAESolicitar sin Auth", "FECAESolicitar", LoteCae(1, 1, 6, DetalleCae(4)));
  // Asked before any CAEA is requested for this period, to get the 602 answer. The same query is
  // repeated after the request, when there is one to show.
  Tomar("FECAEAConsultar 602", "FECAEAConsultar", "<Periodo>202401</Periodo><Orden>1</Orden>");
  // Kept in a variable because the code it grants is needed by the reports that follow.
  const auto caea = Pedir("FECAEASolicitar", "<Periodo>202401</Periodo><Orden>1</Orden>");
  Tomar("FECAEASolicitar", caea);
  const auto codigo = caea.Valor("ResultGet/CAEA");
  Tomar("FECAEASolicitar orden errado", "FECAEASolicitar", "<Periodo>202401</Periodo><Orden>0</Orden>");
  Tomar("FECAEAConsultar", "FECAEAConsultar", "<Periodo>202401</Periodo><Orden>1</Orden>");
  Tomar("FECAEARegInformativo A", "FECAEARegInformativo", Informativo(codigo, 1, "20240105"));
  Tomar("FECAEARegInformativo R", "FECAEARegInformativo", Informativo("30000000000000", 2, "20240105"));
  Tomar("FECAEARegInformativo sin detalle", "FECAEARegInformativo", "");
  Tomar("FECAEASinMovimientoInformar A", "FECAEASinMovimientoInformar",
        "<PtoVta>5</PtoVta><CAEA>" + codigo + "</CAEA>");
  // Repeats the previous request exactly: the point of sale has already been reported without
  // movement for this CAEA, so this time the answer is a rejection.
  Tomar("FECAEASinMovimientoInformar R", "FECAEASinMovimientoInformar",
        "<PtoVta>5</PtoVta><CAEA>" + codigo + "</CAEA>");
  TomarSinAuth("FECAEASinMovimientoInformar sin Auth", "FECAEASinMovimientoInformar", "<PtoVta>5</PtoVta>");
  Tomar("FECAEASinMovimientoConsultar", "FECAEASinMovimientoConsultar",
        "<CAEA>" + codigo + "</CAEA><PtoVta>5</PtoVta>");
  // Point of sale 6 was never reported, unlike 5 just above.
  Tomar("FECAEASinMovimientoConsultar 602", "FECAEASinMovimientoConsultar",
        "<CAEA>" + codigo + "</CAEA><PtoVta>6</PtoVta>");
  Tomar("FEParamGetCotizacion", "FEParamGetCotizacion", "<MonId>DOL</MonId>");
  Tomar("FEParamGetCotizacion 602", "FEParamGetCotizacion", "<MonId>ZZZ</MonId>");
  // The request names a day; the answer is one the older schema knows.
  Tomar("FEParamGetCotizacion de un día", "FEParamGetCotizacion",
        "<MonId>DOL</MonId><FchCotiz>20240115</FchCotiz>");
  for (const char* op :
       {"FEParamGetTiposTributos", "FEParamGetTiposMonedas", "FEParamGetTiposIva", "FEParamGetTiposOpcional",
        "FEParamGetTiposConcepto", "FEParamGetPtosVenta", "FEParamGetTiposCbte", "FEParamGetTiposDoc"}) {
    Tomar(op, op);
    TomarSinAuth(std::string(op) + " sin Auth", op);
  }

  // Nineteen operations, each answered at least once.
  std::map<std::string, int> operaciones;
  // "FECAESolicitar sin Auth" counts as FECAESolicitar; a name with no space is taken whole. A new
  // sample must keep to this form or the total changes.
  for (const auto& m : muestras_) operaciones[m.nombre.substr(0, m.nombre.find(' '))]++;
  EXPECT_EQ(operaciones.size(), 19u);

  for (const char* xsd : {"wsfev1.xsd", "wsfev1-19ops.xsd"}) {
    SCOPED_TRACE(xsd);
    // ADD_FAILURE does not stop the test, so every failing sample is shown for both schemas.
    for (const auto& [nombre, por] : NoValidan(muestras_, xsd)) ADD_FAILURE() << nombre << "\n" << por;
  }
}

// AFIP's notices travel in each answer's Events, before Errors in the two batch answers and after it
// elsewhere.
TEST_F(Wsfev1Esquema, NoticesTakeTheirPlaceInEveryAnswer) {
  // Has to come before the first request, since the notice is expected in all the answers but one.
  servicio_->FijarEventos({{41, "Aviso de prueba"}});
  Tomar("FECAESolicitar A", "FECAESolicitar", LoteCae(1, 1, 6, DetalleCae(1)));
  Tomar("FECAESolicitar cabecera errada", "FECAESolicitar", LoteCae(3, 1, 6, DetalleCae(2)));
  TomarSinAuth("FECAESolicitar sin Auth", "FECAESolicitar", LoteCae(1, 1, 6, DetalleCae(2)));
  Tomar("FECompConsultar 602", "FECompConsultar", Consulta(1, 9, 1));
  Tomar("FECompUltimoAutorizado", "FECompUltimoAutorizado", "<PtoVta>2</PtoVta><CbteTipo>6</CbteTipo>");
  Tomar("FECAEASinMovimientoInformar R", "FECAEASinMovimientoInformar", "<PtoVta>5</PtoVta><CAEA>1</CAEA>");
  Tomar("FEParamGetTiposMonedas", "FEParamGetTiposMonedas");
  TomarSinAuth("FEDummy", "FEDummy");
  for (const auto& m : muestras_) {
    SCOPED_TRACE(m.nombre);
    // Compares two truths: the notice must be present in every answer except FEDummy's, and absent
    // there. This search does not look at its position; the schema check below does.
    EXPECT_EQ(m.mensaje.find("<Evt><Code>41</Code><Msg>Aviso de prueba</Msg></Evt>") != std::string::npos,
              m.nombre != "FEDummy");
  }
  for (const char* xsd : {"wsfev1.xsd", "wsfev1-19ops.xsd"}) {
    SCOPED_TRACE(xsd);
    for (const auto& [nombre, por] : NoValidan(muestras_, xsd)) ADD_FAILURE() << nombre << "\n" << por;
  }
}

TEST_F(Wsfev1Esquema, NewerElementsValidateOnlyAgainstTheCurrentSchema) {
  opciones_.comprobantes = DataPath("simulador/comprobantes.json");
  Iniciar();
  // While this is on, the queries ask for the newer elements. It is turned off again so that the
  // later samples show them because of the operation or the voucher, not because they were asked
  // for.
  elementosNuevos_ = true;
  Tomar("con listas", "FECompConsultar", Consulta(1, 1, 1));
  Tomar("con asociados", "FECompConsultar", Consulta(3, 1, 1));
  Tomar("lote", "FECompConsultar", Consulta(6, 6, 2));
  elementosNuevos_ = false;
  // What the service added later: its three operations and a voucher authorised with the
  // newer elements, which its query then shows.
  Tomar("FEParamGetCondicionIvaReceptor", "FEParamGetCondicionIvaReceptor", "<ClaseCmp>A</ClaseCmp>");
  Tomar("FEParamGetCondicionIvaReceptor 602", "FEParamGetCondicionIvaReceptor", "<ClaseCmp>X</ClaseCmp>");
  Tomar("FEParamGetActividades", "FEParamGetActividades");
  Tomar("FEParamGetTiposPaises", "FEParamGetTiposPaises");
  TomarSinAuth("FEParamGetTiposPaises sin Auth", "FEParamGetTiposPaises");
  // nullopt leaves the IVA condition out, so the one inserted below is the only one in the detail.
  auto detalle = DetalleCae(1, "20240301", 100, std::nullopt);
  detalle.insert(detalle.find("<Iva>"),
                 "<CanMisMonExt>N</CanMisMonExt><CondicionIVAReceptorId>5</CondicionIVAReceptorId>"
                 "<CbtesAsoc><CbteAsoc><Tipo>6</Tipo><PtoVta>1</PtoVta><Nro>1</Nro><Cuit>20111111112</Cuit>"
                 "<CbteFch>20240201</CbteFch></CbteAsoc></CbtesAsoc>");
  // The position is searched again because the first insertion moved the end of the detail. Both
  // places are chosen to keep the element order of the request.
  detalle.insert(detalle.find("</FECAEDetRequest>"),
                 "<Compradores><Comprador><DocTipo>80</DocTipo><DocNro>30500010912</DocNro>"
                 "<Porcentaje>100</Porcentaje></Comprador></Compradores><PeriodoAsoc><FchDesde>20240201"
                 "</FchDesde><FchHasta>20240229</FchHasta></PeriodoAsoc><Actividades><Actividad><Id>620100"
                 "</Id></Actividad></Actividades>");
  const auto lote = Pedir("FECAESolicitar", LoteCae(1, 7, 6, detalle));
  // The next query needs this voucher to exist, so a rejected batch is reported here with its
  // body.
  EXPECT_EQ(lote.Valor("FeCabResp/Resultado"), "A") << lote.cuerpo;
  Tomar("voucher with the newer elements", "FECompConsultar", Consulta(6, 1, 7));

  // Each sample must pass this schema and fail the older one, so an ordinary answer that both
  // accept cannot be added to this test. The sizes compared below match only while the sample
  // names are distinct.
  EXPECT_TRUE(NoValidan(muestras_, "wsfev1.xsd").empty());
  // The older schema does not know them: proof that the answers carry them.
  EXPECT_EQ(NoValidan(muestras_, "wsfev1-19ops.xsd").size(), muestras_.size());
}

}  // namespace
}  // namespace ocelar::test
