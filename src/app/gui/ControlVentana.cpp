#include "app/gui/ControlVentana.h"

#include <QApplication>
#include <filesystem>
#include <system_error>

#include "app/CarpetaOcupada.h"
#include "app/CarpetasRecientes.h"
#include "app/Main.h"
#include "app/TablaFacturas.h"
#include "app/VerificacionCarpeta.h"
#include "app/gui/ReporteErrores.h"
#include "app/gui/TForm2.h"
#include "platform/Errors.h"

namespace ocelar {

ControlVentana::ControlVentana(const Carpetas& carpetas, CarpetasRecientes& recientes, Dialogos& dialogos)
    : recientes_(recientes), dialogos_(dialogos) {
  Crear(carpetas);
}

ControlVentana::~ControlVentana() = default;

void ControlVentana::Crear(const Carpetas& carpetas) {
  carpetas_ = IniciarAplicacion(carpetas);
  ventana_ = std::make_unique<TForm2>(carpetas_, nullptr, dialogos_);
  try {
    recientes_.Usada(carpetas_.programa);
  } catch (const Error&) {
    // Only the list offered next time is lost; the window works all the same.
  }
  ventana_->MostrarCarpetasRecientes(recientes_.Leer());
  // Queued: the window that asks is destroyed by the answer, which must not run inside its own handler.
  connect(
      ventana_.get(), &TForm2::CarpetaElegida, this,
      [this](const QString& carpeta) { Abrir(carpeta.toStdString()); }, Qt::QueuedConnection);
}

void ControlVentana::Abrir(const std::string& carpeta) {
  const Carpetas anteriores = carpetas_;
  std::error_code ec;
  if (carpeta.empty() || carpeta.front() != '/' || !std::filesystem::is_directory(carpeta, ec)) {
    dialogos_.Error(ventana_.get(),
                    QStringLiteral("La carpeta no existe: ") + QString::fromStdString(carpeta));
    return;
  }
  Carpetas nuevas = anteriores;
  nuevas.programa = carpeta;
  // What would refuse the folder is asked first, while this window and its rows are still there: a folder
  // or Ocelar.ini that others can write, a folder another window or query holds.
  const std::string conBarra = carpeta.back() == '/' ? carpeta : carpeta + "/";
  try {
    VerificarCarpetaPrograma(conBarra);
    if (conBarra != anteriores.programa) BloquearCarpeta(conBarra).reset();
  } catch (const CarpetaOcupada& e) {
    dialogos_.Mensaje(ventana_.get(),
                      QString::fromStdString(carpeta) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
    return;
  } catch (...) {
    dialogos_.Error(ventana_.get(), QStringLiteral("No se pudo abrir la carpeta ") +
                                        QString::fromStdString(carpeta) + QStringLiteral("\n\n") +
                                        MensajeDeExcepcion(std::current_exception()));
    return;
  }
  const bool visible = ventana_->isVisible();
  const QRect lugar = ventana_->geometry();
  // The old window goes first, saving its settings, so that the new one reads them when both folders are one.
  // Meanwhile no window is shown: that must not end the program.
  const bool salirAlCerrar = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);
  ventana_.reset();
  try {
    Crear(nuevas);
  } catch (...) {
    try {
      throw;
    } catch (const CarpetaOcupada& e) {
      // Another window or query owns that folder: said as it is, with nothing of a failure around it.
      dialogos_.Mensaje(
          nullptr, QString::fromStdString(carpeta) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
    } catch (...) {
      dialogos_.Error(nullptr, QStringLiteral("No se pudo abrir la carpeta ") +
                                   QString::fromStdString(carpeta) + QStringLiteral("\n\n") +
                                   MensajeDeExcepcion(std::current_exception()));
    }
    try {
      Crear(anteriores);
    } catch (...) {
      dialogos_.Error(nullptr, QStringLiteral("Ocelar no pudo volver a abrir la carpeta ") +
                                   QString::fromStdString(anteriores.programa) + QStringLiteral("\n\n") +
                                   MensajeDeExcepcion(std::current_exception()));
      QApplication::setQuitOnLastWindowClosed(salirAlCerrar);
      QApplication::exit(1);
      return;
    }
  }
  ventana_->setGeometry(lugar);
  if (visible) ventana_->show();
  QApplication::setQuitOnLastWindowClosed(salirAlCerrar);
}

}  // namespace ocelar
