#pragma once
// One voucher as the simulated WSFEv1 keeps it: the elements of FECompConsResponse. It is read from a seed
// (JSON) or from a detail of an authorisation request, and written as the ResultGet of FECompConsultar.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <pugixml.hpp>

#include "simulador/Wsfev1Escritor.h"

namespace ocelar::sim {

class Wsfev1Lector;

struct Wsfev1Comprobante {
  struct Asociado {
    std::int32_t Tipo = 0;
    std::int32_t PtoVta = 0;
    std::int64_t Nro = 0;
    std::optional<std::string> Cuit, CbteFch;
  };
  struct Tributo {
    std::int16_t Id = 0;
    std::optional<std::string> Desc;
    double BaseImp = 0, Alic = 0, Importe = 0;
  };
  struct Alicuota {
    std::int32_t Id = 0;
    double BaseImp = 0, Importe = 0;
  };
  struct Opcional {
    std::optional<std::string> Id, Valor;
  };
  struct Comprador {
    std::int32_t DocTipo = 0;
    std::int64_t DocNro = 0;
    double Porcentaje = 0;
  };
  struct Periodo {
    std::optional<std::string> FchDesde, FchHasta;
  };

  std::int32_t Concepto = 0;
  std::int32_t DocTipo = 0;
  std::int64_t DocNro = 0;
  std::int64_t CbteDesde = 0;
  std::int64_t CbteHasta = 0;
  std::optional<std::string> CbteFch;
  double ImpTotal = 0, ImpTotConc = 0, ImpNeto = 0, ImpOpEx = 0, ImpTrib = 0, ImpIVA = 0;
  std::optional<std::string> FchServDesde, FchServHasta, FchVtoPago, MonId;
  double MonCotiz = 0;
  std::optional<std::string> CanMisMonExt;
  std::optional<std::int32_t> CondicionIVAReceptorId;
  std::optional<std::vector<Asociado>> CbtesAsoc;
  std::optional<std::vector<Tributo>> Tributos;
  std::optional<std::vector<Alicuota>> Iva;
  std::optional<std::vector<Opcional>> Opcionales;
  std::optional<std::vector<Comprador>> Compradores;
  std::optional<Periodo> PeriodoAsoc;
  std::optional<std::vector<std::int64_t>> Actividades;  // their Id
  std::optional<std::string> Resultado, CodAutorizacion, EmisionTipo, FchVto, FchProceso;
  std::optional<std::vector<Wsfev1Aviso>> Observaciones;
  std::int32_t PtoVta = 0;
  std::int32_t CbteTipo = 0;

  // From one JSON object with the element names above (see tools/simulador/README.md). CbteTipo, PtoVta and
  // CbteDesde are required; CbteHasta defaults to CbteDesde and MonCotiz to 1; other absent elements stay
  // absent or 0. Raises ocelar::Error naming the member for an unknown member or a value of the wrong kind.
  static Wsfev1Comprobante DesdeJson(const nlohmann::json& objeto);
  // From the elements of an FEDetRequest (FECAEDetRequest, FECAEADetRequest) in a request, the newer ones
  // included.
  static Wsfev1Comprobante DesdeDetalle(const Wsfev1Lector& lector, pugi::xml_node detalle);

  // Appends the elements of FECompConsResponse to resultGet in schema order, the optional ones (the newer
  // ones included) only when present. With nuevos, the newer elements the voucher lacks are made up
  // (CanMisMonExt, CondicionIVAReceptorId, Compradores, PeriodoAsoc, Actividades, and Cuit (cuitEmisor) and
  // CbteFch in each CbteAsoc), as the live service fills them for vouchers older than they are.
  void EscribirResultGet(pugi::xml_node resultGet, bool nuevos, std::int64_t cuitEmisor) const;
};

}  // namespace ocelar::sim
