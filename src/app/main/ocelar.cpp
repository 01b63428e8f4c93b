// The program entry of the window: start-up, the main window, the message loop.
#include <QApplication>
#include <QStyleFactory>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CarpetaOcupada.h"
#include "app/Carpetas.h"
#include "app/CarpetasRecientes.h"
#include "app/gui/AplicacionOcelar.h"
#include "app/gui/ControlVentana.h"
#include "app/gui/DialogosQt.h"
#include "app/gui/ReporteErrores.h"
#include "app/gui/SumideroMensajes.h"
#include "app/gui/TForm2.h"
#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "platform/Runtime.h"
#include "platform/Terminacion.h"
#include "wsaa/TOpenSSL.h"

#ifndef OCELAR_CARPETA_INSTALACION
#define OCELAR_CARPETA_INSTALACION ""
#endif

namespace {

constexpr const char* kAyuda =
    "Uso: ocelar [--carpeta CARPETA]\n"
    "Abre la ventana de Ocelar: consulta en AFIP (WSAA y WSFEv1) los comprobantes electrónicos emitidos y\n"
    "los guarda en FACTURAS.DBF.\n"
    "\n"
    "  --carpeta CARPETA  la carpeta del programa (Ocelar.ini, FACTURAS.DBF); sin ella, OCELAR_CARPETA o\n"
    "                     la carpeta predeterminada\n"
    "  -h, --help         muestra esta ayuda y termina\n"
    "  -V, --version      muestra la versión y termina\n"
    "\n"
    "Más: man ocelar, y la guía de uso (guia.md).\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Help and version go to the terminal, before anything needs a display.
  for (int i = 1; i < argc; ++i) {
    const std::string opcion = argv[i];
    if (opcion == "--help" || opcion == "-h") {
      std::cout << kAyuda;
      return std::cout.flush() ? 0 : 1;
    }
    if (opcion == "--version" || opcion == "-V") {
      std::cout << "ocelar " OCELAR_VERSION "\n";
      return std::cout.flush() ? 0 : 1;
    }
  }
  // The process holds a login ticket and has the key read by the signing tool: no core dump of either, and
  // the signing step's files and tool go when a signal ends it.
  ocelar::DesactivarVolcadosMemoria();
  ocelar::InstalarLimpiezaAlTerminar();
  // What a run killed outright left of its signing (the request, the signed output) goes now.
  ocelar::TOpenSSL::LimpiarFirmasAbandonadas();
  // The application object takes the process locale from the environment, so the start-up that makes "."
  // the decimal separator runs after it.
  ocelar::AplicacionOcelar aplicacion(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ocelar"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  ocelar::SetMessageSink(ocelar::SumideroVentana(ocelar::DialogosEstandar()));

  std::filesystem::path archivoRecientes;
  try {
    archivoRecientes = ocelar::CarpetasRecientes::ArchivoPredeterminado();
  } catch (const ocelar::Error&) {
    // No home folder: no recent folders are kept or offered.
  }
  ocelar::CarpetasRecientes recientes(archivoRecientes);
  std::unique_ptr<ocelar::ControlVentana> control;
  try {
    std::vector<std::string> argumentos;
    for (const QString& a : QApplication::arguments().mid(1)) argumentos.push_back(a.toStdString());
    const ocelar::Carpetas carpetas = ocelar::ResolverCarpetas(
        ocelar::ExecutableFolder(), OCELAR_CARPETA_INSTALACION, ocelar::OpcionCarpeta(argumentos));
    control = std::make_unique<ocelar::ControlVentana>(carpetas, recientes, ocelar::DialogosEstandar());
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
  control->Ventana().show();
  return QApplication::exec();
}
