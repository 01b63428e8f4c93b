#include "app/gui/AplicacionOcelar.h"

#include <QLibraryInfo>

#include "app/gui/DialogosQt.h"
#include "app/gui/ReporteErrores.h"

namespace ocelar {

AplicacionOcelar::AplicacionOcelar(int& argc, char** argv)
    : QApplication(argc, argv), dialogos_(&DialogosEstandar()) {
  setApplicationVersion(QStringLiteral(OCELAR_VERSION));
  // Ties the windows to the desktop entry, whose name and icon the desktop shows for them.
  setDesktopFileName(QStringLiteral("ar.com.corvanta.ocelar"));
  traduccionCargada_ =
      traduccionQt_.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      installTranslator(&traduccionQt_);
}

bool AplicacionOcelar::notify(QObject* receptor, QEvent* evento) {
  bool atendido = false;
  EjecutarProtegido(*dialogos_, activeWindow(), [&] { atendido = QApplication::notify(receptor, evento); });
  return atendido;
}

}  // namespace ocelar
