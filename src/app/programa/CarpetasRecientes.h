#pragma once
// The program folders the window was last started on, for the user to pick one again: one file per user,
// one absolute folder per line, the most recent first.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ocelar {

class CarpetasRecientes {
 public:
  static constexpr std::size_t kMaximo = 8;

  explicit CarpetasRecientes(std::filesystem::path archivo);

  // $XDG_STATE_HOME/ocelar/carpetas-recientes (~/.local/state/...).
  static std::filesystem::path ArchivoPredeterminado();

  // The folders kept, most recent first, leaving out those that are no longer folders; a missing or
  // unreadable file gives none.
  std::vector<std::string> Leer() const;

  // Puts carpeta (absolute; a trailing "/" dropped) first, dropping its earlier place and keeping kMaximo in
  // all, and replaces the file as a whole (mode 0600, its folder made 0700 when missing). A relative folder
  // or one whose name holds a line break is not kept. Raises Error naming the file when it cannot be written.
  void Usada(const std::string& carpeta);

 private:
  std::filesystem::path archivo_;
};

}  // namespace ocelar
