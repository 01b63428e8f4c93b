#include "app/gui/ConsultaEnHilo.h"

#include <string>
#include <utility>
#include <vector>

#include "app/ConsultaComprobantes.h"
#include "platform/DataSet.h"

namespace ocelar {

namespace {

// The window's report on the query's thread. Each call is made on the window's thread and waited for, after
// the rows written before it are handed over; the progress of each voucher is only noted for the next batch,
// and the notices of each answer are not carried (the window shows those of the last answer, from the
// result).
class InformeEnHilo final : public InformeConsulta {
 public:
  InformeEnHilo(TareaEnHilo::Puente& puente, InformeConsulta& informe, EntregaFilas& entrega,
                std::function<void()> entregar)
      : puente_(puente), informe_(informe), entrega_(entrega), entregar_(std::move(entregar)) {}
  void Mensaje(const std::string& texto) override {
    En([this, texto] { informe_.Mensaje(texto); });
  }
  void CursorOcupado(bool ocupado) override {
    En([this, ocupado] { informe_.CursorOcupado(ocupado); });
  }
  void MostrarConfiguracion() override {
    En([this] { informe_.MostrarConfiguracion(); });
  }
  void Progreso(std::int64_t actual, std::int64_t total) override {
    // The login, once per query, shows at once.
    if (actual == 0) {
      En([this, actual, total] { informe_.Progreso(actual, total); });
    } else {
      entrega_.Avance(actual, total);
    }
  }
  void Aviso(const std::string& texto) override {
    En([this, texto] { informe_.Aviso(texto); });
  }
  void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) override {
    En([this, descripcion, errores] { informe_.ErroresDelServicio(descripcion, errores); });
  }
  void Eventos(const std::vector<AvisoWsfev1>&) override {}
  std::shared_ptr<TokenCancelacion> Cancelacion() override {
    return puente_.Valor([this] { return informe_.Cancelacion(); });
  }

 private:
  void En(std::function<void()> accion) {
    puente_.Ejecutar([this, accion = std::move(accion)] {
      entregar_();
      accion();
    });
  }

  TareaEnHilo::Puente& puente_;
  InformeConsulta& informe_;
  EntregaFilas& entrega_;
  std::function<void()> entregar_;
};

}  // namespace

ConsultaEnHilo::ConsultaEnHilo(QObject& ventana, InformeConsulta& informe, DataSet& tabla,
                               std::int64_t filasAntes, std::shared_ptr<TokenCancelacion> cancelacion,
                               Consulta consulta, AlEntregar alEntregar, AlTerminar alTerminar)
    : informe_(informe),
      alEntregar_(std::move(alEntregar)),
      entrega_(std::make_unique<EntregaFilas>(filasAntes, kMaximoLote,
                                              [this] {
                                                // From the query's thread; the timer lives until it ends.
                                                QMetaObject::invokeMethod(
                                                    &reloj_, [this] { Entregar(); }, Qt::QueuedConnection);
                                              })),
      tarea_(
          ventana, std::move(cancelacion),
          [this, &tabla, consulta = std::move(consulta)](TareaEnHilo::Puente& puente) {
            InformeEnHilo informeEnHilo(puente, informe_, *entrega_, [this] { Entregar(true); });
            TablaConEntrega tablaConEntrega(tabla, *entrega_);
            consulta(informeEnHilo, tablaConEntrega);
          },
          [this, alTerminar = std::move(alTerminar)](std::exception_ptr fallo) {
            reloj_.stop();
            Entregar(true);
            alTerminar(std::move(fallo));
          }) {
  reloj_.setInterval(kIntervalo);
  QObject::connect(&reloj_, &QTimer::timeout, [this] { Entregar(); });
  reloj_.start();
}

void ConsultaEnHilo::Entregar(bool progreso) {
  const EntregaFilas::Lote lote = entrega_->Tomar();
  if (lote.nuevas > 0) alEntregar_(lote.filas, lote.nuevas);
  if (lote.progreso) progreso_ = lote.progreso;
  const auto ahora = std::chrono::steady_clock::now();
  // Not yet due: kept for a later batch.
  if (!progreso_ || (!progreso && ahora - ultimoProgreso_ < kIntervaloProgreso)) return;
  ultimoProgreso_ = ahora;
  const EntregaFilas::Progreso p = *std::exchange(progreso_, std::nullopt);
  informe_.Progreso(p.actual, p.total);
}

}  // namespace ocelar
