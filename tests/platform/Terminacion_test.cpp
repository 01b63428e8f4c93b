/*
 * Exercises the clean-up that runs when a signal ends the process. Files and child processes are
 * entered in a record that gives back a place number, or -1 when it cannot take them;
 * LimpiarAlTerminar deletes the files and kills the processes still in it. Whatever would end the
 * test runner or change it for good runs in a forked child through EnHijo, and the wait status
 * carries the result back.
 */
#include "platform/Terminacion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/TempFile.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

// Runs cuerpo in a child process of its own and returns how that ended (waitpid's status).
template <typename Cuerpo>
int EnHijo(Cuerpo cuerpo) {
  const pid_t pid = ::fork();
  // The child leaves through _exit, so it does not return into the test runner or run the exit
  // handlers inherited from it.
  if (pid == 0) {
    cuerpo();
    ::_exit(0);
  }
  int estado = 0;
  while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  return estado;
}

TEST(Terminacion, AnEndingSignalRemovesTheTemporaryFilesAndEndsTheProcessByThatSignal) {
  test::TempDir dir;
  for (const int senal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(senal);
    const int estado = EnHijo([&] {
      InstalarLimpiezaAlTerminar();
      // The signal arrives while both objects are alive and their destructors do not run, so only
      // the installed clean-up can empty the folder.
      TempFile pedido(dir.Folder());
      TempFile firmado(dir.Folder());
      ::raise(senal);
      ::_exit(7);  // not reached: the signal ends the process
    });
    // The parent must see a death by that same signal, not an ordinary exit code.
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == senal) << "status " << estado;
    EXPECT_TRUE(fs::is_empty(dir.Path()));
  }
}

TEST(Terminacion, ASignalStartedIgnoredStaysIgnored) {
  const int estado = EnHijo([] {
    ::signal(SIGHUP, SIG_IGN);
    // SIGHUP is already ignored here, as under nohup, and installing must not override that: raise
    // returns and the child exits with 0.
    InstalarLimpiezaAlTerminar();
    ::raise(SIGHUP);
  });
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
}

TEST(Terminacion, TheRecordCoversWhatIsInItAndNothingElse) {
  test::TempDir dir;
  const std::string dentro = (dir / "dentro").string(), olvidado = (dir / "olvidado").string();
  test::WriteFile(dentro, "x");
  test::WriteFile(olvidado, "x");
  const int lugar = RecordarArchivoAlTerminar(dentro.c_str());
  const int otro = RecordarArchivoAlTerminar(olvidado.c_str());
  ASSERT_GE(lugar, 0);
  ASSERT_GE(otro, 0);
  OlvidarArchivoAlTerminar(otro);
  EXPECT_EQ(RecordarArchivoAlTerminar(std::string(5000, 'a').c_str()), -1) << "a path past the place's size";

  // Parent and child both call setpgid, so the child leads its own group before it is recorded,
  // whichever of them runs first.
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    ::setpgid(0, 0);
    ::pause();
    ::_exit(0);
  }
  ::setpgid(hijo, hijo);
  const int proceso = RecordarProcesoAlTerminar(hijo);
  ASSERT_GE(proceso, 0);
  LimpiarAlTerminar();
  int estado = 0;
  while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
  }
  OlvidarProcesoAlTerminar(proceso);
  OlvidarArchivoAlTerminar(lugar);
  EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
  EXPECT_FALSE(fs::exists(dentro));
  EXPECT_TRUE(fs::exists(olvidado));

  // A full record says so, and has room again once a place is given back.
  std::vector<int> lugares;
  // The same path is entered until -1 comes back, which shows that each duplicate takes a place of
  // its own.
  for (int l = RecordarArchivoAlTerminar(olvidado.c_str()); l >= 0;
       l = RecordarArchivoAlTerminar(olvidado.c_str())) {
    lugares.push_back(l);
  }
  EXPECT_FALSE(lugares.empty());
  OlvidarArchivoAlTerminar(lugares.back());
  // Only one place is free at this point, so the number given must be the one just released.
  EXPECT_EQ(RecordarArchivoAlTerminar(olvidado.c_str()), lugares.back());
  for (const int l : lugares) OlvidarArchivoAlTerminar(l);
}

TEST(Terminacion, CoreDumpsOffForTheProcessAndWhatItStarts) {
  // Run in a child because an unprivileged process cannot raise a hard limit again once lowered.
  // Resource limits pass through fork and exec, which covers the programs it starts.
  const int estado = EnHijo([] {
    DesactivarVolcadosMemoria();
    rlimit limite{};
    ::getrlimit(RLIMIT_CORE, &limite);
    ::_exit(limite.rlim_cur == 0 && limite.rlim_max == 0 && ::prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
  });
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
}

}  // namespace
}  // namespace ocelar
