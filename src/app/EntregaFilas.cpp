/*
 * Keeps each new row apart until Post writes it into the table, then counts it under a mutex.
 * TablaConEntrega does the writing; EntregaFilas holds the totals written and taken, whose
 * difference is the next batch.
 */
#include "app/EntregaFilas.h"

#include <utility>

#include "platform/Errors.h"

namespace ocelar {

// Both totals start at the earlier rows, so those never count as new.
EntregaFilas::EntregaFilas(std::int64_t filasAntes, std::size_t maximo, std::function<void()> avisar)
    : escritas_(filasAntes), tomadas_(filasAntes), maximo_(maximo), avisar_(std::move(avisar)) {}

void EntregaFilas::FilaEscrita() {
  bool avisar = false;
  {
    const std::lock_guard lock(mutex_);
    ++escritas_;
    if (!avisado_ && static_cast<std::size_t>(escritas_ - tomadas_) >= maximo_) {
      avisado_ = true;
      avisar = true;
    }
  }
  // Called with the mutex released, so avisar_ may itself call Tomar without deadlock.
  if (avisar && avisar_) avisar_();
}

void EntregaFilas::Avance(std::int64_t actual, std::int64_t total) {
  const std::lock_guard lock(mutex_);
  progreso_ = Progreso{actual, total};
}

EntregaFilas::Lote EntregaFilas::Tomar() {
  const std::lock_guard lock(mutex_);
  Lote lote{escritas_, escritas_ - tomadas_, std::exchange(progreso_, std::nullopt)};
  tomadas_ = escritas_;
  avisado_ = false;
  return lote;
}

void TablaConEntrega::Append() {
  // A row still open is posted first; if the table refuses it, no new row is started.
  if (fila_) Post();
  fila_.emplace();
}

void TablaConEntrega::Asignar(int field, FieldValue valor) {
  if (!fila_) throw DataError("No hay una fila nueva a la que asignar valores");
  (void)tabla_.Field(field);  // a column the table lacks fails here, as it would there
  fila_->emplace_back(field, std::move(valor));
}

void TablaConEntrega::Post() {
  if (!fila_) return;
  tabla_.Append();
  try {
    for (const auto& [campo, valor] : *fila_) {
      if (const auto* entero = std::get_if<std::int64_t>(&valor)) {
        tabla_.SetInteger(campo, *entero);
      } else if (const auto* real = std::get_if<double>(&valor)) {
        tabla_.SetFloat(campo, *real);
      } else if (const auto* texto = std::get_if<std::string>(&valor)) {
        tabla_.SetString(campo, *texto);
      } else {
        tabla_.SetNull(campo);
      }
    }
    tabla_.Post();
  } catch (...) {
    // Nothing of a row the table refused stays there; this one stays pending, for the loader to drop.
    tabla_.Cancel();
    throw;
  }
  // Reached only once the table has accepted the row, so no batch counts an unfinished one.
  fila_.reset();
  entrega_.FilaEscrita();
}

FieldValue TablaConEntrega::Value(std::int64_t row, int field) const { return tabla_.Value(row, field); }

}  // namespace ocelar
