#pragma once
// An exclusive advisory lock (flock) on a file, held for the life of the object. The kernel lets go when the
// process ends, however it ends. The file is created when missing and never removed, so every holder locks
// the same file (removing it would let a third holder lock a new file while the second holds the old one).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Descriptor.h"

namespace ocelar {

class TokenCancelacion;

class BloqueoArchivo {
 public:
  // The lock on archivo (made with mode 0666 less the umask), or nothing when another holder has it, in this
  // process or another: a second holder is refused at once instead of waiting. A file that cannot be opened
  // or created raises DataError naming it.
  static std::unique_ptr<BloqueoArchivo> Tomar(const std::string& archivo);
  // Waits until the lock on archivo (made with mode 0600) is held. Nothing when the file cannot be opened or
  // locked (a folder that cannot be written, a file system without locks). With a token, a wait for another
  // holder ends at once when the token is set (or was before), raising CancelledError; a lock free at once is
  // taken whatever the token.
  static std::unique_ptr<BloqueoArchivo> Esperar(const std::filesystem::path& archivo,
                                                 const TokenCancelacion* cancelacion = nullptr);
  BloqueoArchivo(const BloqueoArchivo&) = delete;
  BloqueoArchivo& operator=(const BloqueoArchivo&) = delete;

 private:
  explicit BloqueoArchivo(Descriptor fd) noexcept : fd_(std::move(fd)) {}
  Descriptor fd_;  // closing the only descriptor of the open file releases the lock
};

}  // namespace ocelar
