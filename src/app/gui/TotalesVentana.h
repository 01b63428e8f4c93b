#pragma once
// The totals under the grid: "N comprobantes" and, per voucher type and currency, the count and the sums of
// IMPNETO, IMPIVA, IMPTRIB and IMPTOTAL (a foreign currency with its sum in pesos between parentheses). They
// count the rows the grid shows, each whole.
#include <cstdint>

#include "app/CeldasFacturas.h"
#include "app/TotalesAlicuotas.h"
#include "app/TotalesFacturas.h"

class QLabel;
class QTableWidget;
class QWidget;

namespace ocelar {

class DataSet;

class TotalesVentana {
 public:
  // Builds the panel "pnTotales" at the end of hoja's vertical layout (or only as its child without one).
  explicit TotalesVentana(QWidget& hoja);

  // The totals of the table's first `filas` rows (posted, whole). Rows already counted are not read again.
  // anteriores: rows of an earlier run among them (a table that could not be deleted), said beside the count.
  void Actualizar(const DataSet& tabla, std::int64_t filas, std::int64_t anteriores = 0);

  const TotalesFacturas& Totales() const noexcept { return totales_; }

  // The VAT by rate per currency and the net line (credit notes taken away), in "tvAlicuotas": a row per
  // currency and rate, then a row "Neto" per currency. Only while no other thread writes the tables.
  void ActualizarAlicuotas(const DataSet& facturas, const DataSet& alicuotas);
  const TotalesAlicuotas& Alicuotas() const noexcept { return alicuotas_; }

 private:
  QWidget* pnTotales_ = nullptr;
  QLabel* lbFilas_ = nullptr;
  QTableWidget* tvTotales_ = nullptr;
  TotalesFacturas totales_;
  Localizacion local_;  // the default locale's, when the panel is made
  QTableWidget* tvAlicuotas_ = nullptr;
  TotalesAlicuotas alicuotas_;
};

}  // namespace ocelar
