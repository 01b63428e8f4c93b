// The codes the simulated WSFEv1 answers are the ones the README's table and the user guide's list explain,
// no more and no fewer.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "simulador/Wsfev1Codigos.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

std::set<int> DelSimulador() {
  std::set<int> r;
  for (const auto& a : sim::codigos::TablaCodigos()) r.insert(a.Code);
  return r;
}

// The lines of a document from the heading `desde` to the next heading of the same level or above.
std::vector<std::string> Seccion(const std::string& documento, const std::string& desde) {
  std::istringstream in(ReadFile(DataPath("../..") / documento));
  const std::size_t nivel = desde.find(' ');
  std::vector<std::string> r;
  bool dentro = false;
  for (std::string linea; std::getline(in, linea);) {
    if (linea == desde) {
      dentro = true;
      continue;
    }
    if (dentro && linea.rfind('#', 0) == 0 && linea.find(' ') <= nivel) break;
    if (dentro) r.push_back(linea);
  }
  EXPECT_TRUE(dentro) << documento << " has no heading " << desde;
  return r;
}

// Every number of three to five digits in texto.
void Codigos(const std::string& texto, std::set<int>& r) {
  static const std::regex numero(R"(\b\d{3,5}\b)");
  for (auto it = std::sregex_iterator(texto.begin(), texto.end(), numero); it != std::sregex_iterator(); ++it)
    r.insert(std::stoi(it->str()));
}

TEST(Wsfev1CodigosDocumentados, TheReadmeTableHasARowForEveryCodeAndNoOther) {
  std::set<int> documentados;
  for (const auto& linea : Seccion("README.md", "#### WSFEv1's codes and what to do")) {
    // The first cell of each row of the table: "| 10163, 10168, 10165 | ...".
    if (linea.rfind("| ", 0) != 0) continue;
    Codigos(linea.substr(2, linea.find(" |", 1) - 2), documentados);
  }
  EXPECT_EQ(documentados, DelSimulador());
}

TEST(Wsfev1CodigosDocumentados, TheGuideExplainsEveryCodeAndNoOther) {
  std::set<int> documentados;
  for (const auto& linea : Seccion("docs/guia.md", "### Los errores de WSFEv1")) {
    // Each item's title: "- **10035, 10036, 10037: «...»**"; the notice item has no code.
    static const std::regex titulo(R"(\*\*([0-9, ]+):)");
    for (auto it = std::sregex_iterator(linea.begin(), linea.end(), titulo); it != std::sregex_iterator();
         ++it) {
      if (linea.rfind("- **", 0) == 0) Codigos((*it)[1].str(), documentados);
    }
  }
  EXPECT_EQ(documentados, DelSimulador());
}

}  // namespace
}  // namespace ocelar::test
