// The WSFEv1 commands of ocelar-cli run as a program from a folder of its own, against the simulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CarpetaCli.h"
#include "simulador/Wsfev1Tablas.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::Salida;
using test::SimuladorPrueba;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

// ocelar-cli in a program folder with an Ocelar.ini that points at the simulator.
class ProgramaCli : public test::CarpetaCli {
 public:
  // Writes the ini into the program folder as soon as the object exists, so the simulator has to
  // be built before it and every run through this object finds the same settings. The default ini
  // leaves the settings as the support code has them; a test that needs production passes its own.
  explicit ProgramaCli(const SimuladorPrueba& sim, const test::IniSimulador& ini = {}) {
    sim.EscribirIni(programa.Path(), ini);
  }

  // A batch file with the given text, outside the program folder.
  std::string Lote(const std::string& texto, const std::string& nombre = "lote.json") const {
    // Calls that keep the default name within one test get the same path, so a batch has to be run
    // before the next one is written. The tests do this by nesting the call inside the command.
    test::WriteFile(datos / nombre, texto);
    return (datos / nombre).string();
  }

  // Public so that a test can also build the path of a file that was never written.
  TempDir datos;
};

std::string Ejemplo() { return test::DataPath("cli/lote-ejemplo.json").string(); }

// Point of sale 1 is fixed here; a test that needs another one spells out its arguments. The type
// is a text so that a value outside the service's table, such as 999, can be passed on.
std::vector<std::string> Autorizar(const std::string& archivo, const std::string& tipo = "1") {
  return {"autorizar", "--tipo", tipo, "--pto-vta", "1", archivo};
}
// Same type and point of sale as the defaults of Autorizar, so its output shows what a batch left
// behind: 0 before the first voucher, 2 after a batch of two.
const std::vector<std::string> kUltimo = {"ultimo", "--tipo", "1", "--pto-vta", "1"};

// A voucher of the batch format, Factura A of 100 plus 21% VAT to a registered taxpayer (VAT condition 1).
std::string Factura(int numero, int condicion = 1) {
  // The malformed-file cases edit this text with find and replace and expect exact columns, so the
  // order of the members, the blanks and the lack of line breaks are part of what they check. A
  // blank added near the start moves each later column by one. The amounts agree with each other:
  // 100 net plus 21 of VAT gives 121.
  return R"({"concepto": 1, "docTipo": 80, "docNro": 30500010912, "cbteDesde": )" + std::to_string(numero) +
         R"(, "cbteFch": "20240115", "impTotal": 121, "impNeto": 100,)"
         R"( "iva": [{"id": 5, "baseImp": 100, "importe": 21}],)"
         R"( "condicionIVAReceptorId": )" +
         std::to_string(condicion) + "}";
}

// The texts of every element named `local` (any prefix) in a request body, in document order.
std::vector<std::string> Textos(const std::string& cuerpo, const std::string& local) {
  // A body that is not XML gives an empty list, so the caller's matcher fails with a readable
  // message instead of working on a broken document.
  pugi::xml_document doc;
  std::vector<std::string> textos;
  if (!doc.load_string(cuerpo.c_str())) return textos;
  // The search covers the whole body, not one voucher: a name used both in the header and in the
  // items, or in several lists, returns all its texts together.
  const std::string xpath = "//*[local-name()='" + local + "']";
  for (const auto& n : doc.select_nodes(xpath.c_str())) textos.emplace_back(n.node().child_value());
  return textos;
}

// The body of the only request of `operacion` the simulator received.
std::string Cuerpo(SimuladorPrueba& sim, const std::string& operacion) {
  // Counts the requests of one operation since the register was last cleared. A test that sends
  // the same operation twice must read the body before the second run, or call LimpiarRegistro in
  // between.
  std::vector<std::string> cuerpos;
  for (const auto& p : sim->Peticiones()) {
    if (p.operacion == operacion) cuerpos.push_back(p.cuerpo);
  }
  // Not fatal: with no request the function still returns, with an empty text, and the caller's
  // checks on the contents fail too. With several it returns the last.
  EXPECT_EQ(cuerpos.size(), 1u) << operacion;
  return cuerpos.empty() ? std::string() : cuerpos.back();
}

// The digits "0010" must reach the service as 10; a parser that guesses the base from the leading
// zero would take them as octal.
TEST(OcelarCliWsfev1, APointOfSaleWrittenWithLeadingZerosIsReadInBaseTen) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const Salida s = cli.Ejecutar({"ultimo", "--tipo", "1", "--pto-vta", "0010"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  // Fatal, because back() on an empty register is undefined. The last request is the query itself,
  // as the login of a first run goes before it.
  ASSERT_FALSE(sim->Peticiones().empty());
  const std::string cuerpo = sim->Peticiones().back().cuerpo;
  EXPECT_THAT(Textos(cuerpo, "PtoVta"), ElementsAre("10"));  // not octal 8
}

// Three runs of the program share one folder and one simulator: ask for the last number, authorise
// two vouchers, ask again. What one run leaves, both the ticket in the folder and the vouchers in
// the simulator, is what the next one finds.
TEST(OcelarCliWsfev1, AuthorisesTheExampleBatchWithEveryListAndUltimoSeesIt) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // Nothing has been authorised yet, and the service answers 0 rather than an error, so a first
  // batch starts at number 1.
  const Salida antes = cli.Ejecutar(kUltimo);
  EXPECT_EQ(antes.codigo, 0) << antes.err;
  EXPECT_EQ(antes.out, "0\n");

  const Salida s = cli.Ejecutar(Autorizar(Ejemplo()));
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(s.err, IsEmpty());
  // The CAE changes from run to run, so only its 14 digits are checked; the expiry date is fixed
  // by the data and compared as it is.
  EXPECT_THAT(s.out, MatchesRegex("Comprobante 1: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"
                                  "Comprobante 2: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"));

  // What travelled: the header, both vouchers with their lists, and the totals summed from the items.
  const std::string cuerpo = Cuerpo(sim, "FECAESolicitar");
  // One text for two vouchers means that the element stands in the header or that just one voucher
  // carries it; two texts are the vouchers in the order of the file.
  EXPECT_THAT(Textos(cuerpo, "CantReg"), ElementsAre("2"));
  EXPECT_THAT(Textos(cuerpo, "CbteTipo"), ElementsAre("1"));
  EXPECT_THAT(Textos(cuerpo, "CbteDesde"), ElementsAre("1", "2"));
  EXPECT_THAT(Textos(cuerpo, "CbteHasta"), ElementsAre("1", "2"));
  // A batch file may not give these totals, since the program refuses "impIVA" as a field. They
  // are added up from the items, and a voucher without tributos still sends ImpTrib, as 0.
  EXPECT_THAT(Textos(cuerpo, "ImpIVA"), ElementsAre("210", "52.5"));
  EXPECT_THAT(Textos(cuerpo, "ImpTrib"), ElementsAre("30", "0"));
  EXPECT_THAT(Textos(cuerpo, "Desc"), ElementsAre("Percepción de IIBB"));
  EXPECT_THAT(Textos(cuerpo, "Alic"), ElementsAre("3"));
  EXPECT_THAT(Textos(cuerpo, "FchServDesde"), ElementsAre("20240101"));
  EXPECT_THAT(Textos(cuerpo, "FchVtoPago"), ElementsAre("20240215"));
  EXPECT_THAT(Textos(cuerpo, "MonId"), ElementsAre("PES", "PES"));  // the second voucher takes the default
  EXPECT_THAT(Textos(cuerpo, "Valor"), ElementsAre("0170099220000067797370"));
  EXPECT_THAT(Textos(cuerpo, "CondicionIVAReceptorId"), ElementsAre("1", "1"));

  const Salida despues = cli.Ejecutar(kUltimo);
  EXPECT_EQ(despues.codigo, 0) << despues.err;
  EXPECT_EQ(despues.out, "2\n");
  // One login for the three runs: the ticket is kept in the program folder.
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 1u);

  // A credit note with its associated voucher: the list reaches the service.
  sim->LimpiarRegistro();
  // Voucher 2 of type 1, which the batch above has just authorised, is the one associated. The
  // note gives no date, which the file format allows.
  const std::string nota = R"([{"concepto": 1, "docTipo": 80, "docNro": 30500010912, "cbteDesde": 1,
      "impTotal": 121, "impNeto": 100, "iva": [{"id": 5, "baseImp": 100, "importe": 21}],
      "condicionIVAReceptorId": 1, "asociados": [{"tipo": 1, "ptoVta": 1, "nro": 2}]}])";
  // Type 3 has a numbering of its own: the note is number 1 although type 1 already stands at 2 on
  // the same point of sale.
  const Salida credito = cli.Ejecutar(Autorizar(cli.Lote(nota), "3"));
  EXPECT_EQ(credito.codigo, 0) << credito.err;
  const std::string cuerpoNota = Cuerpo(sim, "FECAESolicitar");
  EXPECT_THAT(Textos(cuerpoNota, "Nro"), ElementsAre("2"));
  EXPECT_THAT(Textos(cuerpoNota, "Tipo"), ElementsAre("1"));
}

// The members of FECAEDetRequest and its lists that are texts; every other one is a number.
bool EsTexto(const std::string& ruta) {
  // The whole path decides, not the last name: Opcionales/Opcional/Id is a text, while the Id of a
  // tributo or of an IVA item is a number. A new text element has to be added here, or it would be
  // compared as a number: "0170099220000067797370" would lose its leading zero, and its 22 digits
  // do not fit exactly in a double.
  static const std::set<std::string> textos = {"CbteFch",
                                               "FchServDesde",
                                               "FchServHasta",
                                               "FchVtoPago",
                                               "MonId",
                                               "Tributos/Tributo/Desc",
                                               "Opcionales/Opcional/Id",
                                               "Opcionales/Opcional/Valor",
                                               "CanMisMonExt",
                                               "CbtesAsoc/CbteAsoc/Cuit",
                                               "CbtesAsoc/CbteAsoc/CbteFch",
                                               "PeriodoAsoc/FchDesde",
                                               "PeriodoAsoc/FchHasta"};
  return textos.count(ruta) > 0;
}

// "ruta=valor", a number written in its shortest fixed form whatever the text it came from.
std::string Elemento(const std::string& ruta, const std::string& texto) {
  // Texts are compared as they came. Numbers go through a double so that the spelling does not
  // matter: "1", "1.0" and "1.00" all become "1", while 1025.125 keeps its three decimals.
  if (EsTexto(ruta)) return ruta + "=" + texto;
  char* fin = nullptr;
  const double v = std::strtod(texto.c_str(), &fin);
  // The empty text needs its own test: strtod reads nothing from it and leaves the end pointer on
  // the terminator, which would otherwise pass for a valid 0. Trailing characters, as in "12x",
  // are caught by the pointer, and the mark added to the text shows the reason in the failure
  // message.
  if (texto.empty() || *fin != '\0') return ruta + "=" + texto + " (no es un número)";
  char buf[64];
  // Without a precision to_chars writes the fewest digits that read back as the same double, so
  // equal values always give equal texts. It adds no terminator, hence the string built from both
  // pointers.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ruta + "=" + std::string(buf, r.ptr);
}
// A JSON string is taken by its contents, because dump() would keep the quotation marks. Numbers
// use dump() and are then put in the common form by the other overload.
std::string Elemento(const std::string& ruta, const nlohmann::json& v) {
  return Elemento(ruta, v.is_string() ? v.get<std::string>() : v.dump());
}

// Every leaf element under `nodo`, in document order, as "ruta=valor" with the path from `nodo`.
void Hojas(const pugi::xml_node& nodo, const std::string& prefijo, std::vector<std::string>& hojas) {
  // Goes down before moving on to the next sibling, which is what keeps document order. Comments
  // and blanks between elements are skipped, so the layout of the request does not matter.
  for (const auto& hijo : nodo.children()) {
    if (hijo.type() != pugi::node_element) continue;
    std::string nombre = hijo.name();
    // For a name without prefix find gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    nombre = nombre.substr(nombre.find(':') + 1);  // without its prefix
    const std::string ruta = prefijo.empty() ? nombre : prefijo + "/" + nombre;
    // An element counts as a leaf when it has no element inside; text alone does not make it a
    // branch. An empty element is therefore a leaf with an empty value and still appears in the
    // result.
    if (hijo.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; })) {
      Hojas(hijo, ruta, hojas);
    } else {
      // The explicit std::string chooses the overload: a const char* converts equally well to a
      // string and to json, and the call would be ambiguous.
      hojas.push_back(Elemento(ruta, std::string(hijo.child_value())));
    }
  }
}

// The FECAEDetRequest that a voucher of the batch file must become, element by element in the service's
// order: the file's members, the defaults of those it leaves out, and the totals of its lists.
std::vector<std::string> DetalleEsperado(const nlohmann::json& c) {
  // Builds the expected list in the order in which the request must carry the elements, since the
  // caller compares position by position. Moving a line here changes what the tests demand. The
  // voucher is const, so a key read with [] has to be in it: cbteDesde always, and the importe of
  // each item of the summed lists.
  std::vector<std::string> e;
  // Without a third argument the default is a JSON null, which adds nothing: a member the file
  // leaves out must then be absent from the request, not sent empty. With a default, the element
  // is expected either way.
  auto miembro = [&](const char* elemento, const char* clave, const nlohmann::json& omision = nullptr) {
    const nlohmann::json& v = c.contains(clave) ? c[clave] : omision;
    if (!v.is_null()) e.push_back(Elemento(elemento, v));
  };
  // Summed in whole cents, as a person adds amounts.
  auto suma = [&](const char* lista) {
    // Each amount is rounded to cents before it is added. 0.1 and 0.2 become 10 and 20, and 30 /
    // 100 gives 0.3, where adding the doubles gives 0.30000000000000004. Rounding rather than
    // truncating matters too, as 0.29 * 100 falls just short of 29.
    long long centavos = 0;
    for (const auto& item : c.value(lista, nlohmann::json::array())) {
      centavos += std::llround(item["importe"].get<double>() * 100);
    }
    return static_cast<double>(centavos) / 100;
  };
  miembro("Concepto", "concepto");
  miembro("DocTipo", "docTipo");
  miembro("DocNro", "docNro");
  miembro("CbteDesde", "cbteDesde");
  // A voucher without cbteHasta stands for a single number, so both ends of its range are equal.
  miembro("CbteHasta", "cbteHasta", c["cbteDesde"]);
  miembro("CbteFch", "cbteFch");
  miembro("ImpTotal", "impTotal");
  miembro("ImpTotConc", "impTotConc", 0);
  miembro("ImpNeto", "impNeto", 0);
  miembro("ImpOpEx", "impOpEx", 0);
  // Both totals are expected even when their list is missing: the sum over no items is 0 and
  // travels as "0".
  e.push_back(Elemento("ImpTrib", nlohmann::json(suma("tributos"))));
  e.push_back(Elemento("ImpIVA", nlohmann::json(suma("iva"))));
  miembro("FchServDesde", "fchServDesde");
  miembro("FchServHasta", "fchServHasta");
  miembro("FchVtoPago", "fchVtoPago");
  miembro("MonId", "monId", "PES");
  miembro("MonCotiz", "monCotiz", 1);
  miembro("CanMisMonExt", "canMisMonExt");
  miembro("CondicionIVAReceptorId", "condicionIVAReceptorId");
  // Writes the fields of one item together before those of the next, so two items give the same
  // run of paths twice. A missing or empty list gives nothing, and a field that an item leaves out
  // is not expected either.
  auto lista = [&](const char* clave, const std::string& elemento,
                   const std::vector<std::pair<const char*, const char*>>& campos) {
    for (const auto& item : c.value(clave, nlohmann::json::array())) {
      for (const auto& [hijo, campo] : campos) {
        if (item.contains(campo)) e.push_back(Elemento(elemento + "/" + hijo, item[campo]));
      }
    }
  };
  // The order of these calls is that of the lists in the request: associated vouchers, tributos,
  // IVA, opcionales, compradores, the associated period and actividades. It need not be the order
  // of the members in the file.
  lista("asociados", "CbtesAsoc/CbteAsoc",
        {{"Tipo", "tipo"}, {"PtoVta", "ptoVta"}, {"Nro", "nro"}, {"Cuit", "cuit"}, {"CbteFch", "cbteFch"}});
  lista("tributos", "Tributos/Tributo",
        {{"Id", "id"}, {"Desc", "desc"}, {"BaseImp", "baseImp"}, {"Alic", "alic"}, {"Importe", "importe"}});
  lista("iva", "Iva/AlicIva", {{"Id", "id"}, {"BaseImp", "baseImp"}, {"Importe", "importe"}});
  lista("opcionales", "Opcionales/Opcional", {{"Id", "id"}, {"Valor", "valor"}});
  lista("compradores", "Compradores/Comprador",
        {{"DocTipo", "docTipo"}, {"DocNro", "docNro"}, {"Porcentaje", "porcentaje"}});
  // The period is one object and not a list, so it does not go through the helper above. Both of
  // its dates must be there when the object is.
  if (c.contains("periodoAsoc")) {
    e.push_back(Elemento("PeriodoAsoc/FchDesde", c["periodoAsoc"]["fchDesde"]));
    e.push_back(Elemento("PeriodoAsoc/FchHasta", c["periodoAsoc"]["fchHasta"]));
  }
  lista("actividades", "Actividades/Actividad", {{"Id", "id"}});
  return e;
}

// The amounts of a batch file (of the vouchers and of their items), by where they stand.
void Importes(const nlohmann::json& v, const std::string& donde, std::map<std::string, double>& importes) {
  // Only members that hold an amount or a rate are gathered. Codes and numbers of vouchers stay
  // out, as they repeat legitimately between vouchers and items.
  static const std::set<std::string> claves = {"impTotal", "impTotConc", "impNeto", "impOpEx",
                                               "monCotiz", "baseImp",    "alic",    "importe"};
  // items() walks arrays as well, with the index as the key, so the second IVA item of the first
  // voucher is found at "/0/iva/1/importe".
  for (const auto& [clave, hijo] : v.items()) {
    const std::string aqui = donde + "/" + clave;
    if (hijo.is_structured()) {
      Importes(hijo, aqui, importes);
    } else if (claves.count(clave) > 0) {
      importes[aqui] = hijo.get<double>();
    }
  }
}

// Checks the data file first and the request afterwards. The comparison proves that no two amounts
// are exchanged only while all of them differ, so whoever edits the file must keep them distinct
// and not zero.
TEST(OcelarCliWsfev1, EveryMemberOfTheBatchReachesItsOwnElementOfTheRequest) {
  const std::string archivo = test::DataPath("cli/lote-importes.json").string();
  const auto lote = nlohmann::json::parse(test::ReadFile(archivo));
  // The file itself: no amount is zero and no two are equal, so any two exchanged show.
  std::map<std::string, double> importes;
  Importes(lote, "", importes);
  std::map<double, std::string> vistos;
  for (const auto& [donde, importe] : importes) {
    EXPECT_NE(importe, 0) << donde;
    // Keyed by the amount: emplace leaves an existing entry alone and returns it, so on a
    // repetition the message can name both places. Equal decimal texts read as equal doubles,
    // which makes the exact comparison valid.
    const auto [otro, nuevo] = vistos.emplace(importe, donde);
    EXPECT_TRUE(nuevo) << donde << " repite el importe de " << otro->second;
  }

  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // Debit notes, which carry associated vouchers.
  const Salida s = cli.Ejecutar(Autorizar(archivo, "2"));
  // The two vouchers expire on different dates, so answers shown against the wrong voucher would
  // be noticed.
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(s.out, MatchesRegex("Comprobante 1: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"
                                  "Comprobante 2: Resultado A, CAE [0-9]{14}, CAEFchVto 20240130\n"));

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(Cuerpo(sim, "FECAESolicitar").c_str()));
  const auto cabecera = doc.select_node("//*[local-name()='FeCabReq']").node();
  std::vector<std::string> hojasCabecera;
  Hojas(cabecera, "", hojasCabecera);
  // The header is compared as a whole: an extra element, a missing one or another order fails as
  // much as a wrong value.
  EXPECT_THAT(hojasCabecera, ElementsAre("CantReg=2", "PtoVta=1", "CbteTipo=2"));
  const auto detalles = doc.select_nodes("//*[local-name()='FECAEDetRequest']");
  // Fatal because the loop below uses one index for both lists.
  ASSERT_EQ(detalles.size(), lote.size());
  for (std::size_t i = 0; i < lote.size(); ++i) {
    SCOPED_TRACE("comprobante " + std::to_string(i + 1));
    // A fresh list for each voucher, as Hojas only appends to the one it is given.
    std::vector<std::string> hojas;
    Hojas((detalles.begin() + static_cast<std::ptrdiff_t>(i))->node(), "", hojas);
    EXPECT_THAT(hojas, ElementsAreArray(DetalleEsperado(lote[i])));
  }
}

// The batch asks for numbers 1 and 3. The first is the next to authorise and passes; after it the
// service expects 2, so 3 comes back rejected. One rejected voucher is enough for exit status 1,
// even though another was accepted.
TEST(OcelarCliWsfev1, AVoucherOutOfSequenceIsShownWithItsObservationAndExitsOne) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const Salida s = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1) + ",\n" + Factura(3) + "]")));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_THAT(
      s.out, MatchesRegex("Comprobante 1: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"
                          "Comprobante 3: Resultado R\n"
                          "  Obs 10016: El numero o fecha del comprobante no se corresponde con el proximo a "
                          "autorizar. Consultar metodo FECompUltimoAutorizado.\n"));
  // The summary goes to standard error while the lines of the vouchers stay on standard output, so
  // a caller that reads only the latter still gets one result for each voucher.
  EXPECT_THAT(s.err, HasSubstr("WSFEv1 rechazó 1 de 2 comprobantes"));
  // The accepted one stays authorised.
  EXPECT_EQ(cli.Ejecutar(kUltimo).out, "1\n");
}

// RG 5616: a condition that the voucher's class does not take comes back rejected with its observation; at
// AFIP's first stage the voucher was accepted and the observation shown all the same.
TEST(OcelarCliWsfev1, AVatConditionThatDoesNotSuitTheClassIsShownWithItsObservation) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // 5 Consumidor Final suits classes B and C, not a Factura A.
  const Salida s = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1, 5) + "]")));
  EXPECT_EQ(s.codigo, 1);
  // A rejected voucher has no CAE or expiry date in its line, so nothing varies between runs and
  // the text can be compared exactly.
  EXPECT_EQ(
      s.out,
      "Comprobante 1: Resultado R\n"
      "  Obs 10243: El campo Condicion IVA receptor no es valido para la clase de comprobante informado. "
      "Consultar metodo FEParamGetCondicionIvaReceptor\n");
  // The value must travel as the file has it: the judgement on class and condition comes from the
  // service, not from a check in the program. Read before the second batch, because Cuerpo expects
  // a single request.
  EXPECT_THAT(Textos(Cuerpo(sim, "FECAESolicitar"), "CondicionIVAReceptorId"), ElementsAre("5"));

  // The same voucher is sent again under number 1, which the rejection did not use up. Now the
  // observation comes with an approval, and an observation alone does not make the exit status
  // fail.
  sim->FijarEtapaRG5616(sim::EtapaRG5616::Observacion);
  const Salida primera = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1, 5) + "]")));
  EXPECT_EQ(primera.codigo, 0) << primera.err;
  EXPECT_THAT(primera.out,
              MatchesRegex("Comprobante 1: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"
                           "  Obs 10243: El campo Condicion IVA receptor no es valido para la clase de "
                           "comprobante informado\\. Consultar metodo FEParamGetCondicionIvaReceptor\n"));
}

// The newer members reach their elements; amounts are summed in cents, so 0.1 + 0.2 travels as 0.3; monCotiz,
// alic and porcentaje go as written; each line is labelled by the answer's own numbers.
TEST(OcelarCliWsfev1, TheNewerMembersAndCentSumsReachTheRequest) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // The total agrees with its parts: 1 of net, 0.1 + 0.2 of IVA and 0.1 + 0.2 of tributos make
  // 1.6. Both pairs were chosen because their sum in doubles is not 0.3.
  const std::string lote = R"([{"concepto": 2, "docTipo": 80, "docNro": 30500010912, "cbteDesde": 1,
      "cbteFch": "20240115", "impTotal": 1.6, "impNeto": 1, "monId": "DOL", "monCotiz": 1025.125,
      "fchServDesde": "20240101", "fchServHasta": "20240131", "fchVtoPago": "20240125",
      "canMisMonExt": "N", "condicionIVAReceptorId": 1,
      "iva": [{"id": 5, "baseImp": 0.5, "importe": 0.1}, {"id": 5, "baseImp": 0.5, "importe": 0.2}],
      "tributos": [{"id": 99, "baseImp": 1, "alic": 2.125, "importe": 0.1},
                   {"id": 99, "baseImp": 1, "alic": 1.5, "importe": 0.2}],
      "asociados": [{"tipo": 1, "ptoVta": 2, "nro": 3, "cuit": "30500010912", "cbteFch": "20240110"}],
      "compradores": [{"docTipo": 80, "docNro": 30500010912, "porcentaje": 60.125},
                      {"docTipo": 96, "docNro": 22333444, "porcentaje": 39.875}],
      "periodoAsoc": {"fchDesde": "20240101", "fchHasta": "20240131"},
      "actividades": [{"id": 620100}]}])";
  const Salida s = cli.Ejecutar(Autorizar(cli.Lote(lote)));
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(s.out, MatchesRegex("Comprobante 1: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"));
  const std::string cuerpo = Cuerpo(sim, "FECAESolicitar");
  EXPECT_THAT(Textos(cuerpo, "ImpIVA"), ElementsAre("0.3"));
  EXPECT_THAT(Textos(cuerpo, "ImpTrib"), ElementsAre("0.3"));
  // Three decimals are kept here, while an amount such as impTotal is refused with more than two;
  // the limit of cents does not apply to rates and percentages.
  EXPECT_THAT(Textos(cuerpo, "MonCotiz"), ElementsAre("1025.125"));
  EXPECT_THAT(Textos(cuerpo, "Alic"), ElementsAre("2.125", "1.5"));
  EXPECT_THAT(Textos(cuerpo, "CanMisMonExt"), ElementsAre("N"));
  EXPECT_THAT(Textos(cuerpo, "Cuit"), ElementsAre(sim.Cuit(), "30500010912"));  // Auth's, then the issuer's
  EXPECT_THAT(Textos(cuerpo, "Porcentaje"), ElementsAre("60.125", "39.875"));
  EXPECT_THAT(Textos(cuerpo, "FchHasta"), ElementsAre("20240131"));
  // The order is that of the lists in the request, tributos before IVA, although the file gives
  // IVA first.
  EXPECT_THAT(Textos(cuerpo, "Id"), ElementsAre("99", "99", "5", "5", "620100"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(cuerpo.c_str()));
  std::vector<std::string> hojas;
  Hojas(doc.select_node("//*[local-name()='FECAEDetRequest']").node(), "", hojas);
  // Besides the elements picked out above, the whole detail is compared, so that one that is
  // missing, extra or out of place shows as well.
  EXPECT_THAT(hojas, ElementsAreArray(DetalleEsperado(nlohmann::json::parse(lote)[0])));

  // The voucher numbers of each line are the answer's, not the file's.
  const Salida rango = cli.Ejecutar(Autorizar(cli.Lote(R"([{"concepto": 1, "docTipo": 99, "docNro": 0,
      "cbteDesde": 1, "cbteHasta": 3, "impTotal": 1, "impNeto": 1, "condicionIVAReceptorId": 5}])"),
                                              "11"));
  // One item of the batch covers numbers 1 to 3 and is answered with a single CAE, shown as "1-3".
  // The file gives no cbteFch, so the expiry date is checked by its form alone.
  EXPECT_EQ(rango.codigo, 0) << rango.err;
  EXPECT_THAT(rango.out, MatchesRegex("Comprobante 1-3: Resultado A, CAE [0-9]{14}, CAEFchVto [0-9]{8}\n"));
}

// The first day in production: a point of sale that is not the taxpayer's own is refused as a whole with
// AFIP's code, nothing authorised; one of its own takes the same batch.
TEST(OcelarCliWsfev1, ProductionRefusesAPointOfSaleNotItsOwnWithItsCode) {
  // Two instances, so that the test can tell which environment received the requests; the ini with
  // homo off points the program at production.
  test::OpcionesSimulador dos;
  dos.dosInstancias = true;
  SimuladorPrueba sim(dos);
  test::IniSimulador produccion;
  produccion.homo = false;
  const ProgramaCli cli(sim, produccion);
  const std::string lote = cli.Lote("[" + Factura(1) + "]");
  // Point of sale 5 is not the taxpayer's own. The refusal is of the whole batch and reaches the
  // user as an Err with its code on standard error, not as a result for each voucher.
  const Salida ajeno = cli.Ejecutar({"autorizar", "--tipo", "1", "--pto-vta", "5", lote});
  EXPECT_EQ(ajeno.codigo, 1);
  EXPECT_THAT(ajeno.err,
              HasSubstr("Err 11002: El punto de venta no se encuentra habilitado a usar en el presente WS"));
  // The last number is still 0, so the refused batch used up no number.
  EXPECT_EQ(cli.Ejecutar({"ultimo", "--tipo", "1", "--pto-vta", "5"}).out, "0\n");
  const Salida propio = cli.Ejecutar(Autorizar(lote));
  EXPECT_EQ(propio.codigo, 0) << propio.err;
  EXPECT_THAT(propio.out, MatchesRegex("Comprobante 1: Resultado A, CAE [0-9]{14}, CAEFchVto 20240125\n"));
  // The refused batch and the accepted one both count, since both were sent; homologation must
  // have received neither.
  EXPECT_EQ(sim.Prod().CantidadPeticiones("FECAESolicitar"), 2u);
  EXPECT_EQ(sim.Homo().CantidadPeticiones("FECAESolicitar"), 0u);
}

TEST(OcelarCliWsfev1, CondicionesIvaListsTheTableOfOneClassOrOfAll) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const Salida a = cli.Ejecutar({"condiciones-iva", "--clase", "A"});
  EXPECT_EQ(a.codigo, 0) << a.err;
  // One line for each condition: its Id, its description and the classes it suits. Conditions that
  // suit only other classes are left out.
  EXPECT_EQ(a.out,
            "1, IVA Responsable Inscripto, A/M/C\n6, Responsable Monotributo, A/M/C\n"
            "13, Monotributista Social, A/M/C\n16, Monotributo Trabajador Independiente Promovido, A/M/C\n");
  // The class travels in the request, so the service does the filtering. This has to be read
  // before the next query, because Cuerpo expects a single request of the operation.
  EXPECT_THAT(Textos(Cuerpo(sim, "FEParamGetCondicionIvaReceptor"), "ClaseCmp"), ElementsAre("A"));
  const Salida todas = cli.Ejecutar({"condiciones-iva"});
  EXPECT_EQ(todas.codigo, 0) << todas.err;
  EXPECT_EQ(std::count(todas.out.begin(), todas.out.end(), '\n'), 11);
  EXPECT_THAT(todas.out, HasSubstr("10, IVA Liberado – Ley N° 19.640, B/C\n"));
  // A class that does not exist is refused by the program itself: status 2, as with other usage
  // errors, and not the 1 of an answer from the service.
  const Salida mala = cli.Ejecutar({"condiciones-iva", "--clase", "X"});
  EXPECT_EQ(mala.codigo, 2);
  EXPECT_THAT(mala.err, HasSubstr("--clase"));

  // Every class the service's table names is taken, and lists the conditions of that class.
  std::set<char> clases;
  // Splits the classes at the slashes, so "A/M/C" adds three letters; the set drops the
  // repetitions.
  for (const auto& c : sim::TablaCondicionesIva()) {
    for (const char letra : c.Cmp_Clase) {
      if (letra != '/') clases.insert(letra);
    }
  }
  // The set is pinned: if the table gains a class, this line fails and recalls that --clase has to
  // take it as well.
  EXPECT_EQ(clases, (std::set<char>{'A', 'B', 'C', 'M'}));
  for (const char clase : clases) {
    SCOPED_TRACE(clase);
    const Salida s = cli.Ejecutar({"condiciones-iva", "--clase", std::string(1, clase)});
    EXPECT_EQ(s.codigo, 0) << s.err;
    // Built from the simulator's table in its own order, so the lines must come out unsorted and
    // unaltered.
    std::string esperado;
    for (const auto& c : sim::TablaCondicionesIva()) {
      if (c.Cmp_Clase.find(clase) != std::string::npos)
        esperado += std::to_string(c.Id) + ", " + c.Desc + ", " + c.Cmp_Clase + "\n";
    }
    EXPECT_EQ(s.out, esperado);
  }
}

TEST(OcelarCliWsfev1, ABatchRefusedAsAWholeExitsOneWithTheServiceMessage) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // A voucher type that is not in the service's table: the header is rejected, no voucher is answered.
  const Salida s = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1) + "]"), "999"));
  // Status 1 and not 2: the command was well formed and was sent, and the refusal came from the
  // service.
  EXPECT_EQ(s.codigo, 1);
  EXPECT_THAT(s.out, IsEmpty());
  EXPECT_THAT(s.err, Not(IsEmpty()));
  // The refusal is final; the batch is not repeated.
  EXPECT_EQ(sim->CantidadPeticiones("FECAESolicitar"), 1u);
}

TEST(OcelarCliWsfev1, ATransportFailureOfTheBatchTellsHowToCheckBeforeSendingAgain) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // The fault is limited to wsfev1, so the login goes through and the failure falls on the batch
  // itself.
  sim->FijarFalla(sim::Falla::Http500, -1, "wsfev1");
  const Salida s = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1) + "]")));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_THAT(s.err, HasSubstr("500"));
  // After a transport failure nobody on this side knows whether the vouchers were authorised. The
  // message gives the query to run, with the type and point of sale of the batch, which tells how
  // far the numbering got.
  EXPECT_THAT(s.err, HasSubstr("«ocelar-cli ultimo --tipo 1 --pto-vta 1»"));
}

// AFIP's internal error or a soap:Server fault: a query is tried again within Reintentos (said once on
// standard error); a batch is sent once, whatever the answer.
TEST(OcelarCliWsfev1, AfipsPassingErrorsAreTriedAgainForQueriesAndNeverForABatch) {
  for (const auto falla : {sim::Falla::Err501, sim::Falla::Err502, sim::Falla::FaultSoap}) {
    SCOPED_TRACE(static_cast<int>(falla));
    // A simulator and a folder for each fault, so that the counts of requests start at zero each
    // time.
    SimuladorPrueba sim;
    const ProgramaCli cli(sim);
    // One failure only: the first attempt gets it and the repetition is answered normally, which
    // makes the two requests counted below.
    sim->FijarFalla(falla, 1, "wsfev1");
    const Salida ultimo = cli.Ejecutar(kUltimo);
    EXPECT_EQ(ultimo.codigo, 0) << ultimo.err;
    EXPECT_EQ(ultimo.out, "0\n");
    EXPECT_THAT(ultimo.err, HasSubstr("Se reintenta el pedido a AFIP, que falló de paso"));
    EXPECT_EQ(sim->CantidadPeticiones("FECompUltimoAutorizado"), 2u);

    // Set again because the query used up the single failure. The ticket kept by the query serves
    // this run, so it is the batch that meets the fault.
    sim->FijarFalla(falla, -1, "wsfev1");
    const Salida lote = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1) + "]")));
    EXPECT_EQ(lote.codigo, 1);
    EXPECT_THAT(lote.err, Not(HasSubstr("Se reintenta")));
    EXPECT_EQ(sim->CantidadPeticiones("FECAESolicitar"), 1u) << "a batch is never sent twice";
  }
}

TEST(OcelarCliWsfev1, ARejectedKeptTicketIsRenewedAndTheBatchSentAgain) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // Leaves a valid ticket in the program folder. It must succeed, or there would be no kept ticket
  // to reject.
  ASSERT_EQ(cli.Ejecutar(kUltimo).codigo, 0);
  // The simulator no longer knows the ticket, while the program still holds it as current and
  // finds out only from the rejection.
  sim->OlvidarTickets();
  const Salida s = cli.Ejecutar(Autorizar(cli.Lote("[" + Factura(1) + "]")));
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(s.out, HasSubstr("Comprobante 1: Resultado A"));
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 2u);
  // The batch goes out twice here, unlike after a passing error: the first was turned down for its
  // ticket, before any voucher was authorised, so repeating it cannot duplicate one. The second is
  // approved as number 1.
  EXPECT_EQ(sim->CantidadPeticiones("FECAESolicitar"), 2u);
}

struct CasoArchivo {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits, without blanks or hyphens.
  const char* nombre = "";
  // A std::string and not a C text, because one case holds a NUL byte in the middle and everything
  // after it must reach the file.
  std::string texto;
  // Joined directly to the path in the check, so it begins with its own separator: a comma before
  // a line and column, a colon when the fault has no place.
  const char* enErr = "";  // part of stderr, after the file's name
  friend void PrintTo(const CasoArchivo& c, std::ostream* os) { *os << c.nombre; }
};

class ArchivosMalformados : public ::testing::TestWithParam<CasoArchivo> {};

// Every fault is refused with its place before anything, not even the login, is sent.
TEST_P(ArchivosMalformados, AreRefusedWithThePlaceBeforeAnythingIsSent) {
  const CasoArchivo& c = GetParam();
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // The path is kept because the message must name the file just as it was given on the command
  // line.
  const std::string archivo = cli.Lote(c.texto);
  const Salida s = cli.Ejecutar(Autorizar(archivo));
  // A fault in the file is a usage error, status 2, which lets a script tell it from a refusal by
  // AFIP.
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.out, IsEmpty());
  EXPECT_THAT(s.err, HasSubstr("ocelar-cli: " + archivo + c.enErr));
  // An empty register means that no login was made either, so the whole file is checked before the
  // program contacts anyone.
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
}

// Lines and columns count from 1. A wrong value is placed at the value, an unknown or repeated
// field at its name, and a missing field at the brace that opens its object. In
// "enteroConDecimales" the bracket is column 1, the brace 2, "concepto" starts at 3, "docTipo" at
// 18, and 80.5 at 29, which is the column expected. The length passed to replace must match the
// text it removes, and a new case needs its columns counted in the edited text.
INSTANTIATE_TEST_SUITE_P(
    OcelarCliWsfev1, ArchivosMalformados,
    ::testing::Values(
        CasoArchivo{
            "faltaUnaComa", "[\n" + Factura(1) + ",\n  {\"concepto\": 1\n   \"docTipo\": 80}\n]",
            ", línea 4, columna 4: error de sintaxis: falta una coma entre campos o la llave de cierre '}'"},
        CasoArchivo{"comaDeMas", "[" + Factura(1) + ",\n]",
                    ", línea 2, columna 1: error de sintaxis: se esperaba un valor"},
        CasoArchivo{"textoSinCerrar", "[\n{\"monId\": \"PES}]",
                    ", línea 2, columna 11: error de sintaxis: un texto sin comillas de cierre"},
        // The column counts characters: "ó" takes two bytes.
        CasoArchivo{"acentoEnLaColumna", "[{\"desc\": \"Percepción\", \"x\": tru}]",
                    ", línea 1, columna 30: error de sintaxis: un valor no reconocido"},
        CasoArchivo{"vacio", "\n", ": el archivo está vacío"},
        CasoArchivo{
            "tipoErrado",
            "[\n" + Factura(1) + ",\n" + Factura(2).replace(Factura(2).find("121"), 3, "\"121\"") + "\n]",
            ", línea 3, columna 106: comprobante 2, \"impTotal\": debe ser un número"},
        CasoArchivo{
            "enteroConDecimales",
            "[" + Factura(1).replace(Factura(1).find("\"docTipo\": 80"), 13, "\"docTipo\": 80.5") + "]",
            ", línea 1, columna 29: comprobante 1, \"docTipo\": debe ser un número entero, no un número con "
            "decimales"},
        CasoArchivo{
            "faltaCampo",
            "[" + Factura(1) + ",\n  {\"concepto\": 1, \"docTipo\": 80, \"docNro\": 1, \"cbteDesde\": 2}]",
            ", línea 2, columna 3: comprobante 2: falta \"impTotal\""},
        CasoArchivo{"campoDesconocido", "[\n" + Factura(1).replace(1, 0, "\"imptotal\": 1, ") + "]",
                    ", línea 2, columna 2: comprobante 1: \"imptotal\" no es un campo conocido (¿quiso decir "
                    "\"impTotal\"?)"},
        CasoArchivo{"totalCalculado", "[" + Factura(1).replace(1, 0, "\"impIVA\": 21, ") + "]",
                    ", línea 1, columna 3: comprobante 1: \"impIVA\" no es un campo conocido: es la suma de "
                    "los importes de \"iva\""},
        CasoArchivo{
            "numeroFuera32Bits",
            "[" + Factura(1).replace(Factura(1).find("\"cbteDesde\": 1"), 14, "\"cbteDesde\": 2147483648") +
                "]",
            ", línea 1, columna 69: comprobante 1, \"cbteDesde\": debe ser un número entero entre "
            "-2147483648 y 2147483647"},
        CasoArchivo{"itemIncompleto",
                    "[" + Factura(1).replace(Factura(1).find(", \"importe\": 21"), 15, "") + "]",
                    ", línea 1, columna 136: comprobante 1, iva 1: falta \"importe\""},
        CasoArchivo{"fechaConGuiones",
                    "[" + Factura(1).replace(Factura(1).find("\"20240115\""), 10, "\"2024-01-15\"") + "]",
                    ", línea 1, columna 83: comprobante 1, \"cbteFch\": debe ser una fecha AAAAMMDD"},
        CasoArchivo{"campoRepetido", "[{\"concepto\": 1,\n  \"concepto\": 2}]",
                    ", línea 2, columna 3: comprobante 1: el campo \"concepto\" está repetido"},
        CasoArchivo{"noEsLista", "{\"comprobantes\": []}",
                    ", línea 1, columna 1: el archivo debe ser una lista de comprobantes"},
        CasoArchivo{"listaVacia", " []", ", línea 1, columna 2: la lista no tiene comprobantes"},
        CasoArchivo{
            "sinCondicionIva",
            "[" + Factura(1).substr(0, Factura(1).find(", \"condicionIVAReceptorId\"")) + "}]",
            ", línea 1, columna 2: comprobante 1: falta \"condicionIVAReceptorId\", la condición frente "
            "al IVA del receptor, que AFIP exige en cada comprobante desde la RG 5616 (sus códigos: "
            "ocelar-cli condiciones-iva)"},
        CasoArchivo{
            "importeConTresDecimales",
            "[" + Factura(1).replace(Factura(1).find("\"impTotal\": 121"), 15, "\"impTotal\": 121.005") + "]",
            ", línea 1, columna 107: comprobante 1, \"impTotal\": un importe lleva a lo sumo dos decimales "
            "(centavos), no 121.005"},
        CasoArchivo{"canMisMonExtErrado", "[" + Factura(1).replace(1, 0, "\"canMisMonExt\": \"si\", ") + "]",
                    ", línea 1, columna 19: comprobante 1, \"canMisMonExt\": debe ser \"S\" o \"N\""},
        // Nothing after a NUL byte would be read; the file is refused at the byte.
        CasoArchivo{"byteNulo", "[" + Factura(1) + "]" + std::string(1, '\0') + "\n[" + Factura(2) + "]",
                    ", línea 1, columna 208: el archivo tiene un byte nulo (NUL)"},
        CasoArchivo{"controlEnUnTexto",
                    "[" +
                        Factura(1).replace(1, 0,
                                           "\"tributos\": [{\"id\": 99, \"desc\": \"IIBB\\u0007\", "
                                           "\"baseImp\": 100, \"alic\": 1, \"importe\": 1}], ") +
                        "]",
                    ", línea 1, columna 35: comprobante 1, tributo 1, \"desc\": tiene un carácter de control "
                    "(U+0007), que AFIP no acepta en un texto"},
        CasoArchivo{"nulEscritoEnUnTexto",
                    "[" + Factura(1).replace(1, 0, "\"monId\": \"PES\\u0000\", ") + "]",
                    ", línea 1, columna 12: comprobante 1, \"monId\": tiene un carácter de control (U+0000)"},
        CasoArchivo{
            "cuitDelAsociado",
            "[" +
                Factura(1).replace(1, 0,
                                   "\"asociados\": [{\"tipo\": 1, \"ptoVta\": 1, \"nro\": 1, "
                                   "\"cuit\": 30500010912}], ") +
                "]",
            ", línea 1, columna 60: comprobante 1, asociado 1, \"cuit\": debe ser una CUIT de 11 dígitos"}),
    [](const ::testing::TestParamInfo<CasoArchivo>& caso) { return std::string(caso.param.nombre); });

TEST(OcelarCliWsfev1, AFileThatCannotBeReadIsAUsageError) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // The folder exists but nothing wrote this name in it, so the failure is that of opening the
  // file and not of its contents.
  const Salida s = cli.Ejecutar(Autorizar((cli.datos / "no-existe.json").string()));
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr("no se pudo leer el archivo del lote"));
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
}

TEST(OcelarCliWsfev1, EstadoNeedsNoLogin) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  // Without certificate and key: the health check asks for no ticket.
  const fs::path ini = cli.programa / "Ocelar.ini";
  // Copies the ini without the two lines that name the certificate and the key; the rest, the
  // simulator's addresses included, has to stay for the command to work.
  std::string texto = test::ReadFile(ini), resto;
  for (std::size_t desde = 0; desde < texto.size();) {
    // A last line without a line break gives npos, which min turns into the end of the text; the
    // next start then lies past the end and the loop finishes.
    const std::size_t fin = std::min(texto.find('\n', desde), texto.size());
    const std::string linea = texto.substr(desde, fin - desde);
    // rfind from position 0 can only match at the start, so this asks whether the line begins with
    // the key, without searching the rest of it.
    if (linea.rfind("Certificado=", 0) != 0 && linea.rfind("Clave=", 0) != 0) resto += linea + "\n";
    desde = fin + 1;
  }
  // If the keys had other names nothing would be removed, and the test would pass with the
  // certificate still in place.
  ASSERT_NE(resto, texto);
  test::WriteFile(ini, resto);
  const Salida s = cli.Ejecutar({"estado"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_EQ(s.out, "AppServer: OK\nDbServer: OK\nAuthServer: OK\n");
  // Exactly one request, the health check itself: a login would have been a second one. Fatal
  // because the first entry is read next.
  ASSERT_EQ(sim->Peticiones().size(), 1u);
  EXPECT_EQ(sim->Peticiones()[0].operacion, "FEDummy");
}

TEST(OcelarCliWsfev1, ParameterQueriesPrintTheServiceData) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const Salida dolar = cli.Ejecutar({"cotizacion", "--moneda", "DOL"});
  EXPECT_EQ(dolar.codigo, 0) << dolar.err;
  // Without --fecha the date of the rate is whatever the service answers, so only its form is
  // checked. The rate is printed without padding zeros, 1025.5 and, for the peso, 1.
  EXPECT_THAT(dolar.out, MatchesRegex("MonCotiz: 1025\\.5\nFchCotiz: [0-9]{8}\n"));
  EXPECT_THAT(cli.Ejecutar({"cotizacion", "--moneda", "PES"}).out,
              MatchesRegex("MonCotiz: 1\nFchCotiz: [0-9]{8}\n"));

  // A well-formed code that the service does not know: the request is sent and the status is 1. An
  // empty code is stopped earlier, with status 2, as the table of usage errors shows.
  const Salida desconocida = cli.Ejecutar({"cotizacion", "--moneda", "XXX"});
  EXPECT_EQ(desconocida.codigo, 1);
  EXPECT_THAT(desconocida.out, IsEmpty());
  EXPECT_THAT(desconocida.err, HasSubstr("No existen datos en nuestros registros"));

  const Salida conceptos = cli.Ejecutar({"conceptos"});
  EXPECT_EQ(conceptos.codigo, 0) << conceptos.err;
  // An entry without an end date shows the word NULL in the last place rather than an empty
  // column.
  EXPECT_EQ(conceptos.out,
            "1, Producto, 20080725, NULL\n2, Servicios, 20080725, NULL\n3, Productos y Servicios, 20080725, "
            "NULL\n");
}

// Follows one CAEA through its life, and the order matters: the query fails before the request,
// the request fails before its time, and the report needs the code granted. Each step depends on
// what the simulator kept from the ones before.
TEST(OcelarCliWsfev1, CaeaIsRequestedConsultedAndReportedWithoutMovement) {
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const std::vector<std::string> periodo = {"--periodo", "202402", "--orden", "2"};
  // Both operations use the same period and fortnight, so the query is bound to ask for the very
  // CAEA that was requested.
  auto caea = [&](const std::string& operacion) {
    std::vector<std::string> args = {"caea", operacion};
    args.insert(args.end(), periodo.begin(), periodo.end());
    return cli.Ejecutar(args);
  };

  const Salida antes = caea("consultar");
  EXPECT_EQ(antes.codigo, 1);
  EXPECT_THAT(antes.err, HasSubstr("No existen datos"));
  // A CAEA is granted only in the five days before its fortnight (16 February).
  const Salida temprano = caea("solicitar");
  EXPECT_EQ(temprano.codigo, 1);
  EXPECT_THAT(temprano.err, HasSubstr("Err 15007: "));
  // Drops the early request that was refused; Cuerpo would otherwise find two of FECAEASolicitar
  // further down.
  sim->LimpiarRegistro();
  // 12 February falls within the five days before the 16th, when the second fortnight begins.
  sim->FijarHoy(std::chrono::sys_days{std::chrono::year{2024} / 2 / 12});

  const Salida pedido = caea("solicitar");
  EXPECT_EQ(pedido.codigo, 0) << pedido.err;
  // The second fortnight runs from the 16th to the end of the month, which in 2024 is 29 February.
  EXPECT_THAT(pedido.out, MatchesRegex("CAEA: [0-9]{14}\nFchVigDesde: 20240216\nFchVigHasta: 20240229\n"
                                       "FchTopeInf: 20240308\nFchProceso: [0-9]{8}\n"));
  // The query prints the same text as the request, the code and the processing date included, so a
  // lost answer can be recovered by asking.
  EXPECT_EQ(caea("consultar").out, pedido.out);
  EXPECT_THAT(Textos(Cuerpo(sim, "FECAEASolicitar"), "Orden"), ElementsAre("2"));

  // "CAEA: " takes six characters, so the 14 digits start at position 6.
  const std::string codigo = pedido.out.substr(6, 14);
  const Salida informe =
      cli.Ejecutar({"caea", "sin-movimiento", "informar", "--pto-vta", "3", "--caea", codigo});
  EXPECT_EQ(informe.codigo, 0) << informe.err;
  EXPECT_EQ(informe.out, "Resultado: A\n");

  // The same point of sale and CAEA a second time: the service refuses it, and its message must
  // reach the user with status 1.
  const Salida otraVez =
      cli.Ejecutar({"caea", "sin-movimiento", "informar", "--pto-vta", "3", "--caea", codigo});
  EXPECT_EQ(otraVez.codigo, 1);
  EXPECT_THAT(otraVez.err, HasSubstr("ya fue informado"));

  const Salida consulta =
      cli.Ejecutar({"caea", "sin-movimiento", "consultar", "--pto-vta", "3", "--caea", codigo});
  EXPECT_EQ(consulta.codigo, 0) << consulta.err;
  // The line starts with the CAEA and ends with the point of sale. The number between them is not
  // fixed by the test, beyond being made of digits.
  EXPECT_THAT(consulta.out, MatchesRegex(codigo + ", [0-9]+, 3\n"));
}

struct CasoUso {
  // Used as the last part of the test's name, so it follows the same limits as in the file cases:
  // unique, and only letters and digits.
  const char* nombre = "";
  // One element is one argument: the empty text and the one with a leading blank must reach the
  // program as they stand here.
  std::vector<std::string> args;
  // A piece of the message, as long as each case needs. Where the whole line matters it includes
  // the program's name and the final line break.
  const char* enErr = "";
  // The case's name in test output, instead of its bytes.
  friend void PrintTo(const CasoUso& c, std::ostream* os) { *os << c.nombre; }
};

class ErroresDeUso : public ::testing::TestWithParam<CasoUso> {};

TEST_P(ErroresDeUso, ExitTwoWithoutSendingAnything) {
  const CasoUso& c = GetParam();
  SimuladorPrueba sim;
  const ProgramaCli cli(sim);
  const Salida s = cli.Ejecutar(c.args);
  // Status 2 covers both a command that does not exist and an option that is missing, repeated or
  // out of range; 1 is kept for failures met once the command is under way.
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr(c.enErr));
  EXPECT_THAT(s.out, IsEmpty());
  // The arguments are judged before the login, so a typing mistake costs no ticket and no request.
  EXPECT_THAT(sim->Peticiones(), IsEmpty());
}

// Covers missing options, values that cannot be read, values out of range and unknown commands,
// also inside the "caea" groups, where the message gives the full path, as in "caea pedir".
// Messages about a value end with it as typed: for " 5" two blanks follow the colon, the separator
// and the argument's own. Month 13 and fortnight 3 have the right number of digits, so they show
// that the range is checked and not just the form.
INSTANTIATE_TEST_SUITE_P(
    OcelarCliWsfev1, ErroresDeUso,
    ::testing::Values(
        CasoUso{"faltaPtoVta", {"ultimo", "--tipo", "1"}, "falta la opción obligatoria --pto-vta"},
        CasoUso{
            "tipoIlegible", {"ultimo", "--tipo", "A", "--pto-vta", "1"}, "--tipo debe ser un número entero"},
        CasoUso{"ptoVtaCero",
                {"ultimo", "--tipo", "1", "--pto-vta", "0"},
                "--pto-vta debe ser un número entero entre 1"},
        // Base 10 and nothing else: no hexadecimal, no sign, no blanks around the digits.
        CasoUso{"ptoVtaHexadecimal",
                {"ultimo", "--tipo", "1", "--pto-vta", "0x10"},
                "--pto-vta debe ser un número entero entre 1 y 2147483647: 0x10"},
        CasoUso{"ptoVtaConSigno",
                {"ultimo", "--tipo", "1", "--pto-vta", "+5"},
                "--pto-vta debe ser un número entero entre 1 y 2147483647: +5"},
        CasoUso{"ptoVtaConBlanco",
                {"ultimo", "--tipo", "1", "--pto-vta", " 5"},
                "--pto-vta debe ser un número entero entre 1 y 2147483647:  5"},
        CasoUso{"sinArchivo", {"autorizar", "--tipo", "1", "--pto-vta", "1"}, "falta el argumento ARCHIVO"},
        CasoUso{"monedaVacia", {"cotizacion", "--moneda", ""}, "--moneda"},
        CasoUso{"caeaSinOperacion", {"caea"}, "falta el comando"},
        CasoUso{
            "mesTrece", {"caea", "solicitar", "--periodo", "202413", "--orden", "1"}, "--periodo debe ser"},
        CasoUso{
            "ordenTres", {"caea", "consultar", "--periodo", "202401", "--orden", "3"}, "--orden debe ser 1"},
        CasoUso{"caeaConLetras",
                {"caea", "sin-movimiento", "informar", "--pto-vta", "1", "--caea", "ABC"},
                "--caea debe ser"},
        CasoUso{"sinMovimientoSinOperacion", {"caea", "sin-movimiento"}, "falta el comando"},
        CasoUso{"comandoDesconocido", {"emitir", "--tipo", "1"}, "ocelar-cli: comando desconocido: emitir\n"},
        CasoUso{"operacionDesconocida", {"caea", "pedir"}, "ocelar-cli: comando desconocido: caea pedir\n"},
        CasoUso{"carpetaRepetida",
                {"--carpeta", "/", "--carpeta", "/", "estado"},
                "ocelar-cli: --carpeta se indicó más de una vez; se admite una sola\n"}),
    [](const ::testing::TestParamInfo<CasoUso>& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace ocelar
