/*
 * Runs a program in a session of its own, optionally collecting its stdout and stderr, and waits
 * until it ends, the time limit passes or a token is cancelled. The file actions and attributes
 * are prepared first; the spawn then happens with the ending signals blocked, and its pid goes to
 * a guard that reaps it on every later path. The wait loop tries to reap, checks the limit and the
 * token, polls, and drains the pipe. A failure to start comes back in the result, while setup
 * errors, the time limit and cancellation are thrown.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/Terminacion.h"
#include "platform/TokenCancelacion.h"

extern char** environ;

namespace ocelar {
namespace {

using Clock = std::chrono::steady_clock;

// Owns the action list, so that a throw from Check still releases it.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* Get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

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

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty() || argv.front().empty()) throw ProcessError("No se indicó el programa a ejecutar");

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These point into argv's own strings, which must stay unchanged until the spawn.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  FileActions actions;
  Check(posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0), "stdin");
  Descriptor readEnd;
  Descriptor writeEnd;
  if (options.captureOutput) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Check(errno, "pipe");
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
    Check(posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), 1), "stdout");
    Check(posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), 2), "stderr");
  } else {
    Check(posix_spawn_file_actions_addopen(actions.Get(), 1, "/dev/null", O_WRONLY, 0), "stdout");
    Check(posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0), "stderr");
  }
  // Added last because the actions run in order: the dup2 steps still need the pipe's write end,
  // which this closes in the child.
  Check(posix_spawn_file_actions_addclosefrom_np(actions.Get(), 3), "closefrom");

  SpawnAttributes attributes;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // An exec keeps the signal mask and ignored signals, so both are reset; otherwise the child
  // would inherit the block placed around the spawn.
  Check(posix_spawnattr_setsigmask(attributes.Get(), &none), "sigmask");
  Check(posix_spawnattr_setsigdefault(attributes.Get(), &all), "sigdefault");
  Check(posix_spawnattr_setflags(
            attributes.Get(),
            static_cast<short>(POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)),
        "flags");

  const TokenCancelacion* const token = options.cancelacion.get();
  if (token != nullptr) token->Verificar();

  ProcessResult result;
  pid_t pid = 0;
  // The ending signals wait from the start until the child is recorded, so that none finds it unrecorded.
  sigset_t finales;
  sigset_t anteriores;
  sigemptyset(&finales);
  for (const int senal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&finales, senal);
  ::pthread_sigmask(SIG_BLOCK, &finales, &anteriores);
  const int rc = ::posix_spawnp(&pid, args[0], actions.Get(), attributes.Get(), args.data(), environ);
  // While the parent held this copy, reading the pipe could never report end of file.
  writeEnd.Cerrar();
  if (rc != 0) {
    ::pthread_sigmask(SIG_SETMASK, &anteriores, nullptr);
    result.spawnError = rc;
    return result;
  }
  ChildGuard child(pid);
  ::pthread_sigmask(SIG_SETMASK, &anteriores, nullptr);
  const Clock::time_point deadline = Clock::now() + options.timeout;

  // Drain reads until nothing is left, so a blocking descriptor would hold the loop past its
  // deadline.
  if (readEnd.Get() >= 0) ::fcntl(readEnd.Get(), F_SETFL, ::fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);
  // A pidfd becomes readable when the child ends, so the wait needs no polling interval; kernels without it
  // get a short one.
  Descriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

  int status = 0;
  bool outputOpen = readEnd.Get() >= 0;
  while (!child.TryReap(status)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Reached only after a failed reap, so a child found ended is reported as finished even if the
    // limit has just passed.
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
    // Without a pidfd nothing announces the child's end, so the wait is at most 10 ms before the
    // next reap attempt.
    const long long wait = pidfd.Get() >= 0 ? left.count() : std::min<long long>(left.count(), 10);
    const int ready = ::poll(fds, count, static_cast<int>(std::min<long long>(wait, 1000 * 60 * 60)));
    if (ready < 0 && errno != EINTR) Check(errno, "poll");
    // After end of file the pipe leaves the poll set; it would otherwise wake poll at once on
    // every turn.
    if (outputOpen) outputOpen = Drain(readEnd.Get(), result.output, options.maxOutputBytes);
  }
  // Collects what the child wrote between the last drain and its end. It does not wait for end of
  // file, which a surviving descendant holding the pipe could delay.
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
