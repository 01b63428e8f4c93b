#include "app/gui/TotalesVentana.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Main.h"
#include "platform/DataSet.h"

namespace ocelar {

TotalesVentana::TotalesVentana(QWidget& hoja) {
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
  tvTotales_->setHorizontalHeaderLabels({QStringLiteral("Comprobante"), QStringLiteral("Moneda"),
                                         QStringLiteral("Cantidad"), QStringLiteral("IMPNETO"),
                                         QStringLiteral("IMPIVA"), QStringLiteral("IMPTRIB"),
                                         QStringLiteral("IMPTOTAL")});
  tvTotales_->verticalHeader()->hide();
  tvTotales_->verticalHeader()->setDefaultSectionSize(19);
  tvTotales_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvTotales_->setSelectionMode(QAbstractItemView::NoSelection);
  tvTotales_->setFocusPolicy(Qt::NoFocus);
  tvTotales_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tvTotales_->horizontalHeader()->setStretchLastSection(false);
  disposicion->addWidget(tvTotales_);
  if (consultas != nullptr) consultas->addWidget(pnTotales_);
}

void TotalesVentana::Actualizar(const DataSet& tabla, std::int64_t cuantas) {
  totales_.Actualizar(tabla, cuantas);
  const std::int64_t filas = totales_.Filas();
  QString cuenta =
      filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas);
  if (filasAnteriores_ > 0) cuenta += QStringLiteral(" (%1 de una ejecución anterior)").arg(filasAnteriores_);
  lbFilas_->setText(cuenta);

  const std::vector<LineaTotales>& lineas = totales_.Lineas();
  if (tvTotales_->rowCount() != static_cast<int>(lineas.size()))
    tvTotales_->setRowCount(static_cast<int>(lineas.size()));
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const LineaTotales& linea = lineas[i];
    const int fila = static_cast<int>(i);
    QString tipo = QStringLiteral("Tipo %1").arg(linea.tipo);
    for (const TipoCmp& t : TiposComprobante)
      if (t.TipoAfip == linea.tipo) tipo = QString::fromUtf8(t.Descripcion);
    // A cell changes only when its text or tooltip does, so a batch of rows redraws what it changed.
    const auto poner = [&](int columna, const QString& texto, bool numero, const QString& ayuda = {}) {
      QTableWidgetItem* celda = tvTotales_->item(fila, columna);
      if (celda == nullptr) {
        celda = new QTableWidgetItem(texto);
        celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter)
                                       : (Qt::AlignLeft | Qt::AlignVCenter));
        celda->setToolTip(ayuda);
        tvTotales_->setItem(fila, columna, celda);
        return;
      }
      if (celda->text() != texto) celda->setText(texto);
      if (celda->toolTip() != ayuda) celda->setToolTip(ayuda);
    };
    poner(0, tipo, false);
    poner(1, QString::fromStdString(linea.moneda), false);
    poner(2, QString::number(linea.filas), true);
    for (std::size_t k = 0; k < linea.centavos.size(); ++k) {
      QString texto = QString::fromStdString(TextoDeCentavos(linea.centavos[k]));
      QString ayuda;
      if (linea.EsExtranjera()) {
        if (linea.cotizacionCompleta) {
          texto +=
              QStringLiteral(" ($ %1)").arg(QString::fromStdString(TextoDeCentavos(linea.centavosPesos[k])));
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
  const int alto =
      tvTotales_->horizontalHeader()->sizeHint().height() + visibles * 19 + 2 * tvTotales_->frameWidth();
  if (tvTotales_->minimumHeight() != alto || tvTotales_->maximumHeight() != alto)
    tvTotales_->setFixedHeight(alto);
  if (tvTotales_->isHidden() != lineas.empty()) tvTotales_->setVisible(!lineas.empty());
}

}  // namespace ocelar
