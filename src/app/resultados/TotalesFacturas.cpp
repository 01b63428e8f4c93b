/*
 * Adds up voucher amounts in integer cents along two separate paths. TotalesFacturas is
 * incremental: Actualizar feeds each row not yet counted to Sumar, which finds or creates the
 * row's line in an ordered list and adds to it. SumarEnPesos keeps no state and reduces a given
 * choice of rows to one peso figure. Both turn amounts into cents with CentavosDeImporte and
 * convert currencies with EquivalenteEnPesos, after Cotizacion has brought the rate to text.
 */
#include "app/resultados/TotalesFacturas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>

#include "platform/NumeroDecimal.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

// Beyond this a number of cents no longer converts exactly from a double.
constexpr double kMaximoCentavos = 9.0e15;

// A value that is neither an integer nor a floating-point number counts as 0.0.
double Numero(const FieldValue& valor) {
  if (const auto* entero = std::get_if<std::int64_t>(&valor)) return static_cast<double>(*entero);
  if (const auto* real = std::get_if<double>(&valor)) return *real;
  return 0.0;
}

// MONCOTIZ is text; a usable rate is a positive number written with "." (a floating-point field's value is
// taken in its shortest decimal text).
bool Cotizacion(const FieldValue& valor, std::string& cotizacion) {
  if (const auto* real = std::get_if<double>(&valor)) {
    if (!std::isfinite(*real)) return false;
    char texto[64];
    const auto escrito = std::to_chars(texto, texto + sizeof texto, *real);
    cotizacion.assign(texto, escrito.ptr);
  } else if (const auto* texto = std::get_if<std::string>(&valor)) {
    cotizacion = std::string(Recortar(*texto, " "));
  } else {
    return false;
  }
  // Converting one cent tests the rate with the same rules the real amounts will meet. Only the
  // presence of a result matters: a rate of 0.001 rounds that cent to 0 and is still usable.
  return EquivalenteEnPesos(1, cotizacion).has_value();
}

// Strict order that Sumar relies on to place lines: within one type "PES" precedes "DOL", although
// plain text order would put it after.
bool Antes(const LineaTotales& a, std::int32_t tipo, const std::string& moneda) {
  if (a.tipo != tipo) return a.tipo < tipo;
  const bool pesosA = a.moneda == kMonedaPesos, pesosB = moneda == kMonedaPesos;
  if (pesosA != pesosB) return pesosA;
  return a.moneda < moneda;
}

}  // namespace

bool CentavosDeImporte(double importe, std::int64_t& centavos) {
  const double escalado = importe * 100.0;
  // The test comes before llround, whose result is unspecified for values that do not fit; the
  // finite check also catches a large amount that overflowed when multiplied by 100. On false,
  // centavos is left untouched.
  if (!std::isfinite(escalado) || std::fabs(escalado) > kMaximoCentavos) return false;
  centavos = std::llround(escalado);
  return true;
}

// The rate becomes a whole number of billionths, so the product is exact until the single rounding
// at the end. With 12345 cents and "1012.5000", the mantissa is 1012500000000, the exact result
// 12499312.5 and the returned value 12499313.
std::optional<std::int64_t> EquivalenteEnPesos(std::int64_t centavos, std::string_view cotizacion) {
  __extension__ using Entero128 = __int128;
  constexpr int kDecimales = 9;
  const std::optional<NumeroDecimal> numero = NumeroDecimal::Leer(cotizacion);
  if (!numero) return std::nullopt;
  const std::optional<std::string> fijo = numero->Fijo(kDecimales, 19);
  if (!fijo || fijo->front() == '-') return std::nullopt;
  std::string digitos = *fijo;
  std::erase(digitos, '.');
  std::int64_t mantisa = 0;
  const auto leido = std::from_chars(digitos.data(), digitos.data() + digitos.size(), mantisa);
  // Rejects a zero rate, and one whose digits overflow 64 bits, which happens a little above 9.2
  // thousand million.
  if (leido.ec != std::errc() || mantisa <= 0) return std::nullopt;
  constexpr Entero128 kEscala = 1'000'000'000;
  // Two 64-bit factors always fit in 128 bits, so this product cannot overflow.
  const Entero128 producto = static_cast<Entero128>(centavos) * mantisa;
  // Integer division truncates toward zero, so adding half rounds correctly only on a magnitude;
  // the sign is put back afterwards, and a credit rounds like the equal debit.
  const Entero128 magnitud = producto < 0 ? -producto : producto;
  Entero128 redondeado = (magnitud + kEscala / 2) / kEscala;
  if (redondeado > static_cast<Entero128>(kMaximoCentavos)) return std::nullopt;
  if (producto < 0) redondeado = -redondeado;
  return static_cast<std::int64_t>(redondeado);
}

SumaPesos SumarEnPesos(const DataSet& tabla, const std::vector<std::int64_t>& filas) {
  const int campoImporte = tabla.FindField("IMPTOTAL");
  const int campoMoneda = tabla.FindField("MONID");
  const int campoCotizacion = tabla.FindField("MONCOTIZ");
  SumaPesos suma;
  for (std::int64_t fila : filas) {
    std::int64_t centavos = 0;
    // Without an IMPTOTAL field every row is left out, and the sum stays 0 and incomplete.
    if (campoImporte < 0 || !CentavosDeImporte(Numero(tabla.Value(fila, campoImporte)), centavos)) {
      suma.completa = false;
      continue;
    }
    const FieldValue moneda = campoMoneda >= 0 ? tabla.Value(fila, campoMoneda) : FieldValue{};
    const auto* codigo = std::get_if<std::string>(&moneda);
    // A row whose currency is not text, or a table without MONID, is taken as pesos and needs no
    // rate.
    if (codigo == nullptr || *codigo == kMonedaPesos) {
      suma.centavos += centavos;
      continue;
    }
    std::string cotizacion;
    const std::optional<std::int64_t> pesos =
        campoCotizacion >= 0 && Cotizacion(tabla.Value(fila, campoCotizacion), cotizacion)
            ? EquivalenteEnPesos(centavos, cotizacion)
            : std::nullopt;
    if (pesos) {
      suma.centavos += *pesos;
    } else {
      suma.completa = false;
    }
  }
  return suma;
}

std::string TextoDeCentavos(std::int64_t centavos) {
  // The sign is kept apart because -50 / 100 is 0, which would lose it; -50 gives "-0.50".
  const bool negativo = centavos < 0;
  // The magnitude as unsigned, so that the smallest value has one too.
  const std::uint64_t magnitud =
      negativo ? 0u - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
  std::string decimales = std::to_string(magnitud % 100);
  // A remainder below 10 needs its leading zero: 1205 cents are "12.05", not "12.5".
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

  // Stops at the first line that does not go before this row's key: either the row's own line or
  // the exact place where a new one keeps the list ordered.
  auto lugar = std::find_if(lineas.begin(), lineas.end(),
                            [&](const LineaTotales& l) { return !Antes(l, tipo, moneda); });
  if (lugar == lineas.end() || lugar->tipo != tipo || lugar->moneda != moneda) {
    LineaTotales nueva;
    nueva.tipo = tipo;
    nueva.moneda = moneda;
    // Inserting can move the vector's storage, so the iterator is taken again here, and the
    // reference to the line only afterwards.
    lugar = lineas.insert(lugar, std::move(nueva));
  }
  LineaTotales& linea = *lugar;
  ++linea.filas;

  std::string cotizacion;
  // The rate is read once and serves all the row's amounts.
  const bool conCotizacion = linea.EsExtranjera() && campoCotizacion_ >= 0 &&
                             Cotizacion(tabla.Value(fila, campoCotizacion_), cotizacion);
  if (linea.EsExtranjera() && !conCotizacion) linea.cotizacionCompleta = false;
  for (std::size_t i = 0; i < camposImporte_.size(); ++i) {
    if (camposImporte_[i] < 0) continue;
    std::int64_t centavos = 0;
    const double importe = Numero(tabla.Value(fila, camposImporte_[i]));
    if (!CentavosDeImporte(importe, centavos)) continue;
    linea.centavos[i] += centavos;
    if (!conCotizacion) continue;
    if (const std::optional<std::int64_t> pesos = EquivalenteEnPesos(centavos, cotizacion)) {
      linea.centavosPesos[i] += *pesos;
    } else {
      linea.cotizacionCompleta = false;
    }
  }
}

void TotalesFacturas::Actualizar(const DataSet& tabla) {
  // A row still being filled is included in RecordCount, so it is subtracted here.
  Actualizar(tabla, tabla.RecordCount() - (tabla.HasPendingRow() ? 1 : 0));
}

void TotalesFacturas::Actualizar(const DataSet& tabla, std::int64_t filas) {
  // Field positions are looked up on the first call and kept, even through a recount, so one
  // object must always be given tables with the same field layout.
  if (!camposBuscados_) {
    campoTipo_ = tabla.FindField("CBTETIPO");
    campoMoneda_ = tabla.FindField("MONID");
    campoCotizacion_ = tabla.FindField("MONCOTIZ");
    for (std::size_t i = 0; i < camposImporte_.size(); ++i)
      camposImporte_[i] = tabla.FindField(LineaTotales::kCampos[i]);
    camposBuscados_ = true;
  }
  filas = std::max<std::int64_t>(filas, 0);
  // Only a smaller count triggers a recount. After 100 rows, a call with 130 reads rows 100 to
  // 129, while a call with 40 clears the lines and reads 0 to 39; rows changed in place under an
  // equal count go unnoticed.
  if (filas < contadas_) {
    contadas_ = 0;
    lineas_.clear();
  }
  for (; contadas_ < filas; ++contadas_) Sumar(lineas_, tabla, contadas_);
  filas_ = filas;
}

}  // namespace ocelar
