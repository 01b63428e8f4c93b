/*
 * Fills a status bar with labels and rewrites them as the window's state changes. Each Mostrar
 * method touches its own labels, so they can be called in any order and as often as needed. The
 * labels are children of the bar, which owns them and must outlive this object. The notices and
 * the selection take no room while they have no text.
 */
#include "app/gui/LineaEstado.h"

#include <QLabel>
#include <QStatusBar>
#include <QStringList>

#include "app/gui/EtiquetaRecortada.h"

namespace ocelar {

LineaEstado::LineaEstado(QStatusBar& barra) : barra_(barra) {
  barra_.setObjectName(QStringLiteral("stEstado"));
  lbModo_ = new QLabel(&barra_);
  lbModo_->setObjectName(QStringLiteral("lbModo"));
  // Without this a label does not paint its own background, and the amber that
  // MostrarConfiguracion puts in the palette would not be seen.
  lbModo_->setAutoFillBackground(true);
  lbModo_->setContentsMargins(6, 0, 6, 0);
  QFont fuente = lbModo_->font();
  fuente.setBold(true);
  lbModo_->setFont(fuente);
  lbCuit_ = new QLabel(&barra_);
  lbCuit_->setObjectName(QStringLiteral("lbCuit"));
  lbCarpeta_ = new EtiquetaRecortada(Qt::ElideMiddle, &barra_);
  lbCarpeta_->setObjectName(QStringLiteral("lbCarpeta"));
  lbResultado_ = new EtiquetaRecortada(Qt::ElideRight, &barra_);
  lbResultado_->setObjectName(QStringLiteral("lbResultado"));
  lbAvisos_ = new EtiquetaRecortada(Qt::ElideRight, &barra_);
  lbAvisos_->setObjectName(QStringLiteral("lbAvisos"));
  lbTabla_ = new QLabel(&barra_);
  lbTabla_->setObjectName(QStringLiteral("lbTabla"));
  lbTabla_->setToolTip(QStringLiteral(
      "Comprobantes en la grilla y en FACTURAS.DBF, y las consultas que los trajeron desde que la "
      "tabla se vació (al iniciar o con «Vaciar»)"));
  lbSeleccion_ = new QLabel(&barra_);
  lbSeleccion_->setObjectName(QStringLiteral("lbSeleccion"));
  lbSeleccion_->setToolTip(QStringLiteral(
      "Suma del total (IMPTOTAL) de las filas elegidas, en pesos: otra moneda por su cotización (MONCOTIZ)"));
  // Stays hidden until MostrarSeleccion brings a text.
  lbSeleccion_->hide();
  barra_.addWidget(lbModo_);
  barra_.addWidget(lbCuit_);
  barra_.addWidget(lbTabla_);
  barra_.addWidget(lbSeleccion_);
  // The folder takes the room its text needs while there is some; the result and the notices share the rest.
  lbCarpeta_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  barra_.addWidget(lbCarpeta_);
  // The stretch factors split the spare width 3 to 2: of 500 pixels, about 300 go to the result
  // and 200 to the notices. While the notices are hidden the result has it all.
  barra_.addWidget(lbResultado_, 3);
  barra_.addWidget(lbAvisos_, 2);
  lbAvisos_->hide();
}

void LineaEstado::MostrarConfiguracion(bool homologacion, const QString& cuit, const QString& carpeta) {
  // Starts from the bar's palette and not from the label's, so going from test mode back to
  // production drops the amber.
  QPalette colores = barra_.palette();
  if (homologacion) {
    // Test mode stands out: dark text on amber.
    colores.setColor(QPalette::Window, QColor(0xF5, 0xA6, 0x23));
    colores.setColor(QPalette::WindowText, Qt::black);
  }
  lbModo_->setPalette(colores);
  lbModo_->setText(homologacion ? QStringLiteral("HOMOLOGACIÓN") : QStringLiteral("PRODUCCIÓN"));
  lbModo_->setToolTip(homologacion ? QStringLiteral("Servicios de prueba de AFIP (HOMO=1 en Ocelar.ini)")
                                   : QStringLiteral("Servicios reales de AFIP"));
  lbCuit_->setText(cuit.isEmpty() ? QStringLiteral("CUIT sin configurar") : QStringLiteral("CUIT ") + cuit);
  lbCarpeta_->PonerTexto(carpeta);
}

// Both labels are rewritten together: a call without notices clears and hides those of the
// previous answer.
void LineaEstado::MostrarResultado(const QString& texto, const std::vector<AvisoWsfev1>& avisos) {
  lbResultado_->PonerTexto(texto);
  // Number and message go in through one arg call, so a "%1" within AFIP's message is left alone.
  // Codes 37 and 41 give "AFIP informa: 37: … · 41: …".
  QStringList lineas;
  for (const AvisoWsfev1& aviso : avisos)
    lineas << QStringLiteral("%1: %2").arg(QString::number(aviso.Code), QString::fromStdString(aviso.Msg));
  lbAvisos_->PonerTexto(
      lineas.isEmpty() ? QString() : QStringLiteral("AFIP informa: ") + lineas.join(QStringLiteral(" · ")));
  lbAvisos_->setVisible(!lineas.isEmpty());
}

QString LineaEstado::Resultado() const { return lbResultado_->text(); }

// Singular and plural are chosen separately for the two counts: 1 and 2 give "1 comprobante de 2
// consultas". With no rows the text is "Tabla vacía" whatever the number of queries.
void LineaEstado::MostrarTabla(std::int64_t filas, int consultas) {
  const QString comprobantes =
      filas == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(filas);
  const QString de =
      consultas == 1 ? QStringLiteral("1 consulta") : QStringLiteral("%1 consultas").arg(consultas);
  lbTabla_->setText(filas == 0 ? QStringLiteral("Tabla vacía") : comprobantes + QStringLiteral(" de ") + de);
}

void LineaEstado::MostrarSeleccion(const QString& texto) {
  lbSeleccion_->setText(texto);
  lbSeleccion_->setVisible(!texto.isEmpty());
}

}  // namespace ocelar
