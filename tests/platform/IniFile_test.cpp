/*
 * Checks IniFile against real files in a temporary folder: lookups that ignore case, writes that
 * leave the other lines alone, values written back only when edited, and failures raised as
 * SettingsError. The usual path is to write a file, act on it through an IniFile, then compare a
 * value read back or the whole text of the file, so that a lost comment, a moved line or a stray
 * blank fails. Each test has a TempDir of its own, so nothing passes from one to the next. FIFOs,
 * mode bits and the system's error texts tie the tests to a POSIX system.
 */
#include "platform/IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(IniFile, MatchesNamesWithoutRegardToCase) {
  TempDir dir;
  // Mixes what a reader must put up with: a comment, blanks around names and values, and CRLF line
  // ends. "timeout=30\r\n" must read as "30", without the carriage return.
  WriteFile(dir / "a.ini",
            "; hand-written\n"
            "[Validacion]\n"
            "Homo = 1\n"
            "  Certificado=  cert.crt  \n"
            "\n"
            "[servicios]\r\n"
            "timeout=30\r\n");
  const IniFile ini((dir / "a.ini").string());
  struct Caso {
    std::string section, key, expected;
  };
  // The last two rows show that a section bounds the search: Timeout exists, but under
  // [servicios], so asking for it in Validacion gives the default.
  const std::vector<Caso> casos{
      {"Validacion", "HOMO", "1"},
      {"VALIDACION", "homo", "1"},
      {"validacion", "Certificado", "cert.crt"},
      {"Servicios", "Timeout", "30"},
      {"Validacion", "Timeout", "def"},
      {"Otra", "Homo", "def"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.section + "/" + caso.key);
    EXPECT_EQ(ini.ReadString(caso.section, caso.key, "def"), caso.expected);
  }
  EXPECT_EQ(ini.ReadInteger("SERVICIOS", "TIMEOUT", 60), 30);
  // "cert.crt" is not a number, so the default 60 comes back instead of an exception.
  EXPECT_EQ(ini.ReadInteger("Validacion", "Certificado", 60), 60);
  EXPECT_TRUE(ini.ValueExists("validacion", "homo"));
  EXPECT_FALSE(ini.ValueExists("validacion", "clave"));

  // A file that does not exist reads as an empty one, unlike a file that exists but cannot be
  // read, which raises SettingsError in the tests below.
  const IniFile missing((dir / "none.ini").string());
  EXPECT_EQ(missing.ReadString("Validacion", "Homo", "0"), "0");
  EXPECT_FALSE(missing.ValueExists("Validacion", "Homo"));
}

TEST(IniFile, WritesReachTheFileAndReadBackExactly) {
  TempDir dir;
  const std::string file = (dir / "Ocelar.ini").string();
  IniFile writer(file);
  // Built before the file exists and kept through every write, so the loop passes only if a read
  // reflects what another object wrote since.
  const IniFile reader(file);
  // Plain trimming or unquoting would alter many of these: outer blanks, a pair of quotes, a lone
  // quote. The order matters too, since the last value is the one left in the file for the
  // comparison at the end.
  const std::vector<std::string> values{
      "/home/ana/mis certificados/cert.crt",
      "  leading",
      "trailing  ",
      " both ",
      "\"quoted\"",
      "",
      "a=b;c # not a comment",
      "ñandú",
      "\"",
      "\"half",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE("[" + value + "]");
    writer.WriteString("Validacion", "Certificado", value);
    EXPECT_EQ(reader.ReadString("VALIDACION", "certificado", "def"), value);
  }
  // Writing through another spelling of the names changes the same key.
  writer.WriteString("VALIDACION", "HOMO", "1");
  writer.WriteString("validacion", "Homo", "0");
  // The first spelling written is the one that stays: HOMO was created in capitals and keeps them
  // when "Homo" is set to 0, with no second line added. An opening quote without its partner is
  // stored as it is.
  EXPECT_EQ(ReadFile(file), "[Validacion]\nCertificado=\"half\nHOMO=0\n");
}

TEST(IniFile, KeepsWhatAPersonWroteInTheFile) {
  TempDir dir;
  const std::string file = (dir / "Ocelar.ini").string();
  // The last line has no line end, so adding y to [Otra] must first close "x=1"; otherwise both
  // would run together.
  WriteFile(file,
            "; Ocelar settings\n"
            "# edited by hand\n"
            "[Validacion]\n"
            "  Homo = 1\n"
            "Propia=valor propio\n"
            "\n"
            "[Servicios]\n"
            "WSWHomo=127.0.0.1:8443\n"
            "; comment kept\n"
            "\n"
            "\n"
            "[Otra]\n"
            "x=1");
  ::chmod(file.c_str(), 0640);
  IniFile ini(file);
  ini.WriteString("VALIDACION", "HOMO", "0");
  ini.WriteString("Validacion", "CUIT", "20-11111111-2");
  ini.WriteString("servicios", "Timeout", "5");
  ini.WriteString("Otra", "y", "2");
  ini.WriteString("Nueva", "Clave", "clave.key");
  // A changed line keeps its indentation and spelling but not the blanks around the equals sign: "
  // Homo = 1" becomes "  Homo=0". A new key goes after the last line of its section that is not
  // blank, comments included, so Timeout stands before the two blank lines. A new section goes at
  // the end, after a blank line.
  EXPECT_EQ(ReadFile(file),
            "; Ocelar settings\n"
            "# edited by hand\n"
            "[Validacion]\n"
            "  Homo=0\n"
            "Propia=valor propio\n"
            "CUIT=20-11111111-2\n"
            "\n"
            "[Servicios]\n"
            "WSWHomo=127.0.0.1:8443\n"
            "; comment kept\n"
            "Timeout=5\n"
            "\n"
            "\n"
            "[Otra]\n"
            "x=1\n"
            "y=2\n"
            "\n"
            "[Nueva]\n"
            "Clave=clave.key\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions, which a write that replaces the
  // file by a new one would lose unless it carried them over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
      << "no temporary file left";
}

// A value read for the user to edit is written back only when it changed: as read, or as a UTF-8 editor shows
// bytes that are not UTF-8 (each as U+FFFD), it keeps its bytes; a key missing from the file is written.
TEST(IniFile, OnlyEditedValuesAreWrittenBack) {
  test::TempDir dir;
  const std::string archivo = dir.Folder() + "Ocelar.ini";
  // The byte E9 followed by a dot is not valid UTF-8, which makes this value differ from what an
  // editor can show.
  const std::string latin1 = "/certs/caf\xE9.crt";
  test::WriteFile(archivo, "[Validacion]\nCertificado=" + latin1 + "\nClave = clave.key  \nCUIT=1\n");
  IniFile ini(archivo);
  ASSERT_EQ(ini.ReadStringForEdit("Validacion", "Certificado", ""), latin1);
  ASSERT_EQ(ini.ReadStringForEdit("validacion", "clave", ""), "clave.key");
  ASSERT_EQ(ini.ReadStringForEdit("Validacion", "HOMO", "0"), "0");
  // EF BF BD is U+FFFD in UTF-8, standing here for the single byte E9. The file must keep E9.
  ini.WriteStringIfEdited("Validacion", "Certificado", "/certs/caf\xEF\xBF\xBD.crt");
  ini.WriteStringIfEdited("Validacion", "Clave", "clave.key");
  // CUIT was not read for editing, yet its new value must reach the file.
  ini.WriteStringIfEdited("Validacion", "CUIT", "20111111112");
  ini.WriteStringIfEdited("Validacion", "HOMO", "0");
  // The blanks around "Clave = clave.key  " prove that its line was not rewritten, as a write
  // would have removed them.
  EXPECT_EQ(test::ReadFile(archivo),
            "[Validacion]\nCertificado=" + latin1 + "\nClave = clave.key  \nCUIT=20111111112\nHOMO=0\n");
  // Once edited, the new text is what stands for the key.
  ini.WriteStringIfEdited("Validacion", "Certificado", "/certs/otro.crt");
  ini.WriteStringIfEdited("Validacion", "Certificado", "/certs/otro.crt");
  EXPECT_EQ(ini.ReadString("Validacion", "Certificado", ""), "/certs/otro.crt");
}

TEST(IniFile, RefusedWritesLeaveTheFileAsItWas) {
  TempDir dir;
  const std::string file = (dir / "Ocelar.ini").string();
  WriteFile(file, "[Validacion]\nCUIT=1\n");
  IniFile ini(file);
  // Stored raw, "\nHomo=1" would become a line of its own and set another key, and a final
  // carriage return would be taken for part of the line end.
  for (const std::string value : {"a\nb", "a\r", "\nHomo=1"}) {
    EXPECT_THROW(ini.WriteString("Validacion", "CUIT", value), SettingsError);
  }
  EXPECT_EQ(ReadFile(file), "[Validacion]\nCUIT=1\n");

  const std::string unreachable = (dir / "no-such-folder" / "Ocelar.ini").string();
  // Built outside the try, so a bad path must not throw until something is written.
  IniFile elsewhere(unreachable);
  try {
    elsewhere.WriteString("Validacion", "CUIT", "1");
    ADD_FAILURE() << "no SettingsError";
  } catch (const SettingsError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(unreachable), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  }
}

TEST(IniFile, ASettingsFileThatCannotBeReadIsNamedWithItsCause) {
  TempDir dir;
  struct Caso {
    const char* nombre;
    std::string archivo;
    const char* causa;
  };
  const std::string fifo = (dir / "fifo.ini").string();
  // Opening a FIFO to read waits for a writer, and none comes here, so code that opens it plainly
  // hangs instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path cero = dir / "cero.ini";
  // /dev/zero has no end, so the type that counts is that of the link's target, checked before
  // reading.
  std::filesystem::create_symlink("/dev/zero", cero);
  std::filesystem::create_directory(dir / "carpeta.ini");
  const std::vector<Caso> casos{
      {"a FIFO, not waited on", fifo, "no es un archivo común"},
      {"a link to /dev/zero, not read", cero.string(), "no es un archivo común"},
      {"a folder", (dir / "carpeta.ini").string(), "es una carpeta"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    IniFile ini(caso.archivo);
    // The write is tried too: it must refuse the path rather than put a regular file in its place.
    for (const auto& leer :
         std::vector<std::function<void()>>{[&] { (void)ini.ReadString("Validacion", "CUIT", ""); },
                                            [&] { (void)ini.ReadInteger("Servicios", "Timeout", 30); },
                                            [&] { (void)ini.ValueExists("Validacion", "CUIT"); },
                                            [&] { ini.WriteString("Validacion", "CUIT", "1"); }}) {
      try {
        leer();
        ADD_FAILURE() << "no SettingsError";
      } catch (const SettingsError& e) {
        const std::string mensaje = e.what();
        EXPECT_NE(mensaje.find(caso.archivo), std::string::npos) << mensaje;
        EXPECT_NE(mensaje.find(caso.causa), std::string::npos) << mensaje;
      }
    }
  }
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo) << "left in place";
}

TEST(IniFile, ASettingsFileWithoutTheRightToReadItIsNamed) {
  TempDir dir;
  const std::string cerrado = (dir / "cerrado.ini").string();
  WriteFile(cerrado, "[Validacion]\nCUIT=1\n");
  ::chmod(cerrado.c_str(), 0);
  // Root reads files whatever their mode, so chmod 0 would deny nothing and the test would prove
  // nothing.
  if (::access(cerrado.c_str(), R_OK) == 0) GTEST_SKIP() << "running with the right to read any file";
  try {
    (void)IniFile(cerrado).ReadString("Validacion", "CUIT", "");
    ADD_FAILURE() << "no SettingsError";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ocelar
