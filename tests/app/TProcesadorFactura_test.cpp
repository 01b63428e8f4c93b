/*
 * Checks how a WSFEv1 voucher response becomes one row of the invoice table, or an exception and
 * no row. Tests take a sample response, change pieces of its text, pass it to TProcesadorFactura
 * over a table in a temporary folder, and look at the open table, the DBF file on disk or both.
 * The exception's type tells malformed XML, values a column cannot hold and unacceptable answers
 * apart. Two helper classes change the state of the whole process, the file size limit and the
 * numeric locale, for as long as they live.
 */
#include "app/TProcesadorFactura.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <clocale>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/TablaFacturas.h"
#include "platform/Errors.h"
#include "support/LectorDbf.h"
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
  // Without this, a sample whose text had changed would go through unaltered and the case would
  // test nothing.
  if (at == std::string::npos) throw std::logic_error("not in the document: " + antes);
  // Only the first occurrence is replaced. Nested calls work from the inside out, each on the
  // result of the one before.
  return documento.replace(at, antes.size(), despues);
}

std::string Ok() { return Respuesta("FECompConsultar-ok.xml"); }

using Valores = std::map<std::string, FieldValue>;
FieldValue I(std::int64_t v) { return v; }
FieldValue T(const char* v) { return std::string(v); }
// A column without a value, which is not the same as 0 or an empty text.
const FieldValue kNulo;

// The exception a case expects: Xml is XmlError, Datos is DataError and Protocolo is
// ProtocolError. Ninguna means that Procesa returns.
enum class Falla { Ninguna, Xml, Datos, Protocolo };

struct Caso {
  std::string nombre;
  std::string documento;
  Valores esperado;  // columns of the new row looked at
  Falla falla = Falla::Ninguna;
  std::string mensaje{};  // part of the failure's message; the whole of it when exacto
  // Looked at for XmlError only: the message of a DataError is always searched for the part, and
  // that of a ProtocolError is always compared whole.
  bool exacto = false;
  bool fila = true;  // a row was appended
};

// The response with the voucher record's elements and the operation's elements written with a prefix.
std::string ConPrefijos() {
  // This opening tag carries an attribute, so the loop below, which searches for a name closed at
  // once by ">", would not find it. Its closing tag is left to the loop.
  std::string documento = Cambiar(Ok(), "<FECompConsultarResponse xmlns=\"http://ar.gov.afip.dif.FEV1/\">",
                                  "<ns1:FECompConsultarResponse xmlns:ns1=\"http://ar.gov.afip.dif.FEV1/\">");
  for (const char* nombre : {"FECompConsultarResponse", "FECompConsultarResult", "ResultGet", "Concepto",
                             "DocNro", "ImpTotal", "MonId", "PtoVta", "CbteTipo", "CbteDesde", "CbteHasta"}) {
    // Searching with both brackets keeps a name from matching inside a longer one.
    for (const std::string& etiqueta : {std::string("<") + nombre + ">", std::string("</") + nombre + ">"}) {
      for (std::size_t at = documento.find(etiqueta); at != std::string::npos;
           at = documento.find(etiqueta, at)) {
        // The prefix goes after "<" or after "</", hence offset 1 or 2: "<MonId>" becomes
        // "<ns1:MonId>".
        documento.insert(at + (etiqueta[1] == '/' ? 2 : 1), "ns1:");
        // Steps past the tag, which the insertion made 4 characters longer, so that the search
        // goes on behind it.
        at += etiqueta.size() + 4;
      }
    }
  }
  return documento;
}

// A SOAP Header before the body, as the service's test instance sends one.
const char* const kCabecera =
    "<soap:Header><FEHeaderInfo xmlns=\"http://ar.gov.afip.dif.FEV1/\"><ambiente>HomologacionExterno - efa"
    "</ambiente><fecha>2024-01-31T10:30:15.1234567-03:00</fecha><id>6.1.0.0</id></FEHeaderInfo></"
    "soap:Header>";

// Column names are the element names in capitals, cut to ten characters: EmisionTipo is found as
// EMISIONTIP and FchServDesde as FCHSERVDES. That is why FchServDes beside FchServDesde counts as
// a repeated column. An empty element depends on its column: the empty FchServDesde leaves no
// value, while an empty Concepto or ImpTrib gives 0.
std::vector<Caso> Casos() {
  // Some inputs sit just past a limit. 2147483648 is one more than a 32-bit integer holds and
  // gives 0, with the row still loaded. The DocNro of 18 digits does not fit N 20,2, where the
  // point and two decimals leave 17, and costs the whole row. So does a text of 255 characters in
  // a C 254 column. Columns not listed in a case are not checked, and a case with no row lists
  // none.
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
      {"names are found by their local part, whatever their prefix",
       ConPrefijos(),
       {{"CONCEPTO", I(1)},
        {"DOCTIPO", I(80)},
        {"DOCNRO", 20304050607.0},
        {"MONID", T("PES")},
        {"PTOVTA", I(1)},
        {"CBTETIPO", I(1)}}},
      {"a SOAP Header before the body is passed over",
       Cambiar(Ok(), "<soap:Body>", std::string(kCabecera) + "<soap:Body>"),
       {{"CONCEPTO", I(1)}, {"MONID", T("PES")}, {"CBTEDESDE", I(15)}}},
      {"Events before the voucher record are passed over",
       Cambiar(Ok(), "<ResultGet>",
               "<Events><Evt><Code>1</Code><Msg>Aviso de prueba</Msg></Evt></Events><ResultGet>"),
       {{"CONCEPTO", I(1)}, {"CBTETIPO", I(1)}}},
      {"a leading plus is part of the schema's numbers",
       Cambiar(Cambiar(Cambiar(Ok(), "<Concepto>1<", "<Concepto>+5<"), "<ImpNeto>100<", "<ImpNeto> +99.5<"),
               "<DocTipo>80<", "<DocTipo>+-80<"),
       {{"CONCEPTO", I(5)}, {"IMPNETO", 99.5}, {"DOCTIPO", I(0)}}},
      {"an amount in exponent form is read exactly",
       Cambiar(Cambiar(Ok(), "<ImpTrib>0.5<", "<ImpTrib>1E-05<"), "<ImpIVA>21<", "<ImpIVA>2.15E1<"),
       {{"IMPTRIB", 0.0}, {"IMPIVA", 21.5}}},
      {"columns are found without regard to case",
       Cambiar(Ok(), "<MonId>PES</MonId>", "<MONID><![CDATA[DOL]]></MONID>"),
       {{"MONID", T("DOL")}}},
      {"a column named twice, whatever the case, leaves no row",
       Cambiar(Ok(), "<MonId>PES</MonId>", "<monid>USD</monid><MONID>DOL</MONID>"),
       {},
       Falla::Protocolo,
       "La respuesta de WSFEv1 trae más de un valor para la columna MONID (elemento MONID repetido). No se "
       "agregó la fila.",
       true,
       false},
      {"two elements that share their first ten characters leave no row",
       Cambiar(Ok(), "<FchServDesde />", "<FchServDesde>20240101</FchServDesde><FchServDes>x</FchServDes>"),
       {},
       Falla::Protocolo,
       "La respuesta de WSFEv1 trae más de un valor para la columna FCHSERVDES (elemento FchServDes "
       "repetido). No se agregó la fila.",
       true,
       false},
      {"a result holding errors instead of the voucher appends nothing",
       Respuesta("FECompConsultar-error.xml"),
       {},
       Falla::Protocolo,
       "WSFEv1 respondió con errores y sin el comprobante: 602: No existen datos en nuestros registros para "
       "los "
       "parametros ingresados.",
       true,
       false},
      {"a result with neither the voucher nor errors appends nothing",
       Cambiar(Cambiar(Ok(), "<ResultGet>", "<Otro>"), "</ResultGet>", "</Otro>"),
       {},
       Falla::Xml,
       "FECompConsultarResult no trae el comprobante (ResultGet) ni errores (Errors)",
       false,
       false},
      {"text that is not XML appends nothing",
       "<soap:Envelope><soap:Body></soap:Envelope>",
       {},
       Falla::Xml,
       "La respuesta no es un XML válido: Start-end tags mismatch (posición",
       false,
       false},
      {"a response without the declaration loads",
       Cambiar(Ok(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>", ""),
       {{"CONCEPTO", I(1)}}},
      {"a body without the operation's response appends nothing",
       Cambiar(Cambiar(Ok(), "<FECompConsultarResponse ", "<FECompUltimoAutorizadoResponse "),
               "</FECompConsultarResponse>", "</FECompUltimoAutorizadoResponse>"),
       {},
       Falla::Xml,
       "no tiene el elemento FECompConsultarResponse",
       false,
       false},
      {"an element holding elements where a text is read leaves no row",
       Cambiar(Ok(), "<MonId>PES</MonId>", "<MonId><Codigo>PES</Codigo></MonId>"),
       {},
       Falla::Xml,
       "Element \"MonId\" does not contain a single text node",
       true,
       false},
      {"a number the column cannot hold leaves no row",
       Cambiar(Ok(), "<DocNro>20304050607<", "<DocNro>123456789012345678<"),
       {},
       Falla::Datos,
       "no cabe en la columna DOCNRO (N 20,2)",
       false,
       false},
      {"a text over 254 characters leaves no row",
       Cambiar(Ok(), "<FchProceso>20240131103015<", "<FchProceso>" + std::string(255, 'x') + "<"),
       {},
       Falla::Datos,
       "El texto de 255 caracteres no cabe en la columna FCHPROCESO (C 254)",
       false,
       false},
      {"a character outside Windows-1252 leaves no row",
       Cambiar(Ok(), "<EmisionTipo>CAE<", "<EmisionTipo>CAE \xE2\x9C\x93<"),
       {},
       Falla::Datos,
       "no existe en la página de códigos Windows-1252",
       false,
       false},
  };
}

TEST(TProcesadorFactura, LoadsOneRowPerResponse) {
  for (const Caso& caso : Casos()) {
    SCOPED_TRACE(caso.nombre);
    // A new folder for each case, so the number of rows can only be 0 or 1.
    TempDir dir;
    auto tabla = AbrirTablaFacturas(dir.Folder());
    auto procesador = TProcesadorFactura::Create(*tabla);
    try {
      procesador->Procesa(caso.documento);
      // Reached only when nothing was thrown, so it fails for a case that expected an exception.
      // An exception of a type not caught below fails the test too.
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
    } catch (const ProtocolError& e) {
      EXPECT_EQ(caso.falla, Falla::Protocolo) << e.what();
      EXPECT_EQ(std::string(e.what()), caso.mensaje);
    }
    // Must stop the test on a mismatch: the loop below reads row 0, which would not exist.
    ASSERT_EQ(tabla->RecordCount(), caso.fila ? 1 : 0);
    for (const auto& [columna, valor] : caso.esperado) {
      EXPECT_EQ(tabla->Value(0, tabla->FindField(columna)), valor) << columna;
    }
    // A row that loaded whole is in the file already; a failure leaves nothing pending.
    EXPECT_FALSE(tabla->HasPendingRow());
    // Checks the table of cases itself: a row is expected exactly when no failure is.
    ASSERT_EQ(caso.fila, caso.falla == Falla::Ninguna);
    // Closes the table so that the values below come from a fresh reading of the file. The
    // processor was built over this table and must not be used from here on.
    tabla.reset();
    {
      auto enDisco = DbfTable::Open(dir.Folder() + kArchivoFacturas);
      ASSERT_EQ(enDisco->RecordCount(), caso.fila ? 1 : 0);
      for (const auto& [columna, valor] : caso.esperado) {
        EXPECT_EQ(enDisco->Value(0, enDisco->FindField(columna)), valor) << columna << " in the file";
      }
    }
  }
}

// The table does not look for duplicates: voucher 15 is loaded twice and gives two rows, in the
// order of arrival.
TEST(TProcesadorFactura, SuccessiveResponsesAddRows) {
  TempDir dir;
  auto tabla = AbrirTablaFacturas(dir.Folder());
  TProcesadorFactura procesador(*tabla);
  procesador.Procesa(Ok());
  procesador.Procesa(Cambiar(Ok(), "<CbteDesde>15<", "<CbteDesde>16<"));
  procesador.Procesa(Ok());
  // The file is opened a second time while the first table is still open, which shows that each
  // row is written as it is loaded and not on closing.
  ASSERT_EQ(DbfTable::Open(tabla->FileName())->RecordCount(), 3);
  const int desde = tabla->FindField("CBTEDESDE");
  EXPECT_EQ(tabla->Value(1, desde), FieldValue(std::int64_t{16}));
  EXPECT_EQ(tabla->Value(2, desde), FieldValue(std::int64_t{15}));
}

TEST(TProcesadorFactura, TakesOnlyTheVoucherAskedFor) {
  // A record for a range answers each of its numbers; anything else is another voucher.
  const std::string rango =
      Cambiar(Cambiar(Ok(), "<CbteDesde>15<", "<CbteDesde>5<"), "<CbteHasta>15<", "<CbteHasta>7<");
  struct Pedido {
    const char* nombre;
    std::string documento;
    std::int32_t tipo, ptoVta;
    std::int64_t numero;
    const char* mensaje;  // empty: loaded
  };
  // With two CbteDesde elements, 15 and 1037, the response is refused although 15 is the number
  // asked for: neither of the two values is preferred. A missing CbteHasta, on the other hand, is
  // taken as equal to CbteDesde, while a missing CbteTipo leaves the voucher unidentified and is
  // refused.
  const std::vector<Pedido> pedidos{
      {"the number asked", Ok(), 1, 1, 15, ""},
      {"a number inside the record's range", rango, 1, 1, 6, ""},
      {"the last number of the range", rango, 1, 1, 7, ""},
      {"a number outside the record's range", rango, 1, 1, 8,
       "WSFEv1 respondió por otro comprobante: se pidió el tipo 1, punto de venta 1, número 8 y llegó el "
       "tipo 1, "
       "punto de venta 1, número 5 a 7. No se agregó la fila."},
      {"another type", Ok(), 6, 1, 15,
       "WSFEv1 respondió por otro comprobante: se pidió el tipo 6, punto de venta 1, número 15 y llegó el "
       "tipo 1, "
       "punto de venta 1, número 15. No se agregó la fila."},
      {"another point of sale", Ok(), 1, 2, 15,
       "WSFEv1 respondió por otro comprobante: se pidió el tipo 1, punto de venta 2, número 15 y llegó el "
       "tipo 1, "
       "punto de venta 1, número 15. No se agregó la fila."},
      {"a record that does not say its type", Cambiar(Ok(), "<CbteTipo>1</CbteTipo>", ""), 1, 1, 15,
       "La respuesta de WSFEv1 no dice qué comprobante trae (CbteTipo, PtoVta, CbteDesde y CbteHasta); se "
       "pidió "
       "el tipo 1, punto de venta 1, número 15. No se agregó la fila."},
      {"a record that also carries another CbteDesde, with another total",
       Cambiar(Ok(), "<ImpTotal>121.50</ImpTotal>",
               "<ImpTotal>121.50</ImpTotal><CbteDesde>1037</CbteDesde><ImpTotal>9999</ImpTotal>"),
       1, 1, 15,
       "La respuesta de WSFEv1 trae más de un valor para la columna CBTEDESDE (elemento CbteDesde "
       "repetido). No se agregó la fila."},
      {"a record without CbteHasta is the one number of CbteDesde",
       Cambiar(Ok(), "<CbteHasta>15</CbteHasta>", ""), 1, 1, 15, ""},
  };
  for (const Pedido& p : pedidos) {
    SCOPED_TRACE(p.nombre);
    TempDir dir;
    auto tabla = AbrirTablaFacturas(dir.Folder());
    TProcesadorFactura procesador(*tabla);
    if (*p.mensaje == '\0') {
      // With the type, point of sale and number given, Procesa compares them with the record
      // before adding the row. The calls with the document alone, in the other tests, take
      // whatever voucher comes.
      procesador.Procesa(p.documento, p.tipo, p.ptoVta, p.numero);
      EXPECT_EQ(tabla->RecordCount(), 1);
    } else {
      try {
        procesador.Procesa(p.documento, p.tipo, p.ptoVta, p.numero);
        // Reached only if the wrong voucher was taken; the row count below then fails as well.
        ADD_FAILURE() << "loaded";
      } catch (const ProtocolError& e) {
        EXPECT_EQ(std::string(e.what()), p.mensaje);
      }
      EXPECT_EQ(tabla->RecordCount(), 0);
    }
  }
}

TEST(TProcesadorFactura, DecimalTextReachesTheFileDigitForDigit) {
  TempDir dir;
  {
    // The inner block closes the table before the file is read back.
    auto tabla = AbrirTablaFacturas(dir.Folder());
    TProcesadorFactura procesador(*tabla);
    // 2^53 + 1, the first whole number a double cannot hold; an amount whose binary value lies below the
    // half.
    procesador.Procesa(Cambiar(Cambiar(Ok(), "<DocNro>20304050607<", "<DocNro>9007199254740993<"),
                               "<ImpTotal>121.50<", "<ImpTotal>2.675<"));
    // Seventeen nines are the largest whole number that N 20,2 can hold, and the leading plus must
    // not take up a place. An amount of -0.004 rounds to zero and has to lose its sign, giving
    // "0.00" and not "-0.00".
    procesador.Procesa(Cambiar(Cambiar(Ok(), "<DocNro>20304050607<", "<DocNro>+99999999999999999<"),
                               "<ImpTotal>121.50<", "<ImpTotal>-0.004<"));
  }
  // This reader gives the fields as text, so the digits are compared without going through a
  // double, which would hide the very loss being looked for.
  const nlohmann::json filas = test::LeerDbf(dir / kArchivoFacturas);
  ASSERT_EQ(filas.size(), 2u) << filas.dump();
  EXPECT_EQ(filas[0]["DOCNRO"], "9007199254740993.00");
  // Rounding the decimal text 2.675 gives 2.68; the nearest double is slightly smaller and would
  // give 2.67.
  EXPECT_EQ(filas[0]["IMPTOTAL"], "2.68");
  EXPECT_EQ(filas[1]["DOCNRO"], "99999999999999999.00");
  EXPECT_EQ(filas[1]["IMPTOTAL"], "0.00");
  EXPECT_EQ(filas[1]["CONCEPTO"], "1");
}

// Writes to files of the process fail past `limite` bytes (EFBIG) while it lives: a full disk for the table.
class DiscoLleno {
 public:
  explicit DiscoLleno(rlim_t limite) {
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once ignored, the
    // write returns an error instead, as it would on a full disk.
    anterior_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &original_);
    // Only the soft limit is lowered. The hard one stays as it was, so the destructor can raise
    // the soft limit again without being root.
    rlimit nuevo = original_;
    nuevo.rlim_cur = limite;
    ::setrlimit(RLIMIT_FSIZE, &nuevo);
  }
  // The limit goes back first and the signal handler second, so the default action is not in force
  // while the low limit still is.
  ~DiscoLleno() {
    ::setrlimit(RLIMIT_FSIZE, &original_);
    std::signal(SIGXFSZ, anterior_);
  }
  // A copy would put the limit and the handler back while the first object still counts on them.
  DiscoLleno(const DiscoLleno&) = delete;
  DiscoLleno& operator=(const DiscoLleno&) = delete;

 private:
  rlimit original_{};
  void (*anterior_)(int) = nullptr;
};

TEST(TProcesadorFactura, ARowTheDiskCannotTakeLeavesNoRow) {
  TempDir dir;
  auto tabla = AbrirTablaFacturas(dir.Folder());
  TProcesadorFactura procesador(*tabla);
  procesador.Procesa(Ok());
  {
    // The limit is the file's present size: bytes already there can be rewritten, but no row can
    // be added. It holds for every file the process writes, so it lasts only for this block.
    const DiscoLleno lleno(std::filesystem::file_size(tabla->FileName()));
    EXPECT_THROW(procesador.Procesa(Cambiar(Ok(), "<CbteDesde>15<", "<CbteDesde>16<")), DataError);
  }
  // The row that failed is dropped and not kept waiting, so voucher 16 cannot reach the file
  // together with the next one.
  EXPECT_FALSE(tabla->HasPendingRow());
  EXPECT_EQ(tabla->RecordCount(), 1);
  // The same table and processor have to go on working after the failure, with 17 following 15 and
  // no trace of 16 between them.
  procesador.Procesa(Cambiar(Ok(), "<CbteDesde>15<", "<CbteDesde>17<"));
  tabla.reset();
  const nlohmann::json filas = test::LeerDbf(dir / kArchivoFacturas);
  ASSERT_EQ(filas.size(), 2u) << filas.dump();
  EXPECT_EQ(filas[0]["CBTEDESDE"], "15");
  EXPECT_EQ(filas[1]["CBTEDESDE"], "17");
}

// Puts a numeric locale with "," as decimal separator in force for its life: an installed one, or one built
// with localedef in a temporary folder.
class LocaleConComa {
 public:
  explicit LocaleConComa(const TempDir& dir) {
    // Installed locales come first, since building one needs the localedef tool.
    for (const char* nombre : {"de_DE.UTF-8", "es_AR.UTF-8", "fr_FR.UTF-8"}) {
      if (Usar(nombre)) return;
    }
    test::WriteFile(dir / "coma.src",
                    "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    const std::string comando = "localedef -c -i '" + (dir / "coma.src").string() + "' -f ISO-8859-1 '" +
                                (dir / "coma").string() + "' >/dev/null 2>&1";
    // A result of -1 means that the command could not be started. If localedef itself fails, or is
    // not there, the attempt to use "coma" below fails instead.
    if (std::system(comando.c_str()) == -1) return;
    ::setenv("LOCPATH", dir.Path().c_str(), 1);
    // LOCPATH makes the C library look for locales in the temporary folder, and it is withdrawn at
    // once when the new one cannot be used.
    if (!Usar("coma")) ::unsetenv("LOCPATH");
  }
  // Goes back to "C" and not to whatever was in force before, so it suits a process that runs in
  // "C", as programs do at their start.
  ~LocaleConComa() {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  LocaleConComa(const LocaleConComa&) = delete;
  LocaleConComa& operator=(const LocaleConComa&) = delete;
  bool Activa() const { return activa_; }

 private:
  // A locale that setlocale accepts may still use another separator, so the separator is checked
  // too. One that fails this check stays in force until the next attempt or the destructor.
  bool Usar(const char* nombre) {
    activa_ =
        std::setlocale(LC_NUMERIC, nombre) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    return activa_;
  }
  bool activa_ = false;
};

TEST(TProcesadorFactura, AmountsUseThePointWhateverTheLocale) {
  TempDir dir;
  // Declared after dir, so it is destroyed first and the folder holding a built locale outlives
  // its use.
  const LocaleConComa coma(dir);
  if (!coma.Activa()) GTEST_SKIP() << "no locale with a decimal comma could be set up";
  auto tabla = AbrirTablaFacturas(dir.Folder());
  TProcesadorFactura(*tabla).Procesa(Ok());
  // Under this locale strtod stops at the point, so reading "121.50" with it would give 121, and
  // "0.5" would give 0.
  EXPECT_EQ(tabla->Value(0, tabla->FindField("IMPTOTAL")), FieldValue(121.5));
  EXPECT_EQ(tabla->Value(0, tabla->FindField("IMPTRIB")), FieldValue(0.5));
  // Searches the bytes of the file for the amount as it must be written, padded with blanks on the
  // left and with a point; formatting by the locale would put a comma there.
  EXPECT_NE(test::ReadFile(tabla->FileName()).find("           121.50"), std::string::npos);
}

}  // namespace
}  // namespace ocelar
