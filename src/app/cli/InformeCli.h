#pragma once
// How the range query talks to the user of ocelar-cli: messages and the progress bar on standard error, the
// configuration tab replaced by a hint naming the settings file, and Ctrl+C stopping the query at once, the
// call in flight abandoned (a second Ctrl+C ends the program).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/consulta/ConsultaComprobantes.h"
#include "platform/CancelacionPorInterrupcion.h"

namespace ocelar {

class ContextoCli;

class InformeCli final : public InformeConsulta {
 public:
  // Takes SIGINT for the life of the object. Messages and the bar go to the context's terminal, the hint
  // names the settings file in its program folder, the service's errors and notices go to the context (codes,
  // once a run, --json).
  explicit InformeCli(ContextoCli& ctx);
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

 private:
  ContextoCli& ctx_;
  std::shared_ptr<TokenCancelacion> cancelacion_;
  CancelacionPorInterrupcion interrupcion_;
};

}  // namespace ocelar
