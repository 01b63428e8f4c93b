/*
 * Makes and removes temporary folders for tests, and reads, writes and locates their files.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace ocelar::test {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so it needs a writable buffer, which afterwards holds the
  // real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "ocelar-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A file that could not be opened also leaves the stream failed and is reported here.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path DataPath(const std::string& relative) {
  return std::filesystem::path(OCELAR_TEST_DATA) / relative;
}

std::filesystem::path AfipPath(const std::string& nombre) {
  return std::filesystem::path(OCELAR_AFIP) / nombre;
}

}  // namespace ocelar::test
