// The command line's whole numbers: base 10 whatever the leading zeros, nothing else taken.
#include "app/cli/EnteroDecimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace ocelar {
namespace {

TEST(LeerEnteroDecimal, ReadsBaseTenAndRefusesEveryOtherSpelling) {
  struct Caso {
    std::string_view texto;
    std::optional<std::int64_t> valor;
  };
  const Caso casos[] = {
      {"10", 10},
      {"0010", 10},            // not octal 8
      {"0x10", std::nullopt},  // not hexadecimal 16
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"-3", -3},
      {"", std::nullopt},
      {"1e3", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},  // past the range asked for
      {"99999999999999999999", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto));
    EXPECT_EQ(LeerEnteroDecimal(c.texto, INT32_MIN, INT32_MAX), c.valor);
  }
  EXPECT_EQ(LeerEnteroDecimal("0", 1, INT32_MAX), std::nullopt);
}

// Both ends of the range are taken, one past either is not, up to the ends of a 64-bit integer.
TEST(LeerEnteroDecimal, TakesBothBoundsAndNothingPastThem) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Caso {
    std::string_view texto;
    std::int64_t minimo, maximo;
    std::optional<std::int64_t> valor;
  };
  const Caso casos[] = {
      {"1", 1, 16, 1},
      {"16", 1, 16, 16},
      {"0", 1, 16, std::nullopt},
      {"17", 1, 16, std::nullopt},
      {"-1", 0, 10, std::nullopt},
      {"-0", 0, 10, 0},
      {"000000000000000000000000000016", 1, 16, 16},
      {"9223372036854775807", kMin, kMax, kMax},
      {"9223372036854775808", kMin, kMax, std::nullopt},
      {"-9223372036854775808", kMin, kMax, kMin},
      {"-9223372036854775809", kMin, kMax, std::nullopt},
      {"18446744073709551616", kMin, kMax, std::nullopt},
      {"-", kMin, kMax, std::nullopt},
      {"--1", kMin, kMax, std::nullopt},
      {"1-", kMin, kMax, std::nullopt},
      {std::string_view("1\0", 2), kMin, kMax, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + " in " + std::to_string(c.minimo) + ".." + std::to_string(c.maximo));
    EXPECT_EQ(LeerEnteroDecimal(c.texto, c.minimo, c.maximo), c.valor);
  }
}

}  // namespace
}  // namespace ocelar
