#include "app/gui/ConsultaEnHilo.h"

#include <string>
#include <utility>
#include <vector>

#include "app/ConsultaComprobantes.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"

namespace ocelar {

namespace {

// The window's report, each call made on its thread.
class InformeEnHilo final : public InformeConsulta {
 public:
  InformeEnHilo(TareaEnHilo::Puente& puente, InformeConsulta& informe) : puente_(puente), informe_(informe) {}
  void Mensaje(const std::string& texto) override {
    // The text is captured by value, so the call made on the other thread does not depend on the
    // caller's string.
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
    // Only fetching the token crosses threads; the shared_ptr then keeps it alive for the query.
    return puente_.Valor([this] { return informe_.Cancelacion(); });
  }

 private:
  TareaEnHilo::Puente& puente_;
  InformeConsulta& informe_;
};

// The window's table, each step on the rows made on its thread; the field definitions, fixed once the table
// is open, are read directly.
class TablaEnHilo final : public DataSet {
 public:
  TablaEnHilo(TareaEnHilo::Puente& puente, DataSet& tabla) : puente_(puente), tabla_(tabla) {}
  int FieldCount() const override { return tabla_.FieldCount(); }
  const FieldDef& Field(int index) const override { return tabla_.Field(index); }
  int FindField(std::string_view name) const override { return tabla_.FindField(name); }
  void Append() override {
    // Append, each Set and Post cross separately, so the window may handle other events while a
    // row is half filled.
    puente_.Ejecutar([this] { tabla_.Append(); });
  }
  void SetInteger(int field, std::int64_t value) override {
    puente_.Ejecutar([this, field, value] { tabla_.SetInteger(field, value); });
  }
  void SetFloat(int field, double value) override {
    puente_.Ejecutar([this, field, value] { tabla_.SetFloat(field, value); });
  }
  void SetString(int field, std::string_view utf8) override {
    // A string_view does not own its characters, so they are copied into a string before the call
    // crosses over.
    puente_.Ejecutar([this, field, texto = std::string(utf8)] { tabla_.SetString(field, texto); });
  }
  void SetNull(int field) override {
    puente_.Ejecutar([this, field] { tabla_.SetNull(field); });
  }
  void Post() override {
    puente_.Ejecutar([this] { tabla_.Post(); });
  }
  // Called by guards as they unwind, so a window that stopped waiting makes it do nothing here; the window
  // drops the row itself.
  void Cancel() override {
    // An exception leaving a destructor while the stack unwinds would terminate the program, hence
    // the catch. Failures of other types still get out.
    try {
      puente_.Ejecutar([this] { tabla_.Cancel(); });
    } catch (const CancelledError&) {
    }
  }
  bool HasPendingRow() const override {
    try {
      return puente_.Valor([this] { return tabla_.HasPendingRow(); });
    } catch (const CancelledError&) {
      // Answering false tells a guard that there is no row left to cancel.
      return false;  // as Cancel: the window drops the row
    }
  }
  std::int64_t RecordCount() const override {
    return puente_.Valor([this] { return tabla_.RecordCount(); });
  }
  FieldValue Value(std::int64_t row, int field) const override {
    // Each value read is a trip of its own to the window's thread, so a loop over many cells waits
    // once per cell.
    return puente_.Valor([this, row, field] { return tabla_.Value(row, field); });
  }

 private:
  TareaEnHilo::Puente& puente_;
  DataSet& tabla_;
};

}  // namespace

ConsultaEnHilo::ConsultaEnHilo(QObject& ventana, InformeConsulta& informe, DataSet& tabla,
                               std::shared_ptr<TokenCancelacion> cancelacion, Consulta consulta,
                               AlTerminar alTerminar)
    : tarea_(
          ventana, std::move(cancelacion),
          [&informe, &tabla, consulta = std::move(consulta)](TareaEnHilo::Puente& puente) {
            InformeEnHilo informeEnHilo(puente, informe);
            TablaEnHilo tablaEnHilo(puente, tabla);
            consulta(informeEnHilo, tablaEnHilo);
          },
          std::move(alTerminar)) {}

}  // namespace ocelar
