#include "platform/soap/XmlValue.h"
#include "platform/Texto.h"

#include <cmath>

namespace ocelar::xml_value {

std::string_view FormatInteger(std::int64_t v, ValueText& buf) noexcept {
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  (void)ec;  // 20 digits and a sign always fit
  return {buf.data(), static_cast<std::size_t>(end - buf.data())};
}

std::string_view FormatDouble(double v, ValueText& buf) noexcept {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Fixed notation needs at most 309 integral digits, a sign and the shortest fraction: the buffer holds it.
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed);
  if (ec != std::errc()) {
    const auto [e2, ec2] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    (void)ec2;
    return {buf.data(), static_cast<std::size_t>(e2 - buf.data())};
  }
  return {buf.data(), static_cast<std::size_t>(end - buf.data())};
}

std::string_view Trim(std::string_view text) noexcept { return Recortar(text, kBlancosXml); }

bool ParseDouble(std::string_view text, double& out) noexcept {
  text = Trim(text);
  if (text == "INF" || text == "+INF") {
    out = HUGE_VAL;
    return true;
  }
  if (text == "-INF") {
    out = -HUGE_VAL;
    return true;
  }
  if (text == "NaN") {
    out = std::nan("");
    return true;
  }
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  // Only digits, sign, point and exponent: from_chars would also take "inf", "nan" and their spellings.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

}  // namespace ocelar::xml_value
