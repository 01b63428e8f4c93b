// The list of program folders the window was last started on.
#include "app/programa/CarpetasRecientes.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The list is kept most recent first, and using a folder again moves it to the front instead of
// adding it twice: c0, c1, c0 reads back as c0, c1.
TEST(CarpetasRecientes, TheLastUsedComesFirstOnceEachUpToTheLimit) {
  TempDir estado, carpetas;
  CarpetasRecientes recientes(estado / "ocelar" / "carpetas-recientes");
  EXPECT_THAT(recientes.Leer(), IsEmpty()) << "no file yet";

  std::vector<std::string> todas;
  for (int i = 0; i < 10; ++i) {
    todas.push_back((carpetas / ("c" + std::to_string(i))).string());
    fs::create_directory(todas.back());
  }
  recientes.Usada(todas[0] + "/");
  recientes.Usada(todas[1]);
  recientes.Usada(todas[0]);
  EXPECT_THAT(recientes.Leer(), ElementsAre(todas[0], todas[1])) << "a trailing slash is the same folder";
  struct stat st {};
  ASSERT_EQ(::stat((estado / "ocelar").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((estado / "ocelar" / "carpetas-recientes").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Ten uses in order leave c9 first and c2 last, so c0 and c1, the oldest, have been pushed out
  // by the limit.
  for (const std::string& c : todas) recientes.Usada(c);
  const std::vector<std::string> leidas = recientes.Leer();
  ASSERT_EQ(leidas.size(), CarpetasRecientes::kMaximo);
  EXPECT_EQ(leidas.front(), todas[9]);
  EXPECT_EQ(leidas.back(), todas[2]);

  // A folder that is gone is no longer offered; a relative one or one with a line break is not kept.
  fs::remove(todas[9]);
  // Neither of these raises; they are simply left out, and c8 stays at the front.
  recientes.Usada("relativa");
  recientes.Usada(todas[8] + "\nx");
  EXPECT_EQ(recientes.Leer().front(), todas[8]);
  // One fewer than the limit: the folders dropped earlier do not come back to fill the place of
  // c9.
  EXPECT_EQ(recientes.Leer().size(), CarpetasRecientes::kMaximo - 1);
}

TEST(CarpetasRecientes, AListThatCannotBeWrittenRaisesNamingTheFile) {
  TempDir estado;
  // A plain file where the list's folder should be makes the write fail, even for root.
  test::WriteFile(estado / "ocelar", "not a folder");
  CarpetasRecientes recientes(estado / "ocelar" / "carpetas-recientes");
  try {
    recientes.Usada(estado.Path().string());
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("carpetas-recientes"), std::string::npos) << e.what();
  }
  // Reading is more lenient than writing: a list that cannot be opened reads as empty and raises
  // nothing.
  EXPECT_THAT(recientes.Leer(), IsEmpty());
}

}  // namespace
}  // namespace ocelar
