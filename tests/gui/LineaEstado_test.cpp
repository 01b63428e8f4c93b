// The status line on its own: the mode, the CUIT, the folder, the outcome and AFIP's notices.
#include "app/gui/LineaEstado.h"

#include <QLabel>
#include <QStatusBar>

#include "gui/EntornoVentana.h"

namespace ocelar::test {
namespace {

// The labels are looked up by object name inside the bar, so those names are part of what the test
// holds fixed.
TEST(LineaEstado, ModoCuitCarpetaResultadoYAvisos) {
  Aplicacion();
  QStatusBar barra;
  LineaEstado estado(barra);
  // A child of a hidden parent reports isVisible() as false, so without this the check on the
  // notices label could not pass.
  barra.show();
  auto* modo = barra.findChild<QLabel*>(QStringLiteral("lbModo"));
  auto* cuit = barra.findChild<QLabel*>(QStringLiteral("lbCuit"));
  auto* carpeta = barra.findChild<QLabel*>(QStringLiteral("lbCarpeta"));
  auto* avisos = barra.findChild<QLabel*>(QStringLiteral("lbAvisos"));
  ASSERT_TRUE(modo && cuit && carpeta && avisos);
  EXPECT_EQ(barra.objectName(), "stEstado");

  estado.MostrarConfiguracion(true, "20111111112", "/datos/ocelar");
  EXPECT_EQ(modo->text(), "HOMOLOGACIÓN");
  EXPECT_EQ(modo->palette().color(QPalette::Window), QColor(0xF5, 0xA6, 0x23));
  EXPECT_EQ(cuit->text(), "CUIT 20111111112");
  EXPECT_EQ(carpeta->text(), "/datos/ocelar");
  // An empty CUIT must give words in place of a bare "CUIT", and the amber background must go with
  // the mode.
  estado.MostrarConfiguracion(false, "", "/datos/ocelar");
  EXPECT_EQ(modo->text(), "PRODUCCIÓN");
  EXPECT_NE(modo->palette().color(QPalette::Window), QColor(0xF5, 0xA6, 0x23));
  EXPECT_EQ(cuit->text(), "CUIT sin configurar");

  estado.MostrarResultado("Se agregaron 3 comprobantes", {{37, "Parada programada"}, {12, "Otra"}});
  EXPECT_EQ(estado.Resultado(), "Se agregaron 3 comprobantes");
  EXPECT_TRUE(avisos->isVisible());
  EXPECT_EQ(avisos->text(), "AFIP informa: 37: Parada programada · 12: Otra");
  // The call without notices must hide those of the result before it, so they are not read as
  // belonging to the new one.
  estado.MostrarResultado("Consultando…");
  EXPECT_FALSE(avisos->isVisible());
}

}  // namespace
}  // namespace ocelar::test
