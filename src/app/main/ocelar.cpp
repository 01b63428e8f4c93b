// The program entry of the window: start-up, the main window, the message loop.
#include <QApplication>
#include <QStyleFactory>
#include <exception>
#include <iostream>
#include <memory>

#include "app/CarpetaOcupada.h"
#include "app/Main.h"
#include "app/gui/AplicacionOcelar.h"
#include "app/gui/DialogosQt.h"
#include "app/gui/ReporteErrores.h"
#include "app/gui/TForm2.h"
#include "platform/MessageSink.h"
#include "platform/Runtime.h"

int main(int argc, char* argv[]) {
  // The application object takes the process locale from the environment, so the start-up that makes "."
  // the decimal separator runs after it.
  ocelar::AplicacionOcelar aplicacion(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ocelar"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  ocelar::SetMessageSink([](const std::string& mensaje) {
    ocelar::DialogosEstandar().Mensaje(QApplication::activeWindow(), QString::fromStdString(mensaje));
  });

  std::unique_ptr<ocelar::TForm2> Form2;
  try {
    const ocelar::Carpetas carpetas = ocelar::IniciarAplicacion(ocelar::ExecutableFolder());
    Form2 = std::make_unique<ocelar::TForm2>(carpetas);
  } catch (const ocelar::CarpetaOcupada& e) {
    // Another window or query owns this folder: said as it is, with nothing of a failure around it.
    std::cerr << e.what() << '\n';
    ocelar::DialogosEstandar().Mensaje(nullptr, QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    const QString texto = QStringLiteral("Ocelar no pudo iniciarse.\n\n") +
                          ocelar::MensajeDeExcepcion(std::current_exception());
    std::cerr << texto.toStdString() << '\n';
    ocelar::DialogosEstandar().Error(nullptr, texto);
    return 1;
  }
  Form2->show();
  return QApplication::exec();
}
