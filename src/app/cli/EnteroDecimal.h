#pragma once
// The one reader of whole numbers given on the command line: base 10 whatever the leading zeros, so that a
// point of sale written "0010" is 10 (CLI11's own reader would take it as octal, and "0x10" as 16).
#include <cstdint>
#include <optional>
#include <string_view>

namespace ocelar {

// Decimal digits with an optional leading '-', within minimo..maximo: "0010" is 10, "-3" is -3. Nothing for
// an empty text, any other character ("0x10", "+5", " 5", "5 ", "1e3") or a value outside the range.
std::optional<std::int64_t> LeerEnteroDecimal(std::string_view texto, std::int64_t minimo,
                                              std::int64_t maximo) noexcept;

}  // namespace ocelar
