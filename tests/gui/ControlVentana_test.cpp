// The main window started over on another program folder: the old folder's settings saved, the new folder's
// loaded and its table recreated empty, the recent folders offered.
#include "app/gui/ControlVentana.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <filesystem>

#include "app/CarpetasRecientes.h"
#include "app/TablaFacturas.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"
#include "platform/IniFile.h"

namespace ocelar::test {
namespace {

namespace fs = std::filesystem;

// The window starts on the base fixture's carpeta and is sent to otra. The list of recent folders
// is kept in a temporary directory of its own, so each test begins with an empty one.
class ControlVentanaTest : public EntornoVentana {
 protected:
  // Lets the queued request of the window run.
  static void Procesar() { QCoreApplication::processEvents(); }
  static QString Titulo(const TempDir& en) {
    return "Ocelar — " + QString::fromStdString(en.Path().string());
  }
  // Reads the file again on each call, so it sees what was saved to disk and not what a window
  // shows. The default tells a missing key from an empty value.
  static std::string Cuit(const TempDir& en) {
    return IniFile(en.Folder() + "Ocelar.ini").ReadString("Validacion", "CUIT", "<ausente>");
  }

  // Declared before recientes, whose path is built from it; members are initialised in declaration
  // order. It hides the base fixture's member of the same name.
  TempDir estado;
  CarpetasRecientes recientes{estado / "carpetas-recientes"};
  TempDir otra;
};

TEST_F(ControlVentanaTest, AbrirCarpetaStartsTheWindowOverOnTheChosenFolder) {
  WriteFile(otra / "Ocelar.ini", "[Validacion]\nCUIT=30-22222222-3\n");
  // Plain text, not a table: the count of 0 checked below can only come from a file written anew
  // over it.
  WriteFile(otra / "FACTURAS.DBF", "restos de otra ejecución");
  ControlVentana control(carpetas, recientes, dialogos);
  control.Ventana().show();
  EXPECT_EQ(control.Ventana().windowTitle(), Titulo(carpeta));
  // Typed into the field and not saved by the test, so finding it in the old folder's file shows
  // that the change of folder saved it.
  Control<QLineEdit>(control.Ventana(), "edCUIT")->setText("20-11111111-2");

  dialogos.respuestasCarpeta = {QString::fromStdString(otra.Path().string())};
  Control<QToolButton>(control.Ventana(), "btnAbrirCarpeta")->click();
  Procesar();

  // Asked for again after the events ran, because the change of folder replaces the window object.
  TForm2& nueva = control.Ventana();
  EXPECT_TRUE(nueva.isVisible());
  EXPECT_EQ(nueva.windowTitle(), Titulo(otra));
  EXPECT_EQ(control.CarpetasEnUso().programa, otra.Folder());
  EXPECT_EQ(Cuit(carpeta), "20-11111111-2") << "the old folder's settings were saved";
  EXPECT_EQ(Control<QLineEdit>(nueva, "edCUIT")->text(), "30-22222222-3") << "the new folder's are shown";
  EXPECT_EQ(DbfTable::Open(otra.Folder() + "FACTURAS.DBF")->RecordCount(), 0) << "its table made anew";
  EXPECT_EQ(Control<QTableView>(nueva, "cxGrid1")->model()->rowCount(), 0);
  // Newest first, and the folder the program started on is listed although no dialog chose it.
  EXPECT_EQ(recientes.Leer(), (std::vector<std::string>{otra.Path().string(), carpeta.Path().string()}));

  // The folder left is offered; picking it goes back there.
  const QList<QAction*> ofrecidas = Control<QToolButton>(nueva, "btnAbrirCarpeta")->menu()->actions();
  // The list holds two folders but the menu offers one: the folder in use is left out.
  ASSERT_EQ(ofrecidas.size(), 1);
  EXPECT_EQ(ofrecidas[0]->text().toStdString(), carpeta.Path().string());
  ofrecidas[0]->trigger();
  Procesar();
  EXPECT_EQ(control.Ventana().windowTitle(), Titulo(carpeta));
  EXPECT_EQ(Control<QLineEdit>(control.Ventana(), "edCUIT")->text(), "20-11111111-2");
  EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(ControlVentanaTest, AFolderWhoseTableCannotBeMadeLeavesTheWindowOnItsFolder) {
  // A folder in the table's place: neither deleted nor opened.
  fs::create_directory(otra / "FACTURAS.DBF");
  // The file inside keeps the directory from being removed as an empty one would be.
  WriteFile(otra / "FACTURAS.DBF" / "x", "x");
  ControlVentana control(carpetas, recientes, dialogos);
  control.Ventana().show();
  // Called directly, without the button's queued request, so the outcome can be checked as soon as
  // it returns.
  control.Abrir(otra.Path().string());
  ASSERT_EQ(dialogos.errores.size(), 1u);
  EXPECT_TRUE(dialogos.errores[0].contains(QString::fromStdString(otra.Path().string())))
      << dialogos.errores[0].toStdString();
  EXPECT_EQ(control.Ventana().windowTitle(), Titulo(carpeta));
  EXPECT_TRUE(control.Ventana().isVisible());

  control.Abrir((otra / "no-existe").string());
  EXPECT_EQ(dialogos.errores.size(), 2u);
  EXPECT_EQ(control.Ventana().windowTitle(), Titulo(carpeta));
}

// Refused before anything goes: the same window, its rows and its file as they were.
TEST_F(ControlVentanaTest, ARefusedFolderLeavesTheWindowAndItsRowsAsTheyWere) {
  ControlVentana control(carpetas, recientes, dialogos);
  control.Ventana().show();
  TForm2* antes = &control.Ventana();
  // The row is written straight to the file behind the window's back. If the table were recreated,
  // the count would drop from 1 to 0.
  auto tabla = DbfTable::Open(carpeta.Folder() + "FACTURAS.DBF");
  tabla->Append();
  tabla->SetInteger(tabla->FindField("CBTEDESDE"), 7);
  tabla->Post();
  tabla.reset();
  const auto filas = [&] { return DbfTable::Open(carpeta.Folder() + "FACTURAS.DBF")->RecordCount(); };
  ASSERT_EQ(filas(), 1);

  // Another window holds it: said as it is.
  TempDir ocupada;
  // The folder stays taken for as long as this object lives, hence the reset once the refusal is
  // checked.
  auto otroDueno = BloquearCarpeta(ocupada.Folder());
  control.Abrir(ocupada.Path().string());
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].contains("Ocelar ya está abierto en esta carpeta"));
  EXPECT_EQ(&control.Ventana(), antes) << "the window was not made again";
  EXPECT_EQ(filas(), 1);
  otroDueno.reset();

  // Others can write it.
  TempDir abierta;
  fs::permissions(abierta.Path(), fs::perms::others_write, fs::perm_options::add);
  control.Abrir(abierta.Path().string());
  // Still the first error: the busy folder was reported as a message, not as an error.
  ASSERT_EQ(dialogos.errores.size(), 1u);
  EXPECT_TRUE(dialogos.errores[0].contains(QString::fromStdString(abierta.Path().string())));
  EXPECT_EQ(&control.Ventana(), antes);
  EXPECT_EQ(filas(), 1);
  EXPECT_EQ(control.Ventana().windowTitle(), Titulo(carpeta));
  EXPECT_TRUE(control.Ventana().isVisible());
}

}  // namespace
}  // namespace ocelar::test
