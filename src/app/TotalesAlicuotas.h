#pragma once
// The VAT totals under the grid: per currency, the taxable amount and the VAT of each rate (from ALICUOTAS),
// and a net line of the vouchers (from FACTURAS): invoices, debit notes and the other types added, credit
// notes taken away, as a VAT book counts them. A rate's amounts take the sign of their voucher too. Amounts
// are summed in cents, so the sums are exact.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar {

// -1 for AFIP's credit notes (Notas de Crédito A, B, C, E, M, the tickets' and the FCE MiPyME ones), else 1.
int SignoComprobante(std::int32_t tipo);

struct LineaAlicuota {
  std::string moneda;  // the voucher's MONID
  std::int32_t ivaId = 0;
  std::int64_t filas = 0;                          // rate rows counted
  std::int64_t centavosBase = 0, centavosIva = 0;  // signed sums
};

struct LineaNeto {
  std::string moneda;
  std::int64_t comprobantes = 0, notasCredito = 0;
  // Signed sums of IMPNETO, IMPIVA and IMPTOTAL, in cents.
  std::int64_t centavosNeto = 0, centavosIva = 0, centavosTotal = 0;
};

class TotalesAlicuotas {
 public:
  // Brings the totals in line with both tables (rows only appended; a table that shrank is counted again).
  // Posted rows only: the loader posts a voucher before its rates.
  void Actualizar(const DataSet& facturas, const DataSet& alicuotas);

  // By currency (pesos first), then rate code.
  const std::vector<LineaAlicuota>& Alicuotas() const noexcept { return alicuotas_; }
  // By currency, pesos first.
  const std::vector<LineaNeto>& Netos() const noexcept { return netos_; }

 private:
  using Clave = std::tuple<std::int32_t, std::int32_t, std::int64_t>;  // type, point of sale, number
  void Reiniciar();

  std::int64_t facturasContadas_ = 0, alicuotasContadas_ = 0;
  std::map<Clave, std::string> monedas_;  // each voucher's currency
  std::vector<LineaAlicuota> alicuotas_;
  std::vector<LineaNeto> netos_;
};

}  // namespace ocelar
