#include "app/gui/AplicacionOcelar.h"

#include "app/gui/DialogosQt.h"
#include "app/gui/ReporteErrores.h"

namespace ocelar {

AplicacionOcelar::AplicacionOcelar(int& argc, char** argv)
    : QApplication(argc, argv), dialogos_(&DialogosEstandar()) {}

bool AplicacionOcelar::notify(QObject* receptor, QEvent* evento) {
  bool atendido = false;
  EjecutarProtegido(*dialogos_, activeWindow(), [&] { atendido = QApplication::notify(receptor, evento); });
  return atendido;
}

}  // namespace ocelar
