#pragma once
// The user's state folder (XDG_STATE_HOME, where the login tickets are kept) pointed at a fresh temporary
// folder for the guard's life, so that no test reaches the real user's store; the earlier value comes back at
// the end.
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/TempDir.h"

namespace ocelar::test {

class EstadoTemporal {
 public:
  EstadoTemporal() {
    if (const char* antes = ::getenv("XDG_STATE_HOME")) anterior_ = antes;
    ::setenv("XDG_STATE_HOME", carpeta_.Path().c_str(), 1);
  }
  ~EstadoTemporal() {
    if (anterior_) {
      ::setenv("XDG_STATE_HOME", anterior_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
  }
  EstadoTemporal(const EstadoTemporal&) = delete;
  EstadoTemporal& operator=(const EstadoTemporal&) = delete;

  const TempDir& Carpeta() const { return carpeta_; }
  // Where the store is: <carpeta>/ocelar/tickets.json.
  std::filesystem::path Tickets() const { return carpeta_ / "ocelar" / "tickets.json"; }

 private:
  TempDir carpeta_;
  std::optional<std::string> anterior_;
};

}  // namespace ocelar::test
