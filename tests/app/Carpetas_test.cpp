// The rule that settles the program folder, in process: the option, the variable, installed or portable.
#include "app/programa/Carpetas.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/programa/ErrorConfiguracion.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Sets (or with nullopt removes) a variable for the life of the object, then puts it back.
class Variable {
 public:
  // The old value is copied into antes_ before the change, because setenv and unsetenv may
  // invalidate the pointer getenv returned. A variable that was not set leaves antes_ empty, which
  // the destructor reads as "unset it again", so not set and set to "" stay apart.
  Variable(const char* nombre, std::optional<std::string> valor) : nombre_(nombre) {
    if (const char* antes = std::getenv(nombre)) antes_ = antes;
    if (valor) {
      ::setenv(nombre, valor->c_str(), 1);
    } else {
      ::unsetenv(nombre);
    }
  }
  ~Variable() {
    if (antes_) {
      ::setenv(nombre_, antes_->c_str(), 1);
    } else {
      ::unsetenv(nombre_);
    }
  }
  // A copy would restore the same variable a second time, at a moment of its own.
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object: the destructor uses it again.
  const char* nombre_;
  std::optional<std::string> antes_;
};

// The order of the members matters: bin is built from raiz, and ejecutable from bin. Destruction
// runs the other way, so both variables are put back before the temporary folder goes.
class CarpetasTest : public ::testing::Test {
 protected:
  // Runs after the members below are initialised, so bin already has its value. The "datos" folder
  // is not made here, which lets a test tell by its existence whether ResolverCarpetas created it.
  CarpetasTest() { fs::create_directories(bin); }
  TempDir raiz;
  const fs::path bin = raiz / "prefijo" / "bin";
  const std::string ejecutable = bin.string() + "/";
  // Points the data folder inside raiz, so that no test reaches the real one of the user who runs
  // it.
  Variable datos{"XDG_DATA_HOME", (raiz / "datos").string()};
  // Removed for each test, since a value inherited from the environment would otherwise decide the
  // result.
  Variable variable{kVariableCarpeta, std::nullopt};
};

TEST_F(CarpetasTest, APortableCopyUsesItsOwnFolder) {
  // The install folder "/usr/bin" is not where the program is, and that alone makes this copy
  // portable.
  const Carpetas c = ResolverCarpetas(ejecutable, "/usr/bin", std::nullopt);
  EXPECT_EQ(c.programa, ejecutable);
  EXPECT_EQ(c.ejecutable, ejecutable);
  EXPECT_FALSE(fs::exists(raiz / "datos")) << "nothing is made for a portable copy";
}

TEST_F(CarpetasTest, AnInstalledProgramMakesItsDataFolderOnFirstStart) {
  // The install folder as built (with a trailing slash, through "..") names the same place.
  for (const std::string& instalacion :
       {bin.string(), bin.string() + "/", (raiz / "prefijo" / "bin" / ".." / "bin").string()}) {
    SCOPED_TRACE(instalacion);
    // Only the first pass starts without the data folder; the other two find it made and must give
    // the same answer.
    const Carpetas c = ResolverCarpetas(bin.string(), instalacion, std::nullopt);
    EXPECT_EQ(c.programa, (raiz / "datos" / "ocelar").string() + "/");
    EXPECT_EQ(c.ejecutable, ejecutable) << "the signing tool is looked for beside the program";
    struct stat st {};
    ASSERT_EQ(::stat((raiz / "datos" / "ocelar").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: the owner's alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  // Reached through a link to its folder, it is still the installed program.
  fs::create_directory_symlink(bin, raiz / "enlace");
  EXPECT_EQ(ResolverCarpetas((raiz / "enlace").string(), bin.string(), std::nullopt).programa,
            (raiz / "datos" / "ocelar").string() + "/");

  // Without XDG_DATA_HOME (or with a relative one): the home folder's .local/share.
  for (const std::optional<std::string>& valor :
       {std::optional<std::string>(), std::optional<std::string>("rel")}) {
    // Nested over the fixture's own Variable: at the end of each pass it puts back the fixture's
    // value, not the one from before the test.
    const Variable sinDatos("XDG_DATA_HOME", valor);
    const Variable home("HOME", raiz.Path().string());
    EXPECT_EQ(ResolverCarpetas(ejecutable, bin.string(), std::nullopt).programa,
              (raiz / ".local" / "share" / "ocelar").string() + "/");
  }
}

TEST_F(CarpetasTest, TheOptionAndTheVariableNameTheFolderAndTheOptionWins) {
  TempDir opcion, porVariable;
  EXPECT_EQ(ResolverCarpetas(ejecutable, bin.string(), opcion.Path().string()).programa, opcion.Folder());
  {
    const Variable v(kVariableCarpeta, porVariable.Path().string());
    EXPECT_EQ(ResolverCarpetas(ejecutable, bin.string(), std::nullopt).programa, porVariable.Folder());
    // The variable also wins for a portable copy, which would otherwise use its own folder.
    EXPECT_EQ(ResolverCarpetas(ejecutable, "/usr/bin", std::nullopt).programa, porVariable.Folder());
    EXPECT_EQ(ResolverCarpetas(ejecutable, bin.string(), opcion.Folder()).programa, opcion.Folder());
  }
  {
    const Variable vacia(kVariableCarpeta, "");
    EXPECT_EQ(ResolverCarpetas(ejecutable, "/usr/bin", std::nullopt).programa, ejecutable)
        << "an empty variable counts as not set";
  }
  // A relative folder is taken from the current folder, and given back absolute.
  const fs::path antes = fs::current_path();
  // The current folder belongs to the whole process, so it is put back right after the call,
  // before the result is checked.
  fs::current_path(opcion.Path());
  fs::create_directory(opcion / "sub");
  const Carpetas relativa = ResolverCarpetas(ejecutable, bin.string(), "sub/../sub");
  fs::current_path(antes);
  EXPECT_EQ(relativa.programa, (opcion / "sub").string() + "/");
  EXPECT_FALSE(fs::exists(raiz / "datos")) << "a folder named by the user makes no data folder";
}

TEST_F(CarpetasTest, ANamedFolderThatIsNotAFolderIsRefused) {
  test::WriteFile(raiz / "archivo", "x");
  // A path that does not exist, a path that is a plain file, and an empty text.
  for (const std::string& mala :
       {(raiz / "no-existe").string(), (raiz / "archivo").string(), std::string()}) {
    SCOPED_TRACE(mala);
    EXPECT_THROW(ResolverCarpetas(ejecutable, "", mala), ErrorConfiguracion);
    // An empty variable counts as not set and would be accepted, so the third case puts a missing
    // folder in its place. An empty option, in contrast, is refused above.
    const Variable v(kVariableCarpeta, mala.empty() ? "/no/existe" : mala);
    try {
      ResolverCarpetas(ejecutable, "", std::nullopt);
      ADD_FAILURE() << "accepted";
    } catch (const ErrorConfiguracion& e) {
      // The message has to name the variable, so that the user knows which setting to correct.
      EXPECT_NE(std::string(e.what()).find("OCELAR_CARPETA"), std::string::npos) << e.what();
    }
  }
}

TEST(OpcionCarpeta, ReadsTheWindowsCommandLine) {
  using V = std::vector<std::string>;
  EXPECT_EQ(OpcionCarpeta({}), std::nullopt);
  EXPECT_EQ(OpcionCarpeta(V{"--carpeta", "/a b"}), "/a b");
  EXPECT_EQ(OpcionCarpeta(V{"--carpeta=/a"}), "/a");
  // In turn: an option without its value, an unknown option, a bare path, and the folder given
  // twice in its two forms.
  for (const V& malo : {V{"--carpeta"}, V{"--otra"}, V{"/a"}, V{"--carpeta", "/a", "--carpeta=/b"}}) {
    EXPECT_THROW(OpcionCarpeta(malo), ErrorConfiguracion) << malo[0];
  }
}

}  // namespace
}  // namespace ocelar
