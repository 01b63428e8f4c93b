#pragma once
// The JSON form of WSFEv1's decoded answers for `ocelar-cli --json`: the service's element names, in the
// service's order; numbers as numbers, texts as texts (CAE, CAEA and dates are texts in the service), and the
// CUIT (an integer in some answers) always as a text; an array wrapper as a JSON list of its items.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class TRemotable;

// The elements that are present (the required ones always, the optional ones when flagged), recursively; an
// array wrapper gives a list, a nil item null.
nlohmann::ordered_json JsonDe(const TRemotable& objeto);

// The text of a JSON value, indented by 2; a byte that is not UTF-8 (the service's texts are not checked) is
// written as U+FFFD instead of failing.
std::string TextoJson(const nlohmann::ordered_json& json);

// [{"Code": …, "Msg": …}, …] in the given order.
nlohmann::ordered_json JsonDe(const std::vector<AvisoWsfev1>& avisos);

}  // namespace ocelar
