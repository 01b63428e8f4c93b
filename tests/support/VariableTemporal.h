#pragma once
// An environment variable set to a value for the guard's life; the earlier value (or its absence) comes back
// at the end.
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace ocelar::test {

class VariableTemporal {
 public:
  VariableTemporal(std::string nombre, const std::string& valor) : nombre_(std::move(nombre)) {
    if (const char* antes = ::getenv(nombre_.c_str())) anterior_ = antes;
    ::setenv(nombre_.c_str(), valor.c_str(), 1);
  }
  ~VariableTemporal() {
    if (anterior_) {
      ::setenv(nombre_.c_str(), anterior_->c_str(), 1);
    } else {
      ::unsetenv(nombre_.c_str());
    }
  }
  VariableTemporal(const VariableTemporal&) = delete;
  VariableTemporal& operator=(const VariableTemporal&) = delete;

 private:
  std::string nombre_;
  std::optional<std::string> anterior_;
};

// The folders of a fresh Debian system's PATH that every user can read: a search of a bare name through them
// fails with ENOENT, whereas one through a folder the user may not enter (another user's ~/bin left in an
// inherited PATH) fails with EACCES.
inline constexpr const char* kPathDelSistema = "/usr/local/bin:/usr/bin:/bin";

}  // namespace ocelar::test
