#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of its scope.
#include <filesystem>
#include <string>

namespace ocelar::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }
  // The folder as a string ending in "/".
  std::string Folder() const { return path_.string() + "/"; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whole contents of a file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// tests/data/<relative>.
std::filesystem::path DataPath(const std::string& relative);

// A file of AFIP's published service descriptions (afip/ of the source tree), by name.
std::filesystem::path AfipPath(const std::string& nombre);

}  // namespace ocelar::test
