#pragma once
// The table as the loader and the grid see it: named, typed fields; rows appended, filled field by field and
// posted. Field names match without regard to letter case.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ocelar {

// What a field reports as its data type.
enum class FieldType {
  Integer,   // 32-bit signed whole number
  LargeInt,  // 64-bit signed whole number
  Float,     // floating point
  BCD,       // fixed-point decimal
  String,    // text
  Date,
};

struct FieldDef {
  std::string name;  // as the table reports it (upper case, at most ten characters for a dBASE table)
  FieldType type = FieldType::String;
  int width = 0;     // physical width in the file
  int decimals = 0;  // digits after the point
};

// A field's value: absent, whole number, floating point or text.
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class DataSet {
 public:
  virtual ~DataSet() = default;

  virtual int FieldCount() const = 0;
  virtual const FieldDef& Field(int index) const = 0;
  // Index of the field with that name, without regard to case; -1 when there is none.
  virtual int FindField(std::string_view name) const = 0;

  // Starts a new row with every field absent; a pending row is posted first.
  virtual void Append() = 0;
  // Assign to a field of the pending row. A value the field cannot hold raises DataError naming the field and
  // leaves the field as it was. Without a pending row they raise DataError.
  virtual void SetInteger(int field, std::int64_t value) = 0;
  virtual void SetFloat(int field, double value) = 0;
  virtual void SetString(int field, std::string_view utf8) = 0;
  virtual void SetNull(int field) = 0;
  // Writes the pending row to the file; afterwards the file is complete and valid. No pending row: nothing.
  // A failed write raises DataError and keeps the row pending.
  virtual void Post() = 0;
  // Drops the pending row without writing it. No pending row: nothing.
  virtual void Cancel() = 0;
  virtual bool HasPendingRow() const = 0;

  // Rows, the pending one included (it is the last).
  virtual std::int64_t RecordCount() const = 0;
  virtual FieldValue Value(std::int64_t row, int field) const = 0;

  // Called after every change of the rows (append, assignment, post); returns an id for RemoveObserver.
  int AddObserver(std::function<void()> observer);
  void RemoveObserver(int id);

 protected:
  void NotifyObservers() const;

 private:
  std::vector<std::pair<int, std::function<void()>>> observers_;
  int nextObserverId_ = 1;
};

}  // namespace ocelar
