#include "app/gui/ConsultaEnHilo.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/ConsultaComprobantes.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {

struct ConsultaEnHilo::Puente : std::enable_shared_from_this<ConsultaEnHilo::Puente> {
  QObject* ventana = nullptr;  // outlives the query's thread
  std::mutex mutex;
  std::condition_variable cambio;
  bool abandonado = false;  // the window is going: nothing more runs there for the query

  // Runs accion on the window's thread and waits for it; its failure is raised here again. Once abandoned, raises
  // CancelledError without running it.
  void Ejecutar(std::function<void()> accion) {
    struct Tarea {
      std::function<void()> accion;
      bool hecha = false;
      std::exception_ptr fallo;
    };
    auto tarea = std::make_shared<Tarea>();
    tarea->accion = std::move(accion);
    {
      std::lock_guard lock(mutex);
      if (abandonado) throw CancelledError("La ventana ya no espera la consulta");
    }
    // The task may still wait in the window's queue after the query gave up on it: it holds the bridge.
    const bool puesta = QMetaObject::invokeMethod(
        ventana,
        [self = shared_from_this(), tarea] {
          {
            std::lock_guard lock(self->mutex);
            if (self->abandonado) return;
          }
          try {
            tarea->accion();
          } catch (...) {
            tarea->fallo = std::current_exception();
          }
          {
            std::lock_guard lock(self->mutex);
            tarea->hecha = true;
          }
          self->cambio.notify_all();
        },
        Qt::QueuedConnection);
    if (!puesta) throw CancelledError("La ventana ya no espera la consulta");
    std::unique_lock lock(mutex);
    cambio.wait(lock, [&] { return tarea->hecha || abandonado; });
    if (!tarea->hecha) throw CancelledError("La ventana ya no espera la consulta");
    lock.unlock();
    if (tarea->fallo) std::rethrow_exception(tarea->fallo);
  }

  // Returns what funcion gives on the window's thread.
  template <class F>
  auto Valor(F funcion) {
    decltype(funcion()) valor{};
    Ejecutar([&valor, funcion] { valor = funcion(); });
    return valor;
  }

  void Abandonar() {
    {
      std::lock_guard lock(mutex);
      abandonado = true;
    }
    cambio.notify_all();
  }
};

namespace {

// The window's report, each call made on its thread.
class InformeEnHilo final : public InformeConsulta {
 public:
  InformeEnHilo(ConsultaEnHilo::Puente& puente, InformeConsulta& informe) : puente_(puente), informe_(informe) {}
  void Mensaje(const std::string& texto) override {
    puente_.Ejecutar([this, texto] { informe_.Mensaje(texto); });
  }
  void CursorOcupado(bool ocupado) override {
    puente_.Ejecutar([this, ocupado] { informe_.CursorOcupado(ocupado); });
  }
  void MostrarConfiguracion() override {
    puente_.Ejecutar([this] { informe_.MostrarConfiguracion(); });
  }
  void Progreso(std::int64_t actual, std::int64_t total) override {
    puente_.Ejecutar([this, actual, total] { informe_.Progreso(actual, total); });
  }
  void Aviso(const std::string& texto) override {
    puente_.Ejecutar([this, texto] { informe_.Aviso(texto); });
  }
  void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) override {
    puente_.Ejecutar([this, descripcion, errores] { informe_.ErroresDelServicio(descripcion, errores); });
  }
  void Eventos(const std::vector<AvisoWsfev1>& eventos) override {
    puente_.Ejecutar([this, eventos] { informe_.Eventos(eventos); });
  }
  std::shared_ptr<TokenCancelacion> Cancelacion() override {
    return puente_.Valor([this] { return informe_.Cancelacion(); });
  }

 private:
  ConsultaEnHilo::Puente& puente_;
  InformeConsulta& informe_;
};

// The window's table, each step on the rows made on its thread; the field definitions, fixed once the table is
// open, are read directly.
class TablaEnHilo final : public DataSet {
 public:
  TablaEnHilo(ConsultaEnHilo::Puente& puente, DataSet& tabla) : puente_(puente), tabla_(tabla) {}
  int FieldCount() const override { return tabla_.FieldCount(); }
  const FieldDef& Field(int index) const override { return tabla_.Field(index); }
  int FindField(std::string_view name) const override { return tabla_.FindField(name); }
  void Append() override {
    puente_.Ejecutar([this] { tabla_.Append(); });
  }
  void SetInteger(int field, std::int64_t value) override {
    puente_.Ejecutar([this, field, value] { tabla_.SetInteger(field, value); });
  }
  void SetFloat(int field, double value) override {
    puente_.Ejecutar([this, field, value] { tabla_.SetFloat(field, value); });
  }
  void SetString(int field, std::string_view utf8) override {
    puente_.Ejecutar([this, field, texto = std::string(utf8)] { tabla_.SetString(field, texto); });
  }
  void SetNull(int field) override {
    puente_.Ejecutar([this, field] { tabla_.SetNull(field); });
  }
  void Post() override {
    puente_.Ejecutar([this] { tabla_.Post(); });
  }
  // Called by guards as they unwind, so a window that stopped waiting makes it do nothing here; the window drops
  // the row itself.
  void Cancel() override {
    try {
      puente_.Ejecutar([this] { tabla_.Cancel(); });
    } catch (const CancelledError&) {
    }
  }
  bool HasPendingRow() const override {
    try {
      return puente_.Valor([this] { return tabla_.HasPendingRow(); });
    } catch (const CancelledError&) {
      return false;  // as Cancel: the window drops the row
    }
  }
  std::int64_t RecordCount() const override {
    return puente_.Valor([this] { return tabla_.RecordCount(); });
  }
  FieldValue Value(std::int64_t row, int field) const override {
    return puente_.Valor([this, row, field] { return tabla_.Value(row, field); });
  }

 private:
  ConsultaEnHilo::Puente& puente_;
  DataSet& tabla_;
};

}  // namespace

ConsultaEnHilo::ConsultaEnHilo(QObject& ventana, InformeConsulta& informe, DataSet& tabla,
                               std::shared_ptr<TokenCancelacion> cancelacion, Consulta consulta,
                               AlTerminar alTerminar)
    : cancelacion_(std::move(cancelacion)), puente_(std::make_shared<Puente>()) {
  puente_->ventana = &ventana;
  hilo_ = std::thread([puente = puente_, &informe, &tabla, consulta = std::move(consulta),
                       alTerminar = std::move(alTerminar)] {
    std::exception_ptr fallo;
    try {
      InformeEnHilo informeEnHilo(*puente, informe);
      TablaEnHilo tablaEnHilo(*puente, tabla);
      consulta(informeEnHilo, tablaEnHilo);
    } catch (...) {
      // Carried to the window's thread, where the standard error report shows it: no exception crosses the loop.
      fallo = std::current_exception();
    }
    std::lock_guard lock(puente->mutex);
    if (puente->abandonado) return;
    QMetaObject::invokeMethod(
        puente->ventana,
        [puente, alTerminar, fallo] {
          {
            std::lock_guard lockVentana(puente->mutex);
            if (puente->abandonado) return;
          }
          alTerminar(fallo);
        },
        Qt::QueuedConnection);
  });
}

ConsultaEnHilo::~ConsultaEnHilo() {
  Cancelar();
  puente_->Abandonar();
  if (hilo_.joinable()) hilo_.join();
}

void ConsultaEnHilo::Cancelar() noexcept {
  if (cancelacion_) cancelacion_->Cancelar();
}

}  // namespace ocelar
