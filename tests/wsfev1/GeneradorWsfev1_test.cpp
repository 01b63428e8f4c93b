// The generator of WSFEv1's message layer: what it writes from the published description is what the build
// compiles, and a description it cannot follow, or one that renames what the program relies on, stops it
// with the name and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// Runs the generator as a child process and judges it by its exit code, its printed message and
// the files it leaves on disk. One test feeds it the published description and compares its three
// outputs with those in the build's generated directory. The other feeds it copies in which one
// text was altered, and expects exit code 1, the offending name in the output and no messages
// header. Both start it through Generar; the altered copies come from CopiarCambiando, in a
// temporary directory that is new for each case.
const std::vector<std::string> kDescripcion = {"wsfev1.xsd", "wsfev1.wsdl", "wsfev1-19ops.wsdl"};
const std::vector<std::string> kEscritos = {"MensajesWsfev1.h", "MensajesWsfev1.cpp", "OperacionesWsfev1.h"};

// The arguments are positional: interpreter, script, the files in the order of kDescripcion, then
// the destination. Reordering that list reorders the command line.
ProcessResult Generar(const std::filesystem::path& descripcion, const std::filesystem::path& destino) {
  std::vector<std::string> argv = {OCELAR_PYTHON, OCELAR_GENERADOR_WSFEV1};
  for (const std::string& archivo : kDescripcion) argv.push_back((descripcion / archivo).string());
  argv.push_back(destino.string());
  ProcessOptions opciones;
  opciones.captureOutput = true;
  return RunProcess(argv, opciones);
}

// A copy of the published description with one text replaced in one of its files.
void CopiarCambiando(const std::filesystem::path& dir, const std::string& archivo, const std::string& antes,
                     const std::string& despues) {
  for (const std::string& a : kDescripcion) {
    std::string texto = ReadFile(AfipPath(a));
    if (a == archivo) {
      // If the schema no longer has the text, the case fails here by name; without this check
      // replace would throw std::out_of_range at npos.
      const std::size_t donde = texto.find(antes);
      ASSERT_NE(donde, std::string::npos) << antes << " is not in " << a;
      // Changes the first occurrence alone, so the searched text must be long enough to hit the
      // intended element.
      texto.replace(donde, antes.size(), despues);
    }
    WriteFile(dir / a, texto);
  }
}

TEST(GeneradorWsfev1, WritesFromThePublishedDescriptionWhatTheBuildCompiles) {
  TempDir dir;
  const ProcessResult r = Generar(AfipPath(""), dir / "generado");
  ASSERT_TRUE(r.exited && r.exitCode == 0) << r.output;
  for (const std::string& archivo : kEscritos) {
    SCOPED_TRACE(archivo);
    const std::string escrito = ReadFile(dir / "generado" / "wsfev1" / archivo);
    EXPECT_FALSE(escrito.empty());
    EXPECT_EQ(escrito, ReadFile(std::filesystem::path(OCELAR_GENERADO) / "wsfev1" / archivo));
  }
}

TEST(GeneradorWsfev1, ADescriptionItCannotFollowStopsItWithTheNameAndWritesNothing) {
  struct Caso {
    const char* que;
    std::string archivo, antes, despues;
    std::string nombrado;  // in the generator's message
  };
  // The expected name may be the old or the new one: renaming MonCotiz is reported as the missing
  // FEDetRequest.MonCotiz, renaming the list item Err as the unexpected ArrayOfErr.Error.
  const std::vector<Caso> casos = {
      {"an element always sent is renamed", "wsfev1.xsd", R"(name="MonCotiz" type="s:double")",
       R"(name="MonedaCotiz" type="s:double")", "FEDetRequest.MonCotiz"},
      {"one of the nineteen operations is gone", "wsfev1.wsdl", R"(<wsdl:operation name="FEDummy">)",
       R"(<wsdl:operation name="FEDummyX">)", "FEDummy"},
      {"a kind the SOAP layer has no form for", "wsfev1.xsd", R"(name="Porcentaje" type="s:double")",
       R"(name="Porcentaje" type="s:boolean")", "Comprador.Porcentaje"},
      {"a list whose item is named apart from its type", "wsfev1.xsd",
       R"(name="Err" nillable="true" type="tns:Err")", R"(name="Error" nillable="true" type="tns:Err")",
       "ArrayOfErr.Error"},
      {"a member of a type the schema lacks", "wsfev1.xsd", R"(name="PeriodoAsoc" type="tns:Periodo")",
       R"(name="PeriodoAsoc" type="tns:PeriodoAsociado")", "PeriodoAsociado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    TempDir dir;
    CopiarCambiando(dir.Path(), c.archivo, c.antes, c.despues);
    const ProcessResult r = Generar(dir.Path(), dir / "generado");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(c.nombrado), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "generado" / "wsfev1" / "MensajesWsfev1.h"));
  }
}

}  // namespace
}  // namespace ocelar::test
