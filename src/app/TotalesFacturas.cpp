/*
 * Totals the voucher table by type and currency, in cents, with a second set of sums converted to
 * pesos for foreign currencies. Completed rows are added once to a running base; each update
 * copies that base and adds the row still being written to the copy, so the lines on offer can
 * include a row whose values may yet change. Separate helpers convert amounts to cents and cents
 * back to text.
 */
#include "app/TotalesFacturas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>

#include "platform/Texto.h"

namespace ocelar {
namespace {

// Beyond this a number of cents no longer converts exactly from a double.
constexpr double kMaximoCentavos = 9.0e15;

double Numero(const FieldValue& valor) {
  if (const auto* entero = std::get_if<std::int64_t>(&valor)) return static_cast<double>(*entero);
  if (const auto* real = std::get_if<double>(&valor)) return *real;
  return 0.0;
}

// MONCOTIZ is text; a usable rate is a finite positive number written with ".".
bool Cotizacion(const FieldValue& valor, double& cotizacion) {
  if (const auto* real = std::get_if<double>(&valor)) {
    cotizacion = *real;
  } else if (const auto* texto = std::get_if<std::string>(&valor)) {
    // from_chars ignores the locale and does not skip blanks, hence the trim. All the text must be
    // consumed: "1050.50" is read, while "1050,50" stops at the comma and is refused.
    const std::string_view t = Recortar(*texto, " ");
    const auto leido = std::from_chars(t.data(), t.data() + t.size(), cotizacion);
    if (t.empty() || leido.ec != std::errc() || leido.ptr != t.data() + t.size()) return false;
  } else {
    return false;
  }
  return std::isfinite(cotizacion) && cotizacion > 0.0;
}

// Strict order by type, then pesos, then currency code; Sumar relies on it both to find a line and
// to place a new one.
bool Antes(const LineaTotales& a, std::int32_t tipo, const std::string& moneda) {
  if (a.tipo != tipo) return a.tipo < tipo;
  const bool pesosA = a.moneda == kMonedaPesos, pesosB = moneda == kMonedaPesos;
  if (pesosA != pesosB) return pesosA;
  return a.moneda < moneda;
}

}  // namespace

// On false centavos is left as it was, so the caller must test the result before using it.
bool CentavosDeImporte(double importe, std::int64_t& centavos) {
  const double escalado = importe * 100.0;
  if (!std::isfinite(escalado) || std::fabs(escalado) > kMaximoCentavos) return false;
  centavos = std::llround(escalado);
  return true;
}

std::string TextoDeCentavos(std::int64_t centavos) {
  const bool negativo = centavos < 0;
  // The magnitude as unsigned, so that the smallest value has one too.
  const std::uint64_t magnitud =
      negativo ? 0u - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
  // For -5 the magnitude is 5: the remainder "5" is padded to "05" and the result is "-0.05".
  std::string decimales = std::to_string(magnitud % 100);
  if (decimales.size() < 2) decimales.insert(0, "0");
  return (negativo ? "-" : "") + std::to_string(magnitud / 100) + "." + decimales;
}

void TotalesFacturas::Sumar(std::vector<LineaTotales>& lineas, const DataSet& tabla,
                            std::int64_t fila) const {
  std::int32_t tipo = 0;
  if (campoTipo_ >= 0) {
    const FieldValue valor = tabla.Value(fila, campoTipo_);
    if (const auto* entero = std::get_if<std::int64_t>(&valor)) tipo = static_cast<std::int32_t>(*entero);
  }
  std::string moneda;
  if (campoMoneda_ >= 0) {
    const FieldValue valor = tabla.Value(fila, campoMoneda_);
    if (const auto* texto = std::get_if<std::string>(&valor)) moneda = *texto;
  }

  auto lugar = std::find_if(lineas.begin(), lineas.end(),
                            [&](const LineaTotales& l) { return !Antes(l, tipo, moneda); });
  if (lugar == lineas.end() || lugar->tipo != tipo || lugar->moneda != moneda) {
    LineaTotales nueva;
    nueva.tipo = tipo;
    nueva.moneda = moneda;
    lugar = lineas.insert(lugar, std::move(nueva));
  }
  LineaTotales& linea = *lugar;
  ++linea.filas;

  double cotizacion = 0.0;
  const bool conCotizacion = linea.EsExtranjera() && campoCotizacion_ >= 0 &&
                             Cotizacion(tabla.Value(fila, campoCotizacion_), cotizacion);
  // One row without a usable rate marks the whole line's peso sums as incomplete; its amounts
  // still enter the sums in their own currency.
  if (linea.EsExtranjera() && !conCotizacion) linea.cotizacionCompleta = false;
  for (std::size_t i = 0; i < camposImporte_.size(); ++i) {
    if (camposImporte_[i] < 0) continue;
    std::int64_t centavos = 0;
    const double importe = Numero(tabla.Value(fila, camposImporte_[i]));
    if (!CentavosDeImporte(importe, centavos)) continue;
    linea.centavos[i] += centavos;
    if (!conCotizacion) continue;
    std::int64_t pesos = 0;
    // Each row is converted at its own rate and rounded to cents before being added: 10.10 at
    // 1050.5 adds 1061005.
    if (CentavosDeImporte(importe * cotizacion, pesos)) {
      linea.centavosPesos[i] += pesos;
    } else {
      linea.cotizacionCompleta = false;
    }
  }
}

void TotalesFacturas::Actualizar(const DataSet& tabla) {
  // Field positions are looked up on the first call only, so later calls must pass a table with
  // the same fields in the same places.
  if (!camposBuscados_) {
    campoTipo_ = tabla.FindField("CBTETIPO");
    campoMoneda_ = tabla.FindField("MONID");
    campoCotizacion_ = tabla.FindField("MONCOTIZ");
    for (std::size_t i = 0; i < camposImporte_.size(); ++i)
      camposImporte_[i] = tabla.FindField(LineaTotales::kCampos[i]);
    camposBuscados_ = true;
  }
  const std::int64_t filas = std::max<std::int64_t>(tabla.RecordCount(), 0);
  if (filas < contadas_) {
    contadas_ = 0;
    base_.clear();
  }
  // With 5 rows and one pending, rows 0 to 3 go to base_ and row 4 only to lineas_; were it added
  // to base_, its final values would not be read once it is posted.
  const std::int64_t completas = tabla.HasPendingRow() && filas > 0 ? filas - 1 : filas;
  for (; contadas_ < completas; ++contadas_) Sumar(base_, tabla, contadas_);
  lineas_ = base_;
  for (std::int64_t fila = contadas_; fila < filas; ++fila) Sumar(lineas_, tabla, fila);
  filas_ = filas;
}

}  // namespace ocelar
