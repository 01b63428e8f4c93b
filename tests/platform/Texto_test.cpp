// Trimming with each format's set of blanks, and names compared without regard to ASCII case whatever the
// locale.
#include "platform/Texto.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DbfTable.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/Runtime.h"
#include "platform/SeguridadTlsBaja.h"
#include "support/TempDir.h"
#include "support/VariableTemporal.h"

namespace ocelar {
namespace {

using namespace std::string_view_literals;

TEST(Recortar, RemovesOnlyTheBlanksOfItsSetAtTheEnds) {
  struct Caso {
    std::string_view texto, blancos, ambos, derecha;
  };
  const Caso casos[] = {
      {" \t a b \r\n"sv, kBlancosXml, "a b"sv, " \t a b"sv},
      {"\v a \v"sv, kBlancosXml, "\v a \v"sv, "\v a \v"sv},  // a vertical tab is no XML whitespace
      {" \tclave = x\t "sv, kBlancosIni, "clave = x"sv, " \tclave = x"sv},
      {"\r\n x \r\n"sv, kBlancosIni, "\r\n x \r\n"sv, "\r\n x \r\n"sv},
      {"  ABC \0\0"sv, kBlancosDbf, "ABC"sv, "  ABC"sv},
      {"\x01\x1f 20-1 \x7f\x20\x00"sv, kBlancosYControles, "20-1 \x7f"sv, "\x01\x1f 20-1 \x7f"sv},
      {" \t\r\n"sv, kBlancosXml, ""sv, ""sv},
      {""sv, kBlancosYControles, ""sv, ""sv},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto));
    EXPECT_EQ(Recortar(c.texto, c.blancos), c.ambos);
    EXPECT_EQ(RecortarDerecha(c.texto, c.blancos), c.derecha);
  }
  EXPECT_EQ(Recortar("\t 5 \n"), "5");  // blanks and control characters unless told
}

// The process in a Turkish locale, whose toupper leaves 'i' as it is and whose tolower leaves 'I': the one
// installed, else one made for the test with localedef from the system's locale sources (Debian's
// "locales"). The C locale comes back at the end.
class LocaleTurco {
 public:
  LocaleTurco() {
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr) return;
    if (!std::filesystem::exists("/usr/share/i18n/locales/tr_TR")) return;
    RunProcess({"localedef", "-i", "tr_TR", "-f", "UTF-8", (carpeta_ / "tr_TR.UTF-8").string()});
    ruta_.emplace("LOCPATH", carpeta_.Path().string());
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
  }
  ~LocaleTurco() { std::setlocale(LC_ALL, "C"); }
  LocaleTurco(const LocaleTurco&) = delete;
  LocaleTurco& operator=(const LocaleTurco&) = delete;

  bool Activa() const { return std::string_view(std::setlocale(LC_ALL, nullptr)).starts_with("tr_TR"); }

 private:
  test::TempDir carpeta_;
  std::optional<test::VariableTemporal> ruta_;
};

TEST(EqualsNoCase, NamesMatchAsInEnglishInATurkishLocale) {
  LocaleTurco turco;
  if (!turco.Activa())
    GTEST_SKIP()
        << "no Turkish locale (tr_TR.UTF-8) is installed and none could be made: localedef needs the "
           "sources of Debian's package locales";
  EXPECT_TRUE(EqualsNoCase("DocTipo", "DOCTIPO"));
  EXPECT_TRUE(EqualsNoCase("servicios", "SERVICIOS"));
  EXPECT_FALSE(EqualsNoCase("DocTipo", "DOCTIPOS"));
  EXPECT_EQ(MayusculaAscii('i'), 'I');
  EXPECT_EQ(MinusculaAscii('I'), 'i');

  // A table's column names, the settings file's names and AFIP's host names in capitals.
  test::TempDir dir;
  const auto tabla = DbfTable::Create((dir / "T.DBF").string(), {{"DocTipo", FieldType::Integer, 3}});
  EXPECT_EQ(tabla->Field(0).name, "DOCTIPO");
  EXPECT_EQ(tabla->FindField("doctipo"), 0);
  test::WriteFile(dir / "Ocelar.ini", "[SERVICIOS]\nCONEXIONES=3\nWSWHOMO=127.0.0.1:4433\n");
  const ConfiguracionServicios s = ConfiguracionServicios::Leer(IniFile((dir / "Ocelar.ini").string()));
  EXPECT_EQ(s.Conexiones, 3);
  EXPECT_EQ(s.WSWHomo, "127.0.0.1:4433");
  EXPECT_TRUE(BajaSeguridadTls(SeguridadTlsBaja::Automatica, "WSAA.AFIP.GOV.AR"));
}

}  // namespace
}  // namespace ocelar
