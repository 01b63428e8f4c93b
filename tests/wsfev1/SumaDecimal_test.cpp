// Sums of amounts on their decimal texts: the double a person would write, rounded once.
#include "wsfev1/SumaDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ocelar {
namespace {

TEST(SumaDecimal, AddsTheDecimalTextsOfBothOperands) {
  struct Caso {
    double a, b, suma;
  };
  const Caso casos[] = {
      {0.1, 0.2, 0.3},  // 0.30000000000000004 in binary
      {0.05, 0.0, 0.05},
      {0.05, 0.05, 0.1},
      {0.5, 0.05, 0.55},
      {0.007, 0.003, 0.01},
      {0.0001, 0.0002, 0.0003},
      {1.005, 0.005, 1.01},
      {-0.05, 0.1, 0.05},
      {-0.05, -0.05, -0.1},
      {0.1, -0.1, 0.0},
      {1210.5, 74.38, 1284.88},
      {17141108.05, 0.01, 17141108.06},
      {123456789012.34, 0.01, 123456789012.35},
      {1e-7, 2e-7, 3e-7},
      {1e17, 1e17, 2e17},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
    EXPECT_EQ(SumaDecimal(c.a, c.b), c.suma);
    EXPECT_EQ(SumaDecimal(c.b, c.a), c.suma) << "in either order";
  }
}

// Values whose digits do not fit 18 places together, or that are not finite, are added as doubles.
TEST(SumaDecimal, WhatTheDecimalsCannotHoldIsThePlainSum) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    double a, b;
  };
  const Caso casos[] = {{1e300, 1e300}, {0.1, 1e-300}, {9e18, 1.5}, {inf, 1.0}, {-inf, 0.1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
    EXPECT_EQ(SumaDecimal(c.a, c.b), c.a + c.b);
  }
  EXPECT_TRUE(std::isnan(SumaDecimal(std::nan(""), 1.0)));
}

}  // namespace
}  // namespace ocelar
