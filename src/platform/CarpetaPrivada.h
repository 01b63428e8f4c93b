#pragma once
// A private folder for the files of one task (the signing step's request and signed output, a workbook being
// built): made with a unique name in the temporary folder, mode 0700, held by a lock on it for as long as the
// object lives, and removed with everything in it when the object goes. A program killed outright (SIGKILL, a
// crash) cannot remove it; its lock goes with the process, and the next start of any Ocelar program removes
// it (LimpiarAbandonadas), while the folders of programs still running keep their locks and stay.
#include <string>

#include "platform/Descriptor.h"
#include "platform/TempFile.h"

namespace ocelar {

class CarpetaPrivada {
 public:
  // "ocelar-privada-XXXXXX" in dentro. Raises Error naming dentro when it cannot be made.
  explicit CarpetaPrivada(const std::string& dentro = TempFolder());
  ~CarpetaPrivada();
  CarpetaPrivada(const CarpetaPrivada&) = delete;
  CarpetaPrivada& operator=(const CarpetaPrivada&) = delete;

  // The folder, ending in "/".
  const std::string& Ruta() const noexcept { return ruta_; }

  // Removes from dentro each private folder of the current user whose lock it can take: one left by a program
  // that ended without removing it. Returns how many it removed; a folder it cannot read is left alone.
  static int LimpiarAbandonadas(const std::string& dentro = TempFolder());

 private:
  std::string ruta_;
  Descriptor bloqueo_;  // the folder itself, locked
  int lugar_ = -1;      // its place in the record of what a signal removes (Terminacion.h)
};

}  // namespace ocelar
