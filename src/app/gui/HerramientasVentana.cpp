/*
 * Builds the buttons of the query and settings panels and the panel of check results, then fills
 * that panel when a check is done. The widgets are children of the panels passed in, so those
 * panels own them and must outlive the calls made here. No signal is connected in this code: the
 * buttons are handed out for the holder to wire. MostrarPrueba stores what was tested and clears
 * the old mark; MarcarPruebaVieja uses both, so it has an effect only after a first MostrarPrueba
 * and once for each set of results.
 */
#include "app/gui/HerramientasVentana.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "app/PruebaConexion.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

// The parent owns the button, and lugar is in the parent's coordinates, since no layout places it.
// The button is not shown here: a child added to a parent already on screen stays invisible until
// show(), so the constructor decides for each one.
QPushButton* Boton(QWidget& padre, const char* nombre, const QString& texto, const QRect& lugar) {
  auto* boton = new QPushButton(&padre);
  boton->setObjectName(QString::fromLatin1(nombre));
  boton->setText(texto);
  boton->setGeometry(lugar);
  return boton;
}

}  // namespace

HerramientasVentana::HerramientasVentana(QWidget& panelConsulta, QWidget& panelConfiguracion,
                                         QWidget& hojaConfiguracion) {
  btnUltimo_ = Boton(panelConsulta, "btnUltimo", QStringLiteral("Último"), QRect(480, 57, 75, 25));
  btnUltimo_->setToolTip(
      QStringLiteral("Trae de AFIP el último comprobante autorizado de este tipo y punto de venta"));
  btnUltimo_->show();

  btnProbarConexion_ = Boton(panelConfiguracion, "btnProbarConexion", QStringLiteral("Probar conexión"),
                             QRect(160, 110, 110, 25));
  btnProbarConexion_->setToolTip(QStringLiteral(
      "Guarda la configuración y prueba el certificado, la clave, el CUIT y el acceso a AFIP"));
  btnProbarConexion_->show();
  // Starts at x = 280, ten pixels after "Probar conexión" ends (160 + 110 = 270). The explicit
  // hide() keeps it out of sight even when its panel is shown later.
  btnCancelarPrueba_ =
      Boton(panelConfiguracion, "btnCancelarPrueba", QStringLiteral("Cancelar"), QRect(280, 110, 75, 25));
  btnCancelarPrueba_->hide();

  // The results of the last check, under the settings; hidden until the first.
  pnPrueba_ = new QWidget(&hojaConfiguracion);
  pnPrueba_->setObjectName(QStringLiteral("pnPrueba"));
  auto* disposicion = new QVBoxLayout(pnPrueba_);
  disposicion->setContentsMargins(16, 8, 16, 8);
  disposicion->setSpacing(6);
  lbPruebaDe_ = new QLabel(pnPrueba_);
  lbPruebaDe_->setObjectName(QStringLiteral("lbPruebaDe"));
  // Plain text, because destino comes from outside: by default QLabel guesses the format, and text
  // that looks like markup would be rendered instead of read.
  lbPruebaDe_->setTextFormat(Qt::PlainText);
  lbPruebaDe_->setWordWrap(true);
  QFont negrita = lbPruebaDe_->font();
  negrita.setBold(true);
  lbPruebaDe_->setFont(negrita);
  disposicion->addWidget(lbPruebaDe_);
  lbCertificado_ = new QLabel(pnPrueba_);
  lbCertificado_->setObjectName(QStringLiteral("lbCertificado"));
  // The names come from the certificate, so they too are shown literally; the line breaks
  // MostrarPrueba puts in the text still count in this format.
  lbCertificado_->setTextFormat(Qt::PlainText);
  lbCertificado_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lbCertificado_->setWordWrap(true);
  disposicion->addWidget(lbCertificado_);
  tvPrueba_ = new QTableWidget(pnPrueba_);
  tvPrueba_->setObjectName(QStringLiteral("tvPrueba"));
  tvPrueba_->setColumnCount(3);
  tvPrueba_->setHorizontalHeaderLabels(
      {QStringLiteral("Comprobación"), QStringLiteral("Resultado"), QStringLiteral("Detalle")});
  tvPrueba_->verticalHeader()->hide();
  tvPrueba_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvPrueba_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tvPrueba_->setWordWrap(false);
  // MostrarPrueba multiplies this height by the number of rows to size the table: 6 rows take 126
  // pixels, besides the header and the frame.
  tvPrueba_->verticalHeader()->setDefaultSectionSize(21);
  // The first two columns fit their text and the third takes what is left, so a long detail is cut
  // by the column and not wrapped, which keeps the row height constant.
  tvPrueba_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tvPrueba_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tvPrueba_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  disposicion->addWidget(tvPrueba_);
  pnPrueba_->hide();
  // Position 1 is right after the first item of the sheet's layout, so the sheet must already have
  // its vertical layout and that item when the constructor runs. With another kind of layout the
  // cast gives null and nothing is inserted.
  if (auto* configuracion = qobject_cast<QVBoxLayout*>(hojaConfiguracion.layout()))
    configuracion->insertWidget(1, pnPrueba_);
}

// isHidden() tells whether the panel itself was hidden, not whether it is on screen, so the
// results are marked even while another tab covers them. The vieja_ test makes further edits cost
// nothing until new results arrive.
void HerramientasVentana::MarcarPruebaVieja() {
  if (pnPrueba_->isHidden() || vieja_) return;
  vieja_ = true;
  lbPruebaDe_->setText(
      QStringLiteral("Resultados anteriores (") + destino_ +
      QStringLiteral("): la configuración cambió desde entonces; pruebe la conexión de nuevo."));
  // Disabling is what fades them; MostrarPrueba must enable both again.
  tvPrueba_->setEnabled(false);
  lbCertificado_->setEnabled(false);
}

// Replaces the earlier results completely, old mark included. It touches widgets, so it must run
// on the GUI thread, whichever thread did the checks.
void HerramientasVentana::MostrarPrueba(const PruebaConexion& prueba, const QString& destino) {
  destino_ = destino;
  vieja_ = false;
  // The time is that of this call, when the results are shown, not that of the start of the check.
  lbPruebaDe_->setText(QStringLiteral("Prueba en ") + destino + QStringLiteral(", a las ") +
                       QTime::currentTime().toString(QStringLiteral("HH:mm")));
  tvPrueba_->setEnabled(true);
  lbCertificado_->setEnabled(true);
  if (const auto& certificado = prueba.certificado) {
    // The four values go in through a single arg call, which replaces the markers in one pass: a
    // "%2" inside a holder's name stays as it is.
    lbCertificado_->setText(
        QStringLiteral("Titular del certificado: %1\nEmitido por: %2\nVálido del %3 al %4")
            .arg(QString::fromStdString(certificado->titular), QString::fromStdString(certificado->emisor),
                 QString::fromStdString(TextoFechaUtc(certificado->validoDesde)),
                 QString::fromStdString(TextoFechaUtc(certificado->validoHasta))));
  } else {
    lbCertificado_->setText(QStringLiteral("No se pudo leer el certificado."));
  }
  // Fewer rows than last time deletes the surplus ones with their items. In the rows that stay,
  // setItem deletes the old item and takes ownership of the new one.
  tvPrueba_->setRowCount(static_cast<int>(prueba.comprobaciones.size()));
  for (std::size_t i = 0; i < prueba.comprobaciones.size(); ++i) {
    const Comprobacion& c = prueba.comprobaciones[i];
    const int fila = static_cast<int>(i);
    QString estado;
    QColor color;
    switch (c.estado) {
      case EstadoComprobacion::Correcta:
        estado = QStringLiteral("Correcta");
        color = QColor(0x1b, 0x7a, 0x2e);
        break;
      case EstadoComprobacion::Fallida:
        estado = QStringLiteral("Fallida");
        color = QColor(0xb0, 0x1c, 0x1c);
        break;
      case EstadoComprobacion::Omitida:
        estado = QStringLiteral("Omitida");
        // Taken from the palette's disabled group, so a skipped check looks grey in the theme in
        // use.
        color = tvPrueba_->palette().color(QPalette::Disabled, QPalette::Text);
        break;
    }
    auto* nombre = new QTableWidgetItem(QString::fromStdString(c.nombre));
    auto* resultado = new QTableWidgetItem(estado);
    resultado->setForeground(color);
    QFont negrita = resultado->font();
    negrita.setBold(true);
    resultado->setFont(negrita);
    auto* detalle = new QTableWidgetItem(QString::fromStdString(c.detalle));
    detalle->setToolTip(detalle->text());
    tvPrueba_->setItem(fila, 0, nombre);
    tvPrueba_->setItem(fila, 1, resultado);
    tvPrueba_->setItem(fila, 2, detalle);
  }
  // Every check shows at once; a long detail reads whole in its tooltip.
  tvPrueba_->setFixedHeight(tvPrueba_->horizontalHeader()->sizeHint().height() +
                            tvPrueba_->rowCount() * tvPrueba_->verticalHeader()->defaultSectionSize() +
                            2 * tvPrueba_->frameWidth());
  // From the first call on the panel is no longer hidden, which is the condition MarcarPruebaVieja
  // looks at.
  pnPrueba_->show();
}

}  // namespace ocelar
