#pragma once
// A label for a line of variable length (a path, a message): it asks for no more room than a few letters and
// draws its text cut with "…" where it does not fit, the whole text in its tooltip. text() is the whole text.
#include <QLabel>

namespace ocelar {

class EtiquetaRecortada final : public QLabel {
  Q_OBJECT

 public:
  // modo: where the text is cut (Qt::ElideRight for a message, Qt::ElideMiddle for a path).
  explicit EtiquetaRecortada(Qt::TextElideMode modo, QWidget* padre = nullptr);

  // Sets the text and the tooltip.
  void PonerTexto(const QString& texto);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  Qt::TextElideMode modo_;
};

}  // namespace ocelar
