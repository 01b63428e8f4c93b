// The command line's whole numbers: base 10 whatever the leading zeros, nothing else taken.
#include "app/cli/EnteroDecimal.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace ocelar
