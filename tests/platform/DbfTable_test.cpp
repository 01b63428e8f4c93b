/*
 * Checks the table class from both sides: the exact bytes it leaves on disk, and the values it
 * gives back through its own interface. Rows follow one path, Append to open a pending row,
 * setters to fill it, then Post, Cancel, another Append or the table's destruction to settle it.
 * Each test works in its own temporary folder, and the layout tests find their bytes through the
 * shared column list and the two lengths derived from it. Refusals are expected as DataError, with
 * the earlier contents intact.
 */
#include "platform/DbfTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using test::ReadFile;
using test::TempDir;

// One column of each kind; the long name is cut to ten characters.
const std::vector<ColumnDef> kColumnas{
    {"Numero", FieldType::Integer, 11, 0},
    {"ImporteTotalGeneral", FieldType::Float, 17, 2},
    {"Nombre", FieldType::String, 10, 0},
    {"Fecha", FieldType::Date, 8, 0},
};
// A 32-byte prologue, 32 bytes for each of the four columns and one terminator byte: 161. The
// first row starts at this offset.
constexpr std::size_t kLargoCabecera = 32 + 4 * 32 + 1;
// One deletion-flag byte, then the column widths without separators: 47. Both lengths must change
// with kColumnas.
constexpr std::size_t kLargoFila = 1 + 11 + 17 + 10 + 8;

// Reads a little-endian number by starting at its highest byte. For the row length the bytes 2F 00
// give 0, then (0 << 8) | 0x2F = 47. The cast to unsigned char keeps a byte such as 0xA1 from
// being sign-extended into the upper bits.
std::uint32_t Uint(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

TEST(DbfTable, WritesDbaseLayoutAndReadsItBack) {
  TempDir dir;
  const std::string file = (dir / "T.DBF").string();
  {
    auto table = DbfTable::Create(file, kColumnas);
    const std::string empty = ReadFile(file);
    // A table without rows is already a complete file: the header and the end-of-file mark, 162
    // bytes.
    ASSERT_EQ(empty.size(), kLargoCabecera + 1);
    EXPECT_EQ(Uint(empty, 4, 4), 0u);
    EXPECT_EQ(empty.back(), '\x1A');

    table->Append();
    table->SetInteger(0, -42);
    table->SetFloat(1, 121.5);
    table->SetString(2, "ñandú é");
    table->SetString(3, "20240131");
    table->Post();
    table->Append();
    table->SetInteger(0, 7);
    // Three columns of this second row were never set; they must be stored as blanks and read back
    // as empty values.
    table->Post();
    EXPECT_FALSE(table->HasPendingRow());
  }

  const std::string bytes = ReadFile(file);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03);
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x57) << "Windows-1252 language driver";
  EXPECT_EQ(Uint(bytes, 4, 4), 2u);
  EXPECT_EQ(Uint(bytes, 8, 2), kLargoCabecera);
  EXPECT_EQ(Uint(bytes, 10, 2), kLargoFila);
  // The name slot is 11 bytes, upper-cased and filled with zeros. The explicit length is needed
  // because a string built from the bare literal would stop at the first zero.
  EXPECT_EQ(bytes.substr(32, 11), std::string("NUMERO\0\0\0\0\0", 11));
  // Ten characters fill the name up to its closing zero, and the type letter follows at offset 11
  // of the descriptor.
  EXPECT_EQ(bytes.substr(64, 12), std::string("IMPORTETOT\0N", 12));
  // Descriptors start at 32 and take 32 bytes each, so 64 is the second column. Its width is at
  // offset 16 and its decimals at 17.
  EXPECT_EQ(static_cast<unsigned char>(bytes[64 + 16]), 17);
  EXPECT_EQ(static_cast<unsigned char>(bytes[64 + 17]), 2);
  EXPECT_EQ(bytes[96 + 11], 'C');
  EXPECT_EQ(bytes[128 + 11], 'D');
  EXPECT_EQ(bytes[kLargoCabecera - 1], '\x0D');
  ASSERT_EQ(bytes.size(), kLargoCabecera + 2 * kLargoFila + 1);
  // Numbers are aligned right and text left. The text is stored one byte per character, so "ñandú
  // é" takes 7 bytes and 3 spaces, although it is 10 bytes long in UTF-8. The literal is split
  // after \xF1 because the "a" that follows is a hexadecimal digit and would be taken into the
  // escape.
  EXPECT_EQ(bytes.substr(kLargoCabecera, kLargoFila), std::string(" ") + "        -42" + "           121.50" +
                                                          "\xF1"
                                                          "and\xFA \xE9   " +
                                                          "20240131");
  EXPECT_EQ(bytes.substr(kLargoCabecera + kLargoFila, kLargoFila),
            std::string(" ") + "          7" + std::string(17 + 10 + 8, ' '));
  EXPECT_EQ(bytes.back(), '\x1A');

  auto reopened = DbfTable::Open(file);
  ASSERT_EQ(reopened->FieldCount(), 4);
  EXPECT_EQ(reopened->Field(0).type, FieldType::Integer);
  EXPECT_EQ(reopened->Field(1).type, FieldType::Float);
  EXPECT_EQ(reopened->Field(1).name, "IMPORTETOT");
  EXPECT_EQ(reopened->Field(2).type, FieldType::String);
  EXPECT_EQ(reopened->Field(3).type, FieldType::Date);
  EXPECT_EQ(reopened->FindField("importetot"), 1);
  // The search ignores case but does not cut the name it is given, so the long name used at
  // creation no longer finds its column.
  EXPECT_EQ(reopened->FindField("ImporteTotalGeneral"), -1);
  ASSERT_EQ(reopened->RecordCount(), 2);
  EXPECT_EQ(reopened->Value(0, 0), FieldValue(std::int64_t{-42}));
  EXPECT_EQ(reopened->Value(0, 1), FieldValue(121.5));
  EXPECT_EQ(reopened->Value(0, 2), FieldValue(std::string("ñandú é")));
  EXPECT_EQ(reopened->Value(0, 3), FieldValue(std::string("20240131")));
  // Blanks come back as an empty value in the text column too, not as an empty string.
  EXPECT_EQ(reopened->Value(1, 1), FieldValue());
  EXPECT_EQ(reopened->Value(1, 2), FieldValue());

  // Appending after a reopen goes on after the rows already there.
  reopened->Append();
  reopened->SetString(2, "tercera");
  reopened->Post();
  // The count in the header is already 3 while the table is still open: Post itself brings the
  // file up to date.
  EXPECT_EQ(Uint(ReadFile(file), 4, 4), 3u);
  EXPECT_EQ(DbfTable::Open(file)->Value(2, 2), FieldValue(std::string("tercera")));
}

TEST(DbfTable, FormatsNumbersWithExactDecimals) {
  struct Caso {
    int field;
    std::function<void(DbfTable&)> set;
    std::string stored;
  };
  // The expected texts fill the column width, so they check alignment as well as digits.
  // "-1234567890123.45" takes exactly the 17 places of N 17,2. The same amount may differ by its
  // source: 2.675 as a double gives 2.67, as text 2.68. A result that rounds to zero loses its
  // minus sign.
  const std::vector<Caso> casos{
      {1, [](DbfTable& t) { t.SetFloat(1, 123456789.12); }, "     123456789.12"},
      {1, [](DbfTable& t) { t.SetFloat(1, -1234567890123.45); }, "-1234567890123.45"},
      {1, [](DbfTable& t) { t.SetFloat(1, 0.125); },
       "             0.12"},  // round half to even of the binary value
      {1, [](DbfTable& t) { t.SetFloat(1, 2.675); }, "             2.67"},  // 2.67499999... in binary
      {1, [](DbfTable& t) { t.SetFloat(1, -0.001); }, "             0.00"},
      {1, [](DbfTable& t) { t.SetInteger(1, 5); }, "             5.00"},
      {1, [](DbfTable& t) { t.SetString(1, " 80.5 "); }, "            80.50"},
      // Decimal text is written digit for digit, rounded half away from zero at the last place.
      {1, [](DbfTable& t) { t.SetString(1, "2.675"); }, "             2.68"},
      {1, [](DbfTable& t) { t.SetString(1, "+9007199254740.993"); }, " 9007199254740.99"},
      {1, [](DbfTable& t) { t.SetString(1, "-0.005"); }, "            -0.01"},
      {1, [](DbfTable& t) { t.SetString(1, "-0.004"); }, "             0.00"},
      {1, [](DbfTable& t) { t.SetString(1, "1.5E3"); }, "          1500.00"},
      {1, [](DbfTable& t) { t.SetString(1, "1E-05"); }, "             0.00"},
      {1, [](DbfTable& t) { t.SetString(1, ".999"); }, "             1.00"},
      {0, [](DbfTable& t) { t.SetString(0, "2147483647.4"); }, " 2147483647"},
      {0, [](DbfTable& t) { t.SetFloat(0, 41.6); }, "         42"},
      {0, [](DbfTable& t) { t.SetInteger(0, std::numeric_limits<std::int32_t>::min()); }, "-2147483648"},
      {2, [](DbfTable& t) { t.SetInteger(2, 1234567890); }, "1234567890"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.stored);
    TempDir dir;
    const std::string file = (dir / "T.DBF").string();
    {
      auto table = DbfTable::Create(file, kColumnas);
      table->Append();
      caso.set(*table);
      table->Post();
    }
    // Skips the header, the deletion flag and the columns before the one under test: none for
    // column 0, 11 bytes for column 1, 11 + 17 = 28 for column 2.
    const std::size_t offset = kLargoCabecera + 1 + (caso.field == 0 ? 0u : caso.field == 1 ? 11u : 28u);
    EXPECT_EQ(ReadFile(file).substr(offset, caso.stored.size()), caso.stored);
  }
}

TEST(DbfTable, RefusesWhatAColumnCannotHoldAndKeepsTheField) {
  struct Caso {
    std::string nombre;
    std::function<void(DbfTable&)> set;
    std::string mensaje;
  };
  // The limits count the sign, the point and the decimals. 1e15 needs 16 digits plus ".00", 19
  // places against 17; -99999999999999 needs 1 + 14 + 3 = 18. The integer column is bounded by 32
  // bits although its 11 places could hold a larger number.
  const std::vector<Caso> casos{
      {"amount too wide", [](DbfTable& t) { t.SetFloat(1, 1e15); },
       "El valor 1000000000000000.00 no cabe en la columna IMPORTETOT (N 17,2)"},
      {"negative amount too wide", [](DbfTable& t) { t.SetFloat(1, -99999999999999.0); },
       "IMPORTETOT (N 17,2)"},
      {"not finite", [](DbfTable& t) { t.SetFloat(1, std::nan("")); }, "IMPORTETOT"},
      {"not a number", [](DbfTable& t) { t.SetString(1, "12,50"); },
       "\"12,50\" no es un número para la columna IMPORTETOT"},
      {"decimal text too wide", [](DbfTable& t) { t.SetString(1, "1E+400"); },
       "El valor 1E+400 no cabe en la columna IMPORTETOT (N 17,2)"},
      {"decimal text beyond 32 bits", [](DbfTable& t) { t.SetString(0, "2147483648"); }, "NUMERO (N 11,0)"},
      {"beyond 32 bits", [](DbfTable& t) { t.SetInteger(0, 3000000000); }, "NUMERO (N 11,0)"},
      {"text too long", [](DbfTable& t) { t.SetString(2, "once letras"); },
       "El texto de 11 caracteres no cabe en la columna NOMBRE (C 10)"},
      {"not in Windows-1252", [](DbfTable& t) { t.SetString(2, "a漢b"); },
       "La columna NOMBRE (C 10) no admite el carácter \"漢\""},
      {"not UTF-8", [](DbfTable& t) { t.SetString(2, "a\xFF"); }, "NOMBRE (C 10) no es UTF-8"},
      {"not a date", [](DbfTable& t) { t.SetString(3, "31/01/24"); }, "FECHA (D 8)"},
  };
  TempDir dir;
  auto table = DbfTable::Create((dir / "T.DBF").string(), kColumnas);
  table->Append();
  table->SetInteger(0, 1);
  table->SetFloat(1, 2.5);
  table->SetString(2, "€ antes");  // the euro sign is in Windows-1252
  table->SetString(3, "20240101");
  // The cases share one pending row, so a refused value that overwrote or cleared its field would
  // show in the checks after the loop.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    try {
      caso.set(*table);
      ADD_FAILURE() << "no DataError";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(table->Value(0, 0), FieldValue(std::int64_t{1}));
  EXPECT_EQ(table->Value(0, 1), FieldValue(2.5));
  EXPECT_EQ(table->Value(0, 2), FieldValue(std::string("€ antes")));
  EXPECT_EQ(table->Value(0, 3), FieldValue(std::string("20240101")));
}

TEST(DbfTable, RefusesBadFilesAndMisuse) {
  TempDir dir;
  const std::string file = (dir / "T.DBF").string();
  auto table = DbfTable::Create(file, kColumnas);
  EXPECT_THROW(table->SetInteger(0, 1), DataError) << "no pending row";
  table->Append();
  table->SetString(2, "uno");
  table->Post();
  // Kept byte for byte: it shows below that a refused Create changed nothing, and it is the source
  // of the cut file.
  const std::string before = ReadFile(file);

  try {
    DbfTable::Create(file, kColumnas);
    ADD_FAILURE() << "Create replaced an existing file";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(file), before);

  // The two names differ only in case and would become the same column name once upper-cased.
  EXPECT_THROW(DbfTable::Create((dir / "D.DBF").string(),
                                {{"Doble", FieldType::String, 5}, {"DOBLE", FieldType::Integer, 5}}),
               DataError);
  EXPECT_THROW(DbfTable::Create((dir / "W.DBF").string(), {{"Ancho", FieldType::Float, 21, 2}}), DataError);
  EXPECT_THROW(DbfTable::Open((dir / "NOEXISTE.DBF").string()), DataError);

  // A header that counts more rows than the file holds is reported, not repaired.
  std::string truncated = before.substr(0, before.size() - 2);
  // The whole file is 161 + 47 + 1 = 209 bytes. Without the last two it lacks the end mark and the
  // final byte of its only row, while the header still counts one.
  test::WriteFile(dir / "CORTO.DBF", truncated);
  try {
    DbfTable::Open((dir / "CORTO.DBF").string());
    ADD_FAILURE() << "opened a cut file";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("CORTO.DBF"), std::string::npos) << e.what();
  }
}

TEST(DbfTable, PendingRowsReachTheFileOnAppendAndClose) {
  TempDir dir;
  const std::string file = (dir / "T.DBF").string();
  int notices = 0;
  {
    auto table = DbfTable::Create(file, kColumnas);
    table->AddObserver([&notices] { ++notices; });
    table->Append();
    table->SetInteger(0, 1);
    EXPECT_EQ(table->RecordCount(), 1) << "the pending row counts";
    EXPECT_EQ(table->Value(0, 0), FieldValue(std::int64_t{1}));
    table->Append();  // posts the first row
    // The file holds the first row alone; the second is still pending in memory.
    EXPECT_EQ(Uint(ReadFile(file), 4, 4), 1u);
    table->SetInteger(0, 2);
  }  // the pending row holds a value: posted on close
  // The counter is declared outside the block and read after it, so a notice sent while the table
  // closes would be counted too.
  EXPECT_EQ(notices, 4);
  EXPECT_EQ(DbfTable::Open(file)->RecordCount(), 2);
  {
    auto table = DbfTable::Open(file);
    table->Append();
    table->SetInteger(0, 3);
    // A row whose fields are all empty again is treated as if it had never been filled, even
    // though a value was set in it before.
    table->SetNull(0);
  }  // nothing was left in it: dropped
  EXPECT_EQ(DbfTable::Open(file)->RecordCount(), 2);
  {
    auto table = DbfTable::Open(file);
    table->Append();
    table->SetInteger(0, 4);
    table->Cancel();
    EXPECT_FALSE(table->HasPendingRow());
    EXPECT_EQ(table->RecordCount(), 2);
    table->Cancel();  // nothing pending: nothing
  }                   // cancelled: never written
  EXPECT_EQ(DbfTable::Open(file)->RecordCount(), 2);
}

}  // namespace
}  // namespace ocelar
