// The settings table against what reads it and what documents it: a settings file without [Servicios] gives
// the table's defaults, and the README, the guide and the man page give the table's keys, defaults and
// ranges, read from the documents themselves, so that a default or a range changed in one place alone fails.
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AjustesIni.h"
#include "platform/IniFile.h"
#include "platform/SeguridadTlsBaja.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

// Strips blanks and tabs from both ends. For " `CA` " the first kept index is 1 and the last 4, so
// 4 - 1 + 1 = 4 characters remain; a text of blanks alone gives "".
std::string Recortado(const std::string& texto) {
  const std::size_t a = texto.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return texto.substr(a, texto.find_last_not_of(" \t") - a + 1);
}

std::string Documento(const std::string& relativo) {
  // The documents are reached two folders above what DataPath gives, so relativo counts from
  // there.
  return test::ReadFile(test::DataPath("../../" + relativo));
}

// The rows of the first Markdown table after `desde`: each key in backticks of the first column with the
// text of the other columns.
std::map<std::string, std::vector<std::string>> TablaMarkdown(const std::string& texto,
                                                              const std::string& desde) {
  // An empty map means either that desde is not in the text or that no row follows it; the tests
  // stop on it with an ASSERT before looking up any key.
  std::map<std::string, std::vector<std::string>> tabla;
  const std::size_t inicio = texto.find(desde);
  if (inicio == std::string::npos) return tabla;
  std::istringstream in(texto.substr(inicio));
  bool enTabla = false;
  for (std::string linea; std::getline(in, linea);) {
    // Only a line that starts with a bar, a blank and a backtick is a row. Before the table this
    // skips prose, the heading row and the dashes; after the first row, any other line ends the
    // table, so a later table is not mixed in.
    if (linea.rfind("| `", 0) != 0) {
      if (enTabla) break;
      continue;
    }
    enTabla = true;
    std::vector<std::string> columnas;
    // Starts past the leading bar and takes the text between each two bars: "| `A` | 60 | x |"
    // gives "`A`", "60" and "x". Every bar divides, so one written inside a cell would split it.
    for (std::size_t a = 1, b = linea.find('|', 1); b != std::string::npos; a = b + 1, b = linea.find('|', a))
      columnas.push_back(Recortado(linea.substr(a, b - a)));
    const std::string claves = columnas.front();
    // With the keys removed, index 0 is the column beside them, which is how the tests count: in
    // the README 0 is the default and 1 the meaning.
    columnas.erase(columnas.begin());
    // A cell may name several keys, as in "`WSAAHomo`, `WSAAProd`"; each gets its own entry with
    // the same columns.
    for (std::size_t a = claves.find('`'); a != std::string::npos; a = claves.find('`', a + 1)) {
      const std::size_t b = claves.find('`', a + 1);
      tabla[claves.substr(a + 1, b - a - 1)] = columnas;
      // Goes on from the closing backtick. Otherwise that one would be taken for an opening one,
      // and the comma between two names for a key.
      a = b;
    }
  }
  return tabla;
}

// The KEY=value lines of an example settings file's indented section, e.g. "    [Servicios]".
std::map<std::string, std::string> Ejemplo(const std::string& texto, const std::string& seccion) {
  std::map<std::string, std::string> ejemplo;
  const std::string cabecera = "    [" + seccion + "]\n";
  const std::size_t inicio = texto.find(cabecera);
  if (inicio == std::string::npos) return ejemplo;
  std::istringstream in(texto.substr(inicio + cabecera.size()));
  // The section lasts while lines keep the four-blank indentation of a Markdown code block, so an
  // empty line ends it.
  for (std::string linea; std::getline(in, linea) && linea.rfind("    ", 0) == 0;) {
    // The key is trimmed but the value is not, so a blank after a value in the document makes the
    // comparison with the default fail. A line without an equals sign becomes a key itself, since
    // npos + 1 wraps to 0 for the value, and the README test then reports it as unknown.
    const std::size_t igual = linea.find('=');
    ejemplo[Recortado(linea.substr(0, igual))] = linea.substr(igual + 1);
  }
  return ejemplo;
}

bool Contiene(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

// The paragraph (between blank lines) that holds frase; empty when none does.
std::string Parrafo(const std::string& texto, const std::string& frase) {
  const std::size_t en = texto.find(frase);
  if (en == std::string::npos) return "";
  const std::size_t antes = texto.rfind("\n\n", en);
  // Skips the two line ends of the blank line, or starts at 0 when the phrase is in the first
  // paragraph.
  const std::size_t inicio = antes == std::string::npos ? 0 : antes + 2;
  // In the last paragraph find gives npos, and the length left after the subtraction still reaches
  // the end of the text.
  return texto.substr(inicio, texto.find("\n\n", en) - inicio);
}

// Every key of [Servicios] whose values are bounded is named in the paragraph that says they are refused.
void NombraCadaRechazo(const std::string& parrafo) {
  // An ASSERT leaves only this function, not the test that called it; it saves one failure per key
  // when the phrase itself is gone.
  ASSERT_FALSE(parrafo.empty()) << "the paragraph of the refusals";
  for (const AjusteIni& ajuste : kAjustesIni) {
    // Texto keys take any value, so they have no refusal to document. The backticks in the search
    // keep a short key from matching inside a longer word.
    if (ajuste.seccion == kSeccionServicios && ajuste.valores != ValoresAjuste::Texto) {
      EXPECT_TRUE(Contiene(parrafo, "`" + std::string(ajuste.clave) + "`"))
          << ajuste.clave << " in: " << parrafo;
    }
  }
}

// Each setting as the file would write it; the TLS rule as the text it is read from when left empty.
std::map<std::string, std::string> ComoEnElArchivo(const ConfiguracionServicios& s) {
  // Every [Servicios] key of the settings table needs an entry here, since the tests look each one
  // up. Numbers become text so that they compare with the table's defaults. The TLS rule gives ""
  // when it equals the rule for an empty value; otherwise it gives a text that fails the
  // comparison and says why.
  return {
      {"WSAAHomo", s.WSAAHomo},
      {"WSAAProd", s.WSAAProd},
      {"WSWHomo", s.WSWHomo},
      {"WSWProd", s.WSWProd},
      {"CA", s.CA},
      {"OpenSSL", s.OpenSSL},
      {"Timeout", std::to_string(s.Timeout)},
      {"Conexiones", std::to_string(s.Conexiones)},
      {"Reintentos", std::to_string(s.Reintentos)},
      {"TLSSeguridadBaja",
       s.TLSSeguridadBaja == LeerSeguridadTlsBaja("") ? "" : "(not the empty value's rule)"},
  };
}

// Goes through the settings table and compares each default with four places: the settings read,
// the settings as constructed, the README's table and its example. The loops after it go the other
// way and catch keys that only the README has.
TEST(ConfiguracionServicios, WithoutTheSectionEverySettingIsTheTableDefaultTheReadmeGives) {
  const std::string readme = Documento("README.md");
  const auto tabla = TablaMarkdown(readme, "Section `Servicios`");
  ASSERT_FALSE(tabla.empty()) << "the README's settings table";
  const std::map<std::string, std::string> ejemplo = Ejemplo(readme, "Servicios");

  test::TempDir dir;
  // The file exists and has another section, so the defaults come from the missing [Servicios] and
  // not from a missing file.
  test::WriteFile(dir / "Ocelar.ini", "[Validacion]\nCUIT=20111111112\nHOMO=1\n");
  const ConfiguracionServicios s = ConfiguracionServicios::Leer(IniFile((dir / "Ocelar.ini").string()));
  EXPECT_EQ(s.ValorRechazado, "");
  const std::map<std::string, std::string> leido = ComoEnElArchivo(s);

  std::set<std::string> delaTabla;
  for (const AjusteIni& ajuste : kAjustesIni) {
    if (ajuste.seccion != kSeccionServicios) continue;
    const std::string clave(ajuste.clave);
    SCOPED_TRACE(clave);
    delaTabla.insert(clave);
    const auto valor = leido.find(clave);
    // An ASSERT, because the iterator is used on the next line.
    ASSERT_NE(valor, leido.end()) << "a key of the settings table that this test does not read";
    EXPECT_EQ(valor->second, ajuste.predeterminado) << "read without the section";
    // Also checks the struct's own starting values, which are what code sees when it has not read
    // a file.
    EXPECT_EQ(ComoEnElArchivo(ConfiguracionServicios{}).at(clave), ajuste.predeterminado)
        << "the settings before any file is read";

    const auto fila = tabla.find(clave);
    ASSERT_NE(fila, tabla.end()) << "missing from the README's table";
    ASSERT_GE(fila->second.size(), 2u);
    const std::string& porDefecto = fila->second[0];
    const std::string& significado = fila->second[1];
    // The README's column does not spell out the hosts, so the example must hold them; there they
    // are compared with the table's defaults further down.
    if (ajuste.valores == ValoresAjuste::Servidor) {
      EXPECT_EQ(porDefecto, "AFIP's hosts");
      ASSERT_TRUE(ejemplo.count(clave)) << "the example file gives the host";
    } else if (ajuste.predeterminado.empty()) {
      EXPECT_EQ(porDefecto, "empty");
    } else {
      EXPECT_EQ(porDefecto, ajuste.predeterminado);
    }
    if (ajuste.valores == ValoresAjuste::Entero) {
      // rfind from position 0 matches only at the start of the cell: a minimum of 1 and a maximum
      // of 16 need it to begin with "1 to 16".
      EXPECT_EQ(significado.rfind(std::to_string(ajuste.minimo) + " to " + std::to_string(ajuste.maximo), 0),
                0u)
          << significado;
    }
    for (const std::string_view opcion : ajuste.opciones) {
      // An empty option has no quoted name to look for.
      if (!opcion.empty()) {
        EXPECT_TRUE(Contiene(significado, "\"" + std::string(opcion) + "\"")) << significado;
      }
    }
    // The example file above the table shows the defaults too.
    if (ejemplo.count(clave)) {
      EXPECT_EQ(ejemplo.at(clave), ajuste.predeterminado) << "in the example file";
    }
  }
  // A key renamed or removed in the program but left in the README passes the loop above; it is
  // caught here.
  for (const auto& [clave, columnas] : tabla)
    EXPECT_TRUE(delaTabla.count(clave)) << clave << " is in the README's table and not in the settings table";
  for (const auto& [clave, valor] : ejemplo)
    EXPECT_TRUE(delaTabla.count(clave))
        << clave << " is in the README's example and not in the settings table";
  // Only the names are checked in this section, not the values the example gives them.
  for (const auto& [clave, valor] : Ejemplo(readme, "Validacion")) {
    EXPECT_NE(BuscarAjuste(kSeccionValidacion, clave), nullptr) << clave << " of the README's example";
  }
  // The README quotes the start of the refusal as the program writes it.
  EXPECT_TRUE(
      Contiene(readme, "(\"El valor Timeout de la sección [Servicios] de Ocelar.ini debe ser …; dice: …\")"));
  NombraCadaRechazo(Parrafo(readme, "is refused by name"));
  // Ties the sentence quoted in the README to the text RechazoDe builds; the value "x" plays no
  // part, as only the start is compared.
  EXPECT_EQ(RechazoDe(Ajuste(kSeccionServicios, "Timeout"), "x")
                .rfind("El valor Timeout de la sección [Servicios] de Ocelar.ini debe ser ", 0),
            0u);
}

// What the Spanish documents must say of a key: its range and its default as they write them.
std::vector<std::string> DichoEnCastellano(const AjusteIni& ajuste) {
  // Each piece is looked for by itself, so the documents may put them in any order. An empty list
  // asks only that the key be there.
  std::vector<std::string> dicho;
  switch (ajuste.valores) {
    case ValoresAjuste::Entero:
      dicho.push_back("de " + std::to_string(ajuste.minimo) + " a " + std::to_string(ajuste.maximo));
      dicho.push_back(std::string(ajuste.predeterminado) + " si falta");
      break;
    case ValoresAjuste::Opcion:
      // An option 2 is looked for as "2`:", the end of a name in backticks followed by a colon, so
      // that a bare 2 elsewhere in the text does not count.
      for (const std::string_view opcion : ajuste.opciones)
        if (!opcion.empty()) dicho.push_back(std::string(opcion) + "`:");
      break;
    case ValoresAjuste::Servidor:
      dicho.push_back("los de AFIP");
      break;
    case ValoresAjuste::Texto:
    case ValoresAjuste::Cuit:
      // Only [Servicios] keys have to state an empty default; for the other sections no text is
      // required.
      if (ajuste.seccion == kSeccionServicios && ajuste.predeterminado.empty()) dicho.push_back("vacío");
      break;
  }
  return dicho;
}

TEST(ConfiguracionServicios, TheGuideGivesEveryKeyOfTheTableWithItsDefaultAndRange) {
  const std::string guia = Documento("docs/guia.md");
  const auto tabla = TablaMarkdown(guia, "## El archivo Ocelar.ini");
  ASSERT_FALSE(tabla.empty()) << "the guide's settings table";
  const std::map<std::string, std::string> ejemplo = Ejemplo(guia, "Servicios");
  // No filter by section, unlike the README test: the guide's one table must hold every key of the
  // settings table.
  for (const AjusteIni& ajuste : kAjustesIni) {
    const std::string clave(ajuste.clave);
    SCOPED_TRACE(clave);
    const auto fila = tabla.find(clave);
    ASSERT_NE(fila, tabla.end()) << "missing from the guide's table";
    // Range and default are both looked for in the first column beside the key.
    for (const std::string& parte : DichoEnCastellano(ajuste))
      EXPECT_TRUE(Contiene(fila->second.at(0), parte)) << "«" << parte << "» in: " << fila->second.at(0);
    if (ejemplo.count(clave)) {
      EXPECT_EQ(ejemplo.at(clave), ajuste.predeterminado) << "in the example file";
    }
  }
  NombraCadaRechazo(Parrafo(guia, "se rechaza con su nombre"));
  for (const auto& [clave, columnas] : tabla) {
    bool conocida = false;
    // Compares the key alone, so it does not show whether the guide puts it under the right
    // section.
    for (const AjusteIni& ajuste : kAjustesIni) conocida = conocida || ajuste.clave == clave;
    EXPECT_TRUE(conocida) << clave << " is in the guide's table and not in the settings table";
  }
}

// The man page writes each key in bold (".B Timeout") and what it is in the text up to the next bold word.
TEST(ConfiguracionServicios, TheManPageGivesEveryKeyOfTheTableWithItsDefaultAndRange) {
  const std::string pagina = Documento("packaging/man/ocelar-cli.1");
  const std::size_t inicio = pagina.find(".SH CONFIGURACIÓN");
  ASSERT_NE(inicio, std::string::npos);
  // Cuts out this section up to the next heading, or to the end of the page when it is the last,
  // so a bold word elsewhere cannot stand for a setting.
  const std::string seccion = pagina.substr(inicio, pagina.find("\n.SH ", inicio + 1) - inicio);
  for (const AjusteIni& ajuste : kAjustesIni) {
    const std::string clave(ajuste.clave);
    SCOPED_TRACE(clave);
    std::size_t negrita = std::string::npos;
    // a is the line end before ".B ", so a + 4 is where the names begin. One bold line may hold
    // several, divided by commas, and whole names are compared so that CA is not found inside
    // another word.
    for (std::size_t a = seccion.find("\n.B "); a != std::string::npos; a = seccion.find("\n.B ", a + 1)) {
      const std::string linea = seccion.substr(a + 4, seccion.find('\n', a + 1) - a - 4);
      std::istringstream nombres(linea);
      for (std::string nombre; std::getline(nombres, nombre, ',');)
        if (Recortado(nombre) == clave) negrita = a;
      if (negrita != std::string::npos) break;
    }
    ASSERT_NE(negrita, std::string::npos) << "missing from the man page's settings";
    // The description starts at the end of the bold line and runs to the next bold one; a range
    // given under a different key therefore does not count.
    const std::size_t texto = seccion.find('\n', negrita + 1);
    std::string dicho = seccion.substr(texto, seccion.find("\n.B ", texto) - texto);
    // Backticks go from both sides, because the pieces are written for Markdown: "2`:" is looked
    // for as "2:" here.
    std::erase(dicho, '`');
    for (std::string parte : DichoEnCastellano(ajuste)) {
      std::erase(parte, '`');
      if (ajuste.valores == ValoresAjuste::Servidor) continue;  // the man page says only "los servidores"
      EXPECT_TRUE(Contiene(dicho, parte)) << "«" << parte << "» in:" << dicho;
    }
  }
}

// Every key whose values are bounded refuses any other by its name, its section and what it must be, and the
// default stands in; an empty value is the default, with nothing refused.
TEST(ConfiguracionServicios, AValueAKeyDoesNotTakeIsRefusedByName) {
  struct Caso {
    const char* linea;
    bool tomado;
  };
  test::TempDir dir;
  // The cases stand at the edges. Ports 0 and 65536 lie just outside 1 to 65535; Conexiones takes
  // 16 and not 17; "60s" must be refused whole and not read as 60. An IPv6 address needs its
  // brackets closed and then either nothing or a colon with a port, so "[::1]" is taken while
  // "[::1]x" and "[::1]:" are not.
  for (const Caso& c : {
           Caso{"WSWHomo=127.0.0.1:8443", true},
           Caso{"WSWHomo=localhost", true},
           Caso{"WSWHomo=[::1]:8443", true},
           Caso{"WSWHomo=servicios1.afip.gov.ar:443", true},
           Caso{"WSWHomo=", true},
           Caso{"WSWHomo=https://wswhomo.afip.gov.ar", false},
           Caso{"WSWHomo=wswhomo.afip.gov.ar/wsfev1", false},
           Caso{"WSAAProd=wsaa.afip.gov.ar:0", false},
           Caso{"WSAAProd=wsaa.afip.gov.ar:65536", false},
           Caso{"WSAAProd=wsaa.afip.gov.ar:", false},
           Caso{"WSAAHomo=usuario@wsaahomo.afip.gov.ar", false},
           Caso{"WSWProd=\"servicios1 .afip.gov.ar\"", false},
           Caso{"WSWProd=[::1", false},
           Caso{"WSWProd=[::1]", true},
           Caso{"WSWProd=[::1]x", false},
           Caso{"WSWProd=[::1]:", false},
           Caso{"WSWProd=localhost:80:90", false},
           Caso{"Timeout=3600", true},
           Caso{"Timeout=0", false},
           Caso{"Timeout=60s", false},
           Caso{"Conexiones=16", true},
           Caso{"Conexiones=17", false},
           Caso{"Reintentos=0", true},
           Caso{"Reintentos=-1", false},
           Caso{"TLSSeguridadBaja=2", true},
           Caso{"TLSSeguridadBaja=3", false},
           Caso{"CA=cualquier cosa", true},
       }) {
    SCOPED_TRACE(c.linea);
    // The file is written anew for each case with a single setting, so a refusal can only concern
    // that key.
    test::WriteFile(dir / "Ocelar.ini", std::string("[Servicios]\n") + c.linea + "\n");
    const ConfiguracionServicios s = ConfiguracionServicios::Leer(IniFile((dir / "Ocelar.ini").string()));
    if (c.tomado) {
      EXPECT_EQ(s.ValorRechazado, "");
      EXPECT_TRUE(s.Rechazos.empty());
      continue;
    }
    const std::string linea = c.linea;
    const std::string clave = linea.substr(0, linea.find('='));
    // The result is dereferenced at once, so a refused case must name a key that the settings
    // table has.
    const AjusteIni& ajuste = *BuscarAjuste(kSeccionServicios, clave);
    // The end of the message is compared with what ReadString returns and not with the raw line,
    // so the expected text follows IniFile's own treatment of blanks and quotes.
    EXPECT_EQ(
        s.ValorRechazado,
        "El valor " + clave + " de la sección [Servicios] de Ocelar.ini debe ser " + DebeSer(ajuste) +
            "; dice: " + IniFile((dir / "Ocelar.ini").string()).ReadString(kSeccionServicios, clave, ""));
    // Stops here on any other count, since the next line reads the first entry; it also shows that
    // one bad value is recorded once.
    ASSERT_EQ(s.Rechazos.size(), 1u);
    EXPECT_EQ(s.Rechazos[0].first, clave);
    // A refused value does not stop the reading: Leer still returns settings that can be used,
    // with the refusal kept beside them.
    EXPECT_EQ(ComoEnElArchivo(s).at(clave), ajuste.predeterminado) << "the default stands in";
  }
}

}  // namespace
}  // namespace ocelar
