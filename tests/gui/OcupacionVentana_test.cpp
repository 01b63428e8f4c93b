// The window's busy state: a fresh token per work, its commands off and back, the cursor of a tool, the focus
// given back, and a close asked for during the work.
#include "app/gui/OcupacionVentana.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/EntornoVentana.h"
#include "platform/TokenCancelacion.h"

namespace ocelar::test {
namespace {

// Follows two works in a row, a query and then a tool, on one OcupacionVentana, so that whatever
// the first leaves behind would show in the second.
TEST(OcupacionVentana, CadaTrabajoConSuTokenSusComandosApagadosYElFocoDevuelto) {
  Aplicacion();
  QWidget ventana;
  auto* disposicion = new QVBoxLayout(&ventana);
  auto* campo = new QLineEdit(&ventana);
  auto* boton = new QPushButton(&ventana);
  disposicion->addWidget(campo);
  disposicion->addWidget(boton);
  QAction accion;
  ventana.show();
  // QApplication::focusWidget() needs an active window, so the window is activated before the
  // focus is set.
  QApplication::setActiveWindow(&ventana);
  campo->setFocus();

  // Declared after the button and the action, so it is destroyed while both still exist.
  OcupacionVentana ocupacion;
  ocupacion.AgregarComando(boton);
  ocupacion.AgregarComando(&accion);
  EXPECT_FALSE(ocupacion.Ocupada());
  EXPECT_EQ(ocupacion.Cancelacion(), nullptr);
  ocupacion.Cancelar();  // free: nothing to stop

  ocupacion.Iniciar(OcupacionVentana::Trabajo::Consulta);
  // Holding the first token keeps its address from being used again, so the later comparison of
  // pointers does prove a new object.
  const std::shared_ptr<TokenCancelacion> primero = ocupacion.Cancelacion();
  ASSERT_NE(primero, nullptr);
  EXPECT_TRUE(ocupacion.Consultando());
  EXPECT_FALSE(ocupacion.EnHerramienta());
  EXPECT_FALSE(boton->isEnabled());
  EXPECT_FALSE(accion.isEnabled());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a query asks for the cursor itself";
  ocupacion.CursorOcupado(true);
  // Qt keeps override cursors on a stack; a second push for the second request would leave one
  // behind after Terminar.
  ocupacion.CursorOcupado(true);
  // The request to close outlives Terminar, where DebeCerrar reports it, and the next Iniciar
  // drops it.
  ocupacion.CerrarAlTerminar();
  boton->setFocus();
  ocupacion.Cancelar();
  EXPECT_TRUE(primero->Cancelado());
  ocupacion.Terminar();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "once, however often it was asked for";
  EXPECT_TRUE(boton->isEnabled());
  EXPECT_TRUE(accion.isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), campo) << "the focus of the start comes back";
  EXPECT_TRUE(ocupacion.DebeCerrar());

  ocupacion.Iniciar(OcupacionVentana::Trabajo::Herramienta);
  EXPECT_NE(ocupacion.Cancelacion(), primero) << "a fresh token";
  EXPECT_FALSE(ocupacion.Cancelacion()->Cancelado());
  EXPECT_FALSE(ocupacion.DebeCerrar());
  EXPECT_TRUE(ocupacion.EnHerramienta());
  // Unlike a query, a tool has the wait cursor from Iniciar on, without a call to CursorOcupado.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ocupacion.Terminar();
  EXPECT_FALSE(ocupacion.Ocupada());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ocupacion.Cancelar();
  // The token stays readable after Terminar, yet Cancelar no longer touches it.
  EXPECT_FALSE(ocupacion.Cancelacion()->Cancelado()) << "the last token is not set once the work ended";
}

}  // namespace
}  // namespace ocelar::test
