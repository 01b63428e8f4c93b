/*
 * Brackets a piece of work between Iniciar and Terminar, both on the GUI thread. The token
 * outlives Terminar, so whoever holds it can still ask it, but Cancelar acts only while work is in
 * course.
 */
#include "app/gui/OcupacionVentana.h"

#include <QAction>
#include <QApplication>

#include "platform/TokenCancelacion.h"

namespace ocelar {

void OcupacionVentana::Iniciar(Trabajo trabajo) {
  // The command clicked loses the focus while off; it comes back when the work ends.
  focoAntes_ = QApplication::focusWidget();
  // The focus is read before the commands go off, since disabling a focused widget moves it.
  trabajo_ = trabajo;
  cerrarAlTerminar_ = false;
  cancelacion_ = std::make_shared<TokenCancelacion>();
  ActivarComandos(false);
  if (trabajo == Trabajo::Herramienta) CursorOcupado(true);
}

void OcupacionVentana::Terminar() {
  cursor_.reset();
  trabajo_.reset();
  ActivarComandos(true);
  // Comes after ActivarComandos(true): a disabled control cannot take the focus.
  if (focoAntes_ != nullptr && focoAntes_->isEnabled() && focoAntes_->isVisible()) focoAntes_->setFocus();
  focoAntes_.clear();
}

void OcupacionVentana::Cancelar() noexcept {
  if (trabajo_ && cancelacion_) cancelacion_->Cancelar();
}

void OcupacionVentana::CursorOcupado(bool ocupado) {
  if (!ocupado) {
    cursor_.reset();
  } else if (!cursor_) {
    cursor_.emplace();
  }
}

void OcupacionVentana::ActivarComandos(bool activos) {
  for (const QPointer<QWidget>& comando : widgets_)
    if (comando) comando->setEnabled(activos);
  for (const QPointer<QAction>& comando : acciones_)
    if (comando) comando->setEnabled(activos);
}

}  // namespace ocelar
