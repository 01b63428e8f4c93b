#pragma once
// The totals under the grid: the number of rows, and per voucher type and currency the count and the sums of
// IMPNETO, IMPIVA, IMPTRIB and IMPTOTAL, with their peso equivalent (each row's amount times its MONCOTIZ)
// for a currency other than pesos. Amounts are summed in cents, so the sums are exact.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar {

// AFIP's code of the peso.
inline constexpr const char* kMonedaPesos = "PES";

struct LineaTotales {
  // The amount fields summed, in the order of the sums below.
  static constexpr std::array<const char*, 4> kCampos{"IMPNETO", "IMPIVA", "IMPTRIB", "IMPTOTAL"};

  std::int32_t tipo = 0;  // CBTETIPO; 0 when the row has none
  std::string moneda;     // MONID as stored
  std::int64_t filas = 0;
  std::array<std::int64_t, 4> centavos{};  // sums of kCampos, in cents of the currency
  // Sums of each row's amount times its MONCOTIZ (EquivalenteEnPesos), in cents of peso, each row rounded to
  // the cent, then added; only for a currency other than pesos.
  std::array<std::int64_t, 4> centavosPesos{};
  // False when a row of a foreign currency had no usable MONCOTIZ: the peso sums then leave it out.
  bool cotizacionCompleta = true;

  bool EsExtranjera() const { return moneda != kMonedaPesos; }
};

// The cents of an amount, rounded to the nearest (half away from zero): 0.29, 28.999999999999996 cents as a
// double, is 29. False when it is not a finite number or its cents do not convert exactly (past 9e15).
bool CentavosDeImporte(double importe, std::int64_t& centavos);

// Cents as text with "." and two decimals, whatever the locale ("-0.50", "1210.00").
std::string TextoDeCentavos(std::int64_t centavos);

// An amount of `centavos` times the rate written in `cotizacion` ("1012.5000", "." as the decimal mark, up
// to nine decimals counted), in cents of peso rounded half away from zero; computed on the decimal digits, so
// that no binary rounding moves a cent. Nothing for a rate that is not a positive number, or a result beyond
// what cents count exactly.
std::optional<std::int64_t> EquivalenteEnPesos(std::int64_t centavos, std::string_view cotizacion);

// The sum of IMPTOTAL over the rows in cents of peso: pesos as they are, another currency by its
// EquivalenteEnPesos; completa false when a row had no amount or rate that reads (it is left out).
struct SumaPesos {
  std::int64_t centavos = 0;
  bool completa = true;
};
SumaPesos SumarEnPesos(const DataSet& tabla, const std::vector<std::int64_t>& filas);

class TotalesFacturas {
 public:
  // Brings the totals in line with the table's first `filas` rows, each posted whole (a row being filled
  // never counts). Rows already counted are not read again; fewer rows than were counted are counted again
  // from the start. Reads only those rows, so another thread may append to the table meanwhile.
  void Actualizar(const DataSet& tabla, std::int64_t filas);
  // The same for every posted row of the table; only while no other thread writes it.
  void Actualizar(const DataSet& tabla);

  // One line per voucher type and currency, by type code and then currency, pesos first.
  const std::vector<LineaTotales>& Lineas() const noexcept { return lineas_; }
  std::int64_t Filas() const noexcept { return filas_; }

 private:
  void Sumar(std::vector<LineaTotales>& lineas, const DataSet& tabla, std::int64_t fila) const;

  bool camposBuscados_ = false;
  int campoTipo_ = -1, campoMoneda_ = -1, campoCotizacion_ = -1;
  std::array<int, 4> camposImporte_{-1, -1, -1, -1};

  std::int64_t contadas_ = 0;  // rows folded into lineas_
  std::vector<LineaTotales> lineas_;
  std::int64_t filas_ = 0;
};

}  // namespace ocelar
