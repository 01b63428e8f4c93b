#pragma once
// The grid's column widths, measured with the fonts the grid draws with.
class QTableView;

namespace ocelar {

// The width a column of the voucher grid starts with: its design width (ModeloFacturas::Columnas) scaled from
// the design's font (Tahoma 8 points, digits six pixels wide) to the grid's, or the header's default width
// when it has none; then widened until its sample value and its header fit whole, the header in bold (as it
// is drawn while a row is selected) with room for the sort arrow.
int AnchoInicialColumna(const QTableView& grilla, int columna);

// Sets every column to AnchoInicialColumna.
void AjustarAnchosIniciales(QTableView& grilla);

}  // namespace ocelar
