/*
 * Turns chosen rows of the voucher table, in the order given, into tab-separated text, CSV or an
 * xlsx workbook, and the VAT rates of those vouchers into a second CSV or sheet. The text forms
 * share one template that takes the separator, the line end and the way a field is escaped. The
 * workbook instead gives each column a class that decides its width and whether a value is written
 * as a number, a date or text. Output is complete before it replaces the target: CSV is built in
 * memory, and the workbook is written to a private folder, closed and read back. Failures found on
 * the way raise ErrorExportacion with the name of the file asked for.
 */
#include "app/resultados/ExportarFacturas.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <tuple>
#include <variant>

#include "app/consulta/TablaAlicuotas.h"
#include "app/resultados/ErrorExportacion.h"
#include "app/resultados/FormatoFacturas.h"
#include "app/resultados/TotalesAlicuotas.h"
#include "platform/Archivos.h"
#include "platform/CarpetaPrivada.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

// What a column becomes in a worksheet.
enum class Clase { Texto, Importe, Entero, Numero, Fecha, FechaHora };

struct ClaseDeCampo {
  const char* campo;
  Clase clase;
};

// The voucher table's columns that are not text in a worksheet; every other one is written as text (CAE,
// DOCNRO and the codes: a code or document number is not a quantity, and its digits must stay as they are).
constexpr ClaseDeCampo kClases[] = {
    {"IMPTOTAL", Clase::Importe}, {"IMPTOTCONC", Clase::Importe}, {"IMPNETO", Clase::Importe},
    {"IMPOPEX", Clase::Importe},  {"IMPTRIB", Clase::Importe},    {"IMPIVA", Clase::Importe},
    {"CBTEDESDE", Clase::Entero}, {"CBTEHASTA", Clase::Entero},   {"MONCOTIZ", Clase::Numero},
    {"CBTEFCH", Clase::Fecha},    {"FCHSERVDES", Clase::Fecha},   {"FCHSERVHAS", Clase::Fecha},
    {"FCHVTOPAGO", Clase::Fecha}, {"FCHVTO", Clase::Fecha},       {"FCHPROCESO", Clase::FechaHora},
};

// A linear search that ignores case. A column missing from kClases falls back to Texto, so a field
// added to the table is exported with its digits untouched until it is given a class there.
Clase ClaseDe(const FieldDef& campo) {
  for (const ClaseDeCampo& c : kClases)
    if (EqualsNoCase(c.campo, campo.name)) return c.clase;
  return Clase::Texto;
}

// As a spreadsheet takes it: a text that would run as a formula is kept text.
std::string Celda(const DataSet& tabla, std::int64_t fila, int campo) {
  return TextoParaPlanilla(tabla.Value(fila, campo), tabla.Field(campo));
}

// Row numbers count from 0, so a table of 3 records accepts 0 to 2. Callers run this before they
// produce any output, so that a stale row number stops the export while the target file is still
// untouched. An empty list passes and yields a file with headers only.
void ValidarFilas(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo) {
  const std::int64_t total = tabla.RecordCount();
  for (std::int64_t fila : filas)
    if (fila < 0 || fila >= total)
      throw ErrorExportacion("No se pudo exportar a " + archivo + ": la fila " + std::to_string(fila) +
                             " no está en la tabla");
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" becomes "a,""b""". Other values pass unchanged.
std::string CampoCsv(const std::string& valor) {
  if (valor.find_first_of(",\"\r\n") == std::string::npos) return valor;
  std::string citado = "\"";
  for (char c : valor) {
    if (c == '"') citado += '"';
    citado += c;
  }
  citado += '"';
  return citado;
}

// Tab-separated text has no quoting here, so a tab or line break inside a value would shift the
// columns or split the row. Each such character becomes one space, which means "\r\n" leaves two.
// The parameter is a copy, so the table's value is not altered.
std::string CampoTabulado(std::string valor) {
  std::replace_if(
      valor.begin(), valor.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return valor;
}

// Builds the header from the field names and then one line per entry of filas, each ended by
// finDeLinea, the last included. Values go through Celda first and campoDe second, so the formula
// guard works on the raw value and the escaping covers whatever the guard added. Row numbers are
// not checked here: filas must hold rows that exist.
template <typename Campo>
std::string Texto(const DataSet& tabla, const std::vector<std::int64_t>& filas, char separador,
                  const char* finDeLinea, Campo campoDe) {
  std::string texto;
  const int campos = tabla.FieldCount();
  for (int c = 0; c < campos; ++c) {
    if (c > 0) texto += separador;
    texto += campoDe(tabla.Field(c).name);
  }
  texto += finDeLinea;
  for (std::int64_t fila : filas) {
    for (int c = 0; c < campos; ++c) {
      if (c > 0) texto += separador;
      texto += campoDe(Celda(tabla, fila, c));
    }
    texto += finDeLinea;
  }
  return texto;
}

// yyyymmdd, and hhmmss after it when conHora; false for anything else, or a day the calendar lacks.
bool LeerFecha(const std::string& texto, bool conHora, lxw_datetime& fecha) {
  const std::size_t largo = conHora ? 14 : 8;
  if (texto.size() != largo ||
      !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // The digit check above is what lets stoi run without throwing. "20240229" gives 2024, 2 and 29.
  const auto numero = [&](std::size_t desde, std::size_t cifras) {
    return std::stoi(texto.substr(desde, cifras));
  };
  fecha = lxw_datetime{numero(0, 4), numero(4, 2), numero(6, 2), 0, 0, 0.0};
  if (conHora) {
    fecha.hour = numero(8, 2);
    fecha.min = numero(10, 2);
    fecha.sec = numero(12, 2);
  }
  static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it is used as an index into kDias. The floor of 1900
  // matches the earliest year of a worksheet date.
  if (fecha.year < 1900 || fecha.month < 1 || fecha.month > 12 || fecha.day < 1) return false;
  const bool bisiesto = (fecha.year % 4 == 0 && fecha.year % 100 != 0) || fecha.year % 400 == 0;
  // For 20240229, 2024 divides by 4 and not by 100, so February gets 28 + 1 = 29 days and the date
  // is accepted; 20230229 is refused against 28.
  const int dias = kDias[fecha.month - 1] + (fecha.month == 2 && bisiesto ? 1 : 0);
  return fecha.day <= dias && fecha.hour <= 23 && fecha.min <= 59 && fecha.sec <= 59;
}

// A number written with "."; false for text that is not one whole.
bool LeerNumero(const std::string& texto, double& numero) {
  // Needed because strtod on an empty text stops where it began, which the end-of-text test below
  // would take for a full read.
  if (texto.empty()) return false;
  char* fin = nullptr;
  // strtod sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look refused.
  errno = 0;
  numero = std::strtod(texto.c_str(), &fin);  // the process's numeric locale is C: "." is the decimal mark
  return errno == 0 && fin == texto.c_str() + texto.size();
}

// Width in characters of a worksheet column; a text column is as wide as its longest value too (up to 60),
// so that a CUIT or a CAE shows whole.
double AnchoDe(Clase clase, const std::string& encabezado, std::size_t largoMayor) {
  // The 2 added leaves room around the text. A column headed "CAE" with 14-digit values gets max(3
  // + 2, 14 + 2) = 16, above the minimum of 10; a text of 100 characters is cut to 60 and gives
  // 62.
  double ancho = static_cast<double>(encabezado.size()) + 2;
  if (clase == Clase::Texto)
    ancho = std::max(ancho, static_cast<double>(std::min<std::size_t>(largoMayor, 60)) + 2);
  switch (clase) {
    case Clase::Importe:
      ancho = std::max(ancho, 14.0);
      break;
    case Clase::Fecha:
      ancho = std::max(ancho, 11.0);
      break;
    case Clase::FechaHora:
      ancho = std::max(ancho, 19.0);
      break;
    default:
      ancho = std::max(ancho, 10.0);
      break;
  }
  return ancho;
}

// Owns the workbook handle for one export. Cerrar is the normal end and reports errors; the
// destructor closes the book only when an exception skipped Cerrar. Copying is disabled because
// two owners would close, and so free, the same handle twice.
class Libro {
 public:
  // ruta is where the library writes the draft, while archivo is the user's target and serves only
  // for messages, so that an error does not name a temporary path.
  Libro(const std::string& ruta, const std::string& archivo) : archivo_(archivo) {
    libro_ = workbook_new(ruta.c_str());
    if (libro_ == nullptr)
      throw ErrorExportacion("No se pudo exportar a " + archivo + ": no se pudo crear el libro");
  }
  ~Libro() {
    if (libro_ != nullptr) workbook_close(libro_);  // an unfinished book: its folder is removed after
  }
  Libro(const Libro&) = delete;
  Libro& operator=(const Libro&) = delete;

  lxw_workbook* operator->() const noexcept { return libro_; }
  lxw_workbook* get() const noexcept { return libro_; }

  // Turns a library error code into an exception. The unwinding then runs the destructor, so
  // callers can wrap each write without cleaning up themselves.
  void Verificar(lxw_error error) const {
    if (error != LXW_NO_ERROR)
      throw ErrorExportacion("No se pudo exportar a " + archivo_ + ": " + lxw_strerror(error));
  }

  // workbook_close is the step that assembles and writes the xlsx, so a full disk or an unwritable
  // path shows up here and not in the earlier cell writes.
  void Cerrar() {
    lxw_workbook* libro = libro_;
    // Cleared before the close because workbook_close frees the book even when it fails; the
    // destructor would otherwise close it again during the throw.
    libro_ = nullptr;
    const lxw_error error = workbook_close(libro);
    if (error != LXW_NO_ERROR) {
      // Copied at once, since building the message below may change errno.
      const int causa = errno;
      std::string texto = "No se pudo exportar a " + archivo_ + ": " + lxw_strerror(error);
      if (error == LXW_ERROR_CREATING_XLSX_FILE && causa != 0)
        texto += " (" + std::string(std::strerror(causa)) + ")";
      throw ErrorExportacion(texto);
    }
  }

 private:
  std::string archivo_;
  lxw_workbook* libro_ = nullptr;
};

}  // namespace

// Only a name ending in ".csv", in either case, selects CSV: "VENTAS.CSV" does, while
// "ventas.csv.bak" and a name without extension give Xlsx. The size test keeps the subtraction
// from wrapping around on names shorter than four characters.
FormatoExportacion FormatoDeArchivo(const std::string& archivo) {
  constexpr std::string_view kCsv = ".csv";
  if (archivo.size() >= kCsv.size() &&
      EqualsNoCase(std::string_view(archivo).substr(archivo.size() - kCsv.size()), kCsv))
    return FormatoExportacion::Csv;
  return FormatoExportacion::Xlsx;
}

// Gives text only and touches no file. filas must already be valid, as Texto does not check it.
std::string TextoTabulado(const DataSet& tabla, const std::vector<std::int64_t>& filas) {
  return Texto(tabla, filas, '\t', "\n", CampoTabulado);
}

std::string TextoCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas) {
  return Texto(tabla, filas, ',', "\r\n", CampoCsv);
}

// The rows are checked and the whole text is built before ReemplazarArchivo is called, so a bad
// row number never reaches the file.
void ExportarCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo) {
  ValidarFilas(tabla, filas, archivo);
  // A file that was there stays as it was unless the whole export replaced it.
  if (const auto fallo = ReemplazarArchivo(archivo, TextoCsv(tabla, filas), ModoReemplazo::Conservado()))
    throw ErrorExportacion("No se pudo exportar a " + archivo + ": " + std::strerror(fallo->error));
}

namespace {

// The rows of alicuotas that belong to the voucher rows filas, in the rates table's order.
std::vector<std::int64_t> FilasDeAlicuotas(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                                           const DataSet& alicuotas) {
  using Clave = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  // A missing column or a value that is not an integer counts as 0, in both tables alike, so a key
  // can always be formed.
  const auto entero = [](const DataSet& t, std::int64_t f, int c) -> std::int64_t {
    if (c < 0) return 0;
    const FieldValue v = t.Value(f, c);
    return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
  };
  // Rates are matched to vouchers by type, point of sale and number, with CBTEDESDE on the voucher
  // side and CBTENRO on the rate side: a voucher (1, 1, 7) picks every rate row with those three
  // values. As a set, it makes a voucher listed twice in filas bring its rates once.
  std::set<Clave> claves;
  const int tTipo = tabla.FindField("CBTETIPO"), tPto = tabla.FindField("PTOVTA"),
            tNro = tabla.FindField("CBTEDESDE");
  for (const std::int64_t f : filas)
    claves.emplace(entero(tabla, f, tTipo), entero(tabla, f, tPto), entero(tabla, f, tNro));
  const int aTipo = alicuotas.FindField("CBTETIPO"), aPto = alicuotas.FindField("PTOVTA"),
            aNro = alicuotas.FindField("CBTENRO");
  std::vector<std::int64_t> elegidas;
  // Leaves a pending row out of the scan, which relies on RecordCount counting it and on its being
  // the last one.
  const std::int64_t total = alicuotas.RecordCount() - (alicuotas.HasPendingRow() ? 1 : 0);
  for (std::int64_t f = 0; f < total; ++f) {
    if (claves.count({entero(alicuotas, f, aTipo), entero(alicuotas, f, aPto), entero(alicuotas, f, aNro)}))
      elegidas.push_back(f);
  }
  return elegidas;
}

// One rate row as the columns of the rates' sheet and CSV: the table's own values, the rate's name, the sign.
struct FilaAlicuota {
  // The amounts are held twice: as text for the CSV and as numbers for the sheet, where they must
  // be summable. They stay as the table has them; signo is not multiplied in.
  std::int64_t tipo = 0, ptoVta = 0, nro = 0, id = 0;
  std::string base, importe;  // as TextoDeCampo writes them
  double baseNumero = 0, importeNumero = 0;
  int signo = 1;
};

// Reads one rate row by column name. A missing amount column gives empty text and 0; a value that
// is not numeric keeps its text but leaves the number at 0.
FilaAlicuota LeerAlicuota(const DataSet& alicuotas, std::int64_t f) {
  const auto entero = [&](const char* nombre) -> std::int64_t {
    const int c = alicuotas.FindField(nombre);
    if (c < 0) return 0;
    const FieldValue v = alicuotas.Value(f, c);
    return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
  };
  const auto importe = [&](const char* nombre, double& numero) {
    const int c = alicuotas.FindField(nombre);
    if (c < 0) return std::string();
    const FieldValue v = alicuotas.Value(f, c);
    if (std::holds_alternative<double>(v)) numero = std::get<double>(v);
    if (std::holds_alternative<std::int64_t>(v)) numero = static_cast<double>(std::get<std::int64_t>(v));
    return TextoDeCampo(v, alicuotas.Field(c));
  };
  FilaAlicuota a;
  a.tipo = entero("CBTETIPO");
  a.ptoVta = entero("PTOVTA");
  a.nro = entero("CBTENRO");
  a.id = entero("IVAID");
  a.base = importe("BASEIMP", a.baseNumero);
  a.importe = importe("IMPORTE", a.importeNumero);
  a.signo = SignoComprobante(static_cast<std::int32_t>(a.tipo));
  return a;
}

// The order is a contract with the code that writes the rows: TextoAlicuotasCsv and the rates'
// sheet in ExportarXlsx place values by position, so a column moved or added here must change in
// both.
constexpr std::array<const char*, 8> kColumnasAlicuotas{"CBTETIPO", "PTOVTA",  "CBTENRO", "IVAID",
                                                        "ALICUOTA", "BASEIMP", "IMPORTE", "SIGNO"};

}  // namespace

// The header is written even when no rate row matches. Of the values, only the rate's description
// goes through CampoCsv.
std::string TextoAlicuotasCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                              const DataSet& alicuotas) {
  std::string texto;
  for (std::size_t i = 0; i < kColumnasAlicuotas.size(); ++i) {
    if (i > 0) texto += ',';
    texto += kColumnasAlicuotas[i];
  }
  texto += "\r\n";
  for (const std::int64_t f : FilasDeAlicuotas(tabla, filas, alicuotas)) {
    const FilaAlicuota a = LeerAlicuota(alicuotas, f);
    texto += std::to_string(a.tipo) + "," + std::to_string(a.ptoVta) + "," + std::to_string(a.nro) + "," +
             std::to_string(a.id) + "," + CampoCsv(DescripcionAlicuota(static_cast<int>(a.id))) + "," +
             a.base + "," + a.importe + "," + std::to_string(a.signo) + "\r\n";
  }
  return texto;
}

// Adds the suffix before the last extension and keeps the folder: "/tmp/ventas.csv" gives
// "/tmp/ventas-alicuotas.csv", and "ventas.norte.csv" gives "ventas.norte-alicuotas.csv".
std::string ArchivoAlicuotasCsv(const std::string& archivo) {
  const std::filesystem::path ruta(archivo);
  return (ruta.parent_path() / (ruta.stem().string() + "-alicuotas" + ruta.extension().string())).string();
}

// Writes to archivo exactly as given; the name beside the voucher CSV comes from
// ArchivoAlicuotasCsv. filas is not checked here, so it should be a list that ExportarCsv has
// accepted for the same table.
void ExportarAlicuotasCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                          const DataSet& alicuotas, const std::string& archivo) {
  if (const auto fallo =
          ReemplazarArchivo(archivo, TextoAlicuotasCsv(tabla, filas, alicuotas), ModoReemplazo::Conservado()))
    throw ErrorExportacion("No se pudo exportar a " + archivo + ": " + std::strerror(fallo->error));
}

// With alicuotas null the book has the voucher sheet alone; otherwise it gains the SIGNO column
// and the "Alicuotas" sheet. The target is touched only by the last step, so an exception before
// that leaves it as it was.
void ExportarXlsx(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo,
                  const DataSet* alicuotas) {
  ValidarFilas(tabla, filas, archivo);
  // The library writes the book under a name of its own choosing: in a folder of this export's alone, which
  // nobody else can write to or plant a link in; the finished bytes then replace the file as a CSV export
  // does.
  const CarpetaPrivada privada;
  const std::string borrador = privada.Ruta() + "libro.xlsx";
  {
    // The inner block ends the book's life before the draft is read and before privada goes out of
    // scope. Sheets and formats made from it belong to the workbook and are freed with it.
    Libro libro(borrador, archivo);
    lxw_worksheet* hoja = workbook_add_worksheet(libro.get(), "Comprobantes");
    if (hoja == nullptr)
      throw ErrorExportacion("No se pudo exportar a " + archivo + ": no se pudo crear la hoja");

    lxw_format* encabezado = workbook_add_format(libro.get());
    format_set_bold(encabezado);
    lxw_format* texto = workbook_add_format(libro.get());
    // "@" is the spreadsheet's text format: a code or CAE stays text even after the user edits the
    // cell.
    format_set_num_format(texto, "@");
    lxw_format* importe = workbook_add_format(libro.get());
    format_set_num_format(importe, "#,##0.00");
    lxw_format* entero = workbook_add_format(libro.get());
    format_set_num_format(entero, "0");
    lxw_format* fecha = workbook_add_format(libro.get());
    format_set_num_format(fecha, "dd/mm/yyyy");
    lxw_format* fechaHora = workbook_add_format(libro.get());
    format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm:ss");

    const int campos = tabla.FieldCount();
    std::vector<Clase> clases;
    for (int c = 0; c < campos; ++c) {
      const FieldDef& definicion = tabla.Field(c);
      const Clase clase = ClaseDe(definicion);
      clases.push_back(clase);
      std::size_t largoMayor = 0;
      if (clase == Clase::Texto)
        for (std::int64_t origen : filas) largoMayor = std::max(largoMayor, Celda(tabla, origen, c).size());
      const auto columna = static_cast<lxw_col_t>(c);
      // The format given to a text column also covers its empty cells, so digits typed there later
      // stay text. Other columns get none, as their cells carry their own format.
      libro.Verificar(worksheet_set_column(hoja, columna, columna,
                                           AnchoDe(clase, definicion.name, largoMayor),
                                           clase == Clase::Texto ? texto : nullptr));
      libro.Verificar(worksheet_write_string(hoja, 0, columna, definicion.name.c_str(), encabezado));
    }

    lxw_row_t fila = 1;
    for (std::int64_t origen : filas) {
      for (int c = 0; c < campos; ++c) {
        const auto columna = static_cast<lxw_col_t>(c);
        const FieldValue valor = tabla.Value(origen, c);
        // An absent value leaves the cell blank, which keeps it apart from a zero or an empty
        // text.
        if (std::holds_alternative<std::monostate>(valor)) continue;
        const std::string comoTexto = TextoDeCampo(valor, tabla.Field(c));
        const Clase clase = clases[static_cast<std::size_t>(c)];
        lxw_datetime momento{};
        double numero = 0;
        lxw_error escrito = LXW_NO_ERROR;
        // The branches go from the most specific type to plain text, so a value that does not fit
        // its column's class is kept and not lost: "20240230" in a date column fails LeerFecha and
        // ends up as the text it was.
        if ((clase == Clase::Fecha || clase == Clase::FechaHora) &&
            LeerFecha(comoTexto, clase == Clase::FechaHora, momento)) {
          escrito = worksheet_write_datetime(hoja, fila, columna, &momento,
                                             clase == Clase::Fecha ? fecha : fechaHora);
        } else if (clase == Clase::FechaHora && LeerFecha(comoTexto, false, momento)) {
          // A date-time column holding only the 8-digit day gets the date format, so that no
          // midnight hour is shown that the data did not have.
          escrito = worksheet_write_datetime(hoja, fila, columna, &momento, fecha);
        } else if ((clase == Clase::Importe || clase == Clase::Entero || clase == Clase::Numero) &&
                   (std::holds_alternative<std::int64_t>(valor) || std::holds_alternative<double>(valor))) {
          numero = std::holds_alternative<double>(valor) ? std::get<double>(valor)
                                                         : static_cast<double>(std::get<std::int64_t>(valor));
          escrito = worksheet_write_number(hoja, fila, columna, numero,
                                           clase == Clase::Importe  ? importe
                                           : clase == Clase::Entero ? entero
                                                                    : nullptr);
        } else if (clase == Clase::Numero && LeerNumero(comoTexto, numero)) {
          // Reached when the number is stored as text. Only Numero columns are parsed this way;
          // text in an Importe or Entero column stays text. Without a format the cell shows the
          // decimals it has, not a fixed two.
          escrito = worksheet_write_number(hoja, fila, columna, numero, nullptr);
        } else {
          // Uses the plain text without the guard of Celda: worksheet_write_string stores a string
          // cell, which is not evaluated as a formula.
          escrito = worksheet_write_string(hoja, fila, columna, comoTexto.c_str(), texto);
        }
        // The library returns an error for a row beyond the sheet's limit or an overlong string;
        // raising it here stops the export before a book with gaps replaces the file.
        libro.Verificar(escrito);
      }
      ++fila;
    }
    int columnas = campos;
    if (alicuotas != nullptr) {
      // The sign of each voucher, after the table's columns, so that a sum of a column times SIGNO nets the
      // credit notes; then the rates' sheet.
      const auto columna = static_cast<lxw_col_t>(campos);
      // Columns count from 0, so index campos is the first free one: with 20 fields they fill 0 to
      // 19 and SIGNO goes to 20.
      libro.Verificar(worksheet_write_string(hoja, 0, columna, "SIGNO", encabezado));
      const int campoTipo = tabla.FindField("CBTETIPO");
      lxw_row_t f = 1;
      // Walks filas in the same order as the loop above, starting at row 1 again, so each sign
      // lands on its own voucher's row.
      for (const std::int64_t origen : filas) {
        const FieldValue tipo = campoTipo >= 0 ? tabla.Value(origen, campoTipo) : FieldValue{};
        const std::int64_t codigo =
            std::holds_alternative<std::int64_t>(tipo) ? std::get<std::int64_t>(tipo) : 0;
        libro.Verificar(worksheet_write_number(hoja, f++, columna,
                                               SignoComprobante(static_cast<std::int32_t>(codigo)), entero));
      }
      ++columnas;
    }
    worksheet_freeze_panes(hoja, 1, 0);
    // fila is one past the last row written: 3 vouchers leave it at 4 and the filter covers rows 0
    // to 3; with none it covers the header alone. The test avoids casting -1 to the unsigned
    // column type when there are no columns.
    if (columnas > 0)
      libro.Verificar(worksheet_autofilter(hoja, 0, 0, fila - 1, static_cast<lxw_col_t>(columnas - 1)));
    if (alicuotas != nullptr) {
      lxw_worksheet* tasas = workbook_add_worksheet(libro.get(), "Alicuotas");
      if (tasas == nullptr)
        throw ErrorExportacion("No se pudo exportar a " + archivo +
                               ": no se pudo crear la hoja de alícuotas");
      for (std::size_t c = 0; c < kColumnasAlicuotas.size(); ++c)
        libro.Verificar(
            worksheet_write_string(tasas, 0, static_cast<lxw_col_t>(c), kColumnasAlicuotas[c], encabezado));
      lxw_row_t f = 1;
      for (const std::int64_t origen : FilasDeAlicuotas(tabla, filas, *alicuotas)) {
        const FilaAlicuota a = LeerAlicuota(*alicuotas, origen);
        libro.Verificar(worksheet_write_number(tasas, f, 0, static_cast<double>(a.tipo), entero));
        libro.Verificar(worksheet_write_number(tasas, f, 1, static_cast<double>(a.ptoVta), entero));
        libro.Verificar(worksheet_write_number(tasas, f, 2, static_cast<double>(a.nro), entero));
        libro.Verificar(worksheet_write_number(tasas, f, 3, static_cast<double>(a.id), entero));
        libro.Verificar(
            worksheet_write_string(tasas, f, 4, DescripcionAlicuota(static_cast<int>(a.id)).c_str(), texto));
        libro.Verificar(worksheet_write_number(tasas, f, 5, a.baseNumero, importe));
        libro.Verificar(worksheet_write_number(tasas, f, 6, a.importeNumero, importe));
        libro.Verificar(worksheet_write_number(tasas, f, 7, a.signo, entero));
        ++f;
      }
      worksheet_freeze_panes(tasas, 1, 0);
      libro.Verificar(
          worksheet_autofilter(tasas, 0, 0, f - 1, static_cast<lxw_col_t>(kColumnasAlicuotas.size() - 1)));
    }
    // Closed explicitly because the destructor discards the error; the draft must also be complete
    // on disk before it is read below.
    libro.Cerrar();
  }
  // Read in binary, since an xlsx is a zip archive whose bytes must arrive unchanged.
  std::ifstream leido(borrador, std::ios::binary);
  std::ostringstream bytes;
  bytes << leido.rdbuf();
  if (!leido || leido.bad())
    throw ErrorExportacion("No se pudo exportar a " + archivo + ": no se pudo leer el libro terminado");
  if (const auto fallo = ReemplazarArchivo(archivo, bytes.str(), ModoReemplazo::Conservado()))
    throw ErrorExportacion("No se pudo exportar a " + archivo + ": " + std::strerror(fallo->error));
}

// alicuotas matters only for a workbook. A CSV holds a single table, so for that format the rates
// need a separate call to ExportarAlicuotasCsv.
void Exportar(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo,
              const DataSet* alicuotas) {
  if (FormatoDeArchivo(archivo) == FormatoExportacion::Csv) {
    ExportarCsv(tabla, filas, archivo);
  } else {
    ExportarXlsx(tabla, filas, archivo, alicuotas);
  }
}

}  // namespace ocelar
