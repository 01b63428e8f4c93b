/*
 * Installs itself as an event filter on a control and its line edit, runs the action on a plain
 * Enter and swallows that key press.
 */
#include "app/gui/FiltroEnter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace ocelar {

FiltroEnter::FiltroEnter(std::function<void()> accion, QObject* padre)
    : QObject(padre), accion_(std::move(accion)) {}

void FiltroEnter::Vigilar(QWidget* control) {
  control->installEventFilter(this);
  if (auto* edicion = control->findChild<QLineEdit*>()) edicion->installEventFilter(this);
}

bool FiltroEnter::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Shift and the keypad flag are not in the mask, so Shift+Enter and the keypad's Enter count
    // as plain.
    const auto otras = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (enter && otras == Qt::NoModifier) {
      accion_();
      return true;
    }
  }
  return QObject::eventFilter(objeto, evento);
}

}  // namespace ocelar
