/*
 * Keeps the whole text in the QLabel and elides it while painting, so a resize cuts it anew to the
 * width at hand.
 */
#include "app/gui/EtiquetaRecortada.h"

#include <QPainter>
#include <QStyle>

namespace ocelar {

EtiquetaRecortada::EtiquetaRecortada(Qt::TextElideMode modo, QWidget* padre) : QLabel(padre), modo_(modo) {
  setTextFormat(Qt::PlainText);
  // Ignored makes layouts disregard the width of the full text, which would otherwise push the
  // window wider.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void EtiquetaRecortada::PonerTexto(const QString& texto) {
  setText(texto);
  setToolTip(texto);
}

QSize EtiquetaRecortada::minimumSizeHint() const {
  const QSize completo = QLabel::minimumSizeHint();
  return {fontMetrics().horizontalAdvance(QStringLiteral("MMMM…")), completo.height()};
}

void EtiquetaRecortada::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  const QRect lugar = contentsRect();
  const QString visible = fontMetrics().elidedText(text(), modo_, lugar.width());
  style()->drawItemText(&pintor, lugar, static_cast<int>(alignment()), palette(), isEnabled(), visible,
                        foregroundRole());
}

}  // namespace ocelar
