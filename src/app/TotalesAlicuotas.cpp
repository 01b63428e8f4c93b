/*
 * Adds up voucher and VAT-rate rows into per-currency lines, in whole cents. Each update reads
 * just the rows posted since the last one: vouchers first, recording each one's currency under its
 * type, point of sale and number, then rates, which look their currency up by that key. Both
 * result lists stay sorted because new lines are inserted in place. The row counters, the currency
 * map and the lists describe the same rows, so they must be reset together.
 */
#include "app/TotalesAlicuotas.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "app/TotalesFacturas.h"

namespace ocelar {
namespace {

// Below 2^53, about 9.007e15, so whole cents up to here are exact in a double.
constexpr double kMaximoCentavos = 9.0e15;

// A field that is not in the table has a negative index and reads as 0, as does a value that is
// not a number; a double loses its fraction.
std::int64_t Entero(const DataSet& t, std::int64_t fila, int campo) {
  if (campo < 0) return 0;
  const FieldValue v = t.Value(fila, campo);
  if (const auto* e = std::get_if<std::int64_t>(&v)) return *e;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return 0;
}

std::int64_t Centavos(const DataSet& t, std::int64_t fila, int campo) {
  if (campo < 0) return 0;
  const FieldValue v = t.Value(fila, campo);
  double importe = 0;
  if (const auto* e = std::get_if<std::int64_t>(&v)) {
    importe = static_cast<double>(*e);
  } else if (const auto* d = std::get_if<double>(&v)) {
    importe = *d;
  }
  // Rounding matters: 0.29 * 100 gives 28.999999999999996 in a double, which llround turns into 29
  // where a cast would give 28. A non-finite or oversized amount adds 0, though its row is still
  // counted.
  const double escalado = importe * 100.0;
  if (!std::isfinite(escalado) || std::fabs(escalado) > kMaximoCentavos) return 0;
  return std::llround(escalado);
}

std::string Moneda(const DataSet& t, std::int64_t fila, int campo) {
  if (campo < 0) return {};
  const FieldValue v = t.Value(fila, campo);
  const auto* s = std::get_if<std::string>(&v);
  return s != nullptr ? *s : std::string();
}

// Pesos first, then the codes in order.
bool MonedaAntes(const std::string& a, const std::string& b) {
  const bool pa = a == kMonedaPesos, pb = b == kMonedaPesos;
  if (pa != pb) return pa;
  return a < b;
}

}  // namespace

int SignoComprobante(std::int32_t tipo) {
  switch (tipo) {
    case 3:    // Nota de Crédito A
    case 8:    // Nota de Crédito B
    case 13:   // Nota de Crédito C
    case 21:   // Nota de Crédito E
    case 53:   // Nota de Crédito M
    case 110:  // Tique Nota de Crédito
    case 112:  // Tique Nota de Crédito A
    case 113:  // Tique Nota de Crédito B
    case 114:  // Tique Nota de Crédito C
    case 119:  // Tique Nota de Crédito M
    case 203:  // Nota de Crédito electrónica MiPyMEs (FCE) A
    case 208:  // ... B
    case 213:  // ... C
      return -1;
    default:
      return 1;
  }
}

void TotalesAlicuotas::Reiniciar() {
  facturasContadas_ = alicuotasContadas_ = 0;
  monedas_.clear();
  alicuotas_.clear();
  netos_.clear();
}

void TotalesAlicuotas::Actualizar(const DataSet& facturas, const DataSet& alicuotas) {
  // A pending row is the last one and is left for a later call: 5 records with one pending give 4.
  const auto posteadas = [](const DataSet& t) {
    const std::int64_t n = std::max<std::int64_t>(t.RecordCount(), 0);
    return t.HasPendingRow() && n > 0 ? n - 1 : n;
  };
  const std::int64_t nf = posteadas(facturas), na = posteadas(alicuotas);
  // Rates take their currency from the vouchers, so if either table shrank both are counted again
  // from row 0.
  if (nf < facturasContadas_ || na < alicuotasContadas_) Reiniciar();

  const int fTipo = facturas.FindField("CBTETIPO"), fPto = facturas.FindField("PTOVTA");
  const int fNro = facturas.FindField("CBTEDESDE"), fMon = facturas.FindField("MONID");
  const int fNeto = facturas.FindField("IMPNETO"), fIva = facturas.FindField("IMPIVA");
  const int fTotal = facturas.FindField("IMPTOTAL");
  for (; facturasContadas_ < nf; ++facturasContadas_) {
    const std::int64_t f = facturasContadas_;
    const auto tipo = static_cast<std::int32_t>(Entero(facturas, f, fTipo));
    const std::string moneda = Moneda(facturas, f, fMon);
    monedas_[{tipo, static_cast<std::int32_t>(Entero(facturas, f, fPto)), Entero(facturas, f, fNro)}] =
        moneda;
    // Finds the first line not ordered before this currency; when it is another currency's, or the
    // end, the new line goes in at that spot and the order holds.
    auto it = std::find_if(netos_.begin(), netos_.end(),
                           [&](const LineaNeto& l) { return !MonedaAntes(l.moneda, moneda); });
    if (it == netos_.end() || it->moneda != moneda) it = netos_.insert(it, LineaNeto{moneda, 0, 0, 0, 0, 0});
    const int signo = SignoComprobante(tipo);
    ++it->comprobantes;
    if (signo < 0) ++it->notasCredito;
    // A credit note of 121.00 adds -12100 to the total, while comprobantes still goes up by one.
    it->centavosNeto += signo * Centavos(facturas, f, fNeto);
    it->centavosIva += signo * Centavos(facturas, f, fIva);
    it->centavosTotal += signo * Centavos(facturas, f, fTotal);
  }

  const int aTipo = alicuotas.FindField("CBTETIPO"), aPto = alicuotas.FindField("PTOVTA");
  const int aNro = alicuotas.FindField("CBTENRO"), aId = alicuotas.FindField("IVAID");
  const int aBase = alicuotas.FindField("BASEIMP"), aImporte = alicuotas.FindField("IMPORTE");
  for (; alicuotasContadas_ < na; ++alicuotasContadas_) {
    const std::int64_t f = alicuotasContadas_;
    const auto tipo = static_cast<std::int32_t>(Entero(alicuotas, f, aTipo));
    const Clave clave{tipo, static_cast<std::int32_t>(Entero(alicuotas, f, aPto)),
                      Entero(alicuotas, f, aNro)};
    // Found only if the voucher was posted before this rate was read; otherwise the row goes to
    // the line with an empty currency.
    const auto m = monedas_.find(clave);
    const std::string moneda = m != monedas_.end() ? m->second : std::string();
    const auto id = static_cast<std::int32_t>(Entero(alicuotas, f, aId));
    auto it = std::find_if(alicuotas_.begin(), alicuotas_.end(), [&](const LineaAlicuota& l) {
      if (l.moneda != moneda) return !MonedaAntes(l.moneda, moneda);
      return l.ivaId >= id;
    });
    if (it == alicuotas_.end() || it->moneda != moneda || it->ivaId != id)
      it = alicuotas_.insert(it, LineaAlicuota{moneda, id, 0, 0, 0});
    const int signo = SignoComprobante(tipo);
    ++it->filas;
    it->centavosBase += signo * Centavos(alicuotas, f, aBase);
    it->centavosIva += signo * Centavos(alicuotas, f, aImporte);
  }
}

}  // namespace ocelar
