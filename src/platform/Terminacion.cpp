#include "platform/Terminacion.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace ocelar {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the record is read by a signal handler");
static_assert(std::atomic<pid_t>::is_always_lock_free, "the record is read by a signal handler");

constexpr std::size_t kLargoRuta = 4096;

// A slot goes from kLibre to kEscribiendo to kListo and back to kLibre. The middle state keeps
// other threads from claiming the slot and a handler from using a path that is only half copied.
enum EstadoLugar : int { kLibre = 0, kEscribiendo = 1, kListo = 2 };

struct LugarArchivo {
  std::atomic<int> estado{kLibre};
  char ruta[kLargoRuta] = {};
};

std::array<LugarArchivo, 32> gArchivos;
std::array<std::atomic<pid_t>, 16> gProcesos{};

constexpr std::array<int, 3> kSenales{SIGTERM, SIGHUP, SIGINT};

extern "C" void AlTerminar(int senal) {
  // The handler may interrupt code between a failed call and its look at errno, so the value is
  // put back at the end.
  const int error = errno;
  LimpiarAlTerminar();
  struct sigaction predeterminada {};
  predeterminada.sa_handler = SIG_DFL;
  sigemptyset(&predeterminada.sa_mask);
  ::sigaction(senal, &predeterminada, nullptr);
  // Blocked while this handler runs: delivered, with the default action, as soon as it returns.
  ::raise(senal);
  errno = error;
}

}  // namespace

int RecordarArchivoAlTerminar(const char* ruta) noexcept {
  const std::size_t largo = std::strlen(ruta);
  // The closing NUL needs a byte: 4095 bytes just fit, 4096 are refused, since a cut path would
  // name another file.
  if (largo >= kLargoRuta) return -1;
  for (std::size_t i = 0; i < gArchivos.size(); ++i) {
    // Set anew on each turn, because a failed exchange overwrites it with the state it found.
    int libre = kLibre;
    if (!gArchivos[i].estado.compare_exchange_strong(libre, kEscribiendo)) continue;
    std::memcpy(gArchivos[i].ruta, ruta, largo + 1);
    // Pairs with the acquire load in LimpiarAlTerminar: whoever sees kListo also sees the whole
    // path.
    gArchivos[i].estado.store(kListo, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

void OlvidarArchivoAlTerminar(int lugar) noexcept {
  if (lugar < 0 || static_cast<std::size_t>(lugar) >= gArchivos.size()) return;
  gArchivos[static_cast<std::size_t>(lugar)].estado.store(kLibre, std::memory_order_release);
}

int RecordarProcesoAlTerminar(pid_t pid) noexcept {
  if (pid <= 0) return -1;
  for (std::size_t i = 0; i < gProcesos.size(); ++i) {
    pid_t libre = 0;
    if (gProcesos[i].compare_exchange_strong(libre, pid)) return static_cast<int>(i);
  }
  return -1;
}

void OlvidarProcesoAlTerminar(int lugar) noexcept {
  if (lugar < 0 || static_cast<std::size_t>(lugar) >= gProcesos.size()) return;
  gProcesos[static_cast<std::size_t>(lugar)].store(0, std::memory_order_release);
}

void LimpiarAlTerminar() noexcept {
  // The tools first, so that none writes a file after it is deleted.
  for (std::atomic<pid_t>& proceso : gProcesos) {
    const pid_t pid = proceso.load(std::memory_order_acquire);
    if (pid <= 0) continue;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
  for (LugarArchivo& lugar : gArchivos) {
    if (lugar.estado.load(std::memory_order_acquire) == kListo) ::unlink(lugar.ruta);
  }
  // Then the folders recorded, now that the files in them are gone (rmdir takes only an empty folder).
  for (LugarArchivo& lugar : gArchivos) {
    if (lugar.estado.load(std::memory_order_acquire) == kListo) ::rmdir(lugar.ruta);
  }
}

void InstalarLimpiezaAlTerminar() {
  static std::once_flag una;
  std::call_once(una, [] {
    // A write past the file-size limit (ulimit -f) fails with EFBIG and is told as any failed write is,
    // instead of the signal ending the program without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int senal : kSenales) {
      struct sigaction anterior {};
      if (::sigaction(senal, nullptr, &anterior) != 0 || anterior.sa_handler == SIG_IGN) continue;
      struct sigaction accion {};
      accion.sa_handler = AlTerminar;
      sigemptyset(&accion.sa_mask);
      // The other two wait while one of them cleans up.
      for (const int otra : kSenales) sigaddset(&accion.sa_mask, otra);
      ::sigaction(senal, &accion, nullptr);
    }
  });
}

void DesactivarVolcadosMemoria() noexcept {
  // The hard limit is 0 too, so it cannot be raised again without privilege.
  const struct rlimit ninguno { 0, 0 };
  ::setrlimit(RLIMIT_CORE, &ninguno);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace ocelar
