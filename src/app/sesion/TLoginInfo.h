#pragma once
// The login settings of one query, read anew from the settings file: certificate and key paths (bare names
// taken from the program folder), the CUIT without hyphens, the test-mode flag and the endpoint URLs it
// picks, and the service settings (hosts, trust anchors, time bound, signing tool) the query's clients take.
#include <memory>
#include <string>

#include "app/programa/Carpetas.h"
#include "platform/Runtime.h"

namespace ocelar {

class TLoginInfo {
 public:
  // A TLoginInfo already loaded from the settings file of carpetas.programa.
  static std::unique_ptr<TLoginInfo> Create(const Carpetas& carpetas);
  explicit TLoginInfo(Carpetas carpetas);

  // Reads section "Validacion" of the program folder's "Ocelar.ini" (missing file or keys: empty values,
  // production) and keeps its section "Servicios", with the programs' own folder for the signing tool.
  void Load();

  const std::string& Certificado() const noexcept { return FCertificado; }
  const std::string& Clave() const noexcept { return FClave; }
  const std::string& CUIT() const noexcept { return FCUIT; }
  bool Homo() const noexcept { return FHomo; }
  void SetHomo(bool value) noexcept { FHomo = value; }
  // WSAA and WSFEv1 URLs of the test hosts when Homo, else of the production hosts.
  std::string WSAA() const;
  std::string WSW() const;
  // The section "Servicios" of the last Load, CarpetaEjecutable the programs' own folder.
  const ConfiguracionServicios& Configuracion() const noexcept { return FConfiguracion; }
  const Carpetas& CarpetasEnUso() const noexcept { return FCarpetas; }

 private:
  std::string FClave;
  std::string FCertificado;
  std::string FCUIT;
  bool FHomo = false;
  Carpetas FCarpetas;
  ConfiguracionServicios FConfiguracion;
};

}  // namespace ocelar
