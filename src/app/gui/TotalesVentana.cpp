/*
 * Shows two running summaries as small read-only tables in a panel: sums per voucher type and
 * currency, and VAT by rate with a net row per currency. The adding up is done by two accumulator
 * members; the code here passes them the tables, then turns their lines into cells. The
 * constructor has to create the widgets first, since both update methods write straight into them.
 * The first summary is built for frequent calls and touches only cells that changed, while the
 * second writes its cells anew on each call.
 */
#include "app/gui/TotalesVentana.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CeldasFacturas.h"
#include "app/Main.h"
#include "app/TablaAlicuotas.h"
#include "app/gui/ModeloFacturas.h"
#include "platform/DataSet.h"

namespace ocelar {

// The locale is taken once here, so a later change of the default locale does not reach amounts
// already formatted or still to come. The widgets are owned through their Qt parents (pnTotales_
// by hoja, the rest by pnTotales_), which is why the members are plain pointers with no destructor
// to free them.
TotalesVentana::TotalesVentana(QWidget& hoja) : local_(LocalizacionDe(QLocale())) {
  // Null when hoja has no layout or one that is not a QVBoxLayout; the panel is then left as a
  // plain child, placed by nobody here.
  auto* consultas = qobject_cast<QVBoxLayout*>(hoja.layout());
  pnTotales_ = new QWidget(&hoja);
  pnTotales_->setObjectName(QStringLiteral("pnTotales"));
  auto* disposicion = new QVBoxLayout(pnTotales_);
  disposicion->setContentsMargins(4, 2, 4, 2);
  disposicion->setSpacing(2);
  lbFilas_ = new QLabel(pnTotales_);
  lbFilas_->setObjectName(QStringLiteral("lbFilas"));
  disposicion->addWidget(lbFilas_);
  tvTotales_ = new QTableWidget(pnTotales_);
  tvTotales_->setObjectName(QStringLiteral("tvTotales"));
  tvTotales_->setColumnCount(7);
  // Creates the header items that the tooltip loop below dereferences, so it must run before it.
  // Three describing columns come first, then one per field of kCampos; a further field there
  // needs a further column and label here.
  tvTotales_->setHorizontalHeaderLabels(
      {QStringLiteral("Comprobante"), QStringLiteral("Moneda"), QStringLiteral("Cantidad"),
       QStringLiteral("Neto"), QStringLiteral("IVA"), QStringLiteral("Tributos"), QStringLiteral("Total")});
  // The field each sum adds, in the header's tooltip.
  for (std::size_t k = 0; k < LineaTotales::kCampos.size(); ++k)
    tvTotales_->horizontalHeaderItem(3 + static_cast<int>(k))
        ->setToolTip(QString::fromLatin1(LineaTotales::kCampos[k]));
  tvTotales_->verticalHeader()->hide();
  // The same 19 pixels are used in Actualizar to work out the table's height; change both
  // together.
  tvTotales_->verticalHeader()->setDefaultSectionSize(19);
  tvTotales_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvTotales_->setSelectionMode(QAbstractItemView::NoSelection);
  tvTotales_->setFocusPolicy(Qt::NoFocus);
  // Widths follow the cell texts, so a sum that grows longer, or gains its pesos in parentheses,
  // widens its column by itself.
  tvTotales_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tvTotales_->horizontalHeader()->setStretchLastSection(false);
  disposicion->addWidget(tvTotales_);
  tvAlicuotas_ = new QTableWidget(pnTotales_);
  tvAlicuotas_->setObjectName(QStringLiteral("tvAlicuotas"));
  tvAlicuotas_->setColumnCount(5);
  tvAlicuotas_->setHorizontalHeaderLabels({QStringLiteral("Alícuota"), QStringLiteral("Moneda"),
                                           QStringLiteral("Cantidad"), QStringLiteral("Neto gravado"),
                                           QStringLiteral("IVA")});
  tvAlicuotas_->setToolTip(QStringLiteral(
      "Por alícuota: neto gravado e IVA de cada moneda; las notas de crédito restan. Neto: facturas y notas "
      "de débito menos notas de crédito (IMPNETO, IMPIVA; el total en la ayuda de la fila)."));
  tvAlicuotas_->verticalHeader()->hide();
  tvAlicuotas_->verticalHeader()->setDefaultSectionSize(19);
  tvAlicuotas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvAlicuotas_->setSelectionMode(QAbstractItemView::NoSelection);
  tvAlicuotas_->setFocusPolicy(Qt::NoFocus);
  tvAlicuotas_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  disposicion->addWidget(tvAlicuotas_);
  if (consultas != nullptr) consultas->addWidget(pnTotales_);
}

// Recomputes the accumulator, sizes the table to its lines and fills it from top to bottom, with
// fila as the row being written. Both groups of rows share the table, so their order here is the
// order on screen.
void TotalesVentana::ActualizarAlicuotas(const DataSet& facturas, const DataSet& alicuotas) {
  alicuotas_.Actualizar(facturas, alicuotas);
  const auto& tasas = alicuotas_.Alicuotas();
  const auto& netos = alicuotas_.Netos();
  // Rows must exist before setItem can fill them: 3 rate lines and 2 net lines give 5 rows.
  // Shrinking drops the surplus rows with their cells.
  tvAlicuotas_->setRowCount(static_cast<int>(tasas.size() + netos.size()));
  int fila = 0;
  // Captures fila by reference, so each call writes to the row the loops have reached. setItem
  // takes ownership of the new cell and deletes the one it replaces, so a tooltip from an earlier
  // "Neto" row cannot linger on a row that now shows a rate.
  const auto poner = [&](int columna, const QString& texto, bool numero, const QString& ayuda = {}) {
    auto* celda = new QTableWidgetItem(texto);
    celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter)
                                   : (Qt::AlignLeft | Qt::AlignVCenter));
    if (!ayuda.isEmpty()) celda->setToolTip(ayuda);
    tvAlicuotas_->setItem(fila, columna, celda);
  };
  // Amounts stay whole centavos up to this point and become text only for display.
  const auto importe = [this](std::int64_t centavos) {
    return QString::fromStdString(NumeroLocal(TextoDeCentavos(centavos), local_, true));
  };
  for (const LineaAlicuota& l : tasas) {
    poner(0, QString::fromStdString(DescripcionAlicuota(l.ivaId)), false);
    poner(1, QString::fromStdString(l.moneda), false);
    poner(2, QString::number(l.filas), true);
    poner(3, importe(l.centavosBase), true);
    poner(4, importe(l.centavosIva), true);
    ++fila;
  }
  // Goes on from the row where the rates ended: after 3 of them, the first net line lands on row
  // 3, counting from 0.
  for (const LineaNeto& n : netos) {
    // The net total has no column of its own, so it is told in the tooltip, together with how many
    // credit notes were subtracted.
    const QString ayuda = QStringLiteral("Total (IMPTOTAL) neto: %1; %2 notas de crédito restadas")
                              .arg(importe(n.centavosTotal))
                              .arg(n.notasCredito);
    poner(0, QStringLiteral("Neto"), false, ayuda);
    poner(1, QString::fromStdString(n.moneda), false);
    poner(2, QString::number(n.comprobantes), true);
    poner(3, importe(n.centavosNeto), true, ayuda);
    poner(4, importe(n.centavosIva), true, ayuda);
    ++fila;
  }
}

// Meant to be called again as the table grows: the accumulator is brought up to cuantas rows, then
// label, cells, height and visibility are compared or set from its lines.
void TotalesVentana::Actualizar(const DataSet& tabla, std::int64_t cuantas, std::int64_t anteriores) {
  totales_.Actualizar(tabla, cuantas);
  const std::int64_t filas = totales_.Filas();
  // Only exactly one takes the singular; zero reads "0 comprobantes".
  QString cuenta =
      filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas);
  if (anteriores > 0) cuenta += QStringLiteral(" (%1 de una ejecución anterior)").arg(anteriores);
  lbFilas_->setText(cuenta);

  const std::vector<LineaTotales>& lineas = totales_.Lineas();
  // Rows added here have no items yet, which poner sees as a null cell.
  if (tvTotales_->rowCount() != static_cast<int>(lineas.size()))
    tvTotales_->setRowCount(static_cast<int>(lineas.size()));
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const LineaTotales& linea = lineas[i];
    const int fila = static_cast<int>(i);
    const QString tipo = QString::fromStdString(DescripcionTipoCmp(linea.tipo));
    // Amounts as the user's locale writes them, as in the grid.
    const auto importe = [this](std::int64_t centavos) {
      return QString::fromStdString(NumeroLocal(TextoDeCentavos(centavos), local_, true));
    };
    // A cell changes only when its text or tooltip does, so a batch of rows redraws what it changed.
    const auto poner = [&](int columna, const QString& texto, bool numero, const QString& ayuda = {}) {
      QTableWidgetItem* celda = tvTotales_->item(fila, columna);
      // Alignment is set only at creation. That is enough because numero depends on the column
      // alone, so a cell reused for another line keeps the right one.
      if (celda == nullptr) {
        celda = new QTableWidgetItem(texto);
        celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter)
                                       : (Qt::AlignLeft | Qt::AlignVCenter));
        celda->setToolTip(ayuda);
        tvTotales_->setItem(fila, columna, celda);
        return;
      }
      if (celda->text() != texto) celda->setText(texto);
      // An empty ayuda matters too: it clears the pesos tooltip when the row now holds a line that
      // needs none.
      if (celda->toolTip() != ayuda) celda->setToolTip(ayuda);
    };
    poner(0, tipo, false);
    poner(1, QString::fromStdString(linea.moneda), false);
    poner(2, QString::number(linea.filas), true);
    // Sum k goes to column 3 + k, the same offset as the header tooltips: k = 0 is "Neto" in
    // column 3, k = 3 is "Total" in column 6.
    for (std::size_t k = 0; k < linea.centavos.size(); ++k) {
      QString texto = importe(linea.centavos[k]);
      QString ayuda;
      if (linea.EsExtranjera()) {
        // The flag covers the whole line: if it is false, each of its sums shows "($ ?)" instead
        // of a pesos figure that would leave some vouchers out.
        if (linea.cotizacionCompleta) {
          texto += QStringLiteral(" ($ %1)").arg(importe(linea.centavosPesos[k]));
          ayuda = QStringLiteral("Entre paréntesis, en pesos: cada importe por su MONCOTIZ");
        } else {
          texto += QStringLiteral(" ($ ?)");
          ayuda = QStringLiteral("Hay comprobantes sin una cotización (MONCOTIZ) que se pueda leer");
        }
      }
      poner(3 + static_cast<int>(k), texto, true, ayuda);
    }
  }
  // Room for up to four lines; more scroll.
  const int visibles = std::clamp(static_cast<int>(lineas.size()), 1, 4);
  // With 6 lines the rows take 4 * 19 = 76 pixels; with none the clamp still gives one row, though
  // the table is hidden below. The frame counts twice, for top and bottom.
  const int alto =
      tvTotales_->horizontalHeader()->sizeHint().height() + visibles * 19 + 2 * tvTotales_->frameWidth();
  // A fixed height is an equal minimum and maximum, so both are compared, and the layout is not
  // disturbed when nothing changed.
  if (tvTotales_->minimumHeight() != alto || tvTotales_->maximumHeight() != alto)
    tvTotales_->setFixedHeight(alto);
  // isHidden tells the table's own state; isVisible would also be false while just a parent is
  // hidden.
  if (tvTotales_->isHidden() != lineas.empty()) tvTotales_->setVisible(!lineas.empty());
}

}  // namespace ocelar
