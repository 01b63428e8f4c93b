#pragma once
// A table read back by an independent dBASE reader, python3-dbf under Debian's /usr/bin/python3.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace ocelar::test {

// The rows of the table as python3-dbf reads them: one object per row, by upper-case field name, with every
// N field as the text the file holds (blanks trimmed, so "9007199254740993.00" stays exact), C fields
// without their padding and an empty N field as null. Raises std::runtime_error when the reader fails.
nlohmann::json LeerDbf(const std::filesystem::path& tabla);

}  // namespace ocelar::test
