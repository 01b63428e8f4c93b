/*
 * Keeps a per-user list of absolute folder paths in a text file, newest first. Usada reads the
 * list through Leer, puts the given folder in front and rewrites the whole file, so entries that
 * Leer leaves out also disappear from what is saved. Leer turns a file it cannot use into an empty
 * list, while Usada raises Error when the list cannot be written.
 */
#include "app/programa/CarpetasRecientes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/Archivos.h"
#include "platform/CarpetasUsuario.h"
#include "platform/Errors.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

// A larger file is not a list of ours.
constexpr std::uintmax_t kTamanoMaximo = 64u * 1024u;

[[noreturn]] void FalloEscritura(const fs::path& archivo, int error) {
  throw Error("No se pudo guardar la lista de carpetas recientes en " + archivo.string() + ": " +
              std::strerror(error));
}

// Written to a temporary file beside it (mode 0600), then renamed over it: a reader sees the old list or the
// new one.
void EscribirAtomico(const fs::path& archivo, const std::string& texto) {
  if (const auto fallo = ReemplazarArchivo(archivo, texto, ModoReemplazo::Forzado(S_IRUSR | S_IWUSR))) {
    FalloEscritura(archivo, fallo->error);
  }
}

}  // namespace

CarpetasRecientes::CarpetasRecientes(fs::path archivo) : archivo_(std::move(archivo)) {}

fs::path CarpetasRecientes::ArchivoPredeterminado() {
  return CarpetaEstadoUsuario() / "ocelar" / "carpetas-recientes";
}

std::vector<std::string> CarpetasRecientes::Leer() const {
  std::vector<std::string> carpetas;
  std::error_code ec;
  const auto tamano = fs::file_size(archivo_, ec);
  // file_size reports a missing file through ec, so a first run ends here with an empty list.
  if (ec || tamano > kTamanoMaximo) return carpetas;
  std::ifstream in(archivo_);
  for (std::string linea; carpetas.size() < kMaximo && std::getline(in, linea);) {
    if (linea.empty() || linea.front() != '/' || !fs::is_directory(linea, ec)) continue;
    if (std::find(carpetas.begin(), carpetas.end(), linea) == carpetas.end()) carpetas.push_back(linea);
  }
  return carpetas;
}

void CarpetasRecientes::Usada(const std::string& carpeta) {
  // "/a/b//" becomes "/a/b", so one folder is not listed twice; "/" alone keeps its slash.
  std::string nueva = carpeta;
  while (nueva.size() > 1 && nueva.back() == '/') nueva.pop_back();
  if (nueva.empty() || nueva.front() != '/' || nueva.find_first_of("\r\n") != std::string::npos) return;
  std::vector<std::string> carpetas = Leer();
  std::erase(carpetas, nueva);
  carpetas.insert(carpetas.begin(), nueva);
  // Leer gives at most kMaximo folders, so a new one makes nine at worst and the oldest drops off.
  if (carpetas.size() > kMaximo) carpetas.resize(kMaximo);
  std::string texto;
  for (const std::string& c : carpetas) texto += c + "\n";
  std::error_code ec;
  const fs::path folder = archivo_.parent_path();
  if (!fs::is_directory(folder, ec)) {
    // Makes the parents only, so that the last folder is left for CrearCarpeta to make with mode
    // 0700.
    fs::create_directories(folder.parent_path(), ec);
    if (const int error = CrearCarpeta(folder, S_IRWXU)) FalloEscritura(archivo_, error);
  }
  EscribirAtomico(archivo_, texto);
}

}  // namespace ocelar
