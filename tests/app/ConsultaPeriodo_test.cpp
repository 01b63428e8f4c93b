// The period query against the simulator: a month across types and points of sale read exactly, none asked
// twice and within the search's bound; a CAEA point of sale out of date order read whole; a failing pair
// beside good ones; no points of sale listed; the VAT rates beside the vouchers.
#include "app/ConsultaPeriodo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "ConsultaPrueba.h"
#include "app/TablaAlicuotas.h"
#include "simulador/Wsfev1Periodo.h"

namespace ocelar {
namespace {

using test::ConsultaPrueba;
using test::IniSimulador;
using test::TextoDe;
using ::testing::HasSubstr;

using Clave = std::tuple<std::int32_t, std::int32_t, std::int64_t>;  // type, point of sale, number

std::int64_t Entero(const DataSet& t, std::int64_t fila, const char* campo) {
  const FieldValue v = t.Value(fila, t.FindField(campo));
  return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : -1;
}
std::string Texto(const DataSet& t, std::int64_t fila, const char* campo) {
  const FieldValue v = t.Value(fila, t.FindField(campo));
  return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

// Every FECompConsultar the simulator received, as type, point of sale and number.
std::vector<Clave> Pedidos(const sim::Simulador& s) {
  std::vector<Clave> v;
  for (const auto& p : s.Peticiones()) {
    if (p.operacion != "FECompConsultar") continue;
    v.emplace_back(std::stoi(TextoDe(p.cuerpo, "CbteTipo")), std::stoi(TextoDe(p.cuerpo, "PtoVta")),
                   std::stoll(TextoDe(p.cuerpo, "CbteNro")));
  }
  return v;
}

std::int64_t Techo(std::int64_t n) {
  return static_cast<std::int64_t>(std::ceil(std::log2(static_cast<double>(n))));
}

class Periodo : public ::testing::Test {
 protected:
  void SetUp() override { alicuotas = AbrirTablaAlicuotas(p.programa.Folder()); }
  ResultadoPeriodo Consultar(PedidoPeriodo pedido, int conexiones = 4) {
    IniSimulador ini;
    ini.conexiones = conexiones;
    p.EscribirIni(ini);
    OpcionesPeriodo opciones;
    opciones.alicuotas = alicuotas.get();
    return ConsultarPeriodo(pedido, p.carpetas, *p.tabla, p.informe, opciones);
  }
  std::vector<std::string> Avisos() const {
    std::vector<std::string> v;
    for (const auto& l : p.informe.llamadas)
      if (l.rfind("Aviso:", 0) == 0) v.push_back(l.substr(6));
    return v;
  }

  ConsultaPrueba p;
  std::unique_ptr<DbfTable> alicuotas;
};

class PeriodoConexiones : public Periodo, public ::testing::WithParamInterface<int> {};

TEST_P(PeriodoConexiones, AMonthAcrossTypesAndPointsOfSaleIsReadExactlyOnceWithinTheBound) {
  p.sim->FijarPuntosVenta({{1, "CAE", "N", "NULL"}, {2, "CAE", "S", "20240301"}});
  // Pairs of thousands of vouchers from December to March, a few a day; type 3 on point 2 ends before the
  // month, type 6 on point 1 starts in it.
  struct Serie {
    std::int32_t tipo, ptoVta;
    std::int64_t hasta, porDia;
    const char* desde;
  };
  const Serie series[] = {{1, 1, 3000, 25, "20231201"},
                          {3, 1, 1200, 10, "20231201"},
                          {6, 1, 2500, 40, "20240110"},
                          {1, 2, 2000, 17, "20231215"},
                          {3, 2, 400, 20, "20231201"}};
  std::map<Clave, std::string> fechas;
  for (const Serie& s : series) {
    sim::SerieComprobantes serie;
    serie.tipo = s.tipo;
    serie.ptoVta = s.ptoVta;
    serie.hasta = s.hasta;
    serie.porDia = s.porDia;
    serie.fechaInicial = s.desde;
    p.sim->SembrarSerie(serie);
    for (std::int64_t n = 1; n <= s.hasta; ++n)
      fechas[{s.tipo, s.ptoVta, n}] = sim::SumarDias(s.desde, static_cast<long>((n - 1) / s.porDia));
  }
  std::vector<Clave> esperadas;  // by point of sale, type, number
  for (const auto& [clave, f] : fechas)
    if (f >= "20240101" && f <= "20240131") esperadas.push_back(clave);
  std::sort(esperadas.begin(), esperadas.end(), [](const Clave& a, const Clave& b) {
    return std::tie(std::get<1>(a), std::get<0>(a), std::get<2>(a)) <
           std::tie(std::get<1>(b), std::get<0>(b), std::get<2>(b));
  });
  ASSERT_GT(esperadas.size(), 2000u);

  const ResultadoPeriodo r = Consultar({"20240101", "20240131", {}, {}}, GetParam());
  ASSERT_EQ(r.fin, FinPeriodo::Completa) << r.mensaje;

  std::vector<Clave> filas;
  for (std::int64_t f = 0; f < p.tabla->RecordCount(); ++f)
    filas.emplace_back(Entero(*p.tabla, f, "CBTETIPO"), Entero(*p.tabla, f, "PTOVTA"),
                       Entero(*p.tabla, f, "CBTEDESDE"));
  EXPECT_EQ(filas, esperadas);
  EXPECT_EQ(r.filas, static_cast<std::int64_t>(esperadas.size()));

  // None asked for twice; per pair, the requests beyond the period's vouchers within the bound.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> fuera;
  std::set<Clave> vistos;
  for (const Clave& c : Pedidos(p.sim.Homo())) {
    EXPECT_TRUE(vistos.insert(c).second) << std::get<0>(c) << "/" << std::get<1>(c) << "/" << std::get<2>(c);
    if (!std::binary_search(esperadas.begin(), esperadas.end(), c, [](const Clave& a, const Clave& b) {
          return std::tie(std::get<1>(a), std::get<0>(a), std::get<2>(a)) <
                 std::tie(std::get<1>(b), std::get<0>(b), std::get<2>(b));
        }))
      ++fuera[{std::get<0>(c), std::get<1>(c)}];
  }
  for (const Serie& s : series) {
    SCOPED_TRACE(std::to_string(s.tipo) + "/" + std::to_string(s.ptoVta));
    EXPECT_LE((fuera[{s.tipo, s.ptoVta}] + 1), 2 * (Techo(s.hasta) + 1));
  }
  // Every type of the service's list on both points of sale, the empty ones with no voucher.
  EXPECT_EQ(p.sim->CantidadPeticiones("FEParamGetTiposCbte"), 1u);
  EXPECT_GE(r.pares.size(), 2 * 36u);
  for (const ResumenPar& par : r.pares) {
    EXPECT_FALSE(par.fallo) << LineaResumen(par);
    EXPECT_TRUE(par.leidoEntero.empty()) << LineaResumen(par);
  }

  // One rate row per voucher, the same keys, in the same order.
  ASSERT_EQ(alicuotas->RecordCount(), p.tabla->RecordCount());
  for (std::int64_t f = 0; f < alicuotas->RecordCount(); f += 97) {
    EXPECT_EQ(Clave(Entero(*alicuotas, f, "CBTETIPO"), Entero(*alicuotas, f, "PTOVTA"),
                    Entero(*alicuotas, f, "CBTENRO")),
              filas[static_cast<std::size_t>(f)]);
    EXPECT_EQ(Entero(*alicuotas, f, "IVAID"), 5);
  }
}

INSTANTIATE_TEST_SUITE_P(UnaYOcho, PeriodoConexiones, ::testing::Values(1, 8));

TEST_F(Periodo, ACaeaPointOfSaleOutOfDateOrderIsReadWholeAndAFailingPairEndsAlone) {
  p.sim->FijarPuntosVenta({{1, "CAE", "N", "NULL"}, {3, "CAEA", "N", "NULL"}});
  // Point 3 (CAEA): 1..30 with dates going back and forth, 17 never reported.
  std::set<std::int64_t> delPeriodo;
  for (std::int64_t n = 1; n <= 30; ++n) {
    if (n == 17) continue;
    const std::string fecha = n % 3 == 0 ? "20240115" : (n % 3 == 1 ? "20231230" : "20240205");
    if (n % 3 == 0) delPeriodo.insert(n);
    std::string json = test::Comprobante(1, 3, n);
    json.replace(json.find("20240105"), 8, fecha);
    p.sim->SembrarComprobante(json);
  }
  // Point 1, type 1: dated in order, but 40 answers a fault; type 6: 40 was never issued (602, an error on a
  // CAE point of sale, as in a range query).
  sim::SerieComprobantes serie;
  serie.hasta = 60;
  serie.fechaInicial = "20231220";
  p.sim->SembrarSerie(serie);
  p.sim->FijarFallaComprobante(40, sim::Falla::FaultSoap, -1);
  serie.tipo = 6;
  serie.hasta = 39;
  p.sim->SembrarSerie(serie);
  serie.desde = 41;
  serie.hasta = 60;
  serie.fechaInicial = sim::SumarDias("20231220", 40);
  p.sim->SembrarSerie(serie);

  const ResultadoPeriodo r = Consultar({"20240101", "20240131", {}, {}}, 4);
  EXPECT_EQ(r.fin, FinPeriodo::ConFallas);
  std::map<std::pair<std::int32_t, std::int32_t>, const ResumenPar*> pares;
  for (const ResumenPar& par : r.pares) pares[{par.tipo, par.ptoVta}] = &par;

  const ResumenPar& caea = *pares.at({1, 3});
  EXPECT_FALSE(caea.fallo) << LineaResumen(caea);
  EXPECT_THAT(caea.leidoEntero, HasSubstr("CAEA"));
  EXPECT_EQ(caea.sinComprobante, std::vector<std::int64_t>{17});
  EXPECT_EQ(caea.encontrados, static_cast<std::int64_t>(delPeriodo.size()));
  EXPECT_THAT(LineaResumen(caea), HasSubstr("17"));

  // Type 1 and 6 on point 1 both meet their failing number 40 (28 January); each fails alone, with its rows
  // below 40 kept.
  for (const std::int32_t tipo : {1, 6}) {
    const ResumenPar& falla = *pares.at({tipo, 1});
    EXPECT_TRUE(falla.fallo);
    EXPECT_FALSE(falla.mensaje.empty());
    EXPECT_EQ(falla.encontrados, 40 - 13);  // 13 to 39 are dated from 1 January
    EXPECT_THAT(LineaResumen(falla), HasSubstr("error"));
  }
  std::set<std::int64_t> caeaFilas;
  for (std::int64_t f = 0; f < p.tabla->RecordCount(); ++f) {
    if (Entero(*p.tabla, f, "PTOVTA") != 3) continue;
    EXPECT_EQ(Texto(*p.tabla, f, "CBTEFCH"), "20240115");
    caeaFilas.insert(Entero(*p.tabla, f, "CBTEDESDE"));
  }
  EXPECT_EQ(caeaFilas, delPeriodo);
  bool dicho = false;
  for (const auto& a : Avisos()) dicho = dicho || a.find("CAEA") != std::string::npos;
  EXPECT_TRUE(dicho);
}

TEST_F(Periodo, AProbeThatBreaksTheOrderOnACaePointOfSaleReadsTheWholeRange) {
  p.sim->FijarPuntosVenta({{1, "CAE", "N", "NULL"}});
  sim::SerieComprobantes serie;
  serie.hasta = 64;
  serie.fechaInicial = "20231215";
  p.sim->SembrarSerie(serie);
  // The first probe (32) says 2025: the order does not hold.
  std::string json = test::Comprobante(1, 1, 32);
  json.replace(json.find("20240105"), 8, "20250101");
  p.sim->SembrarComprobante(json);

  const ResultadoPeriodo r = Consultar({"20240101", "20240131", 1, 1}, 4);
  ASSERT_EQ(r.fin, FinPeriodo::Completa) << r.mensaje;
  ASSERT_EQ(r.pares.size(), 1u);
  EXPECT_THAT(r.pares[0].leidoEntero, HasSubstr("orden"));
  // Vouchers 18 to 48 are dated in January, but for 32.
  EXPECT_EQ(r.pares[0].encontrados, 30);
  EXPECT_EQ(Pedidos(p.sim.Homo()).size(), 64u);
}

TEST_F(Periodo, WithoutAListOfPointsOfSaleItAsksForOneAndAnEmptyPeriodIsNoError) {
  p.sim->FijarPuntosVenta({});
  sim::SerieComprobantes serie;
  serie.hasta = 20;
  p.sim->SembrarSerie(serie);

  ResultadoPeriodo r = Consultar({"20240101", "20240131", 1, {}});
  EXPECT_EQ(r.fin, FinPeriodo::SinPuntosVenta);
  EXPECT_THAT(r.mensaje, HasSubstr("indique el punto de venta"));
  EXPECT_EQ(p.sim->CantidadPeticiones("FECompConsultar"), 0u);

  r = Consultar({"20240101", "20240131", 1, 1});
  ASSERT_EQ(r.fin, FinPeriodo::Completa) << r.mensaje;
  EXPECT_EQ(r.filas, 20);

  r = Consultar({"20250101", "20250131", 1, 1});
  ASSERT_EQ(r.fin, FinPeriodo::Completa) << r.mensaje;
  EXPECT_EQ(r.filas, 0);
  EXPECT_THAT(LineaResumen(r.pares.at(0)), HasSubstr("ningún comprobante"));
}

TEST_F(Periodo, ACancelEndsEveryPairAtOnceWithTheRowsSoFar) {
  p.sim->FijarPuntosVenta({{1, "CAE", "N", "NULL"}});
  for (const std::int32_t tipo : {1, 6}) {
    sim::SerieComprobantes serie;
    serie.tipo = tipo;
    serie.hasta = 400;
    serie.porDia = 10;
    serie.fechaInicial = "20231212";  // 200 in January
    p.sim->SembrarSerie(serie);
  }
  const int observador = p.tabla->AddObserver([this] {
    if (!p.tabla->HasPendingRow() && p.tabla->RecordCount() == 50) p.informe.token->Cancelar();
  });
  IniSimulador ini;
  ini.conexiones = 4;
  p.EscribirIni(ini);
  PedidoPeriodo pedido{"20240101", "20240131", {}, 1};
  const ResultadoPeriodo r = ConsultarPeriodo(pedido, p.carpetas, *p.tabla, p.informe, {});
  p.tabla->RemoveObserver(observador);
  EXPECT_EQ(r.fin, FinPeriodo::Cancelada);
  EXPECT_GE(p.tabla->RecordCount(), 50);
  EXPECT_LT(p.tabla->RecordCount(), 200);
  for (std::int64_t f = 0; f < p.tabla->RecordCount(); ++f) EXPECT_EQ(Entero(*p.tabla, f, "CBTETIPO"), 1);
}

TEST_F(Periodo, DatesAndNumbersAreCheckedBeforeAnythingIsSent) {
  struct Caso {
    PedidoPeriodo pedido;
    const char* mensaje;
  };
  const Caso casos[] = {
      {{"2024011", "20240131", {}, {}}, "fecha inicial"},
      {{"20240101", "20240231", {}, {}}, "fecha final"},
      {{"20240201", "20240131", {}, {}}, "posterior a la inicial"},
      {{"20240101", "20240131", {}, 0}, "Punto de Venta"},
  };
  for (const Caso& c : casos) {
    const ResultadoPeriodo r = Consultar(c.pedido);
    EXPECT_EQ(r.fin, FinPeriodo::Validacion);
    EXPECT_THAT(r.mensaje, HasSubstr(c.mensaje));
  }
  EXPECT_TRUE(p.sim->Peticiones().empty());
}

}  // namespace
}  // namespace ocelar
