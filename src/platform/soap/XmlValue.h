#pragma once
// Numbers as XML Schema text: integers in decimal, doubles with "." whatever the locale.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "platform/soap/ClassDescriptor.h"

namespace ocelar::xml_value {

// Decimal text of v in buf.
std::string_view FormatInteger(std::int64_t v, ValueText& buf) noexcept;
// Shortest fixed-point text that reads back as the same double ("121", "0.1", "-3.5"); INF, -INF, NaN.
std::string_view FormatDouble(double v, ValueText& buf) noexcept;

// Text without the XML whitespace (space, tab, CR, LF) around it.
std::string_view Trim(std::string_view text) noexcept;

// An xs:short/int/long: optional sign, decimal digits, surrounding whitespace allowed; false on anything
// else and on a value out of T's range.
template <std::signed_integral T>
bool ParseInteger(std::string_view text, T& out) noexcept {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// An xs:double: decimal or exponent notation with ".", INF, -INF, NaN, surrounding whitespace allowed.
bool ParseDouble(std::string_view text, double& out) noexcept;

}  // namespace ocelar::xml_value
