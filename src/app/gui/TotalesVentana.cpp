#include "app/gui/TotalesVentana.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Main.h"
#include "app/TablaAlicuotas.h"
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
  tvAlicuotas_ = new QTableWidget(pnTotales_);
  tvAlicuotas_->setObjectName(QStringLiteral("tvAlicuotas"));
  tvAlicuotas_->setColumnCount(5);
  tvAlicuotas_->setHorizontalHeaderLabels({QStringLiteral("IVA"), QStringLiteral("Moneda"),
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

void TotalesVentana::ActualizarAlicuotas(const DataSet& facturas, const DataSet& alicuotas) {
  alicuotas_.Actualizar(facturas, alicuotas);
  const auto& tasas = alicuotas_.Alicuotas();
  const auto& netos = alicuotas_.Netos();
  tvAlicuotas_->setRowCount(static_cast<int>(tasas.size() + netos.size()));
  int fila = 0;
  const auto poner = [&](int columna, const QString& texto, bool numero, const QString& ayuda = {}) {
    auto* celda = new QTableWidgetItem(texto);
    celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter)
                                   : (Qt::AlignLeft | Qt::AlignVCenter));
    if (!ayuda.isEmpty()) celda->setToolTip(ayuda);
    tvAlicuotas_->setItem(fila, columna, celda);
  };
  const auto importe = [](std::int64_t centavos) {
    return QString::fromStdString(TextoDeCentavos(centavos));
  };
  for (const LineaAlicuota& l : tasas) {
    poner(0, QString::fromStdString(DescripcionAlicuota(l.ivaId)), false);
    poner(1, QString::fromStdString(l.moneda), false);
    poner(2, QString::number(l.filas), true);
    poner(3, importe(l.centavosBase), true);
    poner(4, importe(l.centavosIva), true);
    ++fila;
  }
  for (const LineaNeto& n : netos) {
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

void TotalesVentana::Actualizar(const DataSet& tabla, std::int64_t cuantas) {
  totales_.Actualizar(tabla, cuantas);
  const std::int64_t filas = totales_.Filas();
  QString cuenta =
      filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas);
  if (filasAnteriores_ > 0) cuenta += QStringLiteral(" (%1 de una ejecución anterior)").arg(filasAnteriores_);
  lbFilas_->setText(cuenta);

  const std::vector<LineaTotales>& lineas = totales_.Lineas();
  tvTotales_->setRowCount(static_cast<int>(lineas.size()));
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const LineaTotales& linea = lineas[i];
    const int fila = static_cast<int>(i);
    QString tipo = QStringLiteral("Tipo %1").arg(linea.tipo);
    for (const TipoCmp& t : TiposComprobante)
      if (t.TipoAfip == linea.tipo) tipo = QString::fromUtf8(t.Descripcion);
    const auto poner = [&](int columna, const QString& texto, bool numero, const QString& ayuda = {}) {
      auto* celda = new QTableWidgetItem(texto);
      celda->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter)
                                     : (Qt::AlignLeft | Qt::AlignVCenter));
      if (!ayuda.isEmpty()) celda->setToolTip(ayuda);
      tvTotales_->setItem(fila, columna, celda);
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
  tvTotales_->setFixedHeight(tvTotales_->horizontalHeader()->sizeHint().height() + visibles * 19 +
                             2 * tvTotales_->frameWidth());
  tvTotales_->setVisible(!lineas.empty());
}

}  // namespace ocelar
