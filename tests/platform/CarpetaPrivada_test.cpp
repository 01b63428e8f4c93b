#include "platform/CarpetaPrivada.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

TEST(CarpetaPrivada, IsTheHoldersAloneAndGoesWithEverythingInIt) {
  const test::TempDir dentro;
  std::string ruta;
  {
    const CarpetaPrivada carpeta(dentro.Folder());
    ruta = carpeta.Ruta();
    ASSERT_EQ(fs::path(ruta).parent_path().parent_path(), dentro.Path());
    struct stat st {};
    ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    test::WriteFile(ruta + "pedido.xml", "<loginTicketRequest/>");
  }
  EXPECT_FALSE(fs::exists(ruta));
  EXPECT_TRUE(fs::is_empty(dentro.Path()));
}

// A start removes the private folders nobody holds (a run killed outright left them) and nothing else: not a
// folder whose holder still runs, not another name, not a link under the prefix nor what it points to.
TEST(CarpetaPrivada, AStartRemovesOnlyTheFoldersWhoseLockItCanTake) {
  const test::TempDir dentro, otra;
  const fs::path abandonada = dentro / "ocelar-privada-Ab12Cd";
  fs::create_directory(abandonada);
  test::WriteFile(abandonada / "ocelar-x1y2z3", "pedido firmado");
  const fs::path parecida = dentro / "ocelar-privada-de-otro-uso";
  fs::create_directory(parecida);
  const fs::path ajena = dentro / "ocelar-test-Zz9Yy8";
  fs::create_directory(ajena);
  test::WriteFile(otra / "archivo", "del usuario");
  fs::create_directory_symlink(otra.Path(), dentro / "ocelar-privada-Enlace");
  const auto enUso = std::make_unique<CarpetaPrivada>(dentro.Folder());
  test::WriteFile(enUso->Ruta() + "pedido.xml", "en curso");

  EXPECT_EQ(CarpetaPrivada::LimpiarAbandonadas(dentro.Folder()), 1);
  EXPECT_FALSE(fs::exists(abandonada));
  EXPECT_EQ(test::ReadFile(enUso->Ruta() + "pedido.xml"), "en curso");
  EXPECT_TRUE(fs::exists(parecida));
  EXPECT_TRUE(fs::exists(ajena));
  EXPECT_TRUE(fs::is_symlink(dentro / "ocelar-privada-Enlace"));
  EXPECT_EQ(test::ReadFile(otra / "archivo"), "del usuario");
}

}  // namespace
}  // namespace ocelar
