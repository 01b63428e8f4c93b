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

// Keeps the refusal of clave's value in s.
void Rechazar(ConfiguracionServicios& s, const char* clave, const std::string& debe,
              const std::string& texto) {
  std::string rechazo = std::string("El valor ") + clave +
                        " de la sección [Servicios] de Ocelar.ini debe ser " + debe + "; dice: " + texto;
  if (s.ValorRechazado.empty()) s.ValorRechazado = rechazo;
  s.Rechazos.emplace_back(clave, std::move(rechazo));
}

// A whole number of the section "Servicios" from minimo to maximo into valor (left as it is when the key is
// absent or empty); any other text leaves valor too and is refused by the key's name.
void LeerEntero(const IniFile& ini, const char* clave, int minimo, int maximo, int& valor,
                ConfiguracionServicios& s) {
  const std::string texto = ini.ReadString("Servicios", clave, "");
  if (texto.empty()) return;
  int leido = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), leido);
  if (ec == std::errc() && fin == texto.data() + texto.size() && leido >= minimo && leido <= maximo) {
    valor = leido;
  } else {
    Rechazar(s, clave, "un número entero de " + std::to_string(minimo) + " a " + std::to_string(maximo),
             texto);
  }
}

// A host key: its value, or the default when the key is absent or empty.
std::string LeerHost(const IniFile& ini, const char* clave, const std::string& predeterminado) {
  std::string host = ini.ReadString("Servicios", clave, "");
  return host.empty() ? predeterminado : host;
}

}  // namespace

ConfiguracionServicios ConfiguracionServicios::Leer(const IniFile& ini) {
  constexpr const char* kSeccion = "Servicios";
  ConfiguracionServicios s;
  s.WSAAHomo = LeerHost(ini, "WSAAHomo", s.WSAAHomo);
  s.WSAAProd = LeerHost(ini, "WSAAProd", s.WSAAProd);
  s.WSWHomo = LeerHost(ini, "WSWHomo", s.WSWHomo);
  s.WSWProd = LeerHost(ini, "WSWProd", s.WSWProd);
  s.CA = ini.ReadString(kSeccion, "CA", "");
  // A bare name is a file of the settings file's folder, the program folder, as the certificate and key are.
  if (!s.CA.empty() && s.CA.find('/') == std::string::npos) {
    const std::size_t barra = ini.FileName().rfind('/');
    if (barra != std::string::npos) s.CA = ini.FileName().substr(0, barra + 1) + s.CA;
  }
  s.OpenSSL = ini.ReadString(kSeccion, "OpenSSL", "");
  LeerEntero(ini, "Timeout", 1, kMaximoTimeout, s.Timeout, s);
  const std::string nivel = ini.ReadString(kSeccion, "TLSSeguridadBaja", "");
  if (nivel.empty() || nivel == "0" || nivel == "1" || nivel == "2") {
    s.TLSSeguridadBaja = LeerSeguridadTlsBaja(nivel);
  } else {
    Rechazar(s, "TLSSeguridadBaja", "0 (solo los servidores de AFIP), 1 (todos) o 2 (ninguno)", nivel);
  }
  LeerEntero(ini, "Conexiones", 1, kMaximoConexiones, s.Conexiones, s);
  LeerEntero(ini, "Reintentos", 0, kMaximoReintentos, s.Reintentos, s);
  return s;
}

const ConfiguracionServicios& Servicios() { return ServiciosEnVigor(); }

void EstablecerServicios(ConfiguracionServicios servicios) { ServiciosEnVigor() = std::move(servicios); }

std::string UrlHttps(const std::string& host, const char* path) { return "https://" + host + path; }

}  // namespace ocelar
