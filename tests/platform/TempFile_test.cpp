/*
 * Checks that TempFile makes a distinct, empty file that only its owner can use and removes it
 * when its scope ends, and that TempFolder takes its folder from TMPDIR or falls back to /tmp/.
 */
#include "platform/TempFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

TEST(TempFile, UniqueEmptyPrivateFileGoneAtTheEndOfItsScope) {
  test::TempDir dir;
  std::string primero;
  {
    TempFile a(dir.Folder());
    TempFile b(dir.Folder());
    primero = a.Path();
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_EQ(fs::path(a.Path()).parent_path(), dir.Path());
    EXPECT_EQ(fs::file_size(a.Path()), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(a.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The destructor has to remove whatever is at the path by then, not only an empty file.
    test::WriteFile(a.Path(), "contenido");  // written and replaced by someone else meanwhile
  }
  EXPECT_FALSE(fs::exists(primero));
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(TempFile, FolderThatCannotTakeFilesRaisesNamingIt) {
  test::TempDir dir;
  const std::string falta = (dir / "no-existe").string();
  try {
    TempFile t(falta);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(falta), std::string::npos) << e.what();
  }
}

TEST(TempFolder, FromTmpdirOrTmpEndingInSlash) {
  const char* antes = std::getenv("TMPDIR");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string guardado = antes != nullptr ? antes : "";
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(TempFolder(), "/var/tmp/");
  // An empty TMPDIR counts the same as one that is not set.
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(TempFolder(), "/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(TempFolder(), "/tmp/");
  // If the variable was absent at the start, the unsetenv above has already restored that state.
  if (antes != nullptr) setenv("TMPDIR", guardado.c_str(), 1);
}

}  // namespace
}  // namespace ocelar
