/*
 * Holds the built-in parameter lists of the simulated service and answers the questions asked of
 * them, such as whether a code exists, which class a voucher type has or what a currency is worth.
 * Each list is a function-local static, built on the first call and then shared by const
 * reference, so later calls cost nothing and start-up order does not matter. The lookups scan from
 * the front and keep no state. Class and VAT condition meet through a letter: ClaseDe turns a
 * voucher type into one, and CondicionValidaPara searches for it in the condition's Cmp_Clase.
 */
#include "simulador/Wsfev1Tablas.h"

#include <algorithm>

namespace ocelar::sim {

// EsNota, EsFacturaFce and ClaseDe keep their own code lists, so a voucher type added here must
// also be placed in those it belongs to; otherwise EsTipoCbte accepts it while ClaseDe reports no
// class. The rows are not in numeric order (6, 7 and 8 come before 4 and 5), which rules out a
// binary search.
const std::vector<Wsfev1Parametro>& TablaTiposCbte() {
  static const std::vector<Wsfev1Parametro> t = {
      {"1", "Factura A", "20100917", "NULL"},
      {"2", "Nota de Débito A", "20100917", "NULL"},
      {"3", "Nota de Crédito A", "20100917", "NULL"},
      {"6", "Factura B", "20100917", "NULL"},
      {"7", "Nota de Débito B", "20100917", "NULL"},
      {"8", "Nota de Crédito B", "20100917", "NULL"},
      {"4", "Recibos A", "20100917", "NULL"},
      {"5", "Notas de Venta al contado A", "20100917", "NULL"},
      {"9", "Recibos B", "20100917", "NULL"},
      {"10", "Notas de Venta al contado B", "20100917", "NULL"},
      {"63", "Liquidacion A", "20100917", "NULL"},
      {"64", "Liquidacion B", "20100917", "NULL"},
      {"34", "Cbtes. A del Anexo I, Apartado A,inc.f),R.G.Nro. 1415", "20100917", "NULL"},
      {"35", "Cbtes. B del Anexo I,Apartado A,inc. f),R.G. Nro. 1415", "20100917", "NULL"},
      {"39", "Otros comprobantes A que cumplan con R.G.Nro. 1415", "20100917", "NULL"},
      {"40", "Otros comprobantes B que cumplan con R.G.Nro. 1415", "20100917", "NULL"},
      {"60", "Cta de Vta y Liquido prod. A", "20100917", "NULL"},
      {"61", "Cta de Vta y Liquido prod. B", "20100917", "NULL"},
      {"11", "Factura C", "20110330", "NULL"},
      {"12", "Nota de Débito C", "20110330", "NULL"},
      {"13", "Nota de Crédito C", "20110330", "NULL"},
      {"15", "Recibo C", "20110330", "NULL"},
      {"49", "Comprobante de Compra de Bienes Usados a Consumidor Final", "20130401", "NULL"},
      {"51", "Factura M", "20150522", "NULL"},
      {"52", "Nota de Débito M", "20150522", "NULL"},
      {"53", "Nota de Crédito M", "20150522", "NULL"},
      {"54", "Recibo M", "20150522", "NULL"},
      {"201", "Factura de Crédito electrónica MiPyMEs (FCE) A", "20181226", "NULL"},
      {"202", "Nota de Débito electrónica MiPyMEs (FCE) A", "20181226", "NULL"},
      {"203", "Nota de Crédito electrónica MiPyMEs (FCE) A", "20181226", "NULL"},
      {"206", "Factura de Crédito electrónica MiPyMEs (FCE) B", "20181226", "NULL"},
      {"207", "Nota de Débito electrónica MiPyMEs (FCE) B", "20181226", "NULL"},
      {"208", "Nota de Crédito electrónica MiPyMEs (FCE) B", "20181226", "NULL"},
      {"211", "Factura de Crédito electrónica MiPyMEs (FCE) C", "20181226", "NULL"},
      {"212", "Nota de Débito electrónica MiPyMEs (FCE) C", "20181226", "NULL"},
      {"213", "Nota de Crédito electrónica MiPyMEs (FCE) C", "20181226", "NULL"},
  };
  return t;
}

// Code 0 is a real entry here, so a document type of 0 cannot be taken to mean that none was
// given.
const std::vector<Wsfev1Parametro>& TablaTiposDoc() {
  static const std::vector<Wsfev1Parametro> t = {
      {"80", "CUIT", "20080725", "NULL"},
      {"86", "CUIL", "20080725", "NULL"},
      {"87", "CDI", "20080725", "NULL"},
      {"89", "LE", "20080725", "NULL"},
      {"90", "LC", "20080725", "NULL"},
      {"91", "CI Extranjera", "20080725", "NULL"},
      {"92", "en trámite", "20080725", "NULL"},
      {"93", "Acta Nacimiento", "20080725", "NULL"},
      {"95", "CI Bs. As. RNP", "20080725", "NULL"},
      {"96", "DNI", "20080725", "NULL"},
      {"94", "Pasaporte", "20080725", "NULL"},
      {"0", "CI Policía Federal", "20080725", "NULL"},
      {"1", "CI Buenos Aires", "20080725", "NULL"},
      {"2", "CI Catamarca", "20080725", "NULL"},
      {"3", "CI Córdoba", "20080725", "NULL"},
      {"4", "CI Corrientes", "20080725", "NULL"},
      {"5", "CI Entre Ríos", "20080725", "NULL"},
      {"6", "CI Jujuy", "20080725", "NULL"},
      {"7", "CI Mendoza", "20080725", "NULL"},
      {"8", "CI La Rioja", "20080725", "NULL"},
      {"9", "CI Salta", "20080725", "NULL"},
      {"10", "CI San Juan", "20080725", "NULL"},
      {"11", "CI San Luis", "20080725", "NULL"},
      {"12", "CI Santa Fe", "20080725", "NULL"},
      {"13", "CI Santiago del Estero", "20080725", "NULL"},
      {"14", "CI Tucumán", "20080725", "NULL"},
      {"16", "CI Chaco", "20080725", "NULL"},
      {"17", "CI Chubut", "20080725", "NULL"},
      {"18", "CI Formosa", "20080725", "NULL"},
      {"19", "CI Misiones", "20080725", "NULL"},
      {"20", "CI Neuquén", "20080725", "NULL"},
      {"21", "CI La Pampa", "20080725", "NULL"},
      {"22", "CI Río Negro", "20080725", "NULL"},
      {"23", "CI Santa Cruz", "20080725", "NULL"},
      {"24", "CI Tierra del Fuego", "20080725", "NULL"},
      {"99", "Doc. (Otro)", "20080725", "NULL"},
  };
  return t;
}

namespace {

// Keeps the published entry and its rate in one row, so that the currency list and CotizacionDe
// cannot disagree about which currencies exist.
struct MonedaConTasa {
  Wsfev1Parametro entrada;
  // Pesos for one unit of the currency, which is why PES itself has 1.
  double tasa;
};

// Exchange rates of a fixed, recent-looking day; the service gives the rate of the previous business day.
const std::vector<MonedaConTasa>& Monedas() {
  // The codes are text and their leading zeros count: "010" is a currency here, while "10" is not.
  // DOL and 002 carry the same rate, so a change to one dollar usually means changing both rows.
  static const std::vector<MonedaConTasa> t = {
      {{"PES", "Pesos Argentinos", "20090403", "NULL"}, 1},
      {{"DOL", "Dólar Estadounidense", "20090403", "NULL"}, 1025.5},
      {{"002", "Dólar Libre EEUU", "20090604", "NULL"}, 1025.5},
      {{"010", "Pesos Mejicanos", "20090403", "NULL"}, 50.57},
      {{"011", "Pesos Uruguayos", "20090403", "NULL"}, 24.31},
      {{"012", "Real", "20090403", "NULL"}, 176.95},
      {{"014", "Coronas Danesas", "20090403", "NULL"}, 143.86},
      {{"015", "Coronas Noruegas", "20090403", "NULL"}, 91.24},
      {{"016", "Coronas Suecas", "20090403", "NULL"}, 93.42},
      {{"018", "Dólar Canadiense", "20090403", "NULL"}, 727.06},
      {{"019", "Yens", "20090403", "NULL"}, 6.6915},
      {{"021", "Libra Esterlina", "20090403", "NULL"}, 1297.63},
      {{"026", "Dólar Australiano", "20090403", "NULL"}, 636.2},
      {{"029", "Güaraní", "20090403", "NULL"}, 0.1312},
      {{"060", "Euro", "20090403", "NULL"}, 1073.19},
      {{"064", "Yuan (Rep. Pop. China)", "20090403", "NULL"}, 141.1},
  };
  return t;
}

}  // namespace

const std::vector<Wsfev1Parametro>& TablaTiposMonedas() {
  // The lambda runs once, on the first call, and copies the entries out of Monedas in the same
  // order, leaving the rates behind. A currency added to Monedas therefore shows up here without
  // further work.
  static const std::vector<Wsfev1Parametro> t = [] {
    std::vector<Wsfev1Parametro> r;
    for (const auto& m : Monedas()) r.push_back(m.entrada);
    return r;
  }();
  return t;
}

const std::vector<Wsfev1Parametro>& TablaTiposIva() {
  // The id is not the percentage: 5 stands for 21%, while the 5% rate has id 8. Code that computes
  // a tax amount must go from id to rate and not use the id as a number.
  static const std::vector<Wsfev1Parametro> t = {
      {"3", "0%", "20090220", "NULL"},  {"4", "10.5%", "20090220", "NULL"}, {"5", "21%", "20090220", "NULL"},
      {"6", "27%", "20090220", "NULL"}, {"8", "5%", "20141020", "NULL"},    {"9", "2.5%", "20141020", "NULL"},
  };
  return t;
}

const std::vector<Wsfev1Parametro>& TablaTiposConcepto() {
  static const std::vector<Wsfev1Parametro> t = {
      {"1", "Producto", "20080725", "NULL"},
      {"2", "Servicios", "20080725", "NULL"},
      {"3", "Productos y Servicios", "20080725", "NULL"},
  };
  return t;
}

const std::vector<Wsfev1Parametro>& TablaTiposTributos() {
  // Code 99 sits between 4 and 5, so the last row is not the highest code and nothing should take
  // the order as numeric.
  static const std::vector<Wsfev1Parametro> t = {
      {"1", "Impuestos nacionales", "20100917", "NULL"},
      {"2", "Impuestos provinciales", "20100917", "NULL"},
      {"3", "Impuestos municipales", "20100917", "NULL"},
      {"4", "Impuestos Internos", "20100917", "NULL"},
      {"99", "Otro", "20100917", "NULL"},
      {"5", "IIBB", "20170719", "NULL"},
      {"6", "Percepción de IVA", "20170719", "NULL"},
      {"7", "Percepción de IIBB", "20170719", "NULL"},
      {"8", "Percepciones por Impuestos Municipales", "20170719", "NULL"},
      {"9", "Otras Percepciones", "20170719", "NULL"},
      {"13", "Percepción de IVA a no Residente", "20170719", "NULL"},
  };
  return t;
}

const std::vector<Wsfev1Parametro>& TablaTiposOpcional() {
  static const std::vector<Wsfev1Parametro> t = {
      {"2", "RG Empresas Promovidas - Indentificador de proyecto vinculado a Régimen de Promoción Industrial",
       "20100917", "NULL"},
      {"91", "RG Bienes Usados 3411 - Nombre y Apellido o Denominación del vendedor del bien usado.",
       "20130401", "NULL"},
      {"92", "RG Bienes Usados 3411 - Nacionalidad del vendedor del bien usado.", "20130401", "NULL"},
      {"93", "RG Bienes Usados 3411 - Domicilio del vendedor del bien usado.", "20130401", "NULL"},
      {"5", "Excepcion computo IVA Credito Fiscal", "20140307", "NULL"},
      {"2101", "Factura de Crédito Electrónica MiPyMEs (FCE) - CBU del emisor", "20181226", "NULL"},
      {"2102", "Factura de Crédito Electrónica MiPyMEs (FCE) - Alias del emisor", "20181226", "NULL"},
      {"22", "Anulación - Factura de Crédito Electrónica MiPyMEs (FCE)", "20181226", "NULL"},
      {"27", "Factura de Crédito Electrónica MiPyMEs (FCE) - Transferencia", "20210401", "NULL"},
  };
  return t;
}

const std::vector<Wsfev1PuntoVenta>& TablaPuntosVenta() {
  // Points 1 and 2 issue by CAE and point 3 by CAEA. Point 4 is the one blocked row, marked "S"
  // and with an end date; the rows in use carry the text "NULL" there, not an empty string.
  static const std::vector<Wsfev1PuntoVenta> t = {
      {1, "CAE", "N", "NULL"},
      {2, "CAE", "N", "NULL"},
      {3, "CAEA", "N", "NULL"},
      {4, "CAE", "S", "20230630"},
  };
  return t;
}

// Cmp_Clase is both the text of the entry and the data that CondicionSirveA searches, so editing
// its letters changes which vouchers are accepted as well as what is listed. The ids have gaps (2,
// 3, 11, 12 and 14 are absent), so an id cannot serve as an index.
const std::vector<Wsfev1CondicionIva>& TablaCondicionesIva() {
  // Classes A and M take 1, 6, 13 and 16; B takes 4, 5, 7, 8, 9, 10 and 15; C takes all.
  static const std::vector<Wsfev1CondicionIva> t = {
      {1, "IVA Responsable Inscripto", "A/M/C"},
      {4, "IVA Sujeto Exento", "B/C"},
      {5, "Consumidor Final", "B/C"},
      {6, "Responsable Monotributo", "A/M/C"},
      {7, "Sujeto No Categorizado", "B/C"},
      {8, "Proveedor del Exterior", "B/C"},
      {9, "Cliente del Exterior", "B/C"},
      {10, "IVA Liberado – Ley N° 19.640", "B/C"},
      {13, "Monotributista Social", "A/M/C"},
      {15, "IVA No Alcanzado", "B/C"},
      {16, "Monotributo Trabajador Independiente Promovido", "A/M/C"},
  };
  return t;
}

const std::vector<Wsfev1Actividad>& TablaActividades() {
  // Orden runs 1, 2, 3 along the rows, so an inserted activity needs the following numbers shifted
  // to keep that sequence.
  static const std::vector<Wsfev1Actividad> t = {
      {620100, 1, "SERVICIOS DE CONSULTORES EN INFORMÁTICA Y SUMINISTROS DE PROGRAMAS DE INFORMÁTICA"},
      {620900, 2, "SERVICIOS DE INFORMÁTICA N.C.P."},
      {474020, 3, "VENTA AL POR MENOR DE EQUIPOS, PERIFÉRICOS, ACCESORIOS Y PROGRAMAS INFORMÁTICOS"},
  };
  return t;
}

const std::vector<Wsfev1Pais>& TablaPaises() {
  static const std::vector<Wsfev1Pais> t = {
      {200, "ARGENTINA"},      {202, "BOLIVIA"},  {203, "BRASIL"},  {208, "CHILE"},
      {212, "ESTADOS UNIDOS"}, {221, "PARAGUAY"}, {225, "URUGUAY"}, {410, "ESPAÑA"},
  };
  return t;
}

bool CondicionSirveA(const Wsfev1CondicionIva& condicion, std::string_view clase) {
  // An empty class means that no filter was asked for, so it has to be answered before the search
  // below, which would reject it for its length.
  if (clase.empty()) return true;
  // The length test comes first, so front() is read only from a text of exactly one character. The
  // search is case-sensitive: 'C' is found in "B/C", while 'c' and 'A' are not.
  return clase.size() == 1 && condicion.Cmp_Clase.find(clase.front()) != std::string::npos;
}

// Leaves the class aside, which lets a caller tell an unknown condition from one that merely does
// not suit: 2 fails here, while 5 passes here and fails CondicionValidaPara with class 'A'.
bool CondicionDeLaTabla(std::int32_t condicion) {
  const auto& t = TablaCondicionesIva();
  return std::any_of(t.begin(), t.end(), [&](const Wsfev1CondicionIva& c) { return c.Id == condicion; });
}

// Finds the row first and then lets CondicionSirveA judge the letter. Condition 5 has "B/C", so it
// gives true for 'B' and false for 'A'; condition 2 has no row and gives false even for '\0'.
bool CondicionValidaPara(std::int32_t condicion, char clase) {
  for (const auto& c : TablaCondicionesIva()) {
    if (c.Id != condicion) continue;
    // '\0' must become an empty view, because a one-character view holding it would match no
    // Cmp_Clase and refuse every condition. The other view points at the parameter itself, which
    // lives until the call has returned.
    return CondicionSirveA(c, clase == '\0' ? std::string_view() : std::string_view(&clase, 1));
  }
  return false;
}

// The comparison is exact, so case and leading zeros matter. An unknown code gives nullopt and not
// 0, which keeps it from being used as a rate by mistake.
std::optional<double> CotizacionDe(std::string_view monId) {
  for (const auto& m : Monedas()) {
    if (m.entrada.Id == monId) return m.tasa;
  }
  return std::nullopt;
}

bool EsTipoCbte(std::int32_t tipo) {
  // The table keeps its codes as text, so the number is written out in decimal to compare. The
  // match is on the whole text: 20 does not match "201", and a negative number matches nothing.
  const auto texto = std::to_string(tipo);
  const auto& t = TablaTiposCbte();
  return std::any_of(t.begin(), t.end(), [&](const Wsfev1Parametro& p) { return p.Id == texto; });
}

// Covers debit and credit notes only. Types 5 and 10, "Notas de Venta al contado", are not in the
// list despite their name, and neither are the FCE invoices 201, 206 and 211.
bool EsNota(std::int32_t tipo) {
  static const std::vector<std::int32_t> notas = {2, 3, 7, 8, 12, 13, 52, 53, 202, 203, 207, 208, 212, 213};
  return std::find(notas.begin(), notas.end(), tipo) != notas.end();
}

// In each FCE class the invoice is followed by its debit and credit note, as in 201, 202 and 203;
// the two notes belong to EsNota, so no type satisfies both functions.
bool EsFacturaFce(std::int32_t tipo) { return tipo == 201 || tipo == 206 || tipo == 211; }

// Searches the built-in table alone, not a list set through FijarPuntosVenta. The pointer refers
// to an element of the static table, so it stays valid while the program runs and must not be
// deleted. A blocked point such as 4 is returned too; the caller has to look at Bloqueado.
const Wsfev1PuntoVenta* PuntoVenta(std::int32_t nro) {
  for (const auto& p : TablaPuntosVenta()) {
    if (p.Nro == nro) return &p;
  }
  return nullptr;
}

bool CuitRegistrada(std::int64_t cuit) {
  // Requires eleven digits with a first digit other than zero; negative numbers and zero fall out
  // here as well, so the arithmetic below works on positive values.
  if (cuit < 10000000000 || cuit > 99999999999) return false;
  static constexpr int kPesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  const int verificador = static_cast<int>(cuit % 10);
  std::int64_t resto = cuit / 10;
  int suma = 0;
  // Takes the ten digits from right to left, so the weights are read from the end and the digit
  // next to the check digit gets 2. For 20111111112 the sum is 10 + 0 + 3 + 2 + 7 + 6 + 5 + 4 + 3
  // + 2 = 42.
  for (int i = 9; i >= 0; --i) {
    suma += static_cast<int>(resto % 10) * kPesos[i];
    resto /= 10;
  }
  // The result lies between 1 and 11. With the sum 42, 42 % 11 is 9 and 11 - 9 is 2, which equals
  // the last digit of 20111111112, so that number is accepted.
  const int digito = 11 - suma % 11;
  // 11 gives 0; 10 has no check digit (such a number is never issued).
  return digito == 11 ? verificador == 0 : digito != 10 && verificador == digito;
}

// Type 49 is the one entry of TablaTiposCbte without a class here. A type that does not exist also
// gives '\0', so a caller that must tell the two apart needs EsTipoCbte.
char ClaseDe(std::int32_t tipo) {
  struct Clase {
    char letra;
    std::vector<std::int32_t> tipos;
  };
  static const std::vector<Clase> clases = {
      {'A', {1, 2, 3, 4, 5, 34, 39, 60, 63, 201, 202, 203}},
      {'B', {6, 7, 8, 9, 10, 35, 40, 61, 64, 206, 207, 208}},
      {'C', {11, 12, 13, 15, 211, 212, 213}},
      {'M', {51, 52, 53, 54}},
  };
  for (const auto& c : clases) {
    if (std::find(c.tipos.begin(), c.tipos.end(), tipo) != c.tipos.end()) return c.letra;
  }
  return '\0';
}

}  // namespace ocelar::sim
