#pragma once
// The totals under the grid: "N comprobantes" and, per voucher type and currency, the count and the sums of
// IMPNETO, IMPIVA, IMPTRIB and IMPTOTAL (a foreign currency with its sum in pesos between parentheses). They
// count the rows the grid shows, each whole.
#include <cstdint>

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

  // Rows of an earlier run that the table kept (it could not be deleted at the start): the count says so,
  // "N comprobantes (M de una ejecución anterior)".
  void FilasAnteriores(std::int64_t filas) noexcept { filasAnteriores_ = filas; }
  // The totals of the table's first `filas` rows (posted, whole). Rows already counted are not read again.
  void Actualizar(const DataSet& tabla, std::int64_t filas);

  const TotalesFacturas& Totales() const noexcept { return totales_; }

 private:
  QWidget* pnTotales_ = nullptr;
  QLabel* lbFilas_ = nullptr;
  QTableWidget* tvTotales_ = nullptr;
  TotalesFacturas totales_;
  std::int64_t filasAnteriores_ = 0;
};

}  // namespace ocelar
