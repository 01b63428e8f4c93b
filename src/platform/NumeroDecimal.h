#pragma once
// A number written in decimal, kept as its digits so that no binary floating point rounds it: what the
// services send as xs:long, xs:int or xs:double text, written into a fixed-point column exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ocelar {

class NumeroDecimal {
 public:
  // "[+|-]digits[.digits][(e|E)[+|-]digits]", also ".5" and "5."; nothing for any other text (blanks, a
  // comma, "INF", "NaN", an empty text).
  static std::optional<NumeroDecimal> Leer(std::string_view texto);

  // The number with exactly `decimales` digits after the point (no point when it is 0), rounded half away
  // from zero, with "-" only when the rounded number is not zero; nothing when that text would be longer than
  // `largoMaximo` characters.
  std::optional<std::string> Fijo(int decimales, std::size_t largoMaximo) const;

 private:
  bool negativo_ = false;
  std::string digitos_;         // significant digits, no leading zero; empty for zero
  std::int64_t exponente_ = 0;  // the number is digitos_ times ten to this power
};

}  // namespace ocelar
