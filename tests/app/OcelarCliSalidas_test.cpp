// What every command of ocelar-cli prints, in text and in JSON, against the simulator: one golden output per
// command (tests/data/cli/salidas), the JSON read back and compared field by field with what the simulator
// holds, errors with their codes, and AFIP's notices once a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "CarpetaCli.h"
#include "simulador/Wsfev1Tablas.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using nlohmann::json;
using test::Salida;
using test::SimuladorPrueba;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ProgramaCli : public test::CarpetaCli {
 public:
  explicit ProgramaCli(const SimuladorPrueba& sim, const test::IniSimulador& ini = {}) {
    sim.EscribirIni(programa.Path(), ini);
  }
  std::string Archivo(const std::string& nombre, const std::string& texto) const {
    test::WriteFile(datos / nombre, texto);
    return (datos / nombre).string();
  }
  test::TempDir datos;
};

// What depends on the day of the run: the processing dates and times.
std::string SinFechasDeProceso(std::string texto) {
  // Covers both forms, with and without JSON quotes: "FchProceso": "20240110103000" becomes
  // "FchProceso": "AAAAMMDD". Taking up to 14 digits removes the time along with the date.
  texto = std::regex_replace(texto, std::regex(R"((FchProceso"?:? "?)\d{8,14})"), "$1AAAAMMDD");
  // Here the date has no label and is recognised by its neighbours, a 14-digit code before it and
  // a number after it: "74031234567890, 20240110, 10" becomes "74031234567890, AAAAMMDD, 10".
  // Other dates are left alone and stay under comparison.
  return std::regex_replace(texto, std::regex(R"((\d{14}, )\d{8}(, \d+))"), "$1AAAAMMDD$2");
}

// A seeded voucher with every list and the newer elements.
const char* const kComprobante = R"({"CbteTipo": 1, "PtoVta": 5, "CbteDesde": 7, "Concepto": 3, "DocTipo": 80,
  "DocNro": 30500010912, "CbteFch": "20240110", "ImpTotal": 1250.5, "ImpTotConc": 0, "ImpNeto": 1000,
  "ImpOpEx": 0, "ImpTrib": 40.5, "ImpIVA": 210, "FchServDesde": "20240101", "FchServHasta": "20240131",
  "FchVtoPago": "20240215", "MonId": "PES", "MonCotiz": 1, "CanMisMonExt": "N", "CondicionIVAReceptorId": 1,
  "CbtesAsoc": [{"Tipo": 1, "PtoVta": 5, "Nro": 6, "Cuit": "20111111112", "CbteFch": "20240105"}],
  "Tributos": [{"Id": 7, "Desc": "Percepción de IIBB", "BaseImp": 1000, "Alic": 4.05, "Importe": 40.5}],
  "Iva": [{"Id": 5, "BaseImp": 1000, "Importe": 210}],
  "Opcionales": [{"Id": "2101", "Valor": "0170099220000067797370"}],
  "Compradores": [{"DocTipo": 80, "DocNro": 30500010912, "Porcentaje": 100}],
  "PeriodoAsoc": {"FchDesde": "20231201", "FchHasta": "20231231"}, "Actividades": [{"Id": 620100}],
  "Resultado": "A", "CodAutorizacion": "74031234567890", "EmisionTipo": "CAE", "FchVto": "20240120",
  "FchProceso": "20240110103000", "Observaciones": [{"Code": 10217, "Msg": "Nota de prueba"}]})";

// A voucher of the batch format, Factura A of 100 plus 21% VAT; with a CAEA for the CAEA report.
std::string Lote(int numero, const std::string& caea = {}) {
  // The amounts must add up: 100 net plus 21 of VAT gives the total of 121. Without a CAEA both
  // "caea" and "cbteFchHsGen" are left out, not sent empty, because autorizar refuses "caea" as an
  // unknown field.
  return R"([{"concepto": 1, "docTipo": 80, "docNro": 30500010912, "cbteDesde": )" + std::to_string(numero) +
         R"(, "cbteFch": "20240110", "impTotal": 121, "impNeto": 100, "condicionIVAReceptorId": 1,)" +
         (caea.empty() ? std::string() : R"( "caea": ")" + caea + R"(", "cbteFchHsGen": "20240110093000",)") +
         R"( "iva": [{"id": 5, "baseImp": 100, "importe": 21}]}])";
}

// Every member of esperado (the simulator's own JSON form of what it holds) equals the one of the same name
// in leido, recursively; leido may hold more.
void CompararCampos(const json& esperado, const json& leido, const std::string& donde) {
  // The path grows with each level, as in "ResultGet/0/Desc", so a failure says where it is. A
  // fatal assertion leaves just the current level; the callers go on with the remaining members.
  if (esperado.is_object()) {
    ASSERT_TRUE(leido.is_object()) << donde;
    for (const auto& [clave, valor] : esperado.items()) {
      // Must be fatal: reading a missing key from a const json with operator[] is undefined
      // behaviour.
      ASSERT_TRUE(leido.contains(clave)) << donde << "/" << clave;
      CompararCampos(valor, leido[clave], donde + "/" + clave);
    }
  } else if (esperado.is_array()) {
    ASSERT_TRUE(leido.is_array()) << donde;
    // Extra members are allowed in objects but not in lists: a list must have the same length and
    // order, so an extra or missing table entry is caught.
    ASSERT_EQ(esperado.size(), leido.size()) << donde;
    for (std::size_t i = 0; i < esperado.size(); ++i)
      CompararCampos(esperado[i], leido[i], donde + "/" + std::to_string(i));
  } else if (esperado.is_number()) {
    // Compared as doubles so that 1 and 1.0 count as equal, but the value read must be a number:
    // "1" as a text fails.
    EXPECT_TRUE(leido.is_number()) << donde << ": " << leido;
    EXPECT_EQ(esperado.get<double>(), leido.get<double>()) << donde;
  } else {
    EXPECT_EQ(esperado, leido) << donde;
  }
}

// The entries of a table as the simulator holds them, in its JSON form.
json Tabla(const std::vector<sim::Wsfev1Parametro>& tabla, bool idNumero) {
  // Starts as an explicit array, so an empty table gives [] and not null. idNumero tells how the
  // command prints Id: the voucher types use numbers, while currencies have codes such as DOL that
  // std::stoll would throw on.
  json lista = json::array();
  for (const auto& p : tabla) {
    lista.push_back({{"Id", idNumero ? json(std::stoll(p.Id)) : json(p.Id)},
                     {"Desc", p.Desc},
                     {"FchDesde", p.FchDesde},
                     {"FchHasta", p.FchHasta}});
  }
  return lista;
}

// One command, run once in text and once with --json. argsJson is for commands that change what
// the simulator holds: autorizar sends voucher 8 in the text run and 9 in the JSON run, since the
// same number cannot be authorised twice.
struct Comando {
  const char* nombre;                         // names the golden file
  std::vector<std::string> args, argsJson;    // argsJson empty: args
  std::function<void(const json&)> comparar;  // the JSON against what the simulator holds; may be empty
};

// The golden output of a command: the text run and the --json run, each after its command line.
std::string Golden(const std::string& nombre) {
  return test::DataPath("cli/salidas/" + nombre + ".txt").string();
}

TEST(OcelarCliSalidas, EveryCommandInTextAndJsonAsTheGoldenOutputAndAsTheSimulatorHoldsIt) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  sim->SembrarComprobante(kComprobante);
  std::string codigoCaea;

  const auto tabla = [](const std::vector<sim::Wsfev1Parametro>& t, bool idNumero) {
    return
        [&t, idNumero](const json& j) { CompararCampos(Tabla(t, idNumero), j.at("ResultGet"), "ResultGet"); };
  };
  std::vector<Comando> comandos = {
      {"estado",
       {"estado"},
       {},
       [](const json& j) {
         EXPECT_EQ(j, json({{"AppServer", "OK"}, {"DbServer", "OK"}, {"AuthServer", "OK"}}));
       }},
      {"conceptos", {"conceptos"}, {}, tabla(sim::TablaTiposConcepto(), true)},
      {"tipos-comprobante", {"tipos-comprobante"}, {}, tabla(sim::TablaTiposCbte(), true)},
      {"tipos-documento", {"tipos-documento"}, {}, tabla(sim::TablaTiposDoc(), true)},
      {"alicuotas-iva", {"alicuotas-iva"}, {}, tabla(sim::TablaTiposIva(), false)},
      {"monedas", {"monedas"}, {}, tabla(sim::TablaTiposMonedas(), false)},
      {"opcionales", {"opcionales"}, {}, tabla(sim::TablaTiposOpcional(), false)},
      {"tributos", {"tributos"}, {}, tabla(sim::TablaTiposTributos(), true)},
      {"actividades",
       {"actividades"},
       {},
       [](const json& j) {
         json lista = json::array();
         for (const auto& a : sim::TablaActividades())
           lista.push_back({{"Id", a.Id}, {"Orden", a.Orden}, {"Desc", a.Desc}});
         CompararCampos(lista, j.at("ResultGet"), "ResultGet");
       }},
      {"paises",
       {"paises"},
       {},
       [](const json& j) {
         json lista = json::array();
         for (const auto& p : sim::TablaPaises()) lista.push_back({{"Id", p.Id}, {"Desc", p.Desc}});
         CompararCampos(lista, j.at("ResultGet"), "ResultGet");
       }},
      {"condiciones-iva",
       {"condiciones-iva", "--clase", "B"},
       {},
       [](const json& j) {
         json lista = json::array();
         for (const auto& c : sim::TablaCondicionesIva()) {
           if (c.Cmp_Clase.find('B') != std::string::npos) {
             lista.push_back({{"Id", c.Id}, {"Desc", c.Desc}, {"Cmp_Clase", c.Cmp_Clase}});
           }
         }
         CompararCampos(lista, j.at("ResultGet"), "ResultGet");
       }},
      {"cotizacion",
       {"cotizacion", "--moneda", "DOL", "--fecha", "20240110"},
       {},
       [](const json& j) {
         CompararCampos({{"MonId", "DOL"}, {"MonCotiz", *sim::CotizacionDe("DOL")}, {"FchCotiz", "20240110"}},
                        j.at("ResultGet"), "ResultGet");
       }},
      {"comprobante",
       {"comprobante", "--tipo", "1", "--pto-vta", "5", "--numero", "7"},
       {},
       [](const json& j) { CompararCampos(json::parse(kComprobante), j.at("ResultGet"), "ResultGet"); }},
      {"ultimo",
       {"ultimo", "--tipo", "1", "--pto-vta", "5"},
       {},
       [](const json& j) {
         EXPECT_EQ(j, json({{"PtoVta", 5}, {"CbteTipo", 1}, {"CbteNro", 7}}));
       }},
  };

  const auto correrEn = [&](const ProgramaCli& en, const Comando& c) {
    SCOPED_TRACE(c.nombre);
    const Salida texto = en.Ejecutar(c.args);
    EXPECT_EQ(texto.codigo, 0) << texto.err;
    std::vector<std::string> argsJson = c.argsJson.empty() ? c.args : c.argsJson;
    argsJson.push_back("--json");
    const Salida enJson = en.Ejecutar(argsJson);
    EXPECT_EQ(enJson.codigo, 0) << enJson.err;
    json leido;
    ASSERT_NO_THROW(leido = json::parse(enJson.out)) << enJson.out;
    if (c.comparar) c.comparar(leido);

    const auto linea = [](const std::vector<std::string>& args) {
      std::string l = "$ ocelar-cli";
      for (const auto& a : args) l += " " + (a.find('/') != std::string::npos ? std::string("ARCHIVO") : a);
      return l + "\n";
    };
    const std::string salida = SinFechasDeProceso(linea(c.args) + texto.out + linea(argsJson) + enJson.out);
    if (std::getenv("OCELAR_ESCRIBIR_SALIDAS") != nullptr) test::WriteFile(Golden(c.nombre), salida);
    EXPECT_EQ(salida, test::ReadFile(Golden(c.nombre)));
  };
  const auto correr = [&](const Comando& c) { correrEn(cli, c); };
  for (const Comando& c : comandos) correr(c);

  // The CAEA commands, each after the one that makes its data; the CAEA asked for before its fortnight.
  sim->FijarHoy(std::chrono::sys_days{std::chrono::year{2023} / 12 / 29});
  const Salida pedido = cli.Ejecutar({"caea", "solicitar", "--periodo", "202401", "--orden", "1", "--json"});
  sim->FijarHoy(test::kHoyPrueba);
  ASSERT_EQ(pedido.codigo, 0) << pedido.err;
  codigoCaea = json::parse(pedido.out).at("ResultGet").at("CAEA").get<std::string>();
  std::vector<Comando> caeas = {
      {"caea-solicitar",
       {"caea", "solicitar", "--periodo", "202401", "--orden", "1"},
       {},
       [&](const json& j) {
         EXPECT_EQ(j.at("ResultGet").at("CAEA"), codigoCaea);
         EXPECT_EQ(j.at("ResultGet").at("Orden"), 1);
         EXPECT_EQ(j.at("ResultGet").at("FchVigHasta"), "20240115");
       }},
      {"caea-consultar",
       {"caea", "consultar", "--periodo", "202401", "--orden", "1"},
       {},
       [&](const json& j) { EXPECT_EQ(j.at("ResultGet").at("CAEA"), codigoCaea); }},
      {"caea-informar",
       {"caea", "informar", "--tipo", "1", "--pto-vta", "3",
        cli.Archivo("informe1.json", Lote(1, codigoCaea))},
       {"caea", "informar", "--tipo", "1", "--pto-vta", "3",
        cli.Archivo("informe2.json", Lote(2, codigoCaea))},
       [&](const json& j) {
         EXPECT_EQ(j.at("FeCabResp").at("Cuit"), sim.Cuit());  // a CUIT is a text
         EXPECT_EQ(j.at("FeDetResp").at(0).at("CbteDesde"), 2);
         EXPECT_EQ(j.at("FeDetResp").at(0).at("CAEA"), codigoCaea);
         EXPECT_EQ(j.at("FeDetResp").at(0).at("Resultado"), "A");
         const std::string enviado = sim->Peticiones().back().cuerpo;
         EXPECT_THAT(enviado, HasSubstr("<CbteFchHsGen>20240110093000</CbteFchHsGen>"));
         EXPECT_THAT(enviado, HasSubstr("<CAEA>" + codigoCaea + "</CAEA>"));
       }},
      {"caea-sin-movimiento-informar",
       {"caea", "sin-movimiento", "informar", "--pto-vta", "8", "--caea", codigoCaea},
       {"caea", "sin-movimiento", "informar", "--pto-vta", "9", "--caea", codigoCaea},
       [&](const json& j) {
         EXPECT_EQ(j.at("Resultado"), "A");
         EXPECT_EQ(j.at("PtoVta"), 9);
       }},
      {"caea-sin-movimiento-consultar",
       {"caea", "sin-movimiento", "consultar", "--pto-vta", "8", "--caea", codigoCaea},
       {},
       [&](const json& j) {
         ASSERT_EQ(j.at("ResultGet").size(), 1u);
         EXPECT_EQ(j.at("ResultGet").at(0).at("CAEA"), codigoCaea);
       }},
      {"autorizar",
       {"autorizar", "--tipo", "1", "--pto-vta", "5", cli.Archivo("lote8.json", Lote(8))},
       {"autorizar", "--tipo", "1", "--pto-vta", "5", cli.Archivo("lote9.json", Lote(9))},
       [&](const json& j) {
         // The CAE as the simulator granted it: in its answer, and in the voucher it keeps.
         pugi::xml_document doc;
         ASSERT_TRUE(doc.load_string(sim->Peticiones().back().respuesta.c_str()));
         const std::string cae = doc.select_node("//*[local-name()='CAE']").node().child_value();
         EXPECT_EQ(j.at("FeDetResp").at(0).at("CAE"), cae);
         EXPECT_EQ(j.at("FeDetResp").at(0).at("CbteDesde"), 9);
         const Salida guardado =
             cli.Ejecutar({"comprobante", "--tipo", "1", "--pto-vta", "5", "--numero", "9", "--json"});
         EXPECT_EQ(json::parse(guardado.out).at("ResultGet").at("CodAutorizacion"), cae);
         EXPECT_EQ(json::parse(guardado.out).at("ResultGet").at("CondicionIVAReceptorId"), 1);
       }},
      {"consultar",
       {"consultar", "--tipo", "1", "--pto-vta", "5", "--desde", "7", "--hasta", "9"},
       {},
       [&](const json& j) {
         EXPECT_EQ(j, json({{"Agregados", 3}}));
         EXPECT_EQ(cli.Filas(), (std::vector<std::int64_t>{7, 8, 9}));
       }},
  };
  for (const Comando& c : caeas) correr(c);

  // The points of sale, which only production lists (the test instance has none: Err 602).
  test::OpcionesSimulador dos;
  dos.dosInstancias = true;
  SimuladorPrueba conProduccion(dos);
  test::IniSimulador produccion;
  produccion.homo = false;
  const ProgramaCli enProduccion(conProduccion, produccion);
  correrEn(enProduccion, {"puntos-venta", {"puntos-venta"}, {}, [](const json& j) {
                            json lista = json::array();
                            for (const auto& p : sim::TablaPuntosVenta()) {
                              lista.push_back({{"Nro", p.Nro},
                                               {"EmisionTipo", p.EmisionTipo},
                                               {"Bloqueado", p.Bloqueado},
                                               {"FchBaja", p.FchBaja}});
                            }
                            CompararCampos(lista, j.at("ResultGet"), "ResultGet");
                          }});
}

// Errors: every Err with its code on standard error; with --json also an {"Errors": [...]} object on standard
// output, the only thing there; the exit statuses as without it.
TEST(OcelarCliSalidas, ErrorsCarryTheirCodesAndWithJsonAreAnObjectOnStandardOutput) {
  // Three kinds of error are compared: one answered by the service for a single voucher, one for a
  // whole batch, and one found by the program before it sends anything. The first two exit with 1,
  // the last with 2.
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const std::vector<std::string> noExiste = {"comprobante", "--tipo",   "1", "--pto-vta",
                                             "1",           "--numero", "99"};
  const Salida texto = cli.Ejecutar(noExiste);
  EXPECT_EQ(texto.codigo, 1);
  EXPECT_THAT(texto.out, IsEmpty());
  EXPECT_THAT(texto.err,
              HasSubstr("Err 602: No existen datos en nuestros registros para los parametros ingresados."));
  std::vector<std::string> conJson = noExiste;
  conJson.push_back("--json");
  const Salida enJson = cli.Ejecutar(conJson);
  EXPECT_EQ(enJson.codigo, 1);
  EXPECT_THAT(enJson.err, HasSubstr("Err 602: "));
  // Equality with the whole object shows that nothing stands beside "Errors", such as an empty
  // result.
  EXPECT_EQ(
      json::parse(enJson.out),
      json::parse(
          R"({"Errors": [{"Code": 602, "Msg": "No existen datos en nuestros registros para los parametros ingresados."}]})"));

  // A batch refused as a whole: each of its errors.
  const std::string lote = cli.Archivo("lote.json", Lote(1));
  // Here --json comes before the command, and it must work as it does at the end.
  const Salida lote999 = cli.Ejecutar({"--json", "autorizar", "--tipo", "999", "--pto-vta", "1", lote});
  EXPECT_EQ(lote999.codigo, 1);
  EXPECT_EQ(json::parse(lote999.out).at("Errors").at(0).at("Code"), 10007);
  EXPECT_THAT(lote999.err, HasSubstr("Err 10007: "));

  // The program's own refusals: Code 0, exit 2, nothing sent.
  sim->LimpiarRegistro();
  // A type that is not a number, a missing --tipo, and a batch with no vouchers. The option --json
  // is placed at both ends, as it must be recognised even when the rest of the line is refused.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"ultimo", "--tipo", "x", "--pto-vta", "1", "--json"},
        std::vector<std::string>{"--json", "ultimo", "--pto-vta", "1"},
        std::vector<std::string>{"autorizar", "--tipo", "1", "--pto-vta", "1",
                                 cli.Archivo("vacio.json", "[]"), "--json"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Salida s = cli.Ejecutar(args);
    EXPECT_EQ(s.codigo, 2);
    const json j = json::parse(s.out);
    ASSERT_EQ(j.at("Errors").size(), 1u);
    EXPECT_EQ(j.at("Errors").at(0).at("Code"), 0);
    EXPECT_THAT(j.at("Errors").at(0).at("Msg").get<std::string>(), HasSubstr("ocelar-cli: "));
  }
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
}

// The CAEA report: its batch file carries each voucher's CAEA, which autorizar's does not take; it is sent
// once, and after a failed call the message says how to check before sending it again.
TEST(OcelarCliSalidas, TheCaeaReportIsCheckedWholeAndNeverSentTwice) {
  // The first three runs are refused with exit 2 while the file is checked: no CAEA, a CAEA given
  // to autorizar, and one of 4 digits instead of 14. None of them may even log in, which the empty
  // request log confirms.
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const std::string sinCaea = cli.Archivo("sin-caea.json", Lote(1));
  const Salida faltaCaea = cli.Ejecutar({"caea", "informar", "--tipo", "1", "--pto-vta", "3", sinCaea});
  EXPECT_EQ(faltaCaea.codigo, 2);
  EXPECT_THAT(faltaCaea.err, HasSubstr("comprobante 1: falta \"caea\""));
  const std::string conCaea = cli.Archivo("con-caea.json", Lote(1, "32024011609305"));
  const Salida enAutorizar = cli.Ejecutar({"autorizar", "--tipo", "1", "--pto-vta", "3", conCaea});
  EXPECT_EQ(enAutorizar.codigo, 2);
  EXPECT_THAT(enAutorizar.err, HasSubstr("\"caea\" no es un campo conocido"));
  const Salida caeaCorto = cli.Ejecutar(
      {"caea", "informar", "--tipo", "1", "--pto-vta", "3", cli.Archivo("corto.json", Lote(1, "3202"))});
  EXPECT_EQ(caeaCorto.codigo, 2);
  EXPECT_THAT(caeaCorto.err, HasSubstr("\"caea\": debe ser el código CAEA de 14 dígitos"));
  EXPECT_THAT(sim->Peticiones(), IsEmpty());

  // Logged in first, so that the cut falls on the report itself.
  ASSERT_EQ(cli.Ejecutar({"ultimo", "--tipo", "1", "--pto-vta", "3"}).codigo, 0);
  // The fault applies to one answer. If the program tried again, the second attempt would get
  // through and the count of reports at the end would be 2.
  sim->FijarFalla(sim::Falla::ConexionCortada, 1, "wsfev1");
  const Salida cortada = cli.Ejecutar({"caea", "informar", "--tipo", "1", "--pto-vta", "3", conCaea});
  EXPECT_EQ(cortada.codigo, 1);
  // The suggested command is built from the failed report itself: type and point of sale from the
  // arguments, number 1 from the batch. Running it shows whether the voucher was registered
  // despite the cut.
  EXPECT_THAT(cortada.err, HasSubstr("«ocelar-cli comprobante --tipo 1 --pto-vta 3 --numero 1»"));
  EXPECT_EQ(sim->CantidadPeticiones("FECAEARegInformativo"), 1u);
}

// AFIP's notices (Evt) go to standard error once per code and text in a run, whatever the number of answers
// that carry them: a 2,000-voucher query prints each once.
TEST(OcelarCliSalidas, EachNoticeOfAfipIsShownOnceARun) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // One seeded record that spans numbers 1 to 2000, so each of the 2,000 queries finds an answer
  // without seeding as many vouchers.
  sim->SembrarComprobante(R"({"CbteTipo": 11, "PtoVta": 2, "CbteDesde": 1, "CbteHasta": 2000, "Concepto": 1,
      "DocTipo": 99, "DocNro": 0, "CbteFch": "20240110", "ImpTotal": 1, "ImpNeto": 1, "MonId": "PES",
      "MonCotiz": 1})");
  const std::string aviso = "Desde el 01/07/2025 el campo CondicionIVAReceptorId es obligatorio (RG 5616).";
  sim->FijarEventos({{41, aviso}, {42, "Segundo aviso"}});
  const Salida s =
      cli.Ejecutar({"consultar", "--tipo", "11", "--pto-vta", "2", "--desde", "1", "--hasta", "2000"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_EQ(sim->CantidadPeticiones("FECompConsultar"), 2000u);
  // Counts the places where the text occurs, moving one character past each match before searching
  // again.
  const auto veces = [&](const std::string& texto) {
    std::size_t n = 0;
    for (std::size_t p = s.err.find(texto); p != std::string::npos; p = s.err.find(texto, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(veces("Aviso de AFIP 41: " + aviso + "\n"), 1u) << s.err;
  EXPECT_EQ(veces("Aviso de AFIP 42: Segundo aviso\n"), 1u) << s.err;
  // The total rules out a notice in any other form: the two lines counted above must be the only
  // ones.
  EXPECT_EQ(veces("Aviso de AFIP"), 2u) << s.err;

  // Any other command shows them too, on standard error only.
  const Salida tabla = cli.Ejecutar({"monedas", "--json"});
  // A new run starts with no notices shown, so they appear again. Standard output has to parse as
  // JSON, which a notice line printed there would break; the notices are carried in "Events"
  // instead.
  EXPECT_EQ(tabla.codigo, 0);
  EXPECT_THAT(tabla.err, HasSubstr("Aviso de AFIP 41: " + aviso));
  EXPECT_EQ(json::parse(tabla.out).at("Events").at(0).at("Code"), 41);
}

}  // namespace
}  // namespace ocelar
