/*
 * Builds rows of a DataSet from short lists of field names and values, so a test can fill a table
 * without a loader. The factories return plain lists that touch no table; AgregarFila turns one
 * list into one row, between Append and Post. A test can therefore change or extend a list before
 * adding it.
 */
#pragma once
// Voucher rows for the tests of what reads the table back (grid, copy, export, totals), written as the loader
// writes them.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar::test {

using ValoresFila = std::vector<std::pair<const char*, FieldValue>>;

// Appends one posted row with the given fields; the others stay absent.
inline void AgregarFila(DataSet& tabla, const ValoresFila& valores) {
  tabla.Append();
  // Fields are found by name, so the order of the pairs is free. The variant holds one type at a
  // time, so at most one of the three setters runs for a pair.
  for (const auto& [campo, valor] : valores) {
    const int indice = tabla.FindField(campo);
    if (const auto* entero = std::get_if<std::int64_t>(&valor)) tabla.SetInteger(indice, *entero);
    if (const auto* real = std::get_if<double>(&valor)) tabla.SetFloat(indice, *real);
    if (const auto* texto = std::get_if<std::string>(&valor)) tabla.SetString(indice, *texto);
  }
  tabla.Post();
}

// T builds the std::string itself, so that the variant holds the type AgregarFila looks for.
inline FieldValue E(std::int64_t v) { return v; }
inline FieldValue D(double v) { return v; }
inline FieldValue T(const char* v) { return std::string(v); }

// Factura A 0001-00000001 in pesos, goods.
inline ValoresFila FacturaPesos() {
  // The amounts add up: 1000 net plus 210 of VAT (21%) gives 1210.
  return {{"CONCEPTO", E(1)},
          {"DOCTIPO", E(80)},
          {"DOCNRO", D(30712345678.0)},
          {"CBTEDESDE", E(1)},
          {"CBTEHASTA", E(1)},
          {"CBTEFCH", T("20250102")},
          {"IMPTOTAL", D(1210.0)},
          {"IMPTOTCONC", D(0.0)},
          {"IMPNETO", D(1000.0)},
          {"IMPOPEX", D(0.0)},
          {"IMPTRIB", D(0.0)},
          {"IMPIVA", D(210.0)},
          {"MONID", T("PES")},
          {"MONCOTIZ", T("1")},
          {"RESULTADO", T("A")},
          {"CODAUTORIZ", T("75011234569007")},
          {"EMISIONTIP", T("CAE")},
          {"FCHVTO", T("20250112")},
          {"FCHPROCESO", T("20250102103000")},
          {"PTOVTA", E(1)},
          {"CBTETIPO", E(1)}};
}

// Factura A 0001-00000007 in dollars at 1012.5, services (with their dates).
inline ValoresFila FacturaDolares() {
  // Amounts are in dollars: 3200 + 672 = 3872, which at 1012.5 makes 3920400 pesos. The rate
  // travels as text, unlike the amounts.
  return {{"CONCEPTO", E(2)},
          {"DOCTIPO", E(80)},
          {"DOCNRO", D(30546676427.0)},
          {"CBTEDESDE", E(7)},
          {"CBTEHASTA", E(7)},
          {"CBTEFCH", T("20250115")},
          {"IMPTOTAL", D(3872.0)},
          {"IMPTOTCONC", D(0.0)},
          {"IMPNETO", D(3200.0)},
          {"IMPOPEX", D(0.0)},
          {"IMPTRIB", D(0.0)},
          {"IMPIVA", D(672.0)},
          {"FCHSERVDES", T("20250101")},
          {"FCHSERVHAS", T("20250131")},
          {"FCHVTOPAGO", T("20250215")},
          {"MONID", T("DOL")},
          {"MONCOTIZ", T("1012.5")},
          {"RESULTADO", T("A")},
          {"CODAUTORIZ", T("75011234575709")},
          {"EMISIONTIP", T("CAE")},
          {"FCHVTO", T("20250125")},
          {"FCHPROCESO", T("20250115120000")},
          {"PTOVTA", E(1)},
          {"CBTETIPO", E(1)}};
}

}  // namespace ocelar::test
