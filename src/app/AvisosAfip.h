#pragma once
// AFIP's notices (Evt) in a WSFEv1 answer: the Events list that the service adds to an answer to tell the
// taxpayer about changes and outages, apart from the answer's own errors.
#include <string>
#include <string_view>
#include <vector>

namespace ocelar {

struct AvisoAfip {
  std::string Code;
  std::string Msg;
};

// The Evt items of the answer's Events list, in order, found by local name whatever the prefixes. A body that
// does not parse, or has no Events, yields none.
std::vector<AvisoAfip> AvisosDeRespuesta(std::string_view cuerpo);

}  // namespace ocelar
