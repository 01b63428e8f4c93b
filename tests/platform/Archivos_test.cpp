// Replacing a file at once (its mode kept or forced, nothing left behind on failure), writing every byte,
// and making folders.
#include "platform/Archivos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

// The mask drops the file-type bits that st_mode also carries, leaving the permission, setuid,
// setgid and sticky bits. When stat fails the test is marked failed and the zeroed struct gives 0.
mode_t ModoDe(const fs::path& archivo) {
  struct stat st {};
  EXPECT_EQ(::stat(archivo.c_str(), &st), 0) << archivo;
  return st.st_mode & 07777;
}

// Every name in the folder: a replacement leaves only its target.
std::size_t Cuantos(const fs::path& carpeta) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()));
}

TEST(ReemplazarArchivo, KeepsOrForcesTheModeAndLeavesOnlyTheTarget) {
  test::TempDir dir;
  const fs::path archivo = dir / "a.ini";
  // The umask belongs to the whole process. It is fixed at 022 so that a new file's 0666 becomes
  // 0666 & ~022 = 0644 wherever the test runs, and the former value is put back after the loop.
  const mode_t umask = ::umask(022);
  struct Caso {
    const char* nombre;
    bool existe;
    mode_t anterior;
    ModoReemplazo modo;
    mode_t esperado;
  };
  const Caso casos[] = {
      {"kept", true, 0640, ModoReemplazo::Conservado(), 0640},
      {"kept, new file: 0666 less the umask", false, 0, ModoReemplazo::Conservado(), 0644},
      {"forced over a wider file", true, 0644, ModoReemplazo::Forzado(0600), 0600},
      {"forced, new file", false, 0, ModoReemplazo::Forzado(0600), 0600},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove(archivo);
    if (c.existe) {
      // chmod then sets the mode exactly; creation alone would pass it through the umask.
      test::WriteFile(archivo, "antes");
      ::chmod(archivo.c_str(), c.anterior);
    }
    EXPECT_FALSE(ReemplazarArchivo(archivo, "después", c.modo).has_value());
    EXPECT_EQ(test::ReadFile(archivo), "después");
    EXPECT_EQ(ModoDe(archivo), c.esperado);
    EXPECT_EQ(Cuantos(dir.Path()), 1u);
  }
  ::umask(umask);
}

TEST(ReemplazarArchivo, AFailureSaysWhereAndLeavesTheFolderAsItWas) {
  test::TempDir dir;
  fs::create_directory(dir / "carpeta");
  // A regular file cannot be renamed over a directory, so the failure comes at the rename, with
  // the temporary already written. The count of 1 below is the directory itself: the temporary is
  // gone.
  const auto fallo = ReemplazarArchivo(dir / "carpeta", "x", ModoReemplazo::Conservado());
  ASSERT_TRUE(fallo.has_value());
  EXPECT_EQ(fallo->etapa, FalloReemplazo::Etapa::Renombre);
  EXPECT_EQ(fallo->error, EISDIR);
  EXPECT_EQ(Cuantos(dir.Path()), 1u);

  // The parent is missing, so not even the temporary can be created.
  const auto sinCarpeta = ReemplazarArchivo(dir / "no-existe" / "a", "x", ModoReemplazo::Forzado(0600));
  ASSERT_TRUE(sinCarpeta.has_value());
  EXPECT_EQ(sinCarpeta->etapa, FalloReemplazo::Etapa::Temporal);
  EXPECT_EQ(sinCarpeta->error, ENOENT);
}

TEST(EscribirTodo, WritesEveryByteThroughAPipeOrSaysWhyNot) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string bytes(1 << 20, 'x');  // far more than a pipe holds at once
  std::string leido;
  std::thread lector([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
      leido.append(buffer, static_cast<std::size_t>(n));
    }
  });
  // The reader must already be running: with nobody draining the pipe, this write would block once
  // it filled. Closing the write end afterwards gives the reader its end of file (read returns 0);
  // a join before that close would wait forever.
  EXPECT_EQ(EscribirTodo(fds[1], bytes), 0);
  ::close(fds[1]);
  lector.join();
  ::close(fds[0]);
  EXPECT_EQ(leido.size(), bytes.size());
  EXPECT_EQ(EscribirTodo(-1, "x"), EBADF);
}

TEST(CrearCarpetas, MakesEachMissingFolderWithTheModeAndLeavesOnesThereAlone) {
  test::TempDir dir;
  fs::create_directory(dir / "hay");
  ::chmod((dir / "hay").c_str(), 0755);
  EXPECT_EQ(CrearCarpetas(dir / "hay" / "a" / "b", 0700), 0);
  EXPECT_EQ(ModoDe(dir / "hay"), 0755u);
  EXPECT_EQ(ModoDe(dir / "hay" / "a"), 0700u);
  EXPECT_EQ(ModoDe(dir / "hay" / "a" / "b"), 0700u);
  EXPECT_EQ(CrearCarpeta(dir / "hay", 0700), 0);
  test::WriteFile(dir / "archivo", "");
  // A regular file stands where a parent folder is needed.
  EXPECT_EQ(CrearCarpetas(dir / "archivo" / "a", 0700), ENOTDIR);
}

}  // namespace
}  // namespace ocelar
