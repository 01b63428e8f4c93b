#pragma once
// The parameter tables of the simulated WSFEv1, with the codes and descriptions of the live service.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ocelar::sim {

// One entry of a parameter table (TributoTipo, Moneda, IvaTipo, OpcionalTipo, ConceptoTipo, CbteTipo,
// DocTipo). The service writes "NULL" for an entry still in force.
struct Wsfev1Parametro {
  std::string Id, Desc, FchDesde, FchHasta;
};

struct Wsfev1PuntoVenta {
  std::int32_t Nro = 0;
  std::string EmisionTipo, Bloqueado, FchBaja;
};

// The tables, each in the service's order.
const std::vector<Wsfev1Parametro>& TablaTiposCbte();
const std::vector<Wsfev1Parametro>& TablaTiposDoc();
const std::vector<Wsfev1Parametro>& TablaTiposMonedas();
const std::vector<Wsfev1Parametro>& TablaTiposIva();
const std::vector<Wsfev1Parametro>& TablaTiposConcepto();
const std::vector<Wsfev1Parametro>& TablaTiposTributos();
const std::vector<Wsfev1Parametro>& TablaTiposOpcional();
const std::vector<Wsfev1PuntoVenta>& TablaPuntosVenta();

// The exchange rate of a currency of the table (PES is 1); nullopt for a code the table does not hold.
std::optional<double> CotizacionDe(std::string_view monId);

// True for a voucher type of the table.
bool EsTipoCbte(std::int32_t tipo);
// The class of a voucher type: 'A', 'B', 'C' or 'M'; '\0' for the types without class (receipts of other
// regimes and the like).
char ClaseDe(std::int32_t tipo);

}  // namespace ocelar::sim
