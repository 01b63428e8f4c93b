#pragma once
// What every bench shares: its clock, its time in seconds, and a temporary folder of its own that goes with
// the bench.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ocelar::bench {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

inline double Segundos(Reloj::duration d) { return std::chrono::duration<double>(d).count(); }

// A folder made under the system's temporary folder, removed with all it holds when the object goes.
class CarpetaTemporal {
 public:
  CarpetaTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "ocelar-bench-XXXXXX").string();
    if (::mkdtemp(plantilla.data()) == nullptr) throw std::runtime_error("mkdtemp");
    ruta_ = plantilla;
  }
  ~CarpetaTemporal() {
    std::error_code ec;
    fs::remove_all(ruta_, ec);
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const fs::path& Ruta() const { return ruta_; }
  std::string Carpeta() const { return ruta_.string() + "/"; }

 private:
  fs::path ruta_;
};

}  // namespace ocelar::bench
