// The binary search of a period's numbers on dates given by number: the bounds, each number probed once, the
// number of probes, and the order that a probe finds broken.
#include "app/BusquedaPeriodo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ocelar {
namespace {

// Voucher n (1-based) dated fechas[n - 1]; counts and checks every probe.
struct Pares {
  std::vector<std::string> fechas;
  std::map<std::int64_t, int> sondeos;

  std::optional<LimitesPeriodo> Buscar(const std::string& desde, const std::string& hasta) {
    return BuscarLimites(static_cast<std::int64_t>(fechas.size()), desde, hasta, [&](std::int64_t n) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, static_cast<std::int64_t>(fechas.size()));
      ++sondeos[n];
      return std::optional<std::string>(fechas[static_cast<std::size_t>(n - 1)]);
    });
  }
};

std::int64_t Techo(std::int64_t n) {
  return static_cast<std::int64_t>(std::ceil(std::log2(static_cast<double>(n))));
}

TEST(BusquedaPeriodo, BoundsOfThePeriodOverATableOfDateRuns) {
  // Ten vouchers: 1-3 on the 5th, 4-6 on the 10th, 7-9 on the 20th, 10 on the 31st.
  const std::vector<std::string> diez{"20240105", "20240105", "20240105", "20240110", "20240110",
                                      "20240110", "20240120", "20240120", "20240120", "20240131"};
  struct Caso {
    const char* nombre;
    std::string desde, hasta;
    std::int64_t primero, ultimo;  // primero > ultimo: none
  };
  const Caso casos[] = {
      {"all of it", "20240101", "20240131", 1, 10},
      {"one day in the middle", "20240110", "20240110", 4, 6},
      {"from a day between runs", "20240106", "20240120", 4, 9},
      {"the last day only", "20240131", "20240131", 10, 10},
      {"the first day only", "20240105", "20240105", 1, 3},
      {"before every voucher", "20231201", "20231231", 1, 0},
      {"after every voucher", "20240201", "20240229", 11, 10},
      {"between two runs", "20240111", "20240119", 7, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Pares p{diez, {}};
    const auto l = p.Buscar(c.desde, c.hasta);
    ASSERT_TRUE(l.has_value());
    EXPECT_FALSE(l->ordenRoto);
    if (c.primero <= c.ultimo) {
      EXPECT_EQ(l->primero, c.primero);
      EXPECT_EQ(l->ultimo, c.ultimo);
    } else {
      EXPECT_GT(l->primero, l->ultimo);
    }
    for (const auto& [n, veces] : p.sondeos) EXPECT_EQ(veces, 1) << "number " << n << " probed again";
    EXPECT_LE(static_cast<std::int64_t>(p.sondeos.size()), 2 * Techo(11));
  }
}

TEST(BusquedaPeriodo, AThousandInAHundredThousandTakesTwoLogarithmsAtMost) {
  // 100,000 vouchers, 100 a day: the period is the 1,000 of days 501 to 510.
  for (const std::int64_t total : {std::int64_t{100000}, std::int64_t{65536}}) {
    SCOPED_TRACE(total);
    Pares p;
    for (std::int64_t n = 0; n < total; ++n) {
      const std::int64_t dia = n / 100;  // day 0 is 20000101
      const int anio = 2000 + static_cast<int>(dia / 360), mes = 1 + static_cast<int>(dia % 360 / 30),
                d = 1 + static_cast<int>(dia % 30);
      char f[16];
      std::snprintf(f, sizeof f, "%04d%02d%02d", anio, mes, d);
      p.fechas.emplace_back(f);
    }
    const auto l = p.Buscar(p.fechas[50000], p.fechas[50999]);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->primero, 50001);
    EXPECT_EQ(l->ultimo, 51000);
    std::int64_t fuera = 0;
    for (const auto& [n, veces] : p.sondeos) {
      EXPECT_EQ(veces, 1);
      if (n < l->primero || n > l->ultimo) ++fuera;
    }
    // With FECompUltimoAutorizado, within 2 x (ceil(log2 last) + 1) requests beyond the period's vouchers.
    EXPECT_LE(fuera + 1, 2 * (Techo(total) + 1));
  }
}

TEST(BusquedaPeriodo, AProbeAgainstTheOrderOrNotADateStopsTheSearch) {
  struct Caso {
    const char* nombre;
    std::vector<std::string> fechas;
  };
  const Caso casos[] = {
      // The fourth probe (4) is dated before the one probed before it (3).
      {"an early date in the middle",
       {"20240101", "20240102", "20240103", "20240101", "20240105", "20240106", "20240107", "20240108"}},
      {"a date that is none", {"20240101", "20240102", "20240103", "2024-01-4", "20240105", "20240106"}},
      {"a day that does not exist", {"20240101", "20240102", "20240231", "20240104", "20240105"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Pares p{c.fechas, {}};
    const auto l = p.Buscar("20240104", "20240108");
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(l->ordenRoto);
  }
}

TEST(BusquedaPeriodo, NoVoucherAndAProbeThatFailsEndWithoutAGuess) {
  Pares vacio;
  const auto l = vacio.Buscar("20240101", "20240131");
  ASSERT_TRUE(l.has_value());
  EXPECT_GT(l->primero, l->ultimo);
  EXPECT_TRUE(vacio.sondeos.empty());

  const auto fallo = BuscarLimites(10, "20240101", "20240131", [](std::int64_t) { return std::nullopt; });
  EXPECT_FALSE(fallo.has_value());
}

TEST(BusquedaPeriodo, DatesOfAfip) {
  for (const char* f : {"20240229", "20000229", "19991231", "20240131"}) EXPECT_TRUE(EsFechaAfip(f)) << f;
  for (const char* f :
       {"20230229", "19000229", "20241301", "20240100", "2024011", "202401011", "2024O101", ""})
    EXPECT_FALSE(EsFechaAfip(f)) << f;
}

}  // namespace
}  // namespace ocelar
