/*
 * Checks the classes that build a login request and read its response, working on literal texts
 * without a server. Requests are filled through setters and compared as one whole string, so
 * element order and the declaration count too. Errors come at two moments: text that is not well
 * formed throws at construction, while a wrong root or wrong content throws only when a value is
 * read. The date format is checked separately under altered locales.
 */
#include "wsaa/uXmlObject.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "platform/Errors.h"

namespace ocelar {
namespace {

TEST(TTicketAcceso, RequestFromTheTemplate) {
  // Pins the template's length, so an accidental edit to it shows up here first.
  EXPECT_EQ(std::string(PlantillaTicketAcceso).size(), 237u);
  TTicketAcceso t(PlantillaTicketAcceso);
  t.UniqueId(17);
  t.service("wsfe");
  t.generationTime(ArmaFechaHora(2011, 1, 19, 12, 0, 0));
  // The last argument is 500 milliseconds, which must not appear in the text.
  t.expirationTime(ArmaFechaHora(2011, 1, 20, 12, 0, 0, 500));
  EXPECT_EQ(
      t.XMLContent(),
      "<?xml version=\"1.0\"?><loginTicketRequest version=\"1.0\"><header><uniqueId>17</uniqueId>"
      "<generationTime>2011-01-19T12:00:00-03:00</generationTime><expirationTime>2011-01-20T12:00:00-03:00"
      "</expirationTime></header><service>wsfe</service></loginTicketRequest>");
  EXPECT_EQ(t.UniqueId(), 17);
  EXPECT_EQ(t.service(), "wsfe");
  // A second assignment replaces the element's text instead of adding another element, and
  // negative numbers are kept.
  t.UniqueId(-5);
  EXPECT_EQ(t.UniqueId(), -5);
}

TEST(TTicketAcceso, DeclarationVersionIsSetWhateverTheTextHad) {
  TTicketAcceso conOtra("<?xml version=\"1.1\" encoding=\"UTF-8\"?><loginTicketRequest/>");
  EXPECT_EQ(conOtra.XMLContent(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><loginTicketRequest/>");
  // Empty text is accepted: the root is created with its declaration when the first value is set.
  TTicketAcceso vacio("");
  vacio.service("wsfe");
  EXPECT_EQ(vacio.XMLContent(),
            "<?xml version=\"1.0\"?><loginTicketRequest><service>wsfe</service></loginTicketRequest>");
}

TEST(TTicketAcceso, UniqueIdReadsZeroUnlessTheTextIsAWholeNumber) {
  // Nothing here throws. Trailing letters, a leading space and a number too large for 32 bits all
  // read as 0, so 0 does not tell a bad value from a real zero.
  for (const char* texto : {"", "abc", "12abc", " 12", "99999999999"}) {
    SCOPED_TRACE(texto);
    TTicketAcceso t(std::string("<loginTicketRequest><header><uniqueId>") + texto +
                    "</uniqueId></header></loginTicketRequest>");
    EXPECT_EQ(t.UniqueId(), 0);
  }
}

// Indented as a real answer would be, so the line breaks and spaces between elements must not
// disturb the lookup.
constexpr const char* kRespuesta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<loginTicketResponse version=\"1.0\">\n"
    "    <header>\n        <source>CN=wsaahomo</source>\n        <uniqueId>838954125</uniqueId>\n"
    "    </header>\n    <credentials>\n        <token>PD94bWwg+/=</token>\n        <sign>c2lnbg==</sign>\n"
    "    </credentials>\n</loginTicketResponse>\n";

TEST(TRespTicketAcceso, ReadsTokenAndSignByTheDocumentRules) {
  struct Caso {
    const char* nombre;
    std::string texto;
    std::string token;  // expected token, or the XmlError message when error is set
    std::string sign;
    bool error = false;
  };
  const std::vector<Caso> casos = {
      {"response as WSAA sends it", kRespuesta, "PD94bWwg+/=", "c2lnbg=="},
      {"escapes and character data",
       "<loginTicketResponse><credentials><token>a&amp;b&lt;</token>"
       "<sign><![CDATA[x<y]]></sign></credentials></loginTicketResponse>",
       "a&b<", "x<y"},
      {"credentials without token",
       "<loginTicketResponse><credentials><sign>s</sign></credentials>"
       "</loginTicketResponse>",
       "", "s"},
      {"no credentials", "<loginTicketResponse/>", "", ""},
      {"empty text", "", "", ""},
      {"blank text", " \r\n", "", ""},
      {"other root", "<loginTicketRequest><credentials><token>t</token></credentials></loginTicketRequest>",
       "Node \"loginTicketResponse\" not found", "", true},
      {"prefixed root is another name", "<a:loginTicketResponse xmlns:a=\"urn:a\"/>",
       "Node \"loginTicketResponse\" not found", "", true},
      {"token holding elements",
       "<loginTicketResponse><credentials><token><b>t</b></token></credentials>"
       "</loginTicketResponse>",
       "Element \"token\" does not contain a single text node", "", true},
      {"token holding text and an element",
       "<loginTicketResponse><credentials><token>t<b/></token></credentials>"
       "</loginTicketResponse>",
       "Element \"token\" does not contain a single text node", "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Built outside the try block because even the error rows are well formed; their failure
    // belongs to the call to token.
    TRespTicketAcceso r(c.texto);
    if (c.error) {
      try {
        r.token();
        ADD_FAILURE() << "no error";
      } catch (const XmlError& e) {
        EXPECT_EQ(std::string(e.what()), c.token);
      }
    } else {
      EXPECT_EQ(r.token(), c.token);
      EXPECT_EQ(r.sign(), c.sign);
    }
  }
}

TEST(TRespTicketAcceso, MissingElementsAreAddedToTheDocumentInMemory) {
  TRespTicketAcceso r("<loginTicketResponse><credentials/></loginTicketResponse>");
  // Reading has a side effect: the missing token element is created empty. No sign element
  // appears, because sign was not called.
  EXPECT_EQ(r.token(), "");
  EXPECT_EQ(
      r.XMLContent(),
      "<?xml "
      "version=\"1.0\"?><loginTicketResponse><credentials><token/></credentials></loginTicketResponse>");
}

TEST(TXmlObject, TextThatIsNotWellFormedFailsAtConstruction) {
  // In turn: an unclosed element, a mismatched end, bare text, text after the root, a repeated
  // attribute, two roots, and a comment without a root. Empty or blank text is not among them, as
  // it is accepted.
  for (const char* texto :
       {"<a>", "<a></b>", "texto", "<a/>texto", "<a><b x='1' x='2'/></a>", "<a/><b/>", "<!-- solo -->"}) {
    SCOPED_TRACE(texto);
    EXPECT_THROW(TRespTicketAcceso r(texto), XmlError);
  }
}

TEST(TXmlObject, BuscaNodoFromAStartElementAndWithNone) {
  TXmlObject x("<r><a><b>1</b></a></r>");
  const pugi::xml_node a = x.BuscaNodo("r.a");
  EXPECT_STREQ(x.BuscaNodo(a, "b").text().get(), "1");
  // A null start node gives a null result; the search does not fall back to the document root.
  EXPECT_FALSE(x.BuscaNodo(pugi::xml_node(), "b"));
  // An empty step between two dots is an error, not a step to skip.
  EXPECT_THROW(x.BuscaNodo("r..b"), XmlError);
}

// Grouping and a comma for the decimal point in the C++ global locale.
struct SeparadoresRaros : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits, so a year written through a stream with this locale would come out as
  // 2.011.
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormatoFecha, FixedFormFractionDroppedWhateverTheLocale) {
  struct Caso {
    FechaHora fecha;
    const char* texto;
  };
  // Fractions are cut, not rounded: 23:59:59.999 on the last day of 1999 stays in 1999. The last
  // row steps back twelve hours across midnight.
  const std::vector<Caso> casos = {
      {ArmaFechaHora(2011, 1, 19, 12, 0, 0, 900), "2011-01-19T12:00:00-03:00"},
      {ArmaFechaHora(1999, 12, 31, 23, 59, 59, 999), "1999-12-31T23:59:59-03:00"},
      {ArmaFechaHora(2024, 2, 29, 0, 0, 0), "2024-02-29T00:00:00-03:00"},
      {ArmaFechaHora(2011, 1, 20, 0, 0, 0) - std::chrono::hours(12), "2011-01-19T12:00:00-03:00"},
  };
  // The locale owns the facet and deletes it, so there is no matching delete. Both locales are
  // process-wide and are restored after the loop; the checks use EXPECT, which does not return
  // early and skip that.
  const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new SeparadoresRaros));
  std::setlocale(LC_ALL, "C.UTF-8");
  for (const Caso& c : casos) EXPECT_EQ(FormatoFecha(c.fecha), c.texto);
  std::locale::global(antes);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace ocelar
