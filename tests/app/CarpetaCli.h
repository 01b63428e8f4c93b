#pragma once
// ocelar-cli as a program: a copy of it in a program folder of its own, run with arguments, its exit status
// and output read back.
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "support/EstadoTemporal.h"
#include "support/TempDir.h"

extern char** environ;

namespace ocelar::test {

struct Salida {
  int codigo = -1;
  std::string out, err;
};

// The program folder: ocelar-cli copied in, beside the settings file that the test writes.
class CarpetaCli {
 public:
  CarpetaCli() {
    std::filesystem::copy_file(std::filesystem::path(OCELAR_BIN_DIR) / "ocelar-cli", programa / "ocelar-cli");
  }

  // Runs it (ejecutable) with args and the test's environment changed by `entorno`; stderr goes to a
  // pseudo-terminal when terminal is set.
  Salida Ejecutar(const std::vector<std::string>& args, bool terminal = false) const {
    std::vector<std::string> argv{ejecutable.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> punteros;
    for (auto& a : argv) punteros.push_back(a.data());
    punteros.push_back(nullptr);

    // Files of this run's own, so that runs side by side keep their outputs apart.
    const std::string corrida = std::to_string(++corridas_);
    const std::string out = (salidas / ("out" + corrida)).string(),
                      err = (salidas / ("err" + corrida)).string();
    int maestro = -1, esclavo = -1;
    if (terminal && ::openpty(&maestro, &esclavo, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "openpty";
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1,
                                     salidaEstandar.empty() ? out.c_str() : salidaEstandar.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (terminal) {
      posix_spawn_file_actions_adddup2(&acciones, esclavo, 2);
      posix_spawn_file_actions_addclose(&acciones, maestro);
    } else {
      posix_spawn_file_actions_addopen(&acciones, 2,
                                       errorEstandar.empty() ? err.c_str() : errorEstandar.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t pid = 0;
    std::vector<std::string> variables = Entorno();
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    const int e = ::posix_spawn(&pid, punteros[0], &acciones, nullptr, punteros.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    Salida s;
    if (e != 0) {
      ADD_FAILURE() << "posix_spawn: " << e;
      return s;
    }
    if (terminal) {
      ::close(esclavo);
      char bloque[4096];
      for (;;) {
        const ssize_t n = ::read(maestro, bloque, sizeof bloque);
        if (n > 0) {
          s.err.append(bloque, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else {
          break;  // EIO once the child has closed its side
        }
      }
      ::close(maestro);
    }
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    s.out = test::ReadFile(out);
    if (!terminal) s.err = test::ReadFile(err);
    return s;
  }

  // Starts it with args, standard output and error to files, and returns at once with its process id.
  pid_t Lanzar(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{(programa / "ocelar-cli").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> punteros;
    for (auto& a : argv) punteros.push_back(a.data());
    punteros.push_back(nullptr);
    const std::string out = (salidas / "out").string(), err = (salidas / "err").string();
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&acciones, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int e = ::posix_spawn(&pid, punteros[0], &acciones, nullptr, punteros.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (e != 0) ADD_FAILURE() << "posix_spawn: " << e;
    return e == 0 ? pid : -1;
  }

  // Waits for a program started by Lanzar; codigo is -1 when a signal ended it.
  Salida Esperar(pid_t pid) const {
    Salida s;
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    s.out = test::ReadFile(salidas / "out");
    s.err = test::ReadFile(salidas / "err");
    return s;
  }

  // CbteDesde of each row of FACTURAS.DBF, read back from the file.
  std::vector<std::int64_t> Filas() const {
    const auto tabla = DbfTable::Open(programa.Folder() + kArchivoFacturas);
    std::vector<std::int64_t> numeros;
    const int campo = tabla->FindField("CbteDesde");
    for (std::int64_t r = 0; r < tabla->RecordCount(); ++r) {
      numeros.push_back(std::get<std::int64_t>(tabla->Value(r, campo)));
    }
    return numeros;
  }

  EstadoTemporal estadoUsuario;  // the ticket store of the runs
  TempDir programa;
  TempDir salidas;
  std::filesystem::path ejecutable = programa / "ocelar-cli";
  // Where Ejecutar sends standard output and error (/dev/full, say); empty: files of the run, read back.
  std::string salidaEstandar, errorEstandar;
  // Changes to the environment of the runs: "NAME=value" sets a variable, "NAME" alone removes it.
  std::vector<std::string> entorno;

 private:
  std::vector<std::string> Entorno() const {
    std::vector<std::string> variables;
    const auto nombre = [](const std::string& v) { return v.substr(0, v.find('=')); };
    for (char** v = environ; *v != nullptr; ++v) {
      const std::string variable = *v;
      bool cambiada = false;
      for (const auto& c : entorno) cambiada = cambiada || nombre(c) == nombre(variable);
      if (!cambiada) variables.push_back(variable);
    }
    for (const auto& c : entorno) {
      if (c.find('=') != std::string::npos) variables.push_back(c);
    }
    return variables;
  }
  mutable std::atomic<int> corridas_{0};
};

}  // namespace ocelar::test
