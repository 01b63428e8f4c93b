#pragma once
// The login settings of one query, read anew from the settings file: certificate and key paths (bare names
// taken from the program's folder), the CUIT without hyphens, the test-mode flag and the endpoint URLs it
// picks.
#include <memory>
#include <string>

namespace ocelar {

class TLoginInfo {
 public:
  // A TLoginInfo already loaded.
  static std::unique_ptr<TLoginInfo> Create();
  TLoginInfo();

  // Reads section "Validacion" of RutaAplicacion + "Ocelar.ini" (missing file or keys: empty values,
  // production) and takes the section "Servicios" as the process's service settings.
  void Load();

  const std::string& Certificado() const noexcept { return FCertificado; }
  const std::string& Clave() const noexcept { return FClave; }
  const std::string& CUIT() const noexcept { return FCUIT; }
  bool Homo() const noexcept { return FHomo; }
  void SetHomo(bool value) noexcept { FHomo = value; }
  // WSAA and WSFEv1 URLs of the test hosts when Homo, else of the production hosts.
  std::string WSAA() const;
  std::string WSW() const;

 private:
  std::string FClave;
  std::string FCertificado;
  std::string FCUIT;
  bool FHomo = false;
};

}  // namespace ocelar
