#pragma once
// External programs run from an argument vector (never through a shell), with standard input from /dev/null,
// in a session of their own, ended with the program that started them, and a bounded wait.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ocelar {

class TokenCancelacion;

struct ProcessOptions {
  std::chrono::milliseconds timeout{
      std::chrono::seconds(60)};  // bound of the wait; then the program is killed
  bool captureOutput = false;     // standard output and error into ProcessResult::output; else /dev/null
  std::size_t maxOutputBytes = 1u << 20;          // captured bytes beyond this are read and dropped
  std::shared_ptr<TokenCancelacion> cancelacion;  // once set, the program is killed at once; null: never
};

struct ProcessResult {
  int spawnError = 0;   // errno of a start that failed (ENOENT when the program is missing); 0 when it ran
  bool exited = false;  // true: ended by exit with exitCode; false: ended by the signal termSignal
  int exitCode = 0;
  int termSignal = 0;
  std::string output;  // standard output and error as they came, when captured
};

// Runs argv[0] with the arguments argv: a name holding "/" is a path as given, a bare name is looked up on
// PATH. The program inherits the environment but no descriptor beyond 0, 1 and 2, starts with every signal
// at its default, and has no controlling terminal, so a prompt reads end-of-file from /dev/null instead of
// waiting on the user's console. It is killed (SIGKILL) when the thread that started it ends, and so when
// this program dies in any way, SIGKILL included. A start
// that fails returns its errno in spawnError. A program that has not ended within options.timeout is killed
// with its process group and reaped, and ProcessError is raised naming it and the bound. When
// options.cancelacion is set before the start or during the wait, nothing is started, or the program is
// killed with its group and reaped, and CancelledError is raised. An empty argv raises ProcessError.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace ocelar
