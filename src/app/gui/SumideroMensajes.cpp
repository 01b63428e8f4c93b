/*
 * Turns each core message into a box, on the spot or through the application's event queue,
 * depending on the calling thread.
 */
#include "app/gui/SumideroMensajes.h"

#include <QApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>

#include "app/gui/Dialogos.h"

namespace ocelar {

MessageSink SumideroVentana(Dialogos& dialogos) {
  return [&dialogos](const std::string& mensaje) {
    const QString texto = QString::fromStdString(mensaje);
    // The text is captured by value, because a queued call can run after the caller's string is
    // gone.
    const auto mostrar = [&dialogos, texto] { dialogos.Mensaje(QApplication::activeWindow(), texto); };
    QCoreApplication* const aplicacion = QCoreApplication::instance();
    if (aplicacion == nullptr || QThread::currentThread() == aplicacion->thread()) {
      mostrar();
      return;
    }
    QMetaObject::invokeMethod(aplicacion, mostrar, Qt::QueuedConnection);
  };
}

}  // namespace ocelar
