// The window's program from a terminal: its help and version print there and end it, with no display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Process.h"

namespace ocelar::test {
namespace {

using ::testing::HasSubstr;

ProcessResult Ocelar(const std::string& opcion) {
  ProcessOptions opciones;
  opciones.captureOutput = true;
  // No display of any kind: what prints here must not need one.
  return RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                     (std::filesystem::path(OCELAR_BIN_DIR) / "ocelar").string(), opcion},
                    opciones);
}

TEST(ProgramaOcelar, HelpAndVersionPrintToTheTerminal) {
  for (const char* opcion : {"--help", "-h"}) {
    SCOPED_TRACE(opcion);
    const ProcessResult r = Ocelar(opcion);
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, ::testing::StartsWith("Uso: ocelar [--carpeta CARPETA]\n"));
    EXPECT_THAT(r.output, HasSubstr("--version"));
  }
  for (const char* opcion : {"--version", "-V"}) {
    SCOPED_TRACE(opcion);
    const ProcessResult r = Ocelar(opcion);
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "ocelar " OCELAR_VERSION "\n");
  }
}

// The window is tied to its desktop entry both ways a desktop looks: the entry's name (Wayland's app id, set
// by the application object) and the X11 window class the entry names.
TEST(ProgramaOcelar, TheDesktopEntryNamesTheWindowsClass) {
  const std::filesystem::path entrada =
      std::filesystem::path(OCELAR_TEST_DATA) / ".." / ".." / "packaging" / "ar.com.corvanta.ocelar.desktop";
  std::ifstream archivo(entrada);
  ASSERT_TRUE(archivo) << entrada;
  const std::string texto((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
  EXPECT_THAT(texto, HasSubstr("\nStartupWMClass=Ocelar\n")) << "Qt's class is the application's name";
  EXPECT_THAT(texto, HasSubstr("\nIcon=ar.com.corvanta.ocelar\n"));
}

}  // namespace
}  // namespace ocelar::test
