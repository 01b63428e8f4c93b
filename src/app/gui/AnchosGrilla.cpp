#include "app/gui/AnchosGrilla.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "app/gui/ModeloFacturas.h"

namespace ocelar {
int AnchoInicialColumna(const QTableView& grilla, int columna) {
  const auto& columnas = ModeloFacturas::Columnas();
  if (columna < 0 || static_cast<std::size_t>(columna) >= columnas.size()) return 0;
  const ColumnaGrilla& definicion = columnas[static_cast<std::size_t>(columna)];
  const QHeaderView& encabezado = *grilla.horizontalHeader();

  const QFontMetrics medidas(grilla.font());

  // A cell's text sits inside the focus frame's margin plus one pixel on each side, as the item view's style
  // lays it out, and the grid line takes one more; one pixel spare for rounding of the text's advance.
  const int margen = grilla.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grilla) + 1;
  const int celda = medidas.horizontalAdvance(QString::fromUtf8(definicion.muestra)) + 2 * margen +
                    (grilla.showGrid() ? 1 : 0) + 1;
  // The header's own measure is taken in bold, and counts the sort arrow when sorting is on.
  const int titulo = encabezado.sectionSizeHint(columna);
  return std::max(celda, titulo);
}

void AjustarAnchosIniciales(QTableView& grilla) {
  const int columnas = grilla.model() != nullptr ? grilla.model()->columnCount() : 0;
  for (int i = 0; i < columnas; ++i) grilla.setColumnWidth(i, AnchoInicialColumna(grilla, i));
}

}  // namespace ocelar
