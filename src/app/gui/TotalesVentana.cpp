#include "app/gui/TotalesVentana.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CeldasFacturas.h"
#include "app/Main.h"
#include "app/gui/ModeloFacturas.h"
#include "platform/DataSet.h"

namespace ocelar {

TotalesVentana::TotalesVentana(QWidget& hoja) : local_(LocalizacionDe(QLocale())) {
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
  tvTotales_->setHorizontalHeaderLabels(
      {QStringLiteral("Comprobante"), QStringLiteral("Moneda"), QStringLiteral("Cantidad"),
       QStringLiteral("Neto"), QStringLiteral("IVA"), QStringLiteral("Tributos"), QStringLiteral("Total")});
  // The field each sum adds, in the header's tooltip.
  for (std::size_t k = 0; k < LineaTotales::kCampos.size(); ++k)
    tvTotales_->horizontalHeaderItem(3 + static_cast<int>(k))
        ->setToolTip(QString::fromLatin1(LineaTotales::kCampos[k]));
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

void TotalesVentana::Actualizar(const DataSet& tabla, std::int64_t cuantas, std::int64_t anteriores) {
  totales_.Actualizar(tabla, cuantas);
  const std::int64_t filas = totales_.Filas();
  QString cuenta =
      filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas);
  if (anteriores > 0) cuenta += QStringLiteral(" (%1 de una ejecución anterior)").arg(anteriores);
  lbFilas_->setText(cuenta);

  const std::vector<LineaTotales>& lineas = totales_.Lineas();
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
      QString texto = importe(linea.centavos[k]);
      QString ayuda;
      if (linea.EsExtranjera()) {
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
  const int alto =
      tvTotales_->horizontalHeader()->sizeHint().height() + visibles * 19 + 2 * tvTotales_->frameWidth();
  if (tvTotales_->minimumHeight() != alto || tvTotales_->maximumHeight() != alto)
    tvTotales_->setFixedHeight(alto);
  if (tvTotales_->isHidden() != lineas.empty()) tvTotales_->setVisible(!lineas.empty());
}

}  // namespace ocelar
