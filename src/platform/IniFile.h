#pragma once
// A settings file of "[Section]" headers and "Key=Value" lines. Section and key names match without regard to
// letter case. Every read looks at the file as it is now; every write reaches the file at once, keeping the
// comments, blank lines, other sections and unknown keys of a hand-edited file. Text is UTF-8.
#include <map>
#include <string>
#include <string_view>

namespace ocelar {

class IniFile {
 public:
  // Neither creates nor reads the file.
  explicit IniFile(std::string fileName);

  const std::string& FileName() const noexcept { return fileName_; }

  // The value of the key, or defaultValue when the file, the section or the key is missing. A file that is
  // there but cannot be read (no permission, a folder, a FIFO, a device) raises SettingsError naming it and
  // the cause; a FIFO is not waited on. A value keeps its
  // inner blanks; the blanks around "=" and at the ends of the line are not part of it. One pair of double
  // quotes around a value is taken off (WriteString quotes a value that begins or ends with a blank).
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Sets the key (adding the section or the key when missing) and replaces the file atomically.
  // A value holding a line break is refused. Failures raise SettingsError naming the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // ReadString for a value shown to the user to edit: what it gives is kept for WriteStringIfEdited.
  std::string ReadStringForEdit(std::string_view section, std::string_view key,
                                std::string_view defaultValue);
  // WriteString, unless the key is in the file and value is what ReadStringForEdit last gave for it, as read
  // or as a UTF-8 editor shows it (each byte that is not UTF-8 as U+FFFD): a value the user did not edit
  // keeps its bytes in the file, a path that is not UTF-8 among them, and only edited keys are rewritten.
  void WriteStringIfEdited(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string fileName_;
  std::map<std::string, std::string> shown_;  // by section and key in lower case: what ReadStringForEdit gave
};

}  // namespace ocelar
