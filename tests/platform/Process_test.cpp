/*
 * Runs real programs through RunProcess and checks what the child is given, what comes back in
 * ProcessResult and how a running program is stopped. Failures take two ways: a program that
 * cannot start returns its errno in spawnError, while an empty argv, a passed timeout or a
 * cancellation throws. Tests that look at output mostly go through Capturar; those on time,
 * cancellation and output size set their own options. Some tests change PATH, signals or
 * descriptors of the test process itself, and /proc and pidfds make them depend on Linux.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
#include "support/TempDir.h"
#include "support/VariableTemporal.h"

namespace ocelar {
namespace {

using namespace std::chrono_literals;

// The ten-second bound turns a child that hangs into a ProcessError instead of a stuck test run.
ProcessResult Capturar(const std::vector<std::string>& argv) {
  ProcessOptions o;
  o.captureOutput = true;
  o.timeout = 10s;
  return RunProcess(argv, o);
}

TEST(RunProcess, ArgumentsReachTheProgramUntouched) {
  // Nothing here may be read by a shell: blanks, quotes, globs, variables, a leading dash, an empty argument.
  const std::vector<std::string> args{"a b", "\"q\"", "'s'", "*", "$HOME", "-x", "", "; echo no", "ñandú"};
  // printf repeats its format until the arguments run out, so each one prints on its own line
  // between brackets and the empty one shows as "[]". An argument split, joined or dropped changes
  // the lines.
  std::vector<std::string> argv{"/usr/bin/printf", "[%s]\\n"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessResult r = Capturar(argv);
  std::string esperado;
  for (const std::string& a : args) esperado += "[" + a + "]\n";
  EXPECT_EQ(r.spawnError, 0);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, esperado);
}

TEST(RunProcess, BareNameIsLookedUpOnPath) {
  const ProcessResult r = Capturar({"printf", "x"});
  EXPECT_EQ(r.spawnError, 0);
  EXPECT_EQ(r.output, "x");
}

TEST(RunProcess, StartFailuresReturnTheirErrno) {
  test::TempDir dir;
  const std::string noEjecutable = (dir / "datos.sh").string();
  test::WriteFile(noEjecutable, "#!/bin/sh\necho hola\n");
  ::chmod(noEjecutable.c_str(), 0644);
  // A bare name not found anywhere is ENOENT only when every folder of PATH could be searched.
  const test::VariableTemporal path("PATH", test::kPathDelSistema);
  struct Caso {
    std::string programa;
    // errno is a macro, so a field cannot bear that name.
    int errno_;
  };
  for (const Caso& c : std::vector<Caso>{{(dir / "no-existe").string(), ENOENT},
                                         {"ocelar-programa-que-no-existe", ENOENT},
                                         {noEjecutable, EACCES}}) {
    SCOPED_TRACE(c.programa);
    EXPECT_EQ(RunProcess({c.programa, "x"}).spawnError, c.errno_);
  }
  // With no program to name there is nothing to start, so this throws instead of filling
  // spawnError.
  EXPECT_THROW(RunProcess({}), ProcessError);
}

TEST(RunProcess, ReportsExitCodeAndSignal) {
  // Writes only to standard error, so the output also proves that this stream is captured.
  const ProcessResult salida = Capturar({"/bin/sh", "-c", "echo err >&2; exit 3"});
  EXPECT_TRUE(salida.exited);
  EXPECT_EQ(salida.exitCode, 3);
  EXPECT_EQ(salida.output, "err\n");
  const ProcessResult senal = Capturar({"/bin/sh", "-c", "kill -TERM $$"});
  EXPECT_FALSE(senal.exited);
  EXPECT_EQ(senal.termSignal, SIGTERM);
}

TEST(RunProcess, ChildHasNoConsoleInputAndInheritsNoDescriptors) {
  test::TempDir dir;
  const int abierto = ::open((dir / "f").c_str(), O_CREAT | O_WRONLY, 0600);  // no O_CLOEXEC on purpose
  // Descriptors 0 to 2 are the child's standard streams in any case; only a higher one can show
  // that nothing else is inherited.
  ASSERT_GE(abierto, 3);
  const std::string n = std::to_string(abierto);
  // Three probes, one word each: read fails at the end of input, /dev/tty cannot be opened without
  // a controlling terminal, and the descriptor is absent from /proc. The subshell matters, because
  // a failed redirection on ":" may end the shell that runs it.
  const ProcessResult r = Capturar({"/bin/sh", "-c",
                                    "read linea && echo leyo || echo fin-de-entrada; (: </dev/tty) "
                                    "2>/dev/null && echo tty || echo sin-tty; "
                                    "test -e /proc/$$/fd/" +
                                        n + " && echo heredado || echo cerrado"});
  ::close(abierto);
  EXPECT_EQ(r.output, "fin-de-entrada\nsin-tty\ncerrado\n");
}

// What this process ignores or blocks (SIGXFSZ, SIGPIPE, the ending signals while a child starts) is not the
// program's: it starts with every signal at its default, none blocked.
TEST(RunProcess, ChildStartsWithEverySignalAtItsDefault) {
  struct sigaction ignorar {
  }, antes{};
  // Ignored signals and the blocked mask both survive exec, so without a reset in the child these
  // two would show in its status.
  ignorar.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignorar, &antes);
  sigset_t bloqueadas, previas;
  sigemptyset(&bloqueadas);
  sigaddset(&bloqueadas, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &bloqueadas, &previas);
  const ProcessResult r = Capturar({"/bin/sh", "-c", "grep -E '^Sig(Ign|Blk)' /proc/self/status"});
  ::pthread_sigmask(SIG_SETMASK, &previas, nullptr);
  ::sigaction(SIGPIPE, &antes, nullptr);
  EXPECT_EQ(r.output, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

// True when the process ends within a few seconds (a kill is delivered asynchronously): gone, or a zombie
// waiting for its parent.
bool Terminado(pid_t pid) {
  // A pidfd becomes readable when the process ends, even while it is a zombie, whereas kill with
  // signal 0 still succeeds on a zombie.
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd p{fd, POLLIN, 0};
  const bool termino = ::poll(&p, 1, 5000) == 1;
  ::close(fd);
  return termino;
}

TEST(RunProcess, ProgramPastTheBoundIsKilledWithWhatItStarted) {
  test::TempDir dir;
  const std::string pidFile = (dir / "pid").string();
  ProcessOptions o;
  o.timeout = 300ms;
  const auto inicio = std::chrono::steady_clock::now();
  try {
    // The shell records the pid of its background sleep and waits, so parent and grandchild are
    // both alive at 300 ms. Killing the shell alone would leave the sleep running.
    RunProcess({"/bin/sh", "-c", "sleep 30 & echo $! > '" + pidFile + "'; wait"}, o);
    FAIL() << "no ProcessError";
  } catch (const ProcessError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("/bin/sh"), std::string::npos) << m;
    EXPECT_NE(m.find("300 milisegundos"), std::string::npos) << m;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
  const std::string pid = test::ReadFile(pidFile);
  ASSERT_FALSE(pid.empty());
  // Terminado waits at most 5 s, and under 10 s have passed, so a surviving "sleep 30" would still
  // be running and fail here.
  EXPECT_TRUE(Terminado(static_cast<pid_t>(std::stoi(pid)))) << "the grandchild outlived the bound";
}

// The program tells its pid through a FIFO and then waits; the token set then kills it at once.
TEST(RunProcess, ACancelKillsTheProgramAtOnce) {
  test::TempDir dir;
  const std::string fifo = (dir / "pid").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto token = std::make_shared<TokenCancelacion>();
  pid_t hijo = 0;
  std::thread vigia([&] {
    char texto[32] = {};
    // Blocks until the shell opens the other end, so the cancel cannot come before the program
    // runs.
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    if (fd >= 0) {
      const ssize_t n = ::read(fd, texto, sizeof texto - 1);
      ::close(fd);
      if (n > 0) hijo = static_cast<pid_t>(std::atol(texto));
    }
    // Outside the if, so that a failed open or read still ends RunProcess.
    token->Cancelar();
  });
  ProcessOptions o;
  o.timeout = std::chrono::minutes(5);
  o.cancelacion = token;
  // exec keeps the pid, so the number sent is that of the sleep. With a bound of five minutes and
  // a sleep of ten, only the token can end it early.
  EXPECT_THROW(RunProcess({"/bin/sh", "-c", "echo $$ > '" + fifo + "'; exec sleep 600"}, o), CancelledError);
  vigia.join();
  ASSERT_GT(hijo, 0);
  // Signal 0 only asks whether the pid exists. The thread has been joined, so reading hijo needs
  // no lock.
  EXPECT_EQ(::kill(hijo, 0), -1) << "the program was killed and reaped";
  EXPECT_EQ(errno, ESRCH);

  // A token already set starts nothing.
  EXPECT_THROW(RunProcess({"/bin/sh", "-c", "echo $$ > '" + fifo + "'"}, o), CancelledError);
}

TEST(RunProcess, CapturedOutputIsBounded) {
  ProcessOptions o;
  o.captureOutput = true;
  o.maxOutputBytes = 100;
  // 100000 bytes are more than the 65536 a Linux pipe holds by default, so RunProcess must go on
  // reading after it has kept its 100.
  const ProcessResult r = RunProcess({"/bin/sh", "-c", "head -c 100000 /dev/zero"}, o);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0) << "the program must not block on a full pipe";
  EXPECT_EQ(r.output.size(), 100u);
}

}  // namespace
}  // namespace ocelar
