/*
 * Writes whole buffers, replaces files and creates folders over POSIX calls, reporting failures as
 * errno values instead of raising them. A replacement goes to a temporary file beside the
 * destination, which is renamed over it only once written, synced and closed, so a failure before
 * that leaves the old contents in place. Temporal removes the unfinished file on every early
 * return.
 */
#include "platform/Archivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Descriptor.h"

namespace ocelar {

// Returns 0 or the errno. A write may take only part: of 10 bytes, a result of 4 leaves 6 for the
// next turn. EINTR is retried.
int EscribirTodo(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The offset advances with the bytes taken (4 written at 100, the next at 104); the descriptor's
// own position is not moved.
int EscribirTodoEn(int fd, std::string_view bytes, off_t offset) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return 0;
}

namespace {

// The temporary file of a replacement: removed when it goes, unless renamed into place.
class Temporal {
 public:
  Temporal() = default;
  Temporal(std::string ruta, int fd) : ruta_(std::move(ruta)), fd_(fd) {}
  ~Temporal() {
    fd_.Cerrar();
    if (!ruta_.empty()) ::unlink(ruta_.c_str());
  }
  Temporal(Temporal&&) noexcept = default;
  Temporal& operator=(Temporal&&) = delete;
  Temporal(const Temporal&) = delete;
  Temporal& operator=(const Temporal&) = delete;

  Descriptor& Fd() noexcept { return fd_; }
  const std::string& Ruta() const noexcept { return ruta_; }
  void Conservar() noexcept { ruta_.clear(); }

 private:
  std::string ruta_;
  Descriptor fd_;
};

}  // namespace

std::optional<FalloReemplazo> ReemplazarArchivo(const std::filesystem::path& destino, std::string_view bytes,
                                                ModoReemplazo modo) {
  using Etapa = FalloReemplazo::Etapa;
  struct stat anterior {};
  const bool conservar = !modo.forzado && ::stat(destino.c_str(), &anterior) == 0;

  std::random_device device;
  std::mt19937_64 generador(device());
  std::optional<Temporal> temporal;
  // O_EXCL makes a taken name fail with EEXIST, the one error that draws another number; after 100
  // collisions EEXIST itself is reported.
  for (int intento = 0; intento < 100 && !temporal; ++intento) {
    std::string ruta =
        destino.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(generador() % 1000000);
    const int fd =
        ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo.forzado ? modo.modo : 0666);
    if (fd >= 0) {
      temporal.emplace(std::move(ruta), fd);
    } else if (errno != EEXIST) {
      return FalloReemplazo{Etapa::Temporal, errno};
    }
  }
  if (!temporal) return FalloReemplazo{Etapa::Temporal, EEXIST};

  const int fd = temporal->Fd().Get();
  // A forced mode is set before the first byte is written: the contents are never readable by more.
  if (modo.forzado && ::fchmod(fd, modo.modo) != 0) return FalloReemplazo{Etapa::Modo, errno};
  if (const int error = EscribirTodo(fd, bytes)) return FalloReemplazo{Etapa::Escritura, error};
  // The mask drops the file type and keeps the permission bits: 0100640 gives 0640.
  if (conservar && ::fchmod(fd, anterior.st_mode & 07777) != 0) return FalloReemplazo{Etapa::Modo, errno};
  // Synced before the rename, or a crash could leave the destination's name on incomplete
  // contents.
  if (::fsync(fd) != 0) return FalloReemplazo{Etapa::Escritura, errno};
  if (const int error = temporal->Fd().Cerrar()) return FalloReemplazo{Etapa::Escritura, error};
  if (::rename(temporal->Ruta().c_str(), destino.c_str()) != 0) return FalloReemplazo{Etapa::Renombre, errno};
  temporal->Conservar();
  return std::nullopt;
}

int CrearCarpeta(const std::filesystem::path& carpeta, mode_t modo) noexcept {
  // A name that already exists counts as success, so losing a race to another process that creates
  // the folder is no failure.
  if (::mkdir(carpeta.c_str(), modo) != 0 && errno != EEXIST) return errno;
  return 0;
}

int CrearCarpetas(const std::filesystem::path& carpeta, mode_t modo) {
  std::vector<std::filesystem::path> faltan;
  std::error_code ec;
  // Climbs from the deepest folder to the first that exists: for /a/b/c with only /a present, it
  // collects c, then b, and the loop below creates b before c.
  for (std::filesystem::path p = carpeta; !p.empty() && !std::filesystem::exists(p, ec);
       p = p.parent_path()) {
    faltan.push_back(p);
    // The root is its own parent, so without this stop the climb would not end there.
    if (p == p.parent_path()) break;
  }
  for (auto it = faltan.rbegin(); it != faltan.rend(); ++it) {
    if (const int error = CrearCarpeta(*it, modo)) return error;
  }
  return 0;
}

}  // namespace ocelar
