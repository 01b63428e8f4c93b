// The voucher table as the grid shows it and as a copy carries it to a spreadsheet.
#include "app/CeldasFacturas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "support/FilasFacturas.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const Localizacion kArgentina{};  // "," for decimals, "." for thousands, day first

// Finds a grid column by its field name. An unknown name is recorded as a failure and gives 0,
// still an index the callers can use, so the test goes on to its end.
int Columna(const char* campo) {
  const auto& columnas = ColumnasGrilla();
  for (std::size_t i = 0; i < columnas.size(); ++i)
    if (std::string(columnas[i].campo) == campo) return static_cast<int>(i);
  ADD_FAILURE() << "no column " << campo;
  return 0;
}

class CeldasFacturasTest : public ::testing::Test {
 protected:
  void SetUp() override { tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas()); }
  // Two lookups by name are needed: the field's index in the table, and the column's class in the
  // grid. The two orders are independent, so one index can't serve for both.
  CeldaFactura Celda(std::int64_t fila, const char* campo, const Localizacion& local = kArgentina) const {
    return CeldaDe(*tabla, fila, tabla->FindField(campo),
                   ColumnasGrilla()[static_cast<std::size_t>(Columna(campo))].clase, local);
  }
  // Declared before tabla so that it is destroyed after it: the table is released while its folder
  // still exists.
  TempDir carpeta;
  std::unique_ptr<DbfTable> tabla;
};

TEST_F(CeldasFacturasTest, TheIdentifyingColumnsComeFirstAndEveryFieldOnce) {
  const auto& columnas = ColumnasGrilla();
  const char* primeras[] = {"CBTETIPO", "PTOVTA",   "CBTEDESDE",  "CBTEFCH",
                            "DOCNRO",   "IMPTOTAL", "CODAUTORIZ", "FCHVTO"};
  for (std::size_t i = 0; i < std::size(primeras); ++i) EXPECT_STREQ(columnas[i].campo, primeras[i]);
  // Sets compare the names whatever their order, so the columns after the first eight may come in
  // any order.
  std::set<std::string> campos, deLaTabla;
  for (const ColumnaGrilla& c : columnas) campos.insert(c.campo);
  for (int i = 0; i < tabla->FieldCount(); ++i) deLaTabla.insert(tabla->Field(i).name);
  EXPECT_EQ(campos, deLaTabla);
}

TEST_F(CeldasFacturasTest, EachCellShowsInTheLocaleAndKeepsItsTypedValue) {
  AgregarFila(*tabla, {{"CBTETIPO", E(1)},
                       {"PTOVTA", E(2)},
                       {"CBTEDESDE", E(1234)},
                       {"CBTEFCH", T("20260701")},
                       {"DOCNRO", D(27235123456.0)},
                       {"IMPTOTAL", D(98041.23)},
                       {"IMPNETO", D(-0.5)},
                       {"CODAUTORIZ", T("75011234569007")},
                       {"FCHVTO", T("20260231")},  // no such day
                       {"MONCOTIZ", T("1012.5000")},
                       {"FCHPROCESO", T("20260701123045")}});
  // Code 51 is here for the fallback label "Tipo 51", and the seven-digit amount for two thousands
  // marks.
  AgregarFila(*tabla, {{"CBTETIPO", E(51)}, {"IMPTOTAL", D(1234567.8)}});
  struct Caso {
    std::int64_t fila;
    const char* campo;
    const char* texto;
    const char* valor;  // "" when the cell is text
  };
  // The typed value keeps a decimal point whatever the locale. Dates become spreadsheet day
  // numbers: 1 July 2026 is 46204, and 12:30:45 adds 45045 of the day's 86400 seconds,
  // 0.52135416667. A date that does not exist has no such number, so it stays text.
  for (const Caso& c : std::vector<Caso>{
           {0, "CBTETIPO", "Factura A", ""},
           {1, "CBTETIPO", "Tipo 51", ""},
           {0, "PTOVTA", "2", "2"},
           {0, "CBTEDESDE", "1234", "1234"},  // a voucher number is not grouped
           {0, "CBTEFCH", "01/07/2026", "46204"},
           {0, "DOCNRO", "27235123456", ""},  // a CUIT stays digits
           {0, "IMPTOTAL", "98.041,23", "98041.23"},
           {1, "IMPTOTAL", "1.234.567,80", "1234567.80"},
           {0, "IMPNETO", "-0,50", "-0.50"},
           {0, "CODAUTORIZ", "75011234569007", ""},
           {0, "FCHVTO", "20260231", ""},  // shown as it came
           {0, "MONCOTIZ", "1012,5000", "1012.5000"},
           {0, "FCHPROCESO", "01/07/2026 12:30:45", "46204.52135416667"},
           {0, "IMPIVA", "", ""},
       }) {
    SCOPED_TRACE(std::string(c.campo) + " of row " + std::to_string(c.fila));
    const CeldaFactura celda = Celda(c.fila, c.campo);
    EXPECT_EQ(celda.texto, c.texto);
    EXPECT_EQ(celda.valor, c.valor);
  }
  EXPECT_EQ(Celda(0, "CBTETIPO").orden, 1) << "the type sorts by its code";
  // Both fall on the same day; the time of day puts the second one after the bare date.
  EXPECT_LT(Celda(0, "CBTEFCH").orden, Celda(0, "FCHPROCESO").orden);
  EXPECT_TRUE(Celda(0, "IMPIVA").vacia);

  // Another locale's marks and order.
  const Localizacion eeuu{".", ",", Localizacion::OrdenFecha::MesDiaAnio, "/"};
  EXPECT_EQ(Celda(1, "IMPTOTAL", eeuu).texto, "1,234,567.80");
  EXPECT_EQ(Celda(0, "CBTEFCH", eeuu).texto, "07/01/2026");
}

TEST(NumeroLocal, GroupsTheWholePartAndLeavesOtherTextAlone) {
  EXPECT_EQ(NumeroLocal("1234567.89", kArgentina, true), "1.234.567,89");
  EXPECT_EQ(NumeroLocal("1234567.89", kArgentina, false), "1234567,89");
  EXPECT_EQ(NumeroLocal("-123.4", kArgentina, true), "-123,4");
  EXPECT_EQ(NumeroLocal("999", kArgentina, true), "999");
  // The sign is not counted as a digit: six digits take one mark, and none follows the minus.
  EXPECT_EQ(NumeroLocal("-100000", kArgentina, true), "-100.000");
  // None of these is a whole number or a decimal, so they come back unchanged: empty, letters, two
  // points, a sign alone, digits with a letter after them.
  for (const char* otro : {"", "abc", "1.2.3", "-", "12a"})
    EXPECT_EQ(NumeroLocal(otro, kArgentina, true), otro);
}

TEST_F(CeldasFacturasTest, TheCopyCarriesTypedCellsAndLocaleText) {
  AgregarFila(*tabla, FacturaPesos());
  AgregarFila(*tabla, {{"CBTETIPO", E(6)},
                       {"IMPTOTAL", D(98041.23)},
                       {"CBTEFCH", T("20260701")},
                       {"DOCNRO", D(27235123456.0)},
                       {"EMISIONTIP", T("=HYPERLINK(\"x\")")},
                       {"RESULTADO", T("<b>")}});

  // The rows are asked for in reverse, so that the order of the table can't pass for the order of
  // the request.
  const std::string texto = TextoTabuladoLocal(*tabla, {1, 0}, kArgentina);
  // Keeps only lines closed by a line break; text after the last one would be dropped. The count
  // of three therefore also shows that the last row is closed.
  const auto lineas = [&] {
    std::vector<std::string> v;
    std::size_t desde = 0;
    for (std::size_t fin; (fin = texto.find('\n', desde)) != std::string::npos; desde = fin + 1)
      v.push_back(texto.substr(desde, fin - desde));
    return v;
  }();
  // The header and two rows. It is an ASSERT because the checks below index into the lines.
  ASSERT_EQ(lineas.size(), 3u);
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(lineas[0].rfind("Tipo\tPto. vta.\tNúmero\tFecha\tNro. doc.\tTotal\tCAE\t", 0), 0u) << lineas[0];
  // The row has no PTOVTA or CBTEDESDE, and their empty cells still take their tabs, which keeps
  // the later columns in place.
  EXPECT_THAT(lineas[1], HasSubstr("Factura B\t\t\t01/07/2026\t27235123456\t98041,23\t"))
      << "amounts with the locale's decimal mark, without grouping; rows in the order asked";
  // The apostrophe put in front makes a spreadsheet take the cell as text. The tabs on both sides
  // show that nothing else was added.
  EXPECT_THAT(lineas[1], HasSubstr("\t'=HYPERLINK(\"x\")\t")) << "text that would run as a formula";
  EXPECT_THAT(lineas[2], HasSubstr("Factura A\t1\t1\t02/01/2025\t30712345678\t1210,00\t75011234569007"));

  const std::string html = HtmlFacturas(*tabla, {1}, kArgentina);
  EXPECT_THAT(html, HasSubstr("<th>Tipo</th><th>Pto. vta.</th>"));
  // The attributes carry the number with a decimal point, for the spreadsheet to read, while the
  // visible text follows the locale.
  EXPECT_THAT(html, HasSubstr("<td sdval=\"98041.23\" sdnum=\"1033;0;#,##0.00\" x:num=\"98041.23\""));
  EXPECT_THAT(html, HasSubstr(">98.041,23</td>")) << "the cell reads as the grid shows it";
  EXPECT_THAT(html, HasSubstr("<td sdval=\"46204\" sdnum=\"1033;0;DD/MM/YYYY\" x:num=\"46204\""));
  // The "@" format is the spreadsheet's text format; without it the eleven digits would be read as
  // a number.
  EXPECT_THAT(html, HasSubstr("<td sdnum=\"1033;0;@\" style=\"mso-number-format:'\\@'\">27235123456</td>"))
      << "a CUIT pastes as text";
  EXPECT_THAT(html, HasSubstr(">&lt;b&gt;</td>"));
  // Both protections apply to the same cell: the apostrophe against formulas and the escaped
  // quotes for the HTML.
  EXPECT_THAT(html, HasSubstr(">'=HYPERLINK(&quot;x&quot;)</td>"));
  // Looks through the whole output, so the raw tag must not turn up in another cell or attribute
  // either.
  EXPECT_THAT(html, Not(HasSubstr("<b>")));
}

}  // namespace
}  // namespace ocelar::test
