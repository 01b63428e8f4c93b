#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/Terminacion.h"
#include "platform/TokenCancelacion.h"

extern char** environ;

namespace ocelar {
namespace {

using Clock = std::chrono::steady_clock;

// Kills and reaps the child on every path out unless it was reaped already. While it runs, a signal that ends
// the program ends it too (Terminacion.h).
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid), lugar_(RecordarProcesoAlTerminar(pid)) {}
  ~ChildGuard() {
    if (!reaped_) KillAndReap();
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  pid_t Pid() const noexcept { return pid_; }
  // Non-blocking reap; true once the child has ended and its status is in `status`.
  bool TryReap(int& status) {
    // Seen ended without being reaped first, so that its number leaves the record while it still names it.
    siginfo_t info{};
    const int visto = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    // While the child runs, waitid returns 0 and leaves si_pid at zero, so the return value alone
    // does not tell that it ended.
    if (visto != 0 || info.si_pid != pid_) return false;
    OlvidarProcesoAlTerminar(lugar_);
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return reaped_;
  }
  void KillAndReap() {
    // The child leads its own session and process group; whatever it started goes with it.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    // Forgotten before waitpid, because the system may give the number to another process once the
    // child is reaped.
    OlvidarProcesoAlTerminar(lugar_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }

 private:
  pid_t pid_;
  int lugar_;
  bool reaped_ = false;
};

// Takes the error number itself, as the posix_spawn functions return it; after pipe2 and poll the
// caller passes errno.
void Check(int rc, const char* what) {
  if (rc != 0)
    throw ProcessError(std::string("No se pudo preparar el proceso (") + what + "): " + std::strerror(rc));
}

std::string DescribeBound(std::chrono::milliseconds timeout) {
  const auto ms = timeout.count();
  if (ms == 1000) return "1 segundo";
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " segundos";
  return std::to_string(ms) + " milisegundos";
}

// Reads what is available on fd into output (up to the bound); false at end of file or on a read error.
bool Drain(int fd, std::string& output, std::size_t maxBytes) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      const std::size_t got = static_cast<std::size_t>(n);
      // Bytes beyond the bound are still read but dropped, since a full pipe would block the
      // child. With room for 10 and 50 read, 10 are kept.
      if (output.size() < maxBytes) output.append(buffer, std::min(got, maxBytes - output.size()));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

// The program to run: a name holding "/" as given, a bare name looked up on PATH (as the shell would, with
// its default path when PATH is unset). Looked up before the fork, as the child may only make
// async-signal-safe calls. Empty, with error set, when there is none.
std::string Programa(const std::string& nombre, int& error) {
  error = 0;
  if (nombre.find('/') != std::string::npos) return nombre;
  const char* variable = std::getenv("PATH");
  const std::string path =
      (variable != nullptr && *variable != '\0') ? variable : "/usr/local/bin:/usr/bin:/bin";
  error = ENOENT;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fin = path.find(':', inicio);
    std::string carpeta = path.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
    if (carpeta.empty()) carpeta = ".";
    const std::string candidato = carpeta + "/" + nombre;
    struct stat st {};
    if (::stat(candidato.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::access(candidato.c_str(), X_OK) == 0) {
        error = 0;
        return candidato;
      }
      error = EACCES;
    }
    if (fin == std::string::npos) break;
    inicio = fin + 1;
  }
  return {};
}

// The child's start failed: its errno to the parent, and the child ends.
[[noreturn]] void FallarEnElHijo(int aviso) {
  const int error = errno;
  (void)!::write(aviso, &error, sizeof error);
  ::_exit(127);
}

// In the child between fork and exec: only async-signal-safe calls. Sets up the child and runs the program;
// on a failure its errno goes to the parent through aviso and the child ends.
[[noreturn]] void EnElHijo(pid_t padre, const char* programa, char* const* argv, int salida, int aviso) {
  const auto fallar = [aviso]() { FallarEnElHijo(aviso); };
  // A session and process group of its own, without a controlling terminal.
  if (::setsid() < 0) fallar();
  // Killed with the program: even SIGKILL of the program, which no handler sees, ends the tool, which holds
  // the key and the request being signed. A parent gone before this took effect is told by the new parent.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fallar();
  if (::getppid() != padre) ::_exit(127);
  // The program starts with every signal at its default and none blocked.
  struct sigaction predeterminada {};
  predeterminada.sa_handler = SIG_DFL;
  sigemptyset(&predeterminada.sa_mask);
  for (int senal = 1; senal < NSIG; ++senal) ::sigaction(senal, &predeterminada, nullptr);
  sigset_t ninguna;
  sigemptyset(&ninguna);
  ::sigprocmask(SIG_SETMASK, &ninguna, nullptr);

  const int nulo = ::open("/dev/null", O_RDWR);
  if (nulo < 0) fallar();
  if (::dup2(nulo, 0) < 0) fallar();
  const int destino = salida >= 0 ? salida : nulo;
  if (::dup2(destino, 1) < 0 || ::dup2(destino, 2) < 0) fallar();
  // No descriptor beyond 0, 1 and 2 reaches the program; aviso closes at the exec.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 65536; ++fd)
      if (fd != aviso) ::close(fd);
  }
  ::execve(programa, argv, environ);
  FallarEnElHijo(aviso);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty() || argv.front().empty()) throw ProcessError("No se indicó el programa a ejecutar");

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int errorRuta = 0;
  const std::string programa = Programa(argv.front(), errorRuta);
  Descriptor readEnd;
  Descriptor writeEnd;
  if (options.captureOutput) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Check(errno, "pipe");
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
  }
  // The child's start failure comes back through this pipe, which the exec closes.
  int avisos[2];
  if (::pipe2(avisos, O_CLOEXEC) != 0) Check(errno, "pipe");
  Descriptor avisoLectura(avisos[0]);
  Descriptor avisoEscritura(avisos[1]);

  const TokenCancelacion* const token = options.cancelacion.get();
  if (token != nullptr) token->Verificar();

  ProcessResult result;
  if (programa.empty()) {
    result.spawnError = errorRuta;
    return result;
  }
  pid_t pid = 0;
  // The ending signals wait from the start until the child is recorded, so that none finds it unrecorded.
  sigset_t finales;
  sigset_t anteriores;
  sigemptyset(&finales);
  for (const int senal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&finales, senal);
  ::pthread_sigmask(SIG_BLOCK, &finales, &anteriores);
  const pid_t padre = ::getpid();
  pid = ::fork();
  if (pid == 0) EnElHijo(padre, programa.c_str(), args.data(), writeEnd.Get(), avisoEscritura.Get());
  const int errorFork = pid < 0 ? errno : 0;
  writeEnd.Cerrar();
  avisoEscritura.Cerrar();
  if (pid < 0) {
    ::pthread_sigmask(SIG_SETMASK, &anteriores, nullptr);
    result.spawnError = errorFork;
    return result;
  }
  int errorHijo = 0;
  ssize_t leidos = 0;
  while ((leidos = ::read(avisoLectura.Get(), &errorHijo, sizeof errorHijo)) < 0 && errno == EINTR) {
  }
  if (leidos == static_cast<ssize_t>(sizeof errorHijo)) {
    // It never ran the program: reaped here, its errno the start's.
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    ::pthread_sigmask(SIG_SETMASK, &anteriores, nullptr);
    result.spawnError = errorHijo;
    return result;
  }
  ChildGuard child(pid);
  ::pthread_sigmask(SIG_SETMASK, &anteriores, nullptr);
  const Clock::time_point deadline = Clock::now() + options.timeout;

  if (readEnd.Get() >= 0) ::fcntl(readEnd.Get(), F_SETFL, ::fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);
  // A pidfd becomes readable when the child ends, so the wait needs no polling interval; kernels without it
  // get a short one.
  Descriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

  int status = 0;
  bool outputOpen = readEnd.Get() >= 0;
  while (!child.TryReap(status)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      child.KillAndReap();
      throw ProcessError("El programa " + argv.front() + " no terminó en " + DescribeBound(options.timeout) +
                         " y se lo detuvo");
    }
    if (token != nullptr && token->Cancelado()) {
      child.KillAndReap();
      throw CancelledError("Se canceló la espera del programa " + argv.front() + ", que se detuvo");
    }
    pollfd fds[3];
    nfds_t count = 0;
    if (pidfd.Get() >= 0) fds[count++] = {pidfd.Get(), POLLIN, 0};
    if (outputOpen) fds[count++] = {readEnd.Get(), POLLIN, 0};
    if (token != nullptr) fds[count++] = {token->Descriptor(), POLLIN, 0};
    const long long wait = pidfd.Get() >= 0 ? left.count() : std::min<long long>(left.count(), 10);
    const int ready = ::poll(fds, count, static_cast<int>(std::min<long long>(wait, 1000 * 60 * 60)));
    if (ready < 0 && errno != EINTR) Check(errno, "poll");
    if (outputOpen) outputOpen = Drain(readEnd.Get(), result.output, options.maxOutputBytes);
  }
  if (outputOpen) Drain(readEnd.Get(), result.output, options.maxOutputBytes);

  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.termSignal = WTERMSIG(status);
  }
  return result;
}

}  // namespace ocelar
