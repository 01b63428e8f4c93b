/*
 * Checks the conversions between numbers and their XML text. Doubles are formatted into a
 * caller-owned ValueText, compared with exact strings and then parsed back, while a second table
 * records which texts each parser accepts. The parsers report acceptance through their return
 * value and deliver the number through a reference, so the tests can check the two apart.
 */
#include "platform/soap/XmlValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ocelar::xml_value {
namespace {

TEST(XmlValue, DoublesAreWrittenWithAPointInTheShortestFixedForm) {
  const std::vector<std::pair<double, std::string>> casos{
      {121.0, "121"},
      {0.1, "0.1"},
      {-3.5, "-3.5"},
      {12345.67, "12345.67"},
      {1e-7, "0.0000001"},
      {1e21, "1000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& [valor, texto] : casos) {
    ValueText buf;
    EXPECT_EQ(FormatDouble(valor, buf), texto);
  }
  // The comparison is exact because the shortest text must still identify one double. The largest
  // and the smallest subnormal values give the longest fixed forms, hundreds of characters without
  // an exponent.
  for (double valor : {0.1, 2100.105, 1234567890123.25, std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::denorm_min(), -0.0}) {
    ValueText buf;
    double leido = 0;
    ASSERT_TRUE(ParseDouble(FormatDouble(valor, buf), leido)) << valor;
    EXPECT_EQ(leido, valor);
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus survived.
    EXPECT_EQ(std::signbit(leido), std::signbit(valor));
  }
}

TEST(XmlValue, ParsesWhatXmlSchemaAllowsAndNothingElse) {
  struct Caso {
    const char* texto;
    bool int16, int32, dbl;
  };
  // "32768" is one past the int16 maximum, so int32 is the first to take it. "1e400" is beyond the
  // double range and must be refused, not turned into infinity.
  const std::vector<Caso> casos{
      {"0", true, true, true},        {" \n 42\t", true, true, true}, {"+7", true, true, true},
      {"-32768", true, true, true},   {"32768", false, true, true},   {"-2147483649", false, false, true},
      {"1.5", false, false, true},    {".5", false, false, true},     {"1E3", false, false, true},
      {"-INF", false, false, true},   {"NaN", false, false, true},    {"", false, false, false},
      {"+-1", false, false, false},   {"1 2", false, false, false},   {"1,5", false, false, false},
      {"0x10", false, false, false},  {"inf", false, false, false},   {"nan", false, false, false},
      {"1e400", false, false, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string("«") + caso.texto + "»");
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    double d = 0;
    EXPECT_EQ(ParseInteger(caso.texto, i16), caso.int16);
    EXPECT_EQ(ParseInteger(caso.texto, i32), caso.int32);
    EXPECT_EQ(ParseDouble(caso.texto, d), caso.dbl);
  }
  std::int64_t i64 = 0;
  EXPECT_TRUE(ParseInteger("-9223372036854775808", i64));
  EXPECT_EQ(i64, std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(ParseInteger("9223372036854775808", i64));
}

}  // namespace
}  // namespace ocelar::xml_value
