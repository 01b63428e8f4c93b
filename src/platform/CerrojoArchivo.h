#pragma once
// An exclusive lock across processes on a lock file (flock): held from construction to destruction, so that
// two programs never run the guarded steps at once. The lock file is made (mode 0600) when missing and never
// removed, since removing it would let a third program lock a new file while the second holds the old one.
#include <filesystem>

namespace ocelar {

class CerrojoArchivo {
 public:
  // Waits until the lock on archivo is held. When the file cannot be opened or locked (a folder that cannot be
  // written, a file system without locks) the guard holds nothing and Tomado() says so.
  explicit CerrojoArchivo(const std::filesystem::path& archivo);
  ~CerrojoArchivo();
  CerrojoArchivo(CerrojoArchivo&& otro) noexcept;
  CerrojoArchivo& operator=(CerrojoArchivo&&) = delete;
  CerrojoArchivo(const CerrojoArchivo&) = delete;
  CerrojoArchivo& operator=(const CerrojoArchivo&) = delete;

  bool Tomado() const noexcept { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace ocelar
