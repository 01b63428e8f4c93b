#pragma once
// A dBASE IV table file of our own: created from a column list, rows appended and each posted row written to
// the file at once (header record count updated, end-of-file marker kept), so the file on disk is always a
// valid table whose header count equals its records. Text is stored in Windows-1252 (language driver byte
// 0x57 in the header); a character outside it is refused. Numeric fields are type N.
// One thread writes the table (appends, fills and posts); while it does, any other thread may read the rows
// it has posted (Value of a row below a count it handed over). The rest is for the writer's thread alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar {

// A column as declared: name (cut to ten characters and upper-cased in the file), reported type, width and
// decimals. Integer and LargeInt and Float and BCD are written as N; String as C; Date as D.
struct ColumnDef {
  std::string name;
  FieldType type;
  int width;
  int decimals = 0;
};

class DbfTable final : public DataSet {
 public:
  // Creates a new file (replacing nothing: an existing file raises DataError) and opens it.
  static std::unique_ptr<DbfTable> Create(const std::string& fileName, const std::vector<ColumnDef>& columns);
  // Opens an existing file, reading its fields and rows. Types come back from the field descriptors:
  // N with 0 decimals reports Integer when width <= 11, LargeInt otherwise; N with decimals reports Float.
  static std::unique_ptr<DbfTable> Open(const std::string& fileName);

  ~DbfTable() override;  // posts a pending row that holds a value, then closes the file

  const std::string& FileName() const noexcept;

  int FieldCount() const override;
  const FieldDef& Field(int index) const override;
  int FindField(std::string_view name) const override;
  void Append() override;
  void SetInteger(int field, std::int64_t value) override;
  void SetFloat(int field, double value) override;
  void SetString(int field, std::string_view utf8) override;
  void SetNull(int field) override;
  void Post() override;
  void Cancel() override;
  bool HasPendingRow() const override;
  std::int64_t RecordCount() const override;
  FieldValue Value(std::int64_t row, int field) const override;

  class Impl;

 private:
  explicit DbfTable(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ocelar
