// ocelar-cli periodo run as a program: the period's vouchers of every type and point of sale with a summary
// line per pair, a failing pair's exit status, the message when no point of sale is listed, and the tables
// emptied at each run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CarpetaCli.h"
#include "app/TablaAlicuotas.h"
#include "app/TiposGuardados.h"
#include "platform/DbfTable.h"
#include "support/SimuladorPrueba.h"

namespace ocelar {
namespace {

using test::CarpetaCli;
using test::Salida;
using test::SimuladorPrueba;
using ::testing::HasSubstr;

std::int64_t FilasDe(const CarpetaCli& cli, const char* archivo) {
  return DbfTable::Open(cli.programa.Folder() + archivo)->RecordCount();
}

TEST(OcelarCliPeriodo, TheMonthOfEveryPairWithALinePerPairAndTheFailingOneInTheExitStatus) {
  SimuladorPrueba sim;
  sim->FijarPuntosVenta({{1, "CAE", "N", "NULL"}, {2, "CAE", "N", "NULL"}});
  sim::SerieComprobantes serie;
  serie.hasta = 90;  // 1 December to 29 February: 31 in January
  serie.fechaInicial = "20231201";
  sim->SembrarSerie(serie);
  serie.tipo = 3;
  serie.ptoVta = 2;
  sim->SembrarSerie(serie);
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());

  Salida s = cli.Ejecutar({"periodo", "--desde", "20240101", "--hasta", "20240131", "--tipo", "1"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_THAT(s.out, HasSubstr("Factura A (1), punto de venta 1: 31 comprobantes del período\n"));
  EXPECT_THAT(s.out, HasSubstr("Factura A (1), punto de venta 2: ningún comprobante del período\n"));
  EXPECT_THAT(s.out, HasSubstr("Se agregaron 31 comprobantes a FACTURAS.DBF"));
  EXPECT_EQ(FilasDe(cli, kArchivoAlicuotas), 31);

  EXPECT_FALSE(
      std::filesystem::exists(cli.programa / kArchivoTipos));  // the service's list was not asked for

  // Every type; number 40 of each pair fails with a fault: both pairs fail with their rows kept below it.
  sim->FijarFallaComprobante(40, sim::Falla::FaultSoap, -1);
  s = cli.Ejecutar({"periodo", "--desde", "20240101", "--hasta", "20240131", "--json"});
  EXPECT_EQ(s.codigo, 1) << s.err;
  const auto j = nlohmann::json::parse(s.out);
  EXPECT_EQ(j["Agregados"], 2 * (40 - 32));
  int fallidos = 0;
  for (const auto& par : j["Pares"]) fallidos += par.contains("Error") ? 1 : 0;
  EXPECT_EQ(fallidos, 2);
  EXPECT_EQ(FilasDe(cli, kArchivoAlicuotas), 2 * (40 - 32));  // emptied at the start of the run
  // The service's types are kept for the window's list.
  const auto tipos = TiposGuardados(cli.programa.Folder());
  EXPECT_GT(tipos.size(), 30u);
  EXPECT_NE(std::find(tipos.begin(), tipos.end(), TipoDescripto{51, "Factura M"}), tipos.end());

  // Without a list of points of sale, it asks for one.
  sim->FijarPuntosVenta({});
  s = cli.Ejecutar({"periodo", "--desde", "20240101", "--hasta", "20240131"});
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr("indique el punto de venta"));

  // tipos-comprobante keeps the service's list too.
  std::filesystem::remove(cli.programa / kArchivoTipos);
  EXPECT_EQ(cli.Ejecutar({"tipos-comprobante"}).codigo, 0);
  EXPECT_GT(TiposGuardados(cli.programa.Folder()).size(), 30u);

  s = cli.Ejecutar({"periodo", "--desde", "20240132", "--hasta", "20240131"});
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr("AAAAMMDD"));
}

// ALICUOTAS.DBF that cannot be deleted (here a folder in its place, which no user can unlink) would hold an
// earlier run's rates: the query refuses before anything is sent, as for FACTURAS.DBF.
TEST(OcelarCliPeriodo, RatesThatCannotBeDeletedAreRefusedBeforeAnythingIsSent) {
  SimuladorPrueba sim;
  CarpetaCli cli;
  sim.EscribirIni(cli.programa.Path());
  std::filesystem::create_directories(cli.programa / kArchivoAlicuotas / "dentro");
  const Salida s =
      cli.Ejecutar({"consultar", "--tipo", "1", "--pto-vta", "1", "--desde", "1", "--hasta", "1"});
  EXPECT_EQ(s.codigo, 2);
  EXPECT_THAT(s.err, HasSubstr("No se pudo borrar " + cli.programa.Folder() + kArchivoAlicuotas));
  EXPECT_TRUE(sim->Peticiones().empty());
}

}  // namespace
}  // namespace ocelar
