#include "platform/Runtime.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include "platform/IniFile.h"

namespace ocelar {
namespace {

ConfiguracionServicios& ServiciosEnVigor() {
  static ConfiguracionServicios servicios;
  return servicios;
}

}  // namespace

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

namespace {

// A whole number of the section "Servicios" from minimo to maximo into valor (left as it is when the key is
// absent or empty); any other text leaves valor too and puts the refusal in rechazo, unless one is there
// already.
void LeerEntero(const IniFile& ini, const char* clave, int minimo, int maximo, int& valor,
                std::string& rechazo) {
  const std::string texto = ini.ReadString("Servicios", clave, "");
  if (texto.empty()) return;
  int leido = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), leido);
  if (ec == std::errc() && fin == texto.data() + texto.size() && leido >= minimo && leido <= maximo) {
    valor = leido;
  } else if (rechazo.empty()) {
    rechazo = std::string("El valor ") + clave +
              " de la sección [Servicios] de Ocelar.ini debe ser un número entero de " +
              std::to_string(minimo) + " a " + std::to_string(maximo) + "; dice: " + texto;
  }
}

}  // namespace

ConfiguracionServicios ConfiguracionServicios::Leer(const IniFile& ini) {
  constexpr const char* kSeccion = "Servicios";
  ConfiguracionServicios s;
  s.WSAAHomo = ini.ReadString(kSeccion, "WSAAHomo", s.WSAAHomo);
  s.WSAAProd = ini.ReadString(kSeccion, "WSAAProd", s.WSAAProd);
  s.WSWHomo = ini.ReadString(kSeccion, "WSWHomo", s.WSWHomo);
  s.WSWProd = ini.ReadString(kSeccion, "WSWProd", s.WSWProd);
  s.CA = ini.ReadString(kSeccion, "CA", "");
  // A bare name is a file of the settings file's folder, the program folder, as the certificate and key are.
  if (!s.CA.empty() && s.CA.find('/') == std::string::npos) {
    const std::size_t barra = ini.FileName().rfind('/');
    if (barra != std::string::npos) s.CA = ini.FileName().substr(0, barra + 1) + s.CA;
  }
  s.OpenSSL = ini.ReadString(kSeccion, "OpenSSL", "");
  const std::string timeout = ini.ReadString(kSeccion, "Timeout", "");
  int segundos = 0;
  const auto [end, ec] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), segundos);
  if (ec == std::errc() && end == timeout.data() + timeout.size() && segundos > 0) s.Timeout = segundos;
  s.TLSSeguridadBaja = LeerSeguridadTlsBaja(ini.ReadString(kSeccion, "TLSSeguridadBaja", ""));
  LeerEntero(ini, "Conexiones", 1, kMaximoConexiones, s.Conexiones, s.ValorRechazado);
  LeerEntero(ini, "Reintentos", 0, kMaximoReintentos, s.Reintentos, s.ValorRechazado);
  return s;
}

const ConfiguracionServicios& Servicios() { return ServiciosEnVigor(); }

void EstablecerServicios(ConfiguracionServicios servicios) { ServiciosEnVigor() = std::move(servicios); }

std::string UrlHttps(const std::string& host, const char* path) { return "https://" + host + path; }

}  // namespace ocelar
