#pragma once
// Small text helpers shared by the platform's parts.
#include <string_view>

namespace ocelar {

// Equal without regard to ASCII letter case (names of settings, sections and table fields).
bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;

}  // namespace ocelar
