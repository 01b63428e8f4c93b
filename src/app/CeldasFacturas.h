#pragma once
// The voucher table as a person reads it: the grid's columns (Spanish captions, the identifying ones first),
// each cell typed (amount, whole number, date, code, text) and written in the user's locale, and the copy of
// rows for a spreadsheet: an HTML table whose cells carry their typed values beside tab-separated text in the
// locale. The table's own fields and their order are not changed by any of this.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar {

// What a column holds, which decides how it shows, sorts and pastes.
enum class ClaseCelda {
  Tipo,       // CBTETIPO: the voucher type's description, sorted by its code
  Codigo,     // an identifier made of digits (document number, CAE, type codes): text, never a quantity
  Entero,     // a whole number (point of sale, voucher number)
  Importe,    // an amount with two decimals
  Numero,     // a rate kept as decimal text (MONCOTIZ)
  Fecha,      // yyyymmdd
  FechaHora,  // yyyymmddhhmmss
  Texto,
};

struct ColumnaGrilla {
  const char* campo;   // the table's field
  const char* titulo;  // the caption shown
  ClaseCelda clase;
  const char* muestra;  // the widest value the column is meant to show whole, as written in a Spanish locale
};

// The grid's 24 columns in display order: type, point of sale, number, date, document number, total, CAE
// and its due date first, then the rest.
const std::array<ColumnaGrilla, 24>& ColumnasGrilla();

// How numbers and dates are written for the user.
struct Localizacion {
  enum class OrdenFecha { DiaMesAnio, MesDiaAnio, AnioMesDia };
  std::string decimal = ",";
  std::string grupo = ".";  // thousands separator of amounts; empty for none
  OrdenFecha orden = OrdenFecha::DiaMesAnio;
  std::string separadorFecha = "/";
};

// A cell as shown and as typed.
struct CeldaFactura {
  ClaseCelda clase = ClaseCelda::Texto;
  bool vacia = true;
  std::string texto;  // as shown: in the locale, dates day first (or as the locale orders them)
  // For Entero, Importe and Numero: the value with "." and no grouping ("98041.23"); for Fecha and
  // FechaHora: the spreadsheet serial (days since 1899-12-30, the time as a fraction); empty when the text
  // does not read as one (the cell is then text).
  std::string valor;
  double orden = 0;  // the typed value for sorting (a number, a date's serial, a type's code)
  bool tipada() const { return !valor.empty(); }
};

// The cell of `campo` (a field index, -1 for none) of row `fila`.
CeldaFactura CeldaDe(const DataSet& tabla, std::int64_t fila, int campo, ClaseCelda clase,
                     const Localizacion& local);

// A decimal text with "." ("-98041.23") in the locale: `decimal` for the point and, when conGrupos, `grupo`
// every three digits of the whole part. Other text comes back unchanged.
std::string NumeroLocal(const std::string& texto, const Localizacion& local, bool conGrupos);

// The rows (table indexes, in that order) with the grid's columns, a caption line first:
// - TextoTabuladoLocal: cells between tabs, lines ending in "\n", numbers with the locale's decimal mark and
//   no grouping, dates as shown; a tab or line break inside a value becomes a blank.
// - HtmlFacturas: one table, the captions as header cells; numbers and dates carry their value and number
//   format for the spreadsheet (sdval/sdnum, x:num and mso-number-format), codes and text are marked as
//   text, the cell's content is the text as shown.
// Text a spreadsheet would run as a formula is written so that it stays text.
std::string TextoTabuladoLocal(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                               const Localizacion& local);
std::string HtmlFacturas(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                         const Localizacion& local);

}  // namespace ocelar
