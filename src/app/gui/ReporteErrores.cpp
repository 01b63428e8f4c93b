#include "app/gui/ReporteErrores.h"

#include <iostream>

#include "app/gui/Dialogos.h"

namespace ocelar {

QString MensajeDeExcepcion(const std::exception_ptr& excepcion) {
  try {
    std::rethrow_exception(excepcion);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Error inesperado sin descripción");
  }
}

bool EjecutarProtegido(Dialogos& dialogos, QWidget* padre, const std::function<void()>& accion) noexcept {
  try {
    accion();
    return true;
  } catch (...) {
    const QString texto = MensajeDeExcepcion(std::current_exception());
    try {
      dialogos.Error(padre, texto);
    } catch (...) {
      // The box itself failed (out of memory, say): standard error is the last place left to tell.
      std::cerr << texto.toStdString() << '\n';
    }
    return false;
  }
}

}  // namespace ocelar
