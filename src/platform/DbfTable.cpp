/*
 * Keeps a dBASE table file and a copy of its rows in memory in step. Open checks the header and
 * loads the counted rows; Create writes an empty table. A new row goes from Append through the
 * setters to Post: each setter turns its value into the field's stored bytes and refuses what does
 * not fit, so Post only places bytes, writes them to the file and then adds the row in memory.
 * Value decodes those same bytes. One thread writes and owns the pending row, while other threads
 * may read posted rows under the shared lock.
 */
#include "platform/DbfTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "platform/Archivos.h"
#include "platform/Cp1252.h"
#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "platform/NumeroDecimal.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

constexpr unsigned char kVersion = 0x03;         // dBASE III/IV table without memo file
constexpr unsigned char kLanguageDriver = 0x57;  // ANSI, Windows-1252
constexpr char kHeaderTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr int kMaxFields = 255;
constexpr int kMaxNumericWidth = 20;
constexpr int kMaxCharWidth = 254;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = MayusculaAscii(c);
  return out;
}

// Low byte first, whatever the machine's own order: 321 (0x0141) goes in as 0x41, 0x01.
void PutUint16(char* at, std::uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

void PutUint32(char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Undoes PutUint16 and PutUint32 by starting at the last, highest byte. At most four bytes fit the
// result. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
// others.
std::uint32_t GetUint(const char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
  return value;
}

// The header's date of last update, YY MM DD with YY counted from 1900.
std::array<char, 3> TodayBytes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 already, so 2025 is stored as 125; tm_mon counts from 0, hence the 1
  // added.
  return {static_cast<char>(local.tm_year & 0xFF), static_cast<char>(local.tm_mon + 1),
          static_cast<char>(local.tm_mday)};
}

// The four numeric types share the letter N, so the file does not record which one a column was
// created with; Open works the type out again from the width and the decimals. Most code below
// branches on this letter instead of on the type.
char TypeLetter(FieldType type) {
  switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::BCD:
      return 'N';
    case FieldType::String:
      return 'C';
    case FieldType::Date:
      return 'D';
  }
  return 'C';
}

bool IsNumeric(const FieldDef& field) { return TypeLetter(field.type) == 'N'; }
bool IsWhole(const FieldDef& field) {
  return field.type == FieldType::Integer || field.type == FieldType::LargeInt;
}

// "IMPTOTAL (N 17,2)", the way a column is named in messages.
std::string Describe(const FieldDef& field) {
  std::string text = field.name + " (" + TypeLetter(field.type) + " " + std::to_string(field.width);
  if (IsNumeric(field)) text += "," + std::to_string(field.decimals);
  return text + ")";
}

// Reads exactly size bytes or returns false (errno is 0 for a file that ends first).
bool ReadAllAt(int fd, char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, data, size, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // errno is cleared so that a file that ends early is told apart from a failed read;
    // readFailure in Open picks its message by it.
    if (got == 0) {
      errno = 0;
      return false;
    }
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

}  // namespace

// The file, its layout, and the rows. Values are kept as their stored bytes without the blanks that pad them
// to the field's width: posted rows packed as a length byte and those bytes per field (a fraction of the
// record's width), the pending row as one string per field.
class DbfTable::Impl {
 public:
  Impl(std::string fileName, int fd, std::vector<FieldDef> fields)
      : fileName_(std::move(fileName)), fd_(fd), fields_(std::move(fields)) {
    // Byte 0 of a record is its deletion flag, so the fields start at 1. Two fields of widths 8
    // and 17 get offsets 1 and 9 and a record of 26 bytes; their header takes 32 + 2 * 32 + 1 = 97
    // bytes.
    std::size_t offset = 1;
    for (const FieldDef& field : fields_) {
      offsets_.push_back(offset);
      offset += static_cast<std::size_t>(field.width);
    }
    recordLength_ = offset;
    headerLength_ = kHeaderSize + kDescriptorSize * fields_.size() + 1;
  }

  const std::string& FileName() const noexcept { return fileName_; }
  const std::vector<FieldDef>& Fields() const noexcept { return fields_; }

  // The whole header of a new table followed by the end-of-file marker.
  std::string NewFileBytes() const {
    // One byte more than the header, for the end-of-file marker. Header bytes not set below stay
    // zero.
    std::string bytes(headerLength_ + 1, '\0');
    bytes[0] = static_cast<char>(kVersion);
    const std::array<char, 3> today = TodayBytes();
    std::memcpy(&bytes[1], today.data(), today.size());
    PutUint32(&bytes[4], 0);
    // Both lengths fit 16 bits for a table that passed CheckedFields: 255 fields make a header of
    // 32 + 255 * 32 + 1 = 8193 bytes, and the record length is checked there.
    PutUint16(&bytes[8], static_cast<std::uint16_t>(headerLength_));
    PutUint16(&bytes[10], static_cast<std::uint16_t>(recordLength_));
    bytes[29] = static_cast<char>(kLanguageDriver);
    // CheckedFields cuts names to ten bytes, so the copy below leaves at least one zero at the end
    // of the name's 11 bytes.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      char* descriptor = &bytes[kHeaderSize + i * kDescriptorSize];
      // The name field is zero-filled to its 11 bytes already.
      // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
      std::memcpy(descriptor, fields_[i].name.data(), fields_[i].name.size());
      descriptor[11] = TypeLetter(fields_[i].type);
      descriptor[16] = static_cast<char>(fields_[i].width);
      descriptor[17] = static_cast<char>(fields_[i].decimals);
    }
    bytes[headerLength_ - 1] = kHeaderTerminator;
    bytes[headerLength_] = kEndOfFile;
    return bytes;
  }

  // Replaces the constructor's figures by those of an opened file, whose header may be longer than
  // its columns need. Post works out where a row goes from these three values, so they must be set
  // before the first one.
  void SetLayout(std::size_t headerLength, std::size_t recordLength, std::uint32_t count) {
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    fileCount_ = count;
  }

  // Rows are added in file order and without the lock, which holds only because Open calls this
  // before anyone else has the table.
  void AddStoredRecord(std::string_view record) { rows_.push_back(Pack(record)); }

  // A linear search that gives the first match, should an opened file repeat a name.
  int FindField(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
  }

  const FieldDef& Field(int index) const {
    CheckIndex(index);
    return fields_[static_cast<std::size_t>(index)];
  }

  void Append() {
    // If this Post throws, the earlier row stays pending with its values and no new row is
    // started.
    if (pending_) Post();
    pendingValues_.assign(fields_.size(), std::string());
    assigned_.assign(fields_.size(), false);
    pending_ = true;
  }

  // The field of the pending row; DataError without one.
  const FieldDef& PendingField(int index) const { return fields_[CheckedPending(index)]; }

  // stored: the field's bytes without padding, already checked to fit.
  void Assign(int index, std::string stored) {
    const std::size_t at = CheckedPending(index);
    pendingValues_[at] = std::move(stored);
    assigned_[at] = true;
  }

  // An empty string is how an absent field is held: it is written as blanks and read back as
  // absent. Clearing assigned_ as well means that a row whose fields are all null counts as
  // holding nothing.
  void SetNull(int index) {
    const std::size_t at = CheckedPending(index);
    pendingValues_[at].clear();
    assigned_[at] = false;
  }

  // Three writes, so that a process killed at any point leaves the counted rows intact: the row's fields and
  // a new end-of-file marker go after the old marker, which stays in place until the fields are down (a kill
  // can cut a write at a page boundary); then the row's deletion flag replaces the old marker (one byte);
  // then the header count. Whatever a kill leaves after the counted rows is one uncounted row at most.
  void Post() {
    if (!pending_) return;
    // The place of the old end-of-file marker. With a header of 97 bytes, records of 26 and 3 rows
    // counted it is 97 + 3 * 26 = 175.
    const auto offset = static_cast<off_t>(headerLength_ + fileCount_ * recordLength_);
    BuildRecord();
    // Skipping the flag byte, recordLength_ bytes are the fields plus the new marker: in the
    // example above 25 + 1 bytes from 176 on, which puts the marker at 201, just where the row
    // after this one will start. On failure the file is cut right after the old marker, as it
    // ended before.
    if (const int error =
            EscribirTodoEn(fd_.Get(), std::string_view(record_.data() + 1, recordLength_), offset + 1)) {
      (void)::ftruncate(fd_.Get(), offset + 1);
      throw DataError("No se pudo escribir la fila en la tabla " + fileName_ + ": " + ErrnoText(error));
    }
    if (const int error = EscribirTodoEn(fd_.Get(), std::string_view(record_.data(), 1), offset)) {
      (void)::ftruncate(fd_.Get(), offset + 1);
      throw DataError("No se pudo escribir la fila en la tabla " + fileName_ + ": " + ErrnoText(error));
    }
    // Date and row count lie side by side in bytes 1 to 7 of the header, so a single write of
    // seven bytes updates both.
    std::array<char, 7> header{};
    const std::array<char, 3> today = Today();
    std::memcpy(header.data(), today.data(), today.size());
    PutUint32(&header[3], fileCount_ + 1);
    if (const int error = EscribirTodoEn(fd_.Get(), std::string_view(header.data(), header.size()), 1)) {
      // The old marker has been overwritten by the row's flag at this point, so it is put back
      // before the file is cut behind it.
      const char eof = kEndOfFile;
      (void)EscribirTodoEn(fd_.Get(), std::string_view(&eof, 1), offset);
      (void)::ftruncate(fd_.Get(), offset + 1);
      throw DataError("No se pudo actualizar la cabecera de la tabla " + fileName_ + ": " + ErrnoText(error));
    }
    // Memory follows the file: count and rows change only once the header is down. After a throw
    // above, the row is still pending and can be posted again at the same offset or cancelled.
    ++fileCount_;
    std::string packed;
    for (const std::string& value : pendingValues_) {
      // A field's width comes from one byte of the file or is at most 254, so a value's length
      // fits the single length byte.
      packed += static_cast<char>(value.size());
      packed += value;
    }
    {
      // The row is packed before the lock is taken, so readers wait only for push_back, which may
      // move the whole vector.
      const std::unique_lock escritura(rowsMutex_);
      rows_.push_back(std::move(packed));
    }
    pending_ = false;
  }

  // Nothing of a pending row reaches the file before Post, so dropping the values in memory is
  // enough.
  void Cancel() noexcept {
    pending_ = false;
    pendingValues_.clear();
    assigned_.clear();
  }

  bool HasPendingRow() const noexcept { return pending_; }
  // True once a field has been assigned and not set to null since, even if it was assigned an
  // empty text. The destructor uses it to tell a filled row from one that was only appended.
  bool PendingHoldsValue() const {
    for (const bool a : assigned_) {
      if (a) return true;
    }
    return false;
  }

  // On the writer's thread (the pending row is its own).
  std::int64_t RecordCount() const noexcept {
    // No lock is needed on this thread, since it is the only one that changes rows_.
    return static_cast<std::int64_t>(rows_.size()) + (pending_ ? 1 : 0);
  }

  // A posted row on any thread; the pending one on the writer's.
  FieldValue Value(std::int64_t row, int index) const {
    CheckIndex(index);
    const auto at = static_cast<std::size_t>(index);
    {
      // Decode returns text as a string of its own, so the result does not point into rows_ after
      // the lock is released.
      const std::shared_lock lectura(rowsMutex_);
      if (row >= 0 && static_cast<std::size_t>(row) < rows_.size())
        return Decode(fields_[at], Unpack(rows_[static_cast<std::size_t>(row)], at));
    }
    // Past the posted rows only one index is left, that of the pending row, equal to rows_.size().
    // With 3 posted rows and one pending, row 3 is the pending one and row 4 raises DataError.
    if (row < 0 || row >= RecordCount()) {
      throw DataError("La fila " + std::to_string(row) + " no existe en la tabla " + fileName_);
    }
    return Decode(fields_[at], pendingValues_[at]);
  }

 private:
  void CheckIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) {
      throw DataError("La columna n.º " + std::to_string(index) + " no existe en la tabla " + fileName_);
    }
  }

  // The common gate of the setters: index first, then the pending row, so a wrong column is
  // reported even when no row is open.
  std::size_t CheckedPending(int index) const {
    CheckIndex(index);
    if (!pending_)
      throw DataError("No hay una fila nueva en la tabla " + fileName_ + " a la que asignar valores");
    return static_cast<std::size_t>(index);
  }

  // The pending row as the file holds it, with the end-of-file marker after it: text and dates left-aligned,
  // numbers right-aligned, blanks around them.
  void BuildRecord() {
    // Filling with blanks also sets the deletion flag in byte 0, where a blank means that the row
    // is not deleted.
    record_.assign(recordLength_ + 1, ' ');
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const std::string& value = pendingValues_[i];
      std::size_t at = offsets_[i];
      // "12.50" in a field of width 8 starts 3 bytes into it. The subtraction relies on the value
      // being no longer than the width; otherwise it would wrap around.
      if (IsNumeric(fields_[i])) at += static_cast<std::size_t>(fields_[i].width) - value.size();
      std::memcpy(&record_[at], value.data(), value.size());
    }
    record_[recordLength_] = kEndOfFile;
  }

  // The header's date of last update, worked out again when the clock has moved on by a second.
  std::array<char, 3> Today() {
    const std::time_t now = std::time(nullptr);
    // Rows posted within the same second share one conversion to local time. todayAt_ starts at 0,
    // so the first call does the work.
    if (now != todayAt_) {
      today_ = TodayBytes();
      todayAt_ = now;
    }
    return today_;
  }

  // The form Post builds for new rows, made from a record of the file. Text loses only its padding
  // on the right, since blanks at its start belong to it; numbers and dates are trimmed on both
  // sides. "AB   " and "   12.50" become the bytes 2, "AB", 5, "12.50".
  std::string Pack(std::string_view record) const {
    std::string packed;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      std::string_view stored = record.substr(offsets_[i], static_cast<std::size_t>(fields_[i].width));
      stored = TypeLetter(fields_[i].type) == 'C' ? RecortarDerecha(stored, kBlancosDbf)
                                                  : Recortar(stored, kBlancosDbf);
      packed += static_cast<char>(stored.size());
      packed += stored;
    }
    return packed;
  }

  // Hops from length byte to length byte, so reaching a field costs one step for each field before
  // it. For field 1 of the example in Pack, pos goes from 0 to 3, where the length 5 stands, and
  // the text starts at 4. The cast matters for lengths over 127, which a signed char would make
  // negative.
  static std::string_view Unpack(std::string_view packed, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index; ++i) pos += 1u + static_cast<unsigned char>(packed[pos]);
    return packed.substr(pos + 1, static_cast<unsigned char>(packed[pos]));
  }

  // Bytes that make no number read as absent rather than as an error, so a damaged value in an
  // opened file does not stop the reading of the others. Dates come back as their text.
  static FieldValue Decode(const FieldDef& field, std::string_view stored) {
    if (TypeLetter(field.type) == 'C') {
      stored = RecortarDerecha(stored, kBlancosDbf);
      if (stored.empty()) return std::monostate{};
      return cp1252::AUtf8(stored);
    }
    stored = Recortar(stored, kBlancosDbf);
    if (stored.empty()) return std::monostate{};
    if (!IsNumeric(field)) return std::string(stored);
    const char* end = stored.data() + stored.size();
    // Whole numbers are read as integers first, because a double cannot hold every 64-bit value
    // exactly. Text such as "100.00" does not end where the integer does, so it goes on to the
    // floating-point reading below and gives 100.
    if (IsWhole(field)) {
      std::int64_t whole = 0;
      const auto [ptr, ec] = std::from_chars(stored.data(), end, whole);
      if (ec == std::errc() && ptr == end) return whole;
    }
    double number = 0;
    const auto [ptr, ec] = std::from_chars(stored.data(), end, number);
    if (ec != std::errc() || ptr != end) return std::monostate{};
    if (!IsWhole(field)) return number;
    // Just under 2^63, about 9.22e18: beyond that the cast to a 64-bit integer has no defined
    // result.
    if (std::fabs(number) >= 9.2e18) return std::monostate{};
    return static_cast<std::int64_t>(number);
  }

  std::string fileName_;
  Descriptor fd_;
  std::vector<FieldDef> fields_;
  // Where each field starts within a record, counting the flag byte.
  std::vector<std::size_t> offsets_;
  // Bytes of a record in the file, the deletion flag included.
  std::size_t recordLength_ = 1;
  std::size_t headerLength_ = kHeaderSize + 1;
  // Rows counted by the file's header. The next row's offset comes from it, so it advances only
  // after a complete Post.
  std::uint32_t fileCount_ = 0;
  // The posted rows: appended by the writer under the exclusive lock, read by any thread under the shared
  // one.
  mutable std::shared_mutex rowsMutex_;
  std::vector<std::string> rows_;
  bool pending_ = false;
  std::vector<std::string> pendingValues_;
  // The bytes of the row being posted, kept as a member so that its memory serves for one row
  // after another.
  std::string record_;
  std::time_t todayAt_ = 0;
  std::array<char, 3> today_{};
  // Which pending fields were given a value; pendingValues_ alone cannot tell an assigned empty
  // text from an absent field.
  std::vector<bool> assigned_;
};

namespace {

// The text of a number, checked to fit the numeric field; DataError when it does not.
std::string FitNumber(const FieldDef& field, std::string text) {
  if (text.size() > static_cast<std::size_t>(field.width)) {
    throw DataError("El valor " + text + " no cabe en la columna " + Describe(field));
  }
  return text;
}

// A column with decimals gets them as zeros, so 5 in a column of two decimals is stored as "5.00".
// The buffer is longer than the longest 64-bit number, 20 characters with its sign, so the result
// needs no check.
std::string WholeNumberText(const FieldDef& field, std::int64_t value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  if (field.decimals > 0) text += "." + std::string(static_cast<std::size_t>(field.decimals), '0');
  return text;
}

// Rounds the double's exact value to the column's decimals. 2.675 is held in binary as slightly
// less than that, so with two decimals it gives "2.67"; decimal text passed to SetString does not
// go through a double.
std::string FloatText(const FieldDef& field, double value) {
  if (!std::isfinite(value)) {
    throw DataError("La columna " + Describe(field) + " no admite un valor que no es un número finito");
  }
  // A double may have 309 digits before the point. What overflows even this buffer is refused just
  // below; shorter text that is still too wide is refused by FitNumber.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, field.decimals);
  if (result.ec != std::errc()) {
    throw DataError("El valor no cabe en la columna " + Describe(field));
  }
  std::string text(buffer.data(), result.ptr);
  // A negative value that rounds to zero is stored as zero.
  if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  return text;
}

// The 32-bit range is checked for Integer columns only; the other numeric types are bounded by
// their width. It serves Float and BCD columns too, where WholeNumberText supplies the decimals.
std::string EncodeInteger(const FieldDef& field, std::int64_t value) {
  if (field.type == FieldType::Integer && (value < std::numeric_limits<std::int32_t>::min() ||
                                           value > std::numeric_limits<std::int32_t>::max())) {
    throw DataError("El valor " + std::to_string(value) +
                    " está fuera del rango de enteros de 32 bits de la columna " + Describe(field));
  }
  return FitNumber(field, WholeNumberText(field, value));
}

std::string EncodeFloat(const FieldDef& field, double value) {
  if (field.type == FieldType::Integer || field.type == FieldType::LargeInt) {
    // nearbyint follows the current rounding mode, by default to the nearest and halves to the
    // even number: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // The bound keeps the cast to 64 bits defined. An infinity or a NaN goes on to FloatText,
    // which refuses it.
    if (std::isfinite(rounded) && std::fabs(rounded) < 9.2e18) {
      return EncodeInteger(field, static_cast<std::int64_t>(rounded));
    }
  }
  return FitNumber(field, FloatText(field, value));
}

// Text is checked and measured after its conversion to Windows-1252, where a character takes one
// byte: "ñ" counts as 1 against the width, though it takes two bytes in UTF-8.
std::string EncodeText(const FieldDef& field, std::string_view utf8) {
  std::string rejected;
  std::optional<std::string> bytes = cp1252::DesdeUtf8(utf8, rejected);
  if (!bytes) {
    const auto lead = static_cast<unsigned char>(rejected.empty() ? 0 : rejected[0]);
    // A lone byte of 0x80 or more cannot be a whole UTF-8 character, so the input itself is
    // malformed; a longer sequence is a real character that the code page lacks.
    if (rejected.size() == 1 && lead >= 0x80) {
      throw DataError("El texto para la columna " + Describe(field) + " no es UTF-8 válido");
    }
    throw DataError("La columna " + Describe(field) + " no admite el carácter \"" + rejected +
                    "\": no existe en la página de códigos Windows-1252");
  }
  // Measured with its trailing blanks, so text that exceeds the width only by them is refused as
  // well.
  if (bytes->size() > static_cast<std::size_t>(field.width)) {
    throw DataError("El texto de " + std::to_string(bytes->size()) + " caracteres no cabe en la columna " +
                    Describe(field));
  }
  // Trailing blanks cannot be told from the field's padding once in the file, so they are dropped
  // now and the value reads the same before and after the table is opened again.
  bytes->resize(RecortarDerecha(*bytes, kBlancosDbf).size());
  return std::move(*bytes);
}

std::string EncodeString(const FieldDef& field, std::string_view utf8) {
  switch (TypeLetter(field.type)) {
    case 'C':
      return EncodeText(field, utf8);
    case 'D': {
      const std::string_view text = Recortar(utf8, kBlancosDbf);
      // Eight digits are asked for and the calendar is not consulted; blank text passes and leaves
      // the date absent.
      const bool digits = text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos;
      if (!text.empty() && !digits) {
        throw DataError("El valor \"" + std::string(utf8) + "\" no es una fecha AAAAMMDD para la columna " +
                        Describe(field));
      }
      return std::string(text);
    }
    default: {
      // Decimal text goes into the column digit for digit: no binary floating point rounds it on the way.
      const std::string_view text = Recortar(utf8, kBlancosDbf);
      const std::optional<NumeroDecimal> number = NumeroDecimal::Leer(text);
      if (!number) {
        throw DataError("El valor \"" + std::string(utf8) + "\" no es un número para la columna " +
                        Describe(field));
      }
      const std::optional<std::string> fixed =
          number->Fijo(IsWhole(field) ? 0 : field.decimals, static_cast<std::size_t>(field.width));
      if (!fixed)
        throw DataError("El valor " + std::string(text) + " no cabe en la columna " + Describe(field));
      if (field.type == FieldType::Integer) {
        std::int64_t whole = 0;
        std::from_chars(fixed->data(), fixed->data() + fixed->size(), whole);
        return EncodeInteger(field, whole);
      }
      return *fixed;
    }
  }
}

std::string ShortestText(double value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// Turns the requested columns into fields as the file will hold them, and raises DataError for the
// first one that is not valid. Create calls it before it touches the disk, so a bad definition
// leaves no file behind.
std::vector<FieldDef> CheckedFields(const std::string& fileName, const std::vector<ColumnDef>& columns) {
  const std::string prefix = "No se puede crear la tabla " + fileName + ": ";
  if (columns.empty()) throw DataError(prefix + "no tiene columnas");
  if (columns.size() > static_cast<std::size_t>(kMaxFields))
    throw DataError(prefix + "tiene más de 255 columnas");
  std::vector<FieldDef> fields;
  std::size_t recordLength = 1;
  for (const ColumnDef& column : columns) {
    // The name is cut and put in upper case before it is compared, so "ImporteTotal1" and
    // "ImporteTotal2" both become IMPORTETOT and the second is refused as repeated.
    FieldDef field{UpperAscii(column.name.substr(0, 10)), column.type, column.width, column.decimals};
    const bool validName =
        !field.name.empty() && field.name[0] >= 'A' && field.name[0] <= 'Z' &&
        field.name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    if (!validName) throw DataError(prefix + "el nombre de columna \"" + column.name + "\" no es válido");
    for (const FieldDef& other : fields) {
      if (other.name == field.name) throw DataError(prefix + "la columna " + field.name + " está repetida");
    }
    bool validWidth = true;
    switch (TypeLetter(field.type)) {
      case 'C':
        validWidth = field.width >= 1 && field.width <= kMaxCharWidth && field.decimals == 0;
        break;
      case 'D':
        validWidth = field.width == 8 && field.decimals == 0;
        break;
      default:
        // Decimals need room for the point and one digit before it: width 4 with 2 decimals holds
        // "9.99", while width 3 with 2 decimals is refused. Whole-number columns take no decimals.
        validWidth = field.width >= 1 && field.width <= kMaxNumericWidth && field.decimals >= 0 &&
                     (field.decimals == 0 || (!IsWhole(field) && field.decimals <= field.width - 2));
        break;
    }
    if (!validWidth) throw DataError(prefix + "el tamaño de la columna " + Describe(field) + " no es válido");
    recordLength += static_cast<std::size_t>(field.width);
    fields.push_back(std::move(field));
  }
  if (recordLength > 0xFFFF) throw DataError(prefix + "las filas superan los 65535 bytes");
  return fields;
}

}  // namespace

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A row left pending is posted if it holds a value and dropped if it was only appended. A failure
// is shown instead of thrown, because an exception leaving a destructor would end the program.
// Observers are not told of this last post.
DbfTable::~DbfTable() {
  if (!impl_->HasPendingRow() || !impl_->PendingHoldsValue()) return;
  try {
    impl_->Post();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

std::unique_ptr<DbfTable> DbfTable::Create(const std::string& fileName,
                                           const std::vector<ColumnDef>& columns) {
  std::vector<FieldDef> fields = CheckedFields(fileName, columns);
  // O_EXCL makes an existing file an error, so a table already there is not overwritten.
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw DataError("No se pudo crear la tabla " + fileName + ": " + ErrnoText(errno));
  // From here on the Impl owns the descriptor and closes it on each way out.
  auto impl = std::make_unique<Impl>(fileName, fd, std::move(fields));
  const std::string bytes = impl->NewFileBytes();
  // The file was made by this call, so a partly written one is removed and the name is free for
  // another try.
  if (const int error = EscribirTodoEn(fd, std::string_view(bytes.data(), bytes.size()), 0)) {
    ::unlink(fileName.c_str());
    throw DataError("No se pudo escribir la tabla nueva " + fileName + ": " + ErrnoText(error));
  }
  return std::unique_ptr<DbfTable>(new DbfTable(std::move(impl)));
}

std::unique_ptr<DbfTable> DbfTable::Open(const std::string& fileName) {
  const int raw = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (raw < 0) throw DataError("No se pudo abrir la tabla " + fileName + ": " + ErrnoText(errno));
  // Owned at once, so that the checks below can throw without leaving the file open.
  Descriptor fd(raw);
  const std::string damaged = "La tabla " + fileName + " no es un archivo dBASE válido: ";
  auto readFailure = [&](const char* what) {
    if (errno != 0) return DataError("No se pudo leer la tabla " + fileName + ": " + ErrnoText(errno));
    return DataError(damaged + what);
  };

  std::array<char, kHeaderSize> header{};
  if (!ReadAllAt(fd.Get(), header.data(), header.size(), 0)) throw readFailure("la cabecera está incompleta");
  const std::uint32_t count = GetUint(&header[4], 4);
  const std::size_t headerLength = GetUint(&header[8], 2);
  const std::size_t recordLength = GetUint(&header[10], 2);
  // The least a table can have: 32 + 32 + 1 = 65 bytes of header for one column, and a record with
  // its flag and one byte.
  if (headerLength < kHeaderSize + kDescriptorSize + 1 || recordLength < 2) {
    throw DataError(damaged + "la cabecera declara tamaños imposibles");
  }
  std::string descriptors(headerLength - kHeaderSize, '\0');
  if (!ReadAllAt(fd.Get(), descriptors.data(), descriptors.size(), kHeaderSize)) {
    throw readFailure("la cabecera está incompleta");
  }

  std::vector<FieldDef> fields;
  std::size_t pos = 0;
  std::size_t widths = 1;
  // Columns end at the terminator, which need not be the header's last byte; what follows it
  // inside the header is ignored.
  while (pos < descriptors.size() && descriptors[pos] != kHeaderTerminator) {
    if (pos + kDescriptorSize > descriptors.size()) throw DataError(damaged + "falta el fin de la cabecera");
    const char* d = &descriptors[pos];
    FieldDef field;
    // A name from another program may fill all 11 bytes with no zero after it, so its length is
    // bounded here.
    field.name.assign(d, ::strnlen(d, 11));
    field.width = static_cast<unsigned char>(d[16]);
    field.decimals = static_cast<unsigned char>(d[17]);
    switch (d[11]) {
      case 'C':
        field.type = FieldType::String;
        break;
      case 'D':
        field.type = FieldType::Date;
        break;
      case 'N':
      case 'F':
        if (field.decimals > 0) {
          field.type = FieldType::Float;
        } else {
          // The longest 32-bit number, -2147483648, takes 11 characters. A LargeInt column created
          // with width 8 therefore comes back as Integer.
          field.type = field.width <= 11 ? FieldType::Integer : FieldType::LargeInt;
        }
        break;
      default:
        throw DataError("La tabla " + fileName + " tiene la columna " + field.name +
                        " de un tipo no admitido (" + std::string(1, d[11]) + ")");
    }
    widths += static_cast<std::size_t>(field.width);
    fields.push_back(std::move(field));
    pos += kDescriptorSize;
  }
  // Reaching the end of the bytes read without meeting the terminator is refused along with a
  // header that has no columns.
  if (fields.empty() || pos >= descriptors.size()) throw DataError(damaged + "la cabecera no tiene columnas");
  // Pack cuts each record by the columns' widths, so their sum plus the flag has to be the record
  // length that the header declares.
  if (widths != recordLength) throw DataError(damaged + "el largo de fila no coincide con las columnas");

  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw readFailure("");
  // A longer file is accepted: the end-of-file marker follows the rows, and a Post cut short by a
  // kill may have left an uncounted row, which the next Post overwrites.
  const std::size_t needed = headerLength + static_cast<std::size_t>(count) * recordLength;
  if (static_cast<std::size_t>(info.st_size) < needed) {
    throw DataError(damaged + "declara " + std::to_string(count) + " filas pero el archivo es más corto");
  }

  // The rows are read in one piece, so until they are packed both forms are in memory.
  std::string records(static_cast<std::size_t>(count) * recordLength, '\0');
  if (!records.empty() &&
      !ReadAllAt(fd.Get(), records.data(), records.size(), static_cast<off_t>(headerLength))) {
    throw readFailure("las filas están incompletas");
  }
  // Liberar gives up the descriptor, so that the Impl becomes its only owner.
  auto table = std::make_unique<Impl>(fileName, fd.Liberar(), std::move(fields));
  table->SetLayout(headerLength, recordLength, count);
  for (std::size_t i = 0; i < count; ++i) {
    table->AddStoredRecord(std::string_view(records).substr(i * recordLength, recordLength));
  }
  return std::unique_ptr<DbfTable>(new DbfTable(std::move(table)));
}

const std::string& DbfTable::FileName() const noexcept { return impl_->FileName(); }

int DbfTable::FieldCount() const { return static_cast<int>(impl_->Fields().size()); }

const FieldDef& DbfTable::Field(int index) const { return impl_->Field(index); }

int DbfTable::FindField(std::string_view name) const { return impl_->FindField(name); }

// When this also posts an earlier row, observers are called once for both changes, and not at all
// if that post throws.
void DbfTable::Append() {
  impl_->Append();
  NotifyObservers();
}

// The value is encoded before Assign, so a refused one leaves the field as it was and calls no
// observer; the other setters work in the same order. Text columns take the number as its digits,
// while date columns refuse it.
void DbfTable::SetInteger(int field, std::int64_t value) {
  const FieldDef& def = impl_->PendingField(field);
  switch (TypeLetter(def.type)) {
    case 'N':
      impl_->Assign(field, EncodeInteger(def, value));
      break;
    case 'C':
      impl_->Assign(field, EncodeText(def, std::to_string(value)));
      break;
    default:
      throw DataError("La columna " + Describe(def) + " no admite un número");
  }
  NotifyObservers();
}

void DbfTable::SetFloat(int field, double value) {
  const FieldDef& def = impl_->PendingField(field);
  switch (TypeLetter(def.type)) {
    case 'N':
      impl_->Assign(field, EncodeFloat(def, value));
      break;
    case 'C':
      impl_->Assign(field, EncodeText(def, ShortestText(value)));
      break;
    default:
      throw DataError("La columna " + Describe(def) + " no admite un número");
  }
  NotifyObservers();
}

void DbfTable::SetString(int field, std::string_view utf8) {
  impl_->Assign(field, EncodeString(impl_->PendingField(field), utf8));
  NotifyObservers();
}

void DbfTable::SetNull(int field) {
  impl_->SetNull(field);
  NotifyObservers();
}

void DbfTable::Post() {
  // Checked here as well as in Impl::Post, so that observers are not called when nothing changed.
  if (!impl_->HasPendingRow()) return;
  impl_->Post();
  NotifyObservers();
}

void DbfTable::Cancel() {
  if (!impl_->HasPendingRow()) return;
  impl_->Cancel();
  NotifyObservers();
}

bool DbfTable::HasPendingRow() const { return impl_->HasPendingRow(); }

std::int64_t DbfTable::RecordCount() const { return impl_->RecordCount(); }

// Posted rows may be asked for from any thread; RecordCount and the pending row belong to the
// writer's.
FieldValue DbfTable::Value(std::int64_t row, int field) const { return impl_->Value(row, field); }

}  // namespace ocelar
