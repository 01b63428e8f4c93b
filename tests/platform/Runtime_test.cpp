// The service settings a program folder gets when its settings file has no section [Servicios]: the defaults
// the README documents, read from the README itself, so that a default changed in one place alone fails.
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/IniFile.h"
#include "platform/SeguridadTlsBaja.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

std::string Recortado(const std::string& texto) {
  const std::size_t a = texto.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return texto.substr(a, texto.find_last_not_of(" \t") - a + 1);
}

// The README's rows of the settings table of section Servicios: each key of the first column with the
// second column's text.
std::map<std::string, std::string> TablaDelReadme(const std::string& readme) {
  std::map<std::string, std::string> tabla;
  std::istringstream in(readme.substr(readme.find("Section `Servicios`")));
  bool enTabla = false;
  for (std::string linea; std::getline(in, linea);) {
    if (linea.rfind("| `", 0) != 0) {
      if (enTabla) break;
      continue;
    }
    enTabla = true;
    const std::size_t segunda = linea.find('|', 1), tercera = linea.find('|', segunda + 1);
    const std::string claves = linea.substr(1, segunda - 1);
    const std::string valor = Recortado(linea.substr(segunda + 1, tercera - segunda - 1));
    for (std::size_t a = claves.find('`'); a != std::string::npos; a = claves.find('`', a + 1)) {
      const std::size_t b = claves.find('`', a + 1);
      tabla[claves.substr(a + 1, b - a - 1)] = valor;
      a = b;
    }
  }
  return tabla;
}

// The README's example settings file: the KEY=value lines of its indented section [Servicios].
std::map<std::string, std::string> EjemploDelReadme(const std::string& readme) {
  std::map<std::string, std::string> ejemplo;
  std::istringstream in(readme.substr(readme.find("    [Servicios]\n") + 16));
  for (std::string linea; std::getline(in, linea) && linea.rfind("    ", 0) == 0;) {
    const std::size_t igual = linea.find('=');
    ejemplo[Recortado(linea.substr(0, igual))] = linea.substr(igual + 1);
  }
  return ejemplo;
}

TEST(ConfiguracionServicios, WithoutTheSectionEverySettingIsTheDefaultTheReadmeGives) {
  const std::string readme = test::ReadFile(test::DataPath("../../README.md"));
  ASSERT_NE(readme.find("Section `Servicios`"), std::string::npos) << "the README's settings table";
  const std::map<std::string, std::string> tabla = TablaDelReadme(readme);
  const std::map<std::string, std::string> ejemplo = EjemploDelReadme(readme);

  test::TempDir dir;
  test::WriteFile(dir / "Ocelar.ini", "[Validacion]\nCUIT=20111111112\nHOMO=1\n");
  const ConfiguracionServicios s = ConfiguracionServicios::Leer(IniFile((dir / "Ocelar.ini").string()));
  EXPECT_EQ(s.ValorRechazado, "");
  // Each setting as the file would write it; the TLS rule as the text it is read from when left empty.
  const std::map<std::string, std::string> leido{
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

  std::set<std::string> enTabla;
  for (const auto& [clave, porDefecto] : tabla) {
    SCOPED_TRACE(clave);
    enTabla.insert(clave);
    const auto valor = leido.find(clave);
    ASSERT_NE(valor, leido.end()) << "a setting of the README's table that this test does not know";
    if (porDefecto == "empty") {
      EXPECT_EQ(valor->second, "");
    } else if (porDefecto == "AFIP's hosts") {
      ASSERT_TRUE(ejemplo.count(clave)) << "the example file gives the host";
      EXPECT_EQ(valor->second, ejemplo.at(clave));
      EXPECT_TRUE(valor->second.ends_with(".afip.gov.ar")) << valor->second;
    } else {
      EXPECT_EQ(valor->second, porDefecto);
    }
    // The example file above the table shows the defaults too.
    if (ejemplo.count(clave)) {
      EXPECT_EQ(ejemplo.at(clave), valor->second) << "in the example file";
    }
  }
  for (const auto& [clave, valor] : leido)
    EXPECT_TRUE(enTabla.count(clave)) << clave << " is missing from the README's table";
}

}  // namespace
}  // namespace ocelar
