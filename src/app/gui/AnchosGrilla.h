#pragma once
// The grid's column widths, measured with the fonts the grid draws with.
class QTableView;

namespace ocelar {

// The width a column of the voucher grid starts with: the narrowest in which its sample value
// (ModeloFacturas::Columnas) and its header fit whole, the header in bold (as it is drawn while a row is
// selected) with room for the sort arrow.
int AnchoInicialColumna(const QTableView& grilla, int columna);

// Sets every column to AnchoInicialColumna.
void AjustarAnchosIniciales(QTableView& grilla);

}  // namespace ocelar
