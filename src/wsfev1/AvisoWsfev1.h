#pragma once
// One error (Err), notice (Evt) or observation (Obs) of a WSFEv1 answer: its code and its text.
#include <cstdint>
#include <string>

namespace ocelar {

struct AvisoWsfev1 {
  std::int32_t Code = 0;
  std::string Msg;

  bool operator==(const AvisoWsfev1&) const = default;
};

}  // namespace ocelar
