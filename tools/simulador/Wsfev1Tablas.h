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

// The receiver's VAT condition (RG 5616) and the voucher classes it suits, as "A/M/C".
struct Wsfev1CondicionIva {
  std::int32_t Id = 0;
  std::string Desc, Cmp_Clase;
};

// An activity of the taxpayer in AFIP's register (its code of the activities nomenclature).
struct Wsfev1Actividad {
  std::int64_t Id = 0;
  std::int16_t Orden = 0;
  std::string Desc;
};

struct Wsfev1Pais {
  std::int16_t Id = 0;
  std::string Desc;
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
const std::vector<Wsfev1CondicionIva>& TablaCondicionesIva();
const std::vector<Wsfev1Actividad>& TablaActividades();
const std::vector<Wsfev1Pais>& TablaPaises();

// True when the condition suits the class ("A/M/C" suits A, M, C); empty suits all, a longer text none.
bool CondicionSirveA(const Wsfev1CondicionIva& condicion, std::string_view clase);

// True when the VAT condition is one of the table.
bool CondicionDeLaTabla(std::int32_t condicion);
// True when the VAT condition is one of the table and suits the voucher class ('A', 'B', 'C', 'M'); a type
// without class ('\0') takes every condition of the table.
bool CondicionValidaPara(std::int32_t condicion, char clase);

// The exchange rate of a currency of the table (PES is 1); nullopt for a code the table does not hold.
std::optional<double> CotizacionDe(std::string_view monId);

// True for a voucher type of the table.
bool EsTipoCbte(std::int32_t tipo);
// True for a debit or credit note (of any class, FCE included).
bool EsNota(std::int32_t tipo);
// True for an FCE invoice (201, 206, 211), not its notes.
bool EsFacturaFce(std::int32_t tipo);
// The point of sale of the table with that number; nullptr when it is not listed.
const Wsfev1PuntoVenta* PuntoVenta(std::int32_t nro);
// True for eleven digits whose last is the CUIT check digit of the other ten (modulo 11); the simulator's
// picture of a CUIT in AFIP's registry.
bool CuitRegistrada(std::int64_t cuit);
// The class of a voucher type: 'A', 'B', 'C' or 'M'; '\0' for the types without class (receipts of other
// regimes and the like).
char ClaseDe(std::int32_t tipo);

}  // namespace ocelar::sim
