/*
 * Checks the export of voucher tables as CSV, tab-separated text and XLSX, from the contents of
 * each cell to the files left on disk. The tests build small DBF tables in a temporary folder and
 * export chosen row indices. Text is compared directly, while a workbook is read back by a Python
 * script that prints its cells as JSON. The fixture's table starts with the peso invoice at index
 * 0 and the dollar one at index 1, so a row that a test adds there is index 2. The closing tests
 * cover links beside the target and failed exports, where files already in the folder must keep
 * their contents.
 */
#include "app/resultados/ExportarFacturas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/consulta/TablaFacturas.h"
#include "app/resultados/ErrorExportacion.h"
#include "platform/DbfTable.h"
#include "platform/Process.h"
#include "support/FilasFacturas.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// Debian's interpreter, where python3-openpyxl is installed.
constexpr const char* kPython = "/usr/bin/python3";

// Reads a workbook with openpyxl and prints, for every cell, the kind of value it holds, the value, its
// number format and whether it is bold, with the sheet's frozen cell and filter.
constexpr const char* kLectorXlsx = R"(
import datetime, json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if isinstance(v, datetime.datetime): kind, v = "date", v.isoformat()
        elif isinstance(v, bool): kind = "bool"
        elif isinstance(v, (int, float)): kind = "number"
        elif isinstance(v, str): kind = "string"
        elif v is None: kind = "none"
        else: kind, v = type(v).__name__, str(v)
        cells.append({"kind": kind, "value": v, "format": c.number_format, "bold": bool(c.font.b)})
    rows.append(cells)
widths = {k: d.width for k, d in ws.column_dimensions.items()}
print(json.dumps({"sheets": wb.sheetnames, "freeze": ws.freeze_panes, "filter": ws.auto_filter.ref,
                  "rows": rows, "widths": widths}))
)";

// GoogleTest builds a new fixture object for each test, so rows added by one test never reach
// another.
class ExportarFacturasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
    AgregarFila(*tabla, FacturaPesos());
    AgregarFila(*tabla, FacturaDolares());
  }

  // The field's index is also its column in the sheet, because the export keeps the table's field
  // order.
  std::size_t Columna(const char* nombre) const { return static_cast<std::size_t>(tabla->FindField(nombre)); }

  // Leaves lector.py in the test folder, which matters to a test that counts files. It throws
  // instead of asserting because a fatal GoogleTest assertion can't be used in a function that
  // returns a value.
  nlohmann::json LeerXlsx(const std::filesystem::path& archivo) const {
    const std::filesystem::path script = carpeta / "lector.py";
    WriteFile(script, kLectorXlsx);
    ProcessOptions opciones;
    opciones.captureOutput = true;
    const ProcessResult r = RunProcess({kPython, script.string(), archivo.string()}, opciones);
    if (!r.exited || r.exitCode != 0)
      throw std::runtime_error("openpyxl could not read the book: " + r.output);
    return nlohmann::json::parse(r.output);
  }

  TempDir carpeta;
  std::unique_ptr<DbfTable> tabla;
};

// The field names in table order. The length of this text, CRLF included, is also the offset at
// which the first record starts.
const std::string kEncabezadoCsv =
    "CONCEPTO,DOCTIPO,DOCNRO,CBTEDESDE,CBTEHASTA,CBTEFCH,IMPTOTAL,IMPTOTCONC,IMPNETO,IMPOPEX,IMPTRIB,IMPIVA,"
    "FCHSERVDES,FCHSERVHAS,FCHVTOPAGO,MONID,MONCOTIZ,RESULTADO,CODAUTORIZ,EMISIONTIP,FCHVTO,FCHPROCESO,"
    "PTOVTA,"
    "CBTETIPO\r\n";

TEST_F(ExportarFacturasTest, ElCsvEsRfc4180ConPuntoDecimal) {
  // The three service and payment dates are unset and leave nothing between their commas. Amounts
  // carry two decimals, while MONCOTIZ is a plain 1.
  EXPECT_EQ(
      TextoCsv(*tabla, {0}),
      kEncabezadoCsv +
          "1,80,30712345678,1,1,20250102,1210.00,0.00,1000.00,0.00,0.00,210.00,,,,PES,1,A,75011234569007,CAE,"
          "20250112,20250102103000,1,1\r\n");

  // Quoted only where needed, quotes doubled; UTF-8 as stored; rows in the order asked for.
  AgregarFila(*tabla, {{"RESULTADO", T("a,\"b\"")}, {"EMISIONTIP", T("línea\nnueva")}, {"MONID", T("Ñ")}});
  // The new row is asked for first, so its record follows the header and row 0 comes after it.
  const std::string texto = TextoCsv(*tabla, {2, 0});
  // Cuts out the first record, up to and including its CRLF. The search has to be for CRLF, since
  // EMISIONTIP holds a bare LF inside its quotes. The fifteen fields before MONID were never set
  // and come out empty, amounts included, not as 0.00.
  EXPECT_EQ(texto.substr(kEncabezadoCsv.size(),
                         texto.find("\r\n", kEncabezadoCsv.size()) + 2 - kEncabezadoCsv.size()),
            ",,,,,,,,,,,,,,,Ñ,,\"a,\"\"b\"\"\",,\"línea\nnueva\",,,,\r\n");
  EXPECT_NE(texto.find("\r\n1,80,30712345678,"), std::string::npos);

  const std::filesystem::path archivo = carpeta / "comprobantes.CSV";
  // The upper-case extension shows that case does not matter.
  ASSERT_EQ(FormatoDeArchivo(archivo.string()), FormatoExportacion::Csv);
  Exportar(*tabla, {0}, archivo.string());
  // The file holds exactly the bytes of the text function, with no byte order mark before them.
  EXPECT_EQ(ReadFile(archivo), TextoCsv(*tabla, {0}));
  EXPECT_FALSE(std::filesystem::exists(archivo.string() + ".parcial"));
}

TEST_F(ExportarFacturasTest, ElTextoParaCopiarLlevaLosEncabezadosYTabuladores) {
  AgregarFila(*tabla, {{"RESULTADO", T("con\ttab y\nsalto")}});
  const std::string texto = TextoTabulado(*tabla, {1, 2});
  const std::string encabezado = texto.substr(0, texto.find('\n'));
  EXPECT_EQ(encabezado.rfind("CONCEPTO\tDOCTIPO\tDOCNRO\t", 0), 0u) << encabezado;
  // One line end each for the header and the two rows. The line break inside RESULTADO became a
  // space; kept, it would make four.
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 3);
  EXPECT_NE(texto.find("\n2\t80\t30546676427\t7\t7\t20250115\t3872.00\t"), std::string::npos) << texto;
  EXPECT_NE(texto.find("\tcon tab y salto\t"), std::string::npos) << texto;
  // 24 columns need 23 tabs a line, 69 in three lines. The tab inside RESULTADO would make 70 had
  // it not become a space.
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\t'), 3 * 23);
}

// A text that a spreadsheet would run as a formula goes as text, in the CSV and in the copy alike; a number
// kept as text, the amounts and the dates go as they are.
TEST_F(ExportarFacturasTest, UnTextoQueSeriaUnaFormulaSeEscribeComoTexto) {
  // The first five values start with a character that can open a formula, or with a tab before
  // one. The others are the counterexamples: "-1.5" starts with a minus but is a whole number,
  // unlike "-2+3", and "A=1" has its equals sign further in.
  AgregarFila(*tabla, {{"MONID", T("=HYPERLINK(\"http://x\")")},
                       {"RESULTADO", T("@SUMA(A1)")},
                       {"CODAUTORIZ", T("+cmd|' /C calc'!A0")},
                       {"EMISIONTIP", T("-2+3")},
                       {"FCHVTO", T("\t=1")},
                       {"MONCOTIZ", T("-1.5")},
                       {"FCHPROCESO", T("A=1")},
                       {"IMPTOTAL", -12.5},
                       {"CBTEFCH", T("20250115")}});
  const std::vector<std::int64_t> fila{2};
  const std::string csv = TextoCsv(*tabla, fila);
  const std::string copia = TextoTabulado(*tabla, fila);
  // The HYPERLINK text is matched only up to its parenthesis, because the quotes after it are
  // doubled in the CSV. In the copy, the tab put before each text proves that the apostrophe opens
  // the cell.
  for (const char* celda : {"'=HYPERLINK(", "'@SUMA(A1)", "'+cmd|' /C calc'!A0", "'-2+3"}) {
    EXPECT_NE(csv.find(celda), std::string::npos) << celda << "\n" << csv;
    EXPECT_NE(copia.find(std::string("\t") + celda), std::string::npos) << celda << "\n" << copia;
  }
  // The two outputs differ here: the CSV keeps the tab after the apostrophe, and needs no quotes
  // for it, while the copy turns it into a space. The apostrophe is there in both.
  EXPECT_NE(csv.find(",'\t=1,"), std::string::npos) << csv;
  EXPECT_NE(copia.find("\t' =1\t"), std::string::npos) << copia;
  // The commas on both sides make each match a whole field, so an added apostrophe or quote would
  // fail it.
  for (const char* igual : {",-1.5,", ",A=1,", ",-12.50,", ",20250115,"})
    EXPECT_NE(csv.find(igual), std::string::npos) << igual << "\n" << csv;
}

TEST_F(ExportarFacturasTest, ElLibroLeidoConOpenpyxlTieneLosTiposDeCadaColumna) {
  // Row 2 holds the awkward values: a 30 February, a process date without a time and a rate that
  // is not a number.
  AgregarFila(*tabla, {{"CBTEFCH", T("20250230")}, {"FCHPROCESO", T("20250102")}, {"MONCOTIZ", T("no")}});
  const std::filesystem::path archivo = carpeta / "comprobantes.xlsx";
  ASSERT_EQ(FormatoDeArchivo(archivo.string()), FormatoExportacion::Xlsx);
  Exportar(*tabla, {0, 1, 2}, archivo.string());
  EXPECT_FALSE(std::filesystem::exists(archivo.string() + ".parcial"));

  const nlohmann::json libro = LeerXlsx(archivo);
  EXPECT_EQ(libro["sheets"], nlohmann::json::array({"Comprobantes"}));
  EXPECT_EQ(libro["freeze"], "A2") << "the header row stays in view";
  // 24 columns run from A to X, and the header with three rows makes four lines.
  EXPECT_EQ(libro["filter"], "A1:X4");
  const nlohmann::json& filas = libro["rows"];
  ASSERT_EQ(filas.size(), 4u);
  for (std::size_t c = 0; c < 24; ++c) {
    const std::string& nombre = tabla->Field(static_cast<int>(c)).name;
    EXPECT_EQ(filas[0][c]["value"], nombre);
    EXPECT_TRUE(filas[0][c]["bold"].get<bool>()) << nombre;
  }

  struct Caso {
    // Counted in the sheet, where 0 is the header: 1 is the table's row 0.
    std::size_t fila;
    const char* columna;
    const char* clase;
    nlohmann::json valor;
    const char* formato;
  };
  // Codes and identifiers are text cells even when all digits, and amounts are numbers shown with
  // two decimals. MONCOTIZ is General, so 1012.5 shows as it is. The format of FCHPROCESO follows
  // its value: 14 digits give a date with time, 8 digits a date alone. A value that cannot be
  // converted stays as text in its own cell and does not stop the export.
  const Caso casos[] = {
      {1, "CODAUTORIZ", "string", "75011234569007", "@"},
      {1, "DOCNRO", "string", "30712345678", "@"},
      {1, "CONCEPTO", "string", "1", "@"},
      {1, "DOCTIPO", "string", "80", "@"},
      {1, "PTOVTA", "string", "1", "@"},
      {1, "CBTETIPO", "string", "1", "@"},
      {1, "MONID", "string", "PES", "@"},
      {1, "RESULTADO", "string", "A", "@"},
      {1, "IMPTOTAL", "number", 1210, "#,##0.00"},
      {1, "IMPIVA", "number", 210, "#,##0.00"},
      {1, "IMPOPEX", "number", 0, "#,##0.00"},
      {1, "CBTEDESDE", "number", 1, "0"},
      {1, "MONCOTIZ", "number", 1, "General"},
      {1, "CBTEFCH", "date", "2025-01-02T00:00:00", "dd/mm/yyyy"},
      {1, "FCHVTO", "date", "2025-01-12T00:00:00", "dd/mm/yyyy"},
      {1, "FCHPROCESO", "date", "2025-01-02T10:30:00", "dd/mm/yyyy hh:mm:ss"},
      {1, "FCHSERVDES", "none", nullptr, "@"},
      {2, "MONCOTIZ", "number", 1012.5, "General"},
      {2, "FCHSERVDES", "date", "2025-01-01T00:00:00", "dd/mm/yyyy"},
      {2, "FCHVTOPAGO", "date", "2025-02-15T00:00:00", "dd/mm/yyyy"},
      {2, "IMPNETO", "number", 3200, "#,##0.00"},
      {3, "CBTEFCH", "string", "20250230", "@"},  // no such day: kept as it came
      {3, "FCHPROCESO", "date", "2025-01-02T00:00:00", "dd/mm/yyyy"},
      {3, "MONCOTIZ", "string", "no", "@"},
  };
  // An identifier shows whole: its column at least as wide as its digits and a margin.
  for (const auto& [campo, cifras] : {std::pair{"DOCNRO", 11}, std::pair{"CODAUTORIZ", 14}}) {
    // A single letter is enough because both columns come before the 26th: DOCNRO is index 2,
    // column C, and CODAUTORIZ is index 18, column S.
    const std::string letra(1, static_cast<char>('A' + Columna(campo)));
    ASSERT_TRUE(libro["widths"].contains(letra)) << campo;
    // At least 12 for the 11 digits of DOCNRO and 15 for the 14 of CODAUTORIZ.
    EXPECT_GE(libro["widths"][letra].get<double>(), cifras + 1) << campo;
  }
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.columna) + " row " + std::to_string(c.fila));
    const nlohmann::json& celda = filas[c.fila][Columna(c.columna)];
    EXPECT_EQ(celda["kind"], c.clase);
    EXPECT_EQ(celda["value"], c.valor);
    // The format listed for an empty cell is not compared.
    if (std::string(c.clase) != "none") {
      EXPECT_EQ(celda["format"], c.formato);
    }
  }
}

// RFC 4180's quoting of one field, each case the only column of its row: quoted when it holds ",", '"', CR
// or LF, its quotes doubled; left as it is otherwise.
TEST_F(ExportarFacturasTest, ElCsvCitaSoloLoQueLoNecesita) {
  // With a single column there are no separators, so each record is just the field and its CRLF.
  // The CSV writer also has to take a table that isn't made of vouchers.
  auto notas = DbfTable::Create((carpeta / "NOTAS.DBF").string(), {{"NOTA", FieldType::String, 40}});
  // Each pair is the stored value and the field expected. A lone quote becomes four: the quote
  // doubled, inside the enclosing pair. A semicolon, a tab, a leading space or an apostrophe does
  // not call for quotes.
  const std::pair<const char*, const char*> casos[] = {
      {"simple", "simple"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {",", "\",\""},
      {"di \"hola\"", "\"di \"\"hola\"\"\""},
      {"\"", "\"\"\"\""},
      {"\"\"", "\"\"\"\"\"\""},
      {"a\rb", "\"a\rb\""},
      {"a\nb", "\"a\nb\""},
      {"a\r\nb", "\"a\r\nb\""},
      {" al frente", " al frente"},
      {"año;mes\tdía", "año;mes\tdía"},
      {"'comilla simple'", "'comilla simple'"},
  };
  // Added in the order of the list, so a row's index is also its case's index.
  for (const auto& [valor, campo] : casos) AgregarFila(*notas, {{"NOTA", T(valor)}});
  for (std::int64_t fila = 0; fila < static_cast<std::int64_t>(std::size(casos)); ++fila) {
    const auto& [valor, campo] = casos[fila];
    SCOPED_TRACE(valor);
    EXPECT_EQ(TextoCsv(*notas, {fila}), std::string("NOTA\r\n") + campo + "\r\n");
  }
}

// Every month's last day is a date cell, in a leap year and not; a day the month lacks stays text.
TEST_F(ExportarFacturasTest, ElUltimoDiaDeCadaMesEsUnaFechaYUnDiaQueNoExisteQuedaTexto) {
  // A table of its own, without the fixture's two rows, so that row i holds case i.
  auto fechas = DbfTable::Create((carpeta / "FECHAS.DBF").string(), ColumnasFacturas());
  struct Caso {
    const char* cbteFch;
    const char* fecha;  // as openpyxl reads the cell; nullptr: text as it came
  };
  // The century years test the full leap rule: 2000 divides by 400 and has a 29 February, while
  // 2100 divides by 100 but not by 400 and has none. The last four have a day 32, a month 13, a
  // day 0 and a month 0.
  const Caso casos[] = {
      {"20240131", "2024-01-31T00:00:00"},
      {"20240229", "2024-02-29T00:00:00"},
      {"20240331", "2024-03-31T00:00:00"},
      {"20240430", "2024-04-30T00:00:00"},
      {"20240531", "2024-05-31T00:00:00"},
      {"20240630", "2024-06-30T00:00:00"},
      {"20240731", "2024-07-31T00:00:00"},
      {"20240831", "2024-08-31T00:00:00"},
      {"20240930", "2024-09-30T00:00:00"},
      {"20241031", "2024-10-31T00:00:00"},
      {"20241130", "2024-11-30T00:00:00"},
      {"20241231", "2024-12-31T00:00:00"},
      {"20250228", "2025-02-28T00:00:00"},
      {"20000229", "2000-02-29T00:00:00"},
      {"21000228", "2100-02-28T00:00:00"},
      {"20250101", "2025-01-01T00:00:00"},
      {"20250229", nullptr},
      {"21000229", nullptr},
      {"20240431", nullptr},
      {"20240631", nullptr},
      {"20240931", nullptr},
      {"20241131", nullptr},
      {"20240132", nullptr},
      {"20241301", nullptr},
      {"20240100", nullptr},
      {"20240001", nullptr},
  };
  std::vector<std::int64_t> filas;
  for (const Caso& c : casos) {
    // The size before the push is the index of the row about to be added.
    filas.push_back(static_cast<std::int64_t>(filas.size()));
    AgregarFila(*fechas, {{"CBTEFCH", T(c.cbteFch)}, {"FCHPROCESO", T("20241231235959")}});
  }
  const std::filesystem::path archivo = carpeta / "fechas.xlsx";
  ExportarXlsx(*fechas, filas, archivo.string());
  const nlohmann::json celdas = LeerXlsx(archivo)["rows"];
  ASSERT_EQ(celdas.size(), std::size(casos) + 1);
  const auto columna = static_cast<std::size_t>(fechas->FindField("CBTEFCH"));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.cbteFch);
    // Moved by one to skip the header.
    const nlohmann::json& celda = celdas[i + 1][columna];
    EXPECT_EQ(celda["kind"], c.fecha != nullptr ? "date" : "string");
    // A rejected date must keep its eight digits unchanged, not roll over into the next month.
    EXPECT_EQ(celda["value"], c.fecha != nullptr ? c.fecha : c.cbteFch);
  }
  // A spreadsheet holds a time as a fraction of a day, here 86399/86400, so a value written with
  // too few decimals could lose this second or land on the next day.
  const nlohmann::json& hora = celdas[1][static_cast<std::size_t>(fechas->FindField("FCHPROCESO"))];
  EXPECT_EQ(hora["value"], "2024-12-31T23:59:59") << "the last second of the year";
}

// A link planted beside the target under the name a fixed partial file would have (in a shared folder, by
// another user) leads nowhere: the export writes through a file of its own, and the user's file of that name
// stays too. The book's private folder goes with the export.
TEST_F(ExportarFacturasTest, UnEnlacePlantadoJuntoAlDestinoNoLlevaANingunLado) {
  // TMPDIR points to an empty folder of the test's own, so anything the export leaves among the
  // temporary files can be seen at the end.
  TempDir temporal;
  const char* const anterior = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the text that getenv returned. After that, the
  // pointer serves only to tell whether the variable was set.
  const std::string tmpdirAnterior = anterior != nullptr ? anterior : "";
  ::setenv("TMPDIR", temporal.Path().c_str(), 1);
  for (const char* nombre : {"libro.xlsx", "libro.csv"}) {
    SCOPED_TRACE(nombre);
    const std::filesystem::path archivo = carpeta / nombre;
    // The file the link leads to. Its contents would change if the export wrote through the link.
    const std::filesystem::path ajeno = carpeta / (std::string(nombre) + ".ajeno");
    WriteFile(ajeno, "otro archivo del usuario");
    std::filesystem::create_symlink(ajeno, carpeta / (std::string(nombre) + ".parcial"));
    WriteFile(carpeta / (std::string(nombre) + ".tmp"), "suyo");
    Exportar(*tabla, {0, 1}, archivo.string());
    EXPECT_TRUE(ReadFile(ajeno) == "otro archivo del usuario") << "the linked file was overwritten";
    EXPECT_TRUE(std::filesystem::is_symlink(carpeta / (std::string(nombre) + ".parcial")));
    EXPECT_EQ(ReadFile(carpeta / (std::string(nombre) + ".tmp")), "suyo");
    EXPECT_FALSE(std::filesystem::is_symlink(archivo));
    // Position 6 is the first letter of the extension. A workbook is a ZIP archive and starts with
    // "PK"; the CSV starts with its header, CONCEPTO.
    EXPECT_EQ(ReadFile(archivo).substr(0, 2), nombre[6] == 'x' ? "PK" : "CO");
  }
  EXPECT_TRUE(std::filesystem::is_empty(temporal.Path()));
  // The environment belongs to the whole process, so it is put back for later tests; a variable
  // that was not set is removed, not left empty.
  if (anterior != nullptr) {
    ::setenv("TMPDIR", tmpdirAnterior.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST_F(ExportarFacturasTest, UnaExportacionFallidaDejaElArchivoAnterior) {
  for (const char* nombre : {"viejo.xlsx", "viejo.csv"}) {
    SCOPED_TRACE(nombre);
    const std::filesystem::path archivo = carpeta / nombre;
    WriteFile(archivo, "lo que había");
    // Row 0 exists but row 5 is beyond the table's two, so a request that is only partly valid
    // must fail as a whole and leave the target as it was.
    EXPECT_THROW(Exportar(*tabla, {0, 5}, archivo.string()), ErrorExportacion);
    EXPECT_EQ(ReadFile(archivo), "lo que había");

    // A partial file that cannot be made: the folder is missing.
    const std::string ausente = (carpeta / "no-existe" / nombre).string();
    try {
      Exportar(*tabla, {0}, ausente);
      ADD_FAILURE() << "exported to a missing folder";
    } catch (const ErrorExportacion& e) {
      // The message has to name the path the user chose, not that of a working file.
      EXPECT_NE(std::string(e.what()).find(ausente), std::string::npos) << e.what();
    }
    std::filesystem::directory_iterator fin;
    // On the first pass the folder holds FACTURAS.DBF and viejo.xlsx; on the second, viejo.csv
    // makes three. A leftover of either export would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.Path()), fin),
              2 + (nombre[6] == 'c' ? 1 : 0))
        << "no partial file left behind";
  }
}

}  // namespace
}  // namespace ocelar::test
