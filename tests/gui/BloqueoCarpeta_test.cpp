// The window owns its program folder's table while it is open: a second window or `ocelar-cli consultar` on
// that folder is refused, and the commands that leave the table alone run beside it.
#include <memory>
#include <string>
#include <vector>

#include "app/CarpetaCli.h"
#include "app/ConsultaPrueba.h"
#include "app/gui/TForm2.h"
#include "app/programa/CarpetaOcupada.h"
#include "gui/EntornoVentana.h"
#include "support/LectorDbf.h"
#include "support/SimuladorPrueba.h"

namespace ocelar::test {
namespace {

using BloqueoCarpetaTest = EntornoVentana;

const std::vector<std::string> kConsulta{"consultar", "--tipo", "1",       "--pto-vta", "1",
                                         "--desde",   "1",      "--hasta", "2"};

TEST_F(BloqueoCarpetaTest, LaVentanaAbiertaRechazaOtraConsultaYDejaCorrerUltimo) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 2);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  const Carpetas enCli = IniciarAplicacion(cli.programa.Folder());

  auto ventana = std::make_unique<TForm2>(enCli, nullptr, dialogos);
  const Salida consulta = cli.Ejecutar(kConsulta);
  EXPECT_EQ(consulta.codigo, 1);
  EXPECT_EQ(consulta.err, "Ocelar ya está abierto en esta carpeta\n");
  EXPECT_EQ(sim->CantidadPeticiones("loginCms"), 0u);
  const Salida ultimo = cli.Ejecutar({"ultimo", "--tipo", "1", "--pto-vta", "1"});
  EXPECT_EQ(ultimo.codigo, 0) << ultimo.err;
  EXPECT_EQ(ultimo.out, "2\n");
  EXPECT_THROW(TForm2(enCli, nullptr, dialogos), CarpetaOcupada);
  EXPECT_TRUE(std::filesystem::exists(cli.programa / kArchivoFacturas)) << "the window's table stays";

  ventana.reset();
  const Salida despues = cli.Ejecutar(kConsulta);
  EXPECT_EQ(despues.codigo, 0) << despues.err;
  EXPECT_EQ(LeerDbf(cli.programa / kArchivoFacturas).size(), 2u);
  EXPECT_TRUE(dialogos.errores.empty());
}

}  // namespace
}  // namespace ocelar::test
