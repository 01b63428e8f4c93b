#pragma once
// The text form of a decoded WSFEv1 answer for ocelar-cli: one "Element: value" line per element present, in
// the service's order; an object of plain values on one line ("PeriodoAsoc: FchDesde 20240201, FchHasta
// 20240229"); a list as its name followed by one indented line per item; errors, notices and observations as
// "Obs 10217: text".
#include <string>

namespace ocelar {

class TRemotable;

// The lines, joined by LF, without a final one.
std::string TextoDe(const TRemotable& objeto);

// An array wrapper: its only element is the repeated item, written inline (a list in the text and in the
// JSON).
bool EsLista(const TRemotable& objeto);

}  // namespace ocelar
