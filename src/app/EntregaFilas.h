#pragma once
// How the rows a query writes on its own thread reach the window's thread: the query's thread builds each row
// whole, appends and posts it to the table itself, and counts it here; the window's thread takes what has
// come since it last looked, as one batch (the count of the table's rows now whole, which it may read while
// the query goes on writing), with the query's latest progress. Nothing here waits for the window.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar {

class EntregaFilas {
 public:
  struct Progreso {
    std::int64_t actual = 0, total = 0;
  };
  struct Lote {
    std::int64_t filas = 0;            // the table's rows posted whole, those of earlier queries included
    std::int64_t nuevas = 0;           // how many of them came since the last batch
    std::optional<Progreso> progreso;  // the latest progress, when it changed since the last batch
  };

  // filasAntes: the rows the table holds already. Once `maximo` rows wait to be taken, avisar is called on
  // the writing thread (once until the next Tomar), so the window need not wait for its next look.
  EntregaFilas(std::int64_t filasAntes, std::size_t maximo, std::function<void()> avisar);

  // On the query's thread: one more row posted whole.
  void FilaEscrita();
  // On the query's thread: the voucher about to be asked for; only the latest is kept.
  void Avance(std::int64_t actual, std::int64_t total);
  // On the window's thread.
  Lote Tomar();

 private:
  std::mutex mutex_;
  std::int64_t escritas_;
  std::int64_t tomadas_;
  const std::size_t maximo_;
  const std::function<void()> avisar_;
  bool avisado_ = false;
  std::optional<Progreso> progreso_;
};

// The table as the query's thread writes it: the loader fills a row of its own here (Append, the
// assignments), and Post appends it to the table, fills and posts it there in one step, then counts it in the
// handover. A value the table refuses raises its error at Post and leaves the table as it was. Reads go to
// the table.
class TablaConEntrega final : public DataSet {
 public:
  // tabla and entrega must outlive the object; tabla is written on this object's thread only.
  TablaConEntrega(DataSet& tabla, EntregaFilas& entrega) : tabla_(tabla), entrega_(entrega) {}

  int FieldCount() const override { return tabla_.FieldCount(); }
  const FieldDef& Field(int index) const override { return tabla_.Field(index); }
  int FindField(std::string_view name) const override { return tabla_.FindField(name); }
  void Append() override;
  void SetInteger(int field, std::int64_t value) override { Asignar(field, value); }
  void SetFloat(int field, double value) override { Asignar(field, value); }
  void SetString(int field, std::string_view utf8) override { Asignar(field, std::string(utf8)); }
  void SetNull(int field) override { Asignar(field, std::monostate{}); }
  void Post() override;
  void Cancel() override { fila_.reset(); }
  bool HasPendingRow() const override { return fila_.has_value(); }
  std::int64_t RecordCount() const override { return tabla_.RecordCount() + (fila_ ? 1 : 0); }
  FieldValue Value(std::int64_t row, int field) const override;

 private:
  void Asignar(int field, FieldValue valor);

  DataSet& tabla_;
  EntregaFilas& entrega_;
  // The row being built: its assignments in order, the last for a field winning.
  std::optional<std::vector<std::pair<int, FieldValue>>> fila_;
};

}  // namespace ocelar
