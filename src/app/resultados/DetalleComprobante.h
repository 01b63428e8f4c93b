#pragma once
// A voucher as WSFEv1 knows it, asked for again and laid out for a person: its elements with Spanish labels,
// and each of its lists (VAT rates, taxes, associated vouchers, optional data, buyers, activities,
// observations, the answer's events) as a table. What the grid's row does not show is here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/programa/Carpetas.h"
#include "app/sesion/LlamadaWsfev1.h"
#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class DataSet;
class FECompConsResponse;
class TokenCancelacion;

// What names a voucher at WSFEv1.
struct ClaveComprobante {
  std::int32_t tipo = 0;
  std::int32_t ptoVta = 0;
  std::int64_t numero = 0;

  bool operator==(const ClaveComprobante&) const = default;
};

// The voucher of a row of the local table (CBTETIPO, PTOVTA, CBTEDESDE); nothing when one of them is absent,
// not a whole number or outside its range.
std::optional<ClaveComprobante> ComprobanteDeFila(const DataSet& tabla, std::int64_t fila);

// One element of the voucher: its label and its value as shown.
struct CampoDetalle {
  std::string nombre;
  std::string valor;

  bool operator==(const CampoDetalle&) const = default;
};

// One list of the voucher: its title, its column headers and one row of texts per item.
struct TablaDetalle {
  std::string titulo;
  std::vector<std::string> columnas;
  std::vector<std::vector<std::string>> filas;
};

struct DetalleComprobante {
  std::string titulo;                // "Factura A 00001-00000007"
  std::vector<CampoDetalle> campos;  // the elements the answer carries, in the service's order
  std::vector<TablaDetalle> tablas;  // only the lists that hold an item

  // The value of the element labelled nombre; nothing when the answer did not carry it.
  std::optional<std::string> Campo(const std::string& nombre) const;
  // The list titled titulo; nullptr when the voucher has none.
  const TablaDetalle* Tabla(const std::string& titulo) const;
};

// The voucher laid out: amounts with two decimals, dates as dd/mm/aaaa, codes with their meaning where it is
// fixed (voucher, document and VAT-rate types, the receiver's VAT condition); eventos are the answer's Evt.
DetalleComprobante DescribirComprobante(const FECompConsResponse& comprobante,
                                        const std::vector<AvisoWsfev1>& eventos = {});

struct ResultadoDetalle {
  ResultadoHerramienta resultado;
  std::optional<DetalleComprobante> detalle;  // when Listo
};

// Asks WSFEv1 for the voucher (FECompConsultar) with the settings of carpetas.programa and the query's login
// and ticket rules, and lays it out. An answer that carries no voucher, or one for another type, point of
// sale or number, raises ProtocolError: it is never shown as this voucher's detail. Once cancelacion is set,
// the call in flight ends at once with CancelledError.
ResultadoDetalle ConsultarDetalle(const Carpetas& carpetas, std::int32_t tipo, std::int32_t ptoVta,
                                  std::int64_t numero,
                                  std::shared_ptr<TokenCancelacion> cancelacion = nullptr);

}  // namespace ocelar
