#pragma once
// An exclusive advisory lock (flock) on a file, held for the life of the object: a second holder, in this
// process or another, is refused at once instead of waiting. The kernel lets go when the process ends, however
// it ends. The file is created when missing and never removed, so every holder locks the same file.
#include <memory>
#include <string>

namespace ocelar {

class BloqueoArchivo {
 public:
  // The lock on archivo, or nothing when another holder has it. A file that cannot be opened or created
  // raises DataError naming it.
  static std::unique_ptr<BloqueoArchivo> Tomar(const std::string& archivo);
  ~BloqueoArchivo();
  BloqueoArchivo(const BloqueoArchivo&) = delete;
  BloqueoArchivo& operator=(const BloqueoArchivo&) = delete;

 private:
  explicit BloqueoArchivo(int fd) noexcept : fd_(fd) {}
  int fd_;
};

}  // namespace ocelar
