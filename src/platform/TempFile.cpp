#include "platform/TempFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Terminacion.h"

namespace ocelar {

std::string TempFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string folder = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

TempFile::TempFile(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += "ocelar-XXXXXX";
  // mkostemp creates the file with mode 0600 whatever the umask allows beyond it.
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw Error("No se pudo crear un archivo temporal en " + folder + ": " + std::strerror(error));
  }
  // Recorded before anything is written to it, so that a signal that ends the program removes it too.
  lugar_ = RecordarArchivoAlTerminar(pattern.c_str());
  ::close(fd);
  path_ = std::move(pattern);
}

TempFile::~TempFile() {
  ::unlink(path_.c_str());
  OlvidarArchivoAlTerminar(lugar_);
}

}  // namespace ocelar
