/*
 * Turns the rows of the invoice table into cells for display and into two copies for spreadsheets,
 * one tab-separated and one in HTML. ColumnasGrilla fixes the columns and the class of each;
 * CeldaDe reads one field and, by that class, produces the text shown, a plain value and a number
 * in orden. TextoTabuladoLocal and HtmlFacturas both build on CeldaDe, and go back to the raw
 * field through TextoDeCopia for cells that are not typed. A value that does not fit its class
 * keeps its raw text and is not dropped.
 */
#include "app/CeldasFacturas.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "app/FormatoFacturas.h"
#include "app/Main.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

bool SoloDigitos(const std::string& texto, std::size_t desde, std::size_t cifras) {
  if (texto.size() < desde + cifras) return false;
  return std::all_of(texto.begin() + static_cast<std::ptrdiff_t>(desde),
                     texto.begin() + static_cast<std::ptrdiff_t>(desde + cifras),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must have checked the range with SoloDigitos: the result of from_chars is ignored, so
// a text without digits would simply give 0.
int Cifras(const std::string& texto, std::size_t desde, std::size_t cifras) {
  int valor = 0;
  std::from_chars(texto.data() + desde, texto.data() + desde + cifras, valor);
  return valor;
}

std::string DosCifras(int valor) { return (valor < 10 ? "0" : "") + std::to_string(valor); }

// A whole or decimal number written with "." ("-12", "1012.5000"); false for any other text.
bool EsDecimal(const std::string& texto) {
  // Only a leading "-" is skipped. "5." and ".5" pass, which NumeroLocal allows for; "+5", "1,5",
  // "-" and "." do not.
  std::size_t i = texto.empty() || texto[0] != '-' ? 0 : 1;
  std::size_t digitos = 0, puntos = 0;
  for (; i < texto.size(); ++i) {
    if (texto[i] == '.') {
      if (++puntos > 1) return false;
    } else if (texto[i] >= '0' && texto[i] <= '9') {
      ++digitos;
    } else {
      return false;
    }
  }
  return digitos > 0;
}

// The date (and time) of yyyymmdd[hhmmss] as shown, and its spreadsheet serial; false when the text is not
// a day of the calendar (or a time of the day).
bool LeerFecha(const std::string& texto, bool conHora, const Localizacion& local, std::string& mostrado,
               double& serial) {
  using namespace std::chrono;
  const std::size_t largo = conHora ? 14 : 8;
  // The length must match exactly, so a date with a time is refused where only a date is expected,
  // and the reverse. It also makes the fixed offsets below valid.
  if (texto.size() != largo || !SoloDigitos(texto, 0, largo)) return false;
  const year_month_day dia{year{Cifras(texto, 0, 4)}, month{static_cast<unsigned>(Cifras(texto, 4, 2))},
                           day{static_cast<unsigned>(Cifras(texto, 6, 2))}};
  // ok() refuses days that do not exist, such as 20230229.
  if (!dia.ok() || dia.year() < year{1900}) return false;
  const std::string a = texto.substr(0, 4), m = texto.substr(4, 2), d = texto.substr(6, 2);
  const std::string& s = local.separadorFecha;
  switch (local.orden) {
    case Localizacion::OrdenFecha::DiaMesAnio:
      mostrado = d + s + m + s + a;
      break;
    case Localizacion::OrdenFecha::MesDiaAnio:
      mostrado = m + s + d + s + a;
      break;
    case Localizacion::OrdenFecha::AnioMesDia:
      mostrado = a + s + m + s + d;
      break;
  }
  // Days are counted from 30 December 1899, the spreadsheet's day 0: 20240101 gives 45292.
  serial = static_cast<double>((sys_days{dia} - sys_days{1899y / December / 30}).count());
  if (conHora) {
    const int h = Cifras(texto, 8, 2), mi = Cifras(texto, 10, 2), se = Cifras(texto, 12, 2);
    // mostrado and serial are already written at this point, so a caller may use them only when
    // the result is true.
    if (h > 23 || mi > 59 || se > 59) return false;
    mostrado += " " + DosCifras(h) + ":" + DosCifras(mi) + ":" + DosCifras(se);
    // The time is a fraction of a day: 20240101120000 adds 43200 / 86400 and gives 45292.5.
    serial += (h * 3600 + mi * 60 + se) / 86400.0;
  }
  return true;
}

std::string TextoSerial(double serial) {
  char texto[64];
  // to_chars writes the shortest text that reads back as the same double, with "." whatever the
  // locale, so it suits the HTML attributes.
  const auto escrito = std::to_chars(texto, texto + sizeof texto, serial);
  return std::string(texto, escrito.ptr);
}

// A cell that is not typed, as a copy writes it: the type's description, or the field's value with the rule
// for text a spreadsheet would run as a formula (TextoParaPlanilla).
std::string TextoDeCopia(const DataSet& tabla, std::int64_t fila, int campo, const CeldaFactura& celda) {
  // A type cell keeps its description, since the field holds only the code. The test on campo also
  // keeps a column absent from the table from reaching Value and Field.
  if (celda.clase == ClaseCelda::Tipo || campo < 0) return celda.texto;
  return TextoParaPlanilla(tabla.Value(fila, campo), tabla.Field(campo));
}

std::string EscaparHtml(const std::string& texto) {
  std::string escrito;
  escrito.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&':
        escrito += "&amp;";
        break;
      case '<':
        escrito += "&lt;";
        break;
      case '>':
        escrito += "&gt;";
        break;
      case '"':
        escrito += "&quot;";
        break;
      default:
        escrito += c;
    }
  }
  return escrito;
}

std::string SinSaltos(std::string valor) {
  // A tab or line end inside a value would start a new cell or row in the tab-separated copy and
  // shift what follows.
  std::replace_if(
      valor.begin(), valor.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return valor;
}

std::vector<int> CamposDeColumnas(const DataSet& tabla) {
  std::vector<int> campos;
  // The result runs parallel to ColumnasGrilla, so the same index serves for both. A negative
  // index is kept in its place, and CeldaDe answers it with an empty cell.
  for (const ColumnaGrilla& columna : ColumnasGrilla()) campos.push_back(tabla.FindField(columna.campo));
  return campos;
}

// These classes are written as text in the HTML copy even when their content is all digits, so a
// spreadsheet does not round or reformat a long code.
bool EsTexto(ClaseCelda clase) {
  return clase == ClaseCelda::Tipo || clase == ClaseCelda::Codigo || clase == ClaseCelda::Texto;
}

// The date's number format in the locale's order, in the spreadsheet's codes (its separators escaped for the
// mso-number-format style).
std::string FormatoFecha(const Localizacion& local, bool mso) {
  // The escape goes before each separator: with "/" and day first, the mso form is dd\/mm\/yyyy
  // and the other DD/MM/YYYY.
  const std::string s = (mso ? "\\" : "") + local.separadorFecha;
  switch (local.orden) {
    case Localizacion::OrdenFecha::MesDiaAnio:
      return mso ? "mm" + s + "dd" + s + "yyyy" : "MM" + s + "DD" + s + "YYYY";
    case Localizacion::OrdenFecha::AnioMesDia:
      return mso ? "yyyy" + s + "mm" + s + "dd" : "YYYY" + s + "MM" + s + "DD";
    case Localizacion::OrdenFecha::DiaMesAnio:
      break;
  }
  return mso ? "dd" + s + "mm" + s + "yyyy" : "DD" + s + "MM" + s + "YYYY";
}

}  // namespace

// The order of the entries is the column order of both copies, and the class decides how CeldaDe
// reads the field. When adding a column, change the array size in the return type and in the
// static too.
const std::array<ColumnaGrilla, 24>& ColumnasGrilla() {
  static const std::array<ColumnaGrilla, 24> columnas{{
      // clang-format off
      {"CBTETIPO",   "Tipo",         ClaseCelda::Tipo,      "Nota Crédito A"},
      {"PTOVTA",     "Pto. vta.",    ClaseCelda::Entero,    "99999"},
      {"CBTEDESDE",  "Número",       ClaseCelda::Entero,    "99999999"},
      {"CBTEFCH",    "Fecha",        ClaseCelda::Fecha,     "00/00/0000"},
      {"DOCNRO",     "Nro. doc.",    ClaseCelda::Codigo,    "20304050607"},
      {"IMPTOTAL",   "Total",        ClaseCelda::Importe,   "-99.999.999,99"},
      {"CODAUTORIZ", "CAE",          ClaseCelda::Codigo,    "75011234569007"},
      {"FCHVTO",     "Vto. CAE",     ClaseCelda::Fecha,     "00/00/0000"},
      {"RESULTADO",  "Res.",         ClaseCelda::Texto,     "A"},
      {"EMISIONTIP", "Emisión",      ClaseCelda::Texto,     "CAEA"},
      {"DOCTIPO",    "Tipo doc.",    ClaseCelda::Codigo,    "99"},
      {"CONCEPTO",   "Concepto",     ClaseCelda::Codigo,    "3"},
      {"CBTEHASTA",  "Hasta",        ClaseCelda::Entero,    "99999999"},
      {"IMPNETO",    "Neto",         ClaseCelda::Importe,   "-99.999.999,99"},
      {"IMPIVA",     "IVA",          ClaseCelda::Importe,   "-99.999.999,99"},
      {"IMPTRIB",    "Tributos",     ClaseCelda::Importe,   "-99.999.999,99"},
      {"IMPTOTCONC", "No gravado",   ClaseCelda::Importe,   "-99.999.999,99"},
      {"IMPOPEX",    "Exento",       ClaseCelda::Importe,   "-99.999.999,99"},
      {"MONID",      "Moneda",       ClaseCelda::Texto,     "PES"},
      {"MONCOTIZ",   "Cotización",   ClaseCelda::Numero,    "1012,500000"},
      {"FCHSERVDES", "Serv. desde",  ClaseCelda::Fecha,     "00/00/0000"},
      {"FCHSERVHAS", "Serv. hasta",  ClaseCelda::Fecha,     "00/00/0000"},
      {"FCHVTOPAGO", "Vto. pago",    ClaseCelda::Fecha,     "00/00/0000"},
      {"FCHPROCESO", "Procesado",    ClaseCelda::FechaHora, "00/00/0000 00:00:00"},
      // clang-format on
  }};
  return columnas;
}

std::string NumeroLocal(const std::string& texto, const Localizacion& local, bool conGrupos) {
  // Text that is not a plain number comes back as it is, so the function can be given any content.
  if (!EsDecimal(texto)) return texto;
  const bool negativo = texto.front() == '-';
  const std::size_t inicio = negativo ? 1 : 0;
  const std::size_t punto = texto.find('.');
  std::string entera = texto.substr(inicio, (punto == std::string::npos ? texto.size() : punto) - inicio);
  // ".5" has no whole part and is written with a 0 before the decimal separator.
  if (entera.empty()) entera = "0";
  std::string escrito = negativo ? "-" : "";
  for (std::size_t i = 0; i < entera.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three. For "-1234567.50" the
    // whole part has 7 digits, so it falls before indexes 1 and 4: with "." and "," the result is
    // "-1.234.567,50". The sign is kept out of the count.
    if (conGrupos && i > 0 && (entera.size() - i) % 3 == 0) escrito += local.grupo;
    escrito += entera[i];
  }
  // A point with nothing after it is dropped: "5." becomes "5". The decimals are copied as they
  // are, without rounding or padding.
  if (punto != std::string::npos && punto + 1 < texto.size())
    escrito += local.decimal + texto.substr(punto + 1);
  return escrito;
}

CeldaFactura CeldaDe(const DataSet& tabla, std::int64_t fila, int campo, ClaseCelda clase,
                     const Localizacion& local) {
  CeldaFactura celda;
  celda.clase = clase;
  // A missing field and a null value both return here, before vacia is cleared, so the copies
  // leave the cell blank.
  if (campo < 0) return celda;
  const FieldValue valor = tabla.Value(fila, campo);
  if (std::holds_alternative<std::monostate>(valor)) return celda;
  celda.vacia = false;
  const std::string crudo = TextoDeCampo(valor, tabla.Field(campo));
  // The raw text is the starting point; the cases below replace it only once the value has been
  // understood.
  celda.texto = crudo;
  switch (clase) {
    case ClaseCelda::Tipo: {
      const auto* codigo = std::get_if<std::int64_t>(&valor);
      celda.orden = codigo != nullptr ? static_cast<double>(*codigo) : 0;
      // A type that is not held as an integer keeps its raw text, with 0 in orden.
      if (codigo != nullptr) celda.texto = DescripcionTipoCmp(static_cast<std::int32_t>(*codigo));
      break;
    }
    case ClaseCelda::Entero:
    case ClaseCelda::Importe:
    case ClaseCelda::Numero: {
      const std::string numero{Recortar(crudo)};
      // Leaving here keeps the raw text shown and valor unset, so text in a numeric column is not
      // passed off as a number.
      if (!EsDecimal(numero)) break;
      celda.valor = numero;
      std::from_chars(numero.data(), numero.data() + numero.size(), celda.orden);
      // Only amounts get group separators; voucher numbers and rates are shown without them. valor
      // keeps the "." form whatever the locale.
      celda.texto = NumeroLocal(numero, local, clase == ClaseCelda::Importe);
      break;
    }
    case ClaseCelda::Fecha:
    case ClaseCelda::FechaHora: {
      std::string mostrado;
      double serial = 0;
      const std::string fecha{Recortar(crudo)};
      // A date that does not parse, blank ones included, stays as its raw text.
      if (LeerFecha(fecha, clase == ClaseCelda::FechaHora, local, mostrado, serial)) {
        celda.texto = mostrado;
        celda.valor = TextoSerial(serial);
        celda.orden = serial;
      }
      break;
    }
    case ClaseCelda::Codigo:
    case ClaseCelda::Texto:
      break;
  }
  return celda;
}

std::string TextoTabuladoLocal(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                               const Localizacion& local) {
  const auto& columnas = ColumnasGrilla();
  const std::vector<int> campos = CamposDeColumnas(tabla);
  std::string texto;
  for (std::size_t c = 0; c < columnas.size(); ++c)
    texto += (c > 0 ? "\t" : "") + std::string(columnas[c].titulo);
  texto += '\n';
  for (std::int64_t fila : filas) {
    for (std::size_t c = 0; c < columnas.size(); ++c) {
      if (c > 0) texto += '\t';
      const CeldaFactura celda = CeldaDe(tabla, fila, campos[c], columnas[c].clase, local);
      if (celda.clase == ClaseCelda::Entero || celda.clase == ClaseCelda::Importe ||
          celda.clase == ClaseCelda::Numero) {
        // The number is formatted again from valor without groups but with the local decimal
        // separator: an amount shown as 1.234,50 is copied as 1234,50.
        texto += celda.tipada() ? NumeroLocal(celda.valor, local, false)
                                : SinSaltos(TextoDeCopia(tabla, fila, campos[c], celda));
      } else if (celda.tipada()) {
        // Of the typed cells, the dates arrive here and go out as shown, in the locale's order.
        texto += celda.texto;
      } else {
        texto += SinSaltos(TextoDeCopia(tabla, fila, campos[c], celda));
      }
    }
    texto += '\n';
  }
  return texto;
}

std::string HtmlFacturas(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                         const Localizacion& local) {
  const auto& columnas = ColumnasGrilla();
  const std::vector<int> campos = CamposDeColumnas(tabla);
  std::string html =
      "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head><meta charset=\"utf-8\"></head>"
      "<body><table>\n<tr>";
  for (const ColumnaGrilla& columna : columnas) html += "<th>" + EscaparHtml(columna.titulo) + "</th>";
  html += "</tr>\n";
  for (std::int64_t fila : filas) {
    html += "<tr>";
    for (std::size_t c = 0; c < columnas.size(); ++c) {
      const CeldaFactura celda = CeldaDe(tabla, fila, campos[c], columnas[c].clase, local);
      if (celda.vacia) {
        html += "<td></td>";
        continue;
      }
      // This test comes before the formats are chosen, so the switch below sees only typed
      // numbers, amounts and dates.
      if (!celda.tipada() || EsTexto(celda.clase)) {
        // Marked as text for both kinds of spreadsheet: digits stay digits, nothing runs as a formula.
        html += "<td sdnum=\"1033;0;@\" style=\"mso-number-format:'\\@'\">" +
                EscaparHtml(TextoDeCopia(tabla, fila, campos[c], celda)) + "</td>";
        continue;
      }
      std::string formato;     // in the spreadsheet's own (English) codes
      std::string formatoMso;  // as the mso-number-format style writes it
      switch (celda.clase) {
        case ClaseCelda::Importe:
          formato = "#,##0.00";
          // The same format as above, with its signs escaped by a backslash for the style
          // attribute.
          formatoMso = "\\#\\,\\#\\#0\\.00";
          break;
        case ClaseCelda::Fecha:
        case ClaseCelda::FechaHora:
          formato = FormatoFecha(local, false);
          formatoMso = FormatoFecha(local, true);
          if (celda.clase == ClaseCelda::FechaHora) {
            formato += " HH:MM:SS";
            formatoMso += "\\ hh\\:mm\\:ss";
          }
          break;
        case ClaseCelda::Numero:
          formato = "General";
          formatoMso = "General";
          break;
        // Whole numbers end up here: no groups and no decimals.
        default:
          formato = "0";
          formatoMso = "0";
          break;
      }
      // The value goes out twice, in sdval and x:num, one for each kind of spreadsheet, while the
      // cell's content is the local text. valor needs no escaping, being a number written with "."
      // by CeldaDe.
      html += "<td sdval=\"" + celda.valor + "\" sdnum=\"1033;0;" + formato + "\" x:num=\"" + celda.valor +
              "\" style=\"mso-number-format:'" + formatoMso + "'\">" + EscaparHtml(celda.texto) + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</table></body></html>\n";
  return html;
}

}  // namespace ocelar
