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

// The key's value, or its default when absent, empty or refused; a refusal is kept in s by the key's name.
std::string ValorDe(const IniFile& ini, const AjusteIni& ajuste, ConfiguracionServicios& s) {
  const std::string valor = LeerAjuste(ini, ajuste);
  std::string rechazo = RechazoDe(ajuste, valor);
  if (rechazo.empty()) return valor;
  if (s.ValorRechazado.empty()) s.ValorRechazado = rechazo;
  s.Rechazos.emplace_back(ajuste.clave, std::move(rechazo));
  return std::string(ajuste.predeterminado);
}

// A whole number the table's range has already checked.
int Entero(const std::string& texto) {
  int valor = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return valor;
}

}  // namespace

ConfiguracionServicios ConfiguracionServicios::Leer(const IniFile& ini) {
  ConfiguracionServicios s;
  s.WSAAHomo = ValorDe(ini, Ajuste(kSeccionServicios, "WSAAHomo"), s);
  s.WSAAProd = ValorDe(ini, Ajuste(kSeccionServicios, "WSAAProd"), s);
  s.WSWHomo = ValorDe(ini, Ajuste(kSeccionServicios, "WSWHomo"), s);
  s.WSWProd = ValorDe(ini, Ajuste(kSeccionServicios, "WSWProd"), s);
  s.CA = ValorDe(ini, Ajuste(kSeccionServicios, "CA"), s);
  // A bare name is a file of the settings file's folder, the program folder, as the certificate and key are.
  if (!s.CA.empty() && s.CA.find('/') == std::string::npos) {
    const std::size_t barra = ini.FileName().rfind('/');
    if (barra != std::string::npos) s.CA = ini.FileName().substr(0, barra + 1) + s.CA;
  }
  s.OpenSSL = ValorDe(ini, Ajuste(kSeccionServicios, "OpenSSL"), s);
  s.Timeout = Entero(ValorDe(ini, Ajuste(kSeccionServicios, "Timeout"), s));
  s.Conexiones = Entero(ValorDe(ini, Ajuste(kSeccionServicios, "Conexiones"), s));
  s.Reintentos = Entero(ValorDe(ini, Ajuste(kSeccionServicios, "Reintentos"), s));
  s.TLSSeguridadBaja = LeerSeguridadTlsBaja(ValorDe(ini, Ajuste(kSeccionServicios, "TLSSeguridadBaja"), s));
  return s;
}

const ConfiguracionServicios& Servicios() { return ServiciosEnVigor(); }

void EstablecerServicios(ConfiguracionServicios servicios) { ServiciosEnVigor() = std::move(servicios); }

std::string UrlHttps(const std::string& host, const char* path) { return "https://" + host + path; }

}  // namespace ocelar
