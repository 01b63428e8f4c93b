#pragma once
// The file operations every writer of this system shares: writing every byte, replacing a file at once, and
// making folders. Failures come back as an errno, so that each caller names its own file in its own words.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace ocelar {

// Writes every byte of bytes to fd, again after EINTR and after a short write; 0, or the errno of the
// failure.
int EscribirTodo(int fd, std::string_view bytes) noexcept;
// The same at offset (pwrite): the file position is not moved.
int EscribirTodoEn(int fd, std::string_view bytes, off_t offset) noexcept;

// The mode a replaced file ends with: the old file's kept (a new file gets 0666 less the umask), or the one
// given, whatever the old file had and whatever the umask allows.
struct ModoReemplazo {
  bool forzado = false;
  mode_t modo = 0;
  static ModoReemplazo Conservado() noexcept { return {}; }
  static ModoReemplazo Forzado(mode_t modo) noexcept { return {true, modo}; }
};

// Which step of a replacement failed, and its errno.
struct FalloReemplazo {
  enum class Etapa { Temporal, Escritura, Modo, Renombre } etapa;
  int error;
};

// Replaces destino by bytes: a new file beside it (created exclusively, "<destino>.tmp<pid>-<n>"), written,
// given its mode, synced and renamed over destino, so that a reader sees the old contents or the new ones and
// never a wider mode. On failure the temporary file is removed and destino is left as it was.
std::optional<FalloReemplazo> ReemplazarArchivo(const std::filesystem::path& destino, std::string_view bytes,
                                                ModoReemplazo modo);

// Makes carpeta with that mode; 0 when it was made or is there already, else the errno.
int CrearCarpeta(const std::filesystem::path& carpeta, mode_t modo) noexcept;
// Makes carpeta and each missing folder above it with that mode, the outermost first; a folder already there
// is left as it is. 0, or the errno of the first that could not be made.
int CrearCarpetas(const std::filesystem::path& carpeta, mode_t modo);

}  // namespace ocelar
