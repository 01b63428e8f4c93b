/*
 * Tests the invoice table by writing rows through DbfTable and judging the file with code
 * independent of it: a Python script whose JSON output is compared here, and the raw bytes of the
 * dBASE header. The table is closed, or its writer dead, before either looks at the file. Rows
 * from the fill helper derive from one number, so a row's position tells what it must hold.
 */
#include "app/consulta/TablaFacturas.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using test::ReadFile;
using test::TempDir;

// Debian's interpreter, where python3-dbf is installed.
constexpr const char* kPython = "/usr/bin/python3";

// Reads a table with python3-dbf and prints its code page, field layout and records as JSON.
constexpr const char* kLectorDbf = R"(
import dbf, json, sys
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
fields = []
for name in t.field_names:
    info = t.field_info(name)
    fields.append([name.upper(), chr(info[0]), info[1], info[2]])
def plain(v):
    return v.rstrip() if isinstance(v, str) else v
records = [[plain(r[n]) for n in t.field_names] for r in t]
print(json.dumps({"codepage": str(t.codepage), "fields": fields, "records": records}))
)";

// Standard error joins the output, so a Python traceback breaks the JSON parse and its text
// reaches the exception. That parse decides success; the exit status is not looked at. The paths
// stand between single quotes in a shell command and must not contain one.
nlohmann::json LeerConPython(const TempDir& dir, const std::string& table) {
  const std::filesystem::path script = dir / "lector.py";
  test::WriteFile(script, kLectorDbf);
  const std::string command = std::string(kPython) + " '" + script.string() + "' '" + table + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, got);
  try {
    return nlohmann::json::parse(output);
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error("python3-dbf could not read the table: " + output);
  }
}

// For n = 7 the row holds 7, 7 and 7.25. A quarter is exact in binary and fits two decimals, so
// readers may compare with plain equality.
void LlenarFila(DbfTable& t, int n) {
  t.Append();
  t.SetInteger(t.FindField("CbteDesde"), n);
  t.SetInteger(t.FindField("CbteHasta"), n);
  t.SetFloat(t.FindField("ImpTotal"), n + 0.25);
  t.SetString(t.FindField("MonId"), "PES");
  t.SetString(t.FindField("CodAutoriz"), "74123456789012");
  t.Post();
}

TEST(TablaFacturas, AnIndependentReaderFindsColumnsAndValues) {
  TempDir dir;
  const std::string file = dir.Folder() + kArchivoFacturas;
  {
    auto tabla = AbrirTablaFacturas(dir.Folder());
    ASSERT_EQ(tabla->FileName(), file);
    ASSERT_EQ(tabla->FieldCount(), 24);
    EXPECT_EQ(tabla->RecordCount(), 0);
    EXPECT_EQ(tabla->Field(tabla->FindField("concepto")).type, FieldType::Integer);
    EXPECT_EQ(tabla->Field(tabla->FindField("DOCNRO")).type, FieldType::Float);
    EXPECT_EQ(tabla->Field(tabla->FindField("ImpIVA")).type, FieldType::Float);
    EXPECT_EQ(tabla->Field(tabla->FindField("MonCotiz")).type, FieldType::String);
    EXPECT_EQ(tabla->FindField("FchServDesde"), -1) << "names are cut to ten characters";

    tabla->Append();
    // The argument's type picks the setter, so whole amounts are written 0.0 or 21.0 to reach
    // SetFloat. The lowest int is spelled as a subtraction because 2147483648 does not fit an int,
    // and a wider type would fall through to SetString.
    const auto set = [&](const char* name, auto value) {
      const int field = tabla->FindField(name);
      ASSERT_GE(field, 0) << name;
      if constexpr (std::is_same_v<decltype(value), int>) {
        tabla->SetInteger(field, value);
      } else if constexpr (std::is_same_v<decltype(value), double>) {
        tabla->SetFloat(field, value);
      } else {
        tabla->SetString(field, value);
      }
    };
    set("CONCEPTO", 1);
    set("DOCTIPO", 80);
    set("DOCNRO", 20304050607.0);
    set("CBTEDESDE", 2147483647);
    set("CBTEHASTA", -2147483647 - 1);
    set("CBTEFCH", "20240131");
    set("IMPTOTAL", 123456789.12);
    set("IMPTOTCONC", -9999999999999.99);
    set("IMPNETO", 121.5);
    set("IMPOPEX", 0.0);
    set("IMPTRIB", 0.01);
    set("IMPIVA", 21.0);
    set("FCHSERVDES", "20240101");
    set("MONID", "PES");
    set("MONCOTIZ", "1.000000");
    set("RESULTADO", "A");
    set("CODAUTORIZ", "74123456789012");
    set("EMISIONTIP", "CAE");
    set("FCHPROCESO", "Señor José – Ñandú");
    set("PTOVTA", 1);
    set("CBTETIPO", 11);
    tabla->Post();
    tabla->Append();  // an empty row, posted as such
    tabla->Post();
  }

  const nlohmann::json leido = LeerConPython(dir, file);
  EXPECT_EQ(leido["codepage"].get<std::string>().substr(0, 6), "cp1252");
  const nlohmann::json campos = nlohmann::json::parse(R"([
    ["CONCEPTO","N",11,0], ["DOCTIPO","N",11,0], ["DOCNRO","N",20,2], ["CBTEDESDE","N",11,0],
    ["CBTEHASTA","N",11,0], ["CBTEFCH","C",254,0], ["IMPTOTAL","N",17,2], ["IMPTOTCONC","N",17,2],
    ["IMPNETO","N",17,2], ["IMPOPEX","N",17,2], ["IMPTRIB","N",17,2], ["IMPIVA","N",17,2],
    ["FCHSERVDES","C",254,0], ["FCHSERVHAS","C",254,0], ["FCHVTOPAGO","C",254,0], ["MONID","C",254,0],
    ["MONCOTIZ","C",254,0], ["RESULTADO","C",254,0], ["CODAUTORIZ","C",254,0], ["EMISIONTIP","C",254,0],
    ["FCHVTO","C",254,0], ["FCHPROCESO","C",254,0], ["PTOVTA","N",11,0], ["CBTETIPO","N",11,0]])");
  EXPECT_EQ(leido["fields"], campos);
  // Blank numbers read as null, unlike the 0.0 stored in IMPOPEX, so blank and zero stay distinct.
  // The en dash exists in cp1252 but not in Latin-1, which ties the text to the declared code
  // page.
  const nlohmann::json filas = nlohmann::json::parse(R"([
    [1, 80, 20304050607.0, 2147483647, -2147483648, "20240131", 123456789.12, -9999999999999.99, 121.5, 0.0,
     0.01, 21.0, "20240101", "", "", "PES", "1.000000", "A", "74123456789012", "CAE", "", "Señor José – Ñandú", 1, 11],
    [null, null, null, null, null, "", null, null, null, null, null, null, "", "", "", "", "", "", "", "", "", "",
     null, null]])");
  EXPECT_EQ(leido["records"], filas);
}

TEST(TablaFacturas, OpensAnExistingFileAndDeletesIt) {
  TempDir dir;
  // The temporary table is destroyed at the end of this statement, which closes the file before it
  // is opened again.
  LlenarFila(*AbrirTablaFacturas(dir.Folder()), 7);
  auto reabierta = AbrirTablaFacturas(dir.Folder());
  ASSERT_EQ(reabierta->RecordCount(), 1) << "an existing file is opened, not recreated";
  EXPECT_EQ(reabierta->Value(0, reabierta->FindField("CBTEDESDE")), FieldValue(std::int64_t{7}));
  reabierta.reset();
  BorrarTablaFacturas(dir.Folder());
  EXPECT_FALSE(std::filesystem::exists(dir / kArchivoFacturas));
  BorrarTablaFacturas(dir.Folder());  // a missing file is no failure
  EXPECT_THROW(AbrirTablaFacturas(dir.Folder() + "no-such-folder/"), DataError);
}

// A writer killed while appending leaves every row it counted intact and readable, and what follows them is
// the end-of-file marker, or one whole uncounted row and its marker when the kill fell between the row's
// last byte and the header count's update.
TEST(TablaFacturas, AWriterKilledMidAppendLeavesAValidFile) {
  // The rounds vary the file size at the kill, from at least 200 rows to at least 200 + 97 * 5 =
  // 685.
  for (int ronda = 0; ronda < 6; ++ronda) {
    SCOPED_TRACE("round " + std::to_string(ronda));
    TempDir dir;
    const int antes = 200 + 97 * ronda;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not leave this block, or it would run the rest of the test a second time. It
    // appends without end and goes only by _exit or the signal.
    if (pid == 0) {
      ::close(fds[0]);
      try {
        auto tabla = AbrirTablaFacturas(dir.Folder());
        for (int n = 1;; ++n) {
          LlenarFila(*tabla, n);
          // The byte goes out once, after row antes is posted, and appending continues, so the
          // kill can land anywhere in a later append.
          if (n == antes && ::write(fds[1], "x", 1) != 1) ::_exit(2);
        }
      } catch (...) {
        ::_exit(3);
      }
    }
    ::close(fds[1]);
    char listo = 0;
    // With the parent's write end closed, a child that dies early makes this read return 0 instead
    // of waiting for ever.
    ASSERT_EQ(::read(fds[0], &listo, 1), 1) << "the writer did not get going";
    ::close(fds[0]);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own with " << status;

    const std::string bytes = ReadFile(dir / kArchivoFacturas);
    ASSERT_GE(bytes.size(), 32u);
    // Reads a little-endian number: the record length bytes A7 0B give 0x0BA7 = 2983, one deletion
    // flag plus the 2982 characters of the 24 columns.
    const auto u = [&](std::size_t at, int size) {
      std::size_t v = 0;
      for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
      return v;
    };
    const std::size_t count = u(4, 4), headerLength = u(8, 2), recordLength = u(10, 2);
    ASSERT_GE(count, static_cast<std::size_t>(antes));
    const std::size_t counted = headerLength + count * recordLength;
    // Strictly greater, because at least the marker byte must follow the counted rows.
    ASSERT_GT(bytes.size(), counted) << "the header counts rows the file does not hold";
    ASSERT_LE(bytes.size(), counted + recordLength + 1) << "more than one uncounted row";
    if (bytes[counted] != '\x1A') {
      EXPECT_EQ(bytes[counted], ' ');
      EXPECT_EQ(bytes.size(), counted + recordLength + 1);
      EXPECT_EQ(bytes.back(), '\x1A');
    }
    const nlohmann::json leido = LeerConPython(dir, (dir / kArchivoFacturas).string());
    ASSERT_EQ(leido["records"].size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const nlohmann::json& fila = leido["records"][i];
      // Positions 3, 6 and 15 are CBTEDESDE, IMPTOTAL and MONID. Row 0 was written with n = 1 and
      // so holds 1 and 1.25; a lost or swapped row breaks the match.
      ASSERT_EQ(fila[3], i + 1) << "row " << i;
      ASSERT_EQ(fila[6], static_cast<double>(i + 1) + 0.25) << "row " << i;
      ASSERT_EQ(fila[15], "PES") << "row " << i;
    }
  }
}

}  // namespace
}  // namespace ocelar
