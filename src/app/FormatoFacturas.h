#pragma once
// How the voucher table's values read as text, in the grid, in a copy and in a CSV export.
#include <string>

#include "platform/DataSet.h"

namespace ocelar {

// Whole-number and numeric fields (as opposed to text and dates).
bool EsCampoNumerico(FieldType tipo);

// Digits shown after the point for the field: its own decimals, but none for DOCNRO, a document number that
// the table keeps as a decimal column.
int DecimalesMostrados(const FieldDef& campo);

// The value as text: whole numbers as they are, other numbers with DecimalesMostrados digits and "." as the
// decimal mark whatever the locale, text as stored; an absent value is empty.
std::string TextoDeCampo(const FieldValue& valor, const FieldDef& campo);

// The value as text for a spreadsheet (a CSV export, a copy to paste in one): TextoDeCampo, with a text
// field's value that a spreadsheet would run as a formula (one beginning with "=", "+", "-", "@", a tab or a
// carriage return that is not a number) preceded by "'", which makes it read as the text it is. Numbers,
// dates and every other text come out unchanged.
std::string TextoParaPlanilla(const FieldValue& valor, const FieldDef& campo);

}  // namespace ocelar
