// The includes of src/ run one way: each folder includes only folders below it in the order of the layers
// (the program's own folders of src/app among them), and no two sources include each other, directly or
// through others. Read from the #include lines of the sources themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ocelar {
namespace {

namespace fs = std::filesystem;

// Bottom first. A folder includes its own and those of a lower rank; two folders of one rank (the window
// and the command line) include neither the other.
const std::map<std::string, int>& Rangos() {
  static const std::map<std::string, int> rangos{
      {"platform", 0},     {"platform/soap", 1}, {"wsaa", 2},         {"wsfev1", 3},
      {"app/programa", 4}, {"app/sesion", 5},    {"app/consulta", 6}, {"app/resultados", 7},
      {"app/cli", 8},      {"app/gui", 8},       {"app/main", 9},
  };
  return rangos;
}

struct Include {
  std::string fuente;  // the including file, relative to src/
  std::string ruta;    // what it includes, as written
};

// Every quoted include of every source of raiz.
std::vector<Include> Includes(const fs::path& raiz) {
  static const std::regex linea(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  for (const auto& entrada : fs::recursive_directory_iterator(raiz)) {
    const std::string ext = entrada.path().extension().string();
    if (!entrada.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entrada.path());
    std::string texto;
    std::smatch m;
    while (std::getline(in, texto)) {
      if (std::regex_search(texto, m, linea)) {
        includes.push_back({fs::relative(entrada.path(), raiz).generic_string(), m[1].str()});
      }
    }
  }
  return includes;
}

std::string Carpeta(const std::string& ruta) { return fs::path(ruta).parent_path().generic_string(); }

// A.h and A.cpp are one source: src/app/sesion/TLoginInfo.h -> app/sesion/TLoginInfo.
std::string Modulo(const std::string& ruta) {
  return (fs::path(ruta).parent_path() / fs::path(ruta).stem()).generic_string();
}

// The includes that break the order of the layers, one line each.
std::vector<std::string> IncludesHaciaArriba(const std::vector<Include>& includes) {
  std::vector<std::string> fallas;
  for (const Include& i : includes) {
    const std::string desde = Carpeta(i.fuente);
    const std::string hacia = Carpeta(i.ruta);
    const auto rDesde = Rangos().find(desde);
    const auto rHacia = Rangos().find(hacia);
    if (rDesde == Rangos().end()) {
      fallas.push_back(i.fuente + ": folder " + desde + " has no place in the order of the layers");
    } else if (rHacia == Rangos().end()) {
      fallas.push_back(i.fuente + ": includes \"" + i.ruta + "\", of a folder with no place in the order");
    } else if (desde != hacia && rHacia->second >= rDesde->second) {
      fallas.push_back(i.fuente + " (" + desde + ") includes \"" + i.ruta + "\" (" + hacia + ")");
    }
  }
  return fallas;
}

// A chain of sources that comes back to its first, "a -> b -> a"; empty when there is none.
std::string Ciclo(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> aristas;
  for (const Include& i : includes) {
    const std::string desde = Modulo(i.fuente);
    const std::string hacia = Modulo(i.ruta);
    if (desde != hacia) aristas[desde].insert(hacia);
  }
  enum class Estado { Nuevo, EnCamino, Hecho };
  std::map<std::string, Estado> estado;
  std::vector<std::string> camino;
  std::string ciclo;
  auto visitar = [&](const auto& self, const std::string& m) -> bool {
    estado[m] = Estado::EnCamino;
    camino.push_back(m);
    for (const std::string& s : aristas[m]) {
      if (estado[s] == Estado::EnCamino) {
        const auto inicio = std::find(camino.begin(), camino.end(), s);
        for (auto it = inicio; it != camino.end(); ++it) ciclo += *it + " -> ";
        ciclo += s;
        return true;
      }
      if (estado[s] == Estado::Nuevo && self(self, s)) return true;
    }
    camino.pop_back();
    estado[m] = Estado::Hecho;
    return false;
  };
  for (const auto& [m, _] : aristas) {
    if (estado[m] == Estado::Nuevo && visitar(visitar, m)) break;
  }
  return ciclo;
}

std::string Lineas(const std::vector<std::string>& lineas) {
  std::string texto;
  for (const std::string& l : lineas) texto += l + "\n";
  return texto;
}

TEST(DependenciasCarpetas, TheSourcesIncludeOnlyFoldersBelowTheirOwn) {
  const std::vector<Include> includes = Includes(OCELAR_FUENTES);
  ASSERT_GT(includes.size(), 100u) << OCELAR_FUENTES;
  const std::vector<std::string> fallas = IncludesHaciaArriba(includes);
  EXPECT_TRUE(fallas.empty()) << Lineas(fallas);
}

TEST(DependenciasCarpetas, NoTwoSourcesIncludeEachOther) {
  const std::string ciclo = Ciclo(Includes(OCELAR_FUENTES));
  EXPECT_TRUE(ciclo.empty()) << ciclo;
}

// The checks themselves, on a small tree: an include up a layer, one between the window and the command
// line, a folder the order does not know, and a cycle through a third source.
TEST(DependenciasCarpetas, TheChecksFindAnIncludeUpwardAndACycle) {
  const std::vector<Include> arriba{
      {"app/sesion/TLoginInfo.cpp", "app/consulta/TablaFacturas.h"},
      {"app/gui/TForm2.cpp", "app/cli/ContextoCli.h"},
      {"app/nueva/Algo.cpp", "platform/Errors.h"},
      {"app/consulta/TablaFacturas.cpp", "app/programa/CarpetaOcupada.h"},
      {"app/consulta/TablaFacturas.cpp", "app/consulta/TablaFacturas.h"},
  };
  EXPECT_EQ(IncludesHaciaArriba(arriba).size(), 3u) << Lineas(IncludesHaciaArriba(arriba));

  const std::vector<Include> ciclo{
      {"app/sesion/DatosLogin.cpp", "app/sesion/TLoginInfo.h"},
      {"app/sesion/TLoginInfo.cpp", "app/programa/Main.h"},
      {"app/programa/Main.cpp", "app/sesion/DatosLogin.h"},
  };
  EXPECT_EQ(Ciclo(ciclo),
            "app/programa/Main -> app/sesion/DatosLogin -> app/sesion/TLoginInfo -> app/programa/Main");
  EXPECT_EQ(Ciclo({ciclo.begin(), ciclo.end() - 1}), "");
}

}  // namespace
}  // namespace ocelar
