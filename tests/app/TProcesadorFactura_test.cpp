#include "app/TProcesadorFactura.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/TablaFacturas.h"
#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using test::TempDir;

std::string Respuesta(const std::string& nombre) {
  return test::ReadFile(test::DataPath("wsfev1/" + nombre));
}

// The response with one piece of text replaced; the piece must be there.
std::string Cambiar(std::string documento, const std::string& antes, const std::string& despues) {
  const std::size_t at = documento.find(antes);
  if (at == std::string::npos) throw std::logic_error("not in the document: " + antes);
  return documento.replace(at, antes.size(), despues);
}

std::string Ok() { return Respuesta("FECompConsultar-ok.xml"); }

using Valores = std::map<std::string, FieldValue>;
FieldValue I(std::int64_t v) { return v; }
FieldValue T(const char* v) { return std::string(v); }
const FieldValue kNulo;

enum class Falla { Ninguna, Xml, Datos };

struct Caso {
  std::string nombre;
  std::string documento;
  Valores esperado;  // columns of the new row looked at
  Falla falla = Falla::Ninguna;
  std::string mensaje{};  // part of the failure's message; the whole of it when exacto
  bool exacto = false;
  bool fila = true;  // a row was appended
};

std::vector<Caso> Casos() {
  return {
      {"a complete voucher fills its columns; lists are skipped",
       Ok(),
       {{"CONCEPTO", I(1)},
        {"DOCTIPO", I(80)},
        {"DOCNRO", 20304050607.0},
        {"CBTEDESDE", I(15)},
        {"CBTEFCH", T("20240131")},
        {"IMPTOTAL", 121.5},
        {"IMPTOTCONC", 0.0},
        {"IMPTRIB", 0.5},
        {"FCHSERVDES", kNulo},
        {"FCHVTOPAGO", kNulo},
        {"MONID", T("PES")},
        {"MONCOTIZ", T("1")},
        {"RESULTADO", T("A")},
        {"CODAUTORIZ", T("74052345678912")},
        {"EMISIONTIP", T("CAE")},
        {"FCHVTO", T("20240210")},
        {"FCHPROCESO", T("20240131103015")},
        {"PTOVTA", I(1)},
        {"CBTETIPO", I(1)}}},
      {"blanks and control characters around a number are trimmed",
       Cambiar(Cambiar(Ok(), "<DocTipo>80<", "<DocTipo>\n\t 80 \r\n<"), "<ImpNeto>100<",
               "<ImpNeto>  99.99 <"),
       {{"DOCTIPO", I(80)}, {"IMPNETO", 99.99}}},
      {"an integer that is empty, letters, a fraction or beyond 32 bits gives 0",
       Cambiar(Cambiar(Cambiar(Cambiar(Ok(), "<Concepto>1<", "<Concepto><"), "<DocTipo>80<", "<DocTipo>abc<"),
                       "<CbteDesde>15<", "<CbteDesde>2147483648<"),
               "<CbteHasta>15<", "<CbteHasta>1.5<"),
       {{"CONCEPTO", I(0)}, {"DOCTIPO", I(0)}, {"CBTEDESDE", I(0)}, {"CBTEHASTA", I(0)}}},
      {"an amount that is not a number with a point gives 0",
       Cambiar(
           Cambiar(Cambiar(Ok(), "<ImpTotal>121.50<", "<ImpTotal>121,50<"), "<ImpIVA>21<", "<ImpIVA>nan<"),
           "<ImpTrib>0.5</ImpTrib>", "<ImpTrib />"),
       {{"IMPTOTAL", 0.0}, {"IMPIVA", 0.0}, {"IMPTRIB", 0.0}}},
      {"a missing element leaves its column without a value",
       Cambiar(Ok(), "<FchServDesde />", ""),
       {{"FCHSERVDES", kNulo}, {"MONID", T("PES")}}},
      {"a name with a prefix keeps it and finds no column",
       Cambiar(Ok(), "<Concepto>1</Concepto>", "<x:Concepto xmlns:x=\"urn:x\">1</x:Concepto>"),
       {{"CONCEPTO", kNulo}, {"DOCTIPO", I(80)}}},
      {"columns are found without regard to case; the last of two children wins",
       Cambiar(Ok(), "<MonId>PES</MonId>", "<monid>USD</monid><MONID><![CDATA[DOL]]></MONID>"),
       {{"MONID", T("DOL")}}},
      {"a result holding errors instead of the voucher yields an empty row",
       Respuesta("FECompConsultar-error.xml"),
       {{"CONCEPTO", kNulo}, {"MONID", kNulo}}},
      {"text that is not XML appends nothing",
       "<soap:Envelope><soap:Body></soap:Envelope>",
       {},
       Falla::Xml,
       "La respuesta no es un XML válido: Start-end tags mismatch (posición",
       false,
       false},
      {"a response without the declaration fails the walk and appends nothing",
       Cambiar(Ok(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>", ""),
       {},
       Falla::Xml,
       "no tiene nodo en la posición 1 (paso 1 de 5",
       false,
       false},
      {"an element holding elements where a text is read leaves the row partly filled",
       Cambiar(Ok(), "<MonId>PES</MonId>", "<MonId><Codigo>PES</Codigo></MonId>"),
       {{"CONCEPTO", I(1)}, {"FCHVTOPAGO", kNulo}, {"MONID", kNulo}, {"PTOVTA", kNulo}},
       Falla::Xml,
       "Element \"MonId\" does not contain a single text node",
       true},
      {"a value the table refuses leaves the row partly filled",
       Cambiar(Ok(), "<DocNro>20304050607<", "<DocNro>123456789012345678<"),
       {{"DOCTIPO", I(80)}, {"DOCNRO", kNulo}, {"CBTEDESDE", kNulo}},
       Falla::Datos,
       "no cabe en la columna DOCNRO (N 20,2)"},
  };
}

TEST(TProcesadorFactura, LoadsOneRowPerResponse) {
  for (const Caso& caso : Casos()) {
    SCOPED_TRACE(caso.nombre);
    TempDir dir;
    auto tabla = AbrirTablaFacturas(dir.Folder());
    auto procesador = TProcesadorFactura::Create(*tabla);
    try {
      procesador->Procesa(caso.documento);
      EXPECT_EQ(caso.falla, Falla::Ninguna) << "no failure";
    } catch (const XmlError& e) {
      EXPECT_EQ(caso.falla, Falla::Xml) << e.what();
      if (caso.exacto) {
        EXPECT_EQ(std::string(e.what()), caso.mensaje);
      } else {
        EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << e.what();
      }
    } catch (const DataError& e) {
      EXPECT_EQ(caso.falla, Falla::Datos) << e.what();
      EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << e.what();
    }
    ASSERT_EQ(tabla->RecordCount(), caso.fila ? 1 : 0);
    for (const auto& [columna, valor] : caso.esperado) {
      EXPECT_EQ(tabla->Value(0, tabla->FindField(columna)), valor) << columna;
    }
    // A row that loaded whole is in the file already; one left by a failure is still pending.
    EXPECT_EQ(tabla->HasPendingRow(), caso.fila && caso.falla != Falla::Ninguna);
    if (caso.fila && caso.falla == Falla::Ninguna) {
      auto enDisco = DbfTable::Open(tabla->FileName());
      ASSERT_EQ(enDisco->RecordCount(), 1);
      for (const auto& [columna, valor] : caso.esperado) {
        EXPECT_EQ(enDisco->Value(0, enDisco->FindField(columna)), valor) << columna << " in the file";
      }
    }
  }
}

TEST(TProcesadorFactura, SuccessiveResponsesAddRows) {
  TempDir dir;
  auto tabla = AbrirTablaFacturas(dir.Folder());
  TProcesadorFactura procesador(*tabla);
  procesador.Procesa(Ok());
  procesador.Procesa(Cambiar(Ok(), "<CbteDesde>15<", "<CbteDesde>16<"));
  procesador.Procesa(Ok());
  ASSERT_EQ(DbfTable::Open(tabla->FileName())->RecordCount(), 3);
  const int desde = tabla->FindField("CBTEDESDE");
  EXPECT_EQ(tabla->Value(1, desde), FieldValue(std::int64_t{16}));
  EXPECT_EQ(tabla->Value(2, desde), FieldValue(std::int64_t{15}));
}

// Puts a numeric locale with "," as decimal separator in force for its life: an installed one, or one built
// with localedef in a temporary folder.
class LocaleConComa {
 public:
  explicit LocaleConComa(const TempDir& dir) {
    for (const char* nombre : {"de_DE.UTF-8", "es_AR.UTF-8", "fr_FR.UTF-8"}) {
      if (Usar(nombre)) return;
    }
    test::WriteFile(dir / "coma.src",
                    "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    const std::string comando = "localedef -c -i '" + (dir / "coma.src").string() + "' -f ISO-8859-1 '" +
                                (dir / "coma").string() + "' >/dev/null 2>&1";
    if (std::system(comando.c_str()) == -1) return;
    ::setenv("LOCPATH", dir.Path().c_str(), 1);
    if (!Usar("coma")) ::unsetenv("LOCPATH");
  }
  ~LocaleConComa() {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  LocaleConComa(const LocaleConComa&) = delete;
  LocaleConComa& operator=(const LocaleConComa&) = delete;
  bool Activa() const { return activa_; }

 private:
  bool Usar(const char* nombre) {
    activa_ =
        std::setlocale(LC_NUMERIC, nombre) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    return activa_;
  }
  bool activa_ = false;
};

TEST(TProcesadorFactura, AmountsUseThePointWhateverTheLocale) {
  TempDir dir;
  const LocaleConComa coma(dir);
  if (!coma.Activa()) GTEST_SKIP() << "no locale with a decimal comma could be set up";
  auto tabla = AbrirTablaFacturas(dir.Folder());
  TProcesadorFactura(*tabla).Procesa(Ok());
  EXPECT_EQ(tabla->Value(0, tabla->FindField("IMPTOTAL")), FieldValue(121.5));
  EXPECT_EQ(tabla->Value(0, tabla->FindField("IMPTRIB")), FieldValue(0.5));
  EXPECT_NE(test::ReadFile(tabla->FileName()).find("           121.50"), std::string::npos);
}

}  // namespace
}  // namespace ocelar
