#pragma once
// Temporary files: unique names made by the system in the temporary folder, mode 0600, removed by a guard.
#include <string>

namespace ocelar {

// The folder for temporary files: TMPDIR when set and not empty, else "/tmp"; always ends in "/".
std::string TempFolder();

// An empty file with a unique name created in a folder (mode 0600); the file is deleted when the guard ends,
// whatever its contents by then, or when a signal ends the program (Terminacion.h). Raises Error naming the
// folder when the file cannot be created.
class TempFile {
 public:
  explicit TempFile(const std::string& folder = TempFolder());
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const noexcept { return path_; }

 private:
  std::string path_;
  int lugar_ = -1;
};

}  // namespace ocelar
