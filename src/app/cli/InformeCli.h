#pragma once
// How the range query talks to the user of ocelar-cli: messages and the progress bar on standard error, the
// configuration tab replaced by a hint naming the settings file, and Ctrl+C stopping the query at once, the
// call in flight abandoned (a second Ctrl+C ends the program).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ConsultaComprobantes.h"
#include "platform/CancelacionPorInterrupcion.h"

namespace ocelar {

class SalidaTerminal;

class InformeCli final : public InformeConsulta {
 public:
  // Takes SIGINT for the life of the object. carpetaPrograma names the settings file in the hint.
  InformeCli(SalidaTerminal& terminal, std::string carpetaPrograma);
  ~InformeCli() override;
  InformeCli(const InformeCli&) = delete;
  InformeCli& operator=(const InformeCli&) = delete;

  void Mensaje(const std::string& texto) override;
  void CursorOcupado(bool ocupado) override;
  void MostrarConfiguracion() override;
  void Progreso(std::int64_t actual, std::int64_t total) override;
  void Aviso(const std::string& texto) override;
  std::shared_ptr<TokenCancelacion> Cancelacion() override { return cancelacion_; }
  void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) override;
  void Eventos(const std::vector<AvisoWsfev1>& eventos) override;

  // Where the service's errors and notices go (the command's context: codes, once a run, --json); unset, the
  // errors' description is a message and the notices are not shown.
  std::function<void(const std::string&, const std::vector<AvisoWsfev1>&)> AlInformarErrores;
  std::function<void(const std::vector<AvisoWsfev1>&)> AlInformarEventos;

 private:
  SalidaTerminal& terminal_;
  std::string carpetaPrograma_;
  std::shared_ptr<TokenCancelacion> cancelacion_;
  CancelacionPorInterrupcion interrupcion_;
};

}  // namespace ocelar
