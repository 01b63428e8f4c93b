/*
 * Makes event handlers and plain callables throw, and checks that the failure ends as an error
 * message in the recording dialogs of the fixture instead of leaving the event loop.
 */
#include "app/gui/AplicacionOcelar.h"

#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>

#include "app/gui/ReporteErrores.h"
#include "gui/EntornoVentana.h"

namespace ocelar::test {
namespace {

// An object whose every event fails.
class QueFalla final : public QObject {
 public:
  int recibidos = 0;
  bool event(QEvent*) override {
    ++recibidos;
    throw std::runtime_error("falló el manejador");
  }
};

using AplicacionOcelarTest = EntornoVentana;

TEST_F(AplicacionOcelarTest, UnFalloQueEscapaDeUnEventoSeInformaYElBucleSigue) {
  QueFalla objeto;
  QEvent directo(QEvent::User);
  // The exception does not reach the caller: the event counts as not handled and the message is
  // recorded.
  EXPECT_FALSE(QCoreApplication::sendEvent(&objeto, &directo));
  EXPECT_EQ(dialogos.errores, std::vector<QString>{"falló el manejador"});

  // Posted events must be on the heap, since the queue takes ownership.
  QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  EXPECT_EQ(objeto.recibidos, 3) << "the queued events after a failure are still delivered";
  EXPECT_EQ(dialogos.errores.size(), 3u);
}

TEST_F(AplicacionOcelarTest, EjecutarProtegidoDaElMensajeDeCadaFallo) {
  EXPECT_TRUE(EjecutarProtegido(dialogos, nullptr, [] {}));
  EXPECT_FALSE(EjecutarProtegido(dialogos, nullptr, [] { throw std::runtime_error("Faltó la clave"); }));
  // An int carries no message, so the fixed text checked below stands in.
  EXPECT_FALSE(EjecutarProtegido(dialogos, nullptr, [] { throw 7; }));
  ASSERT_EQ(dialogos.errores.size(), 2u);
  EXPECT_EQ(dialogos.errores[0], "Faltó la clave");
  EXPECT_EQ(dialogos.errores[1], "Error inesperado sin descripción");
}

}  // namespace
}  // namespace ocelar::test
