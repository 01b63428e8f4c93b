#pragma once
// A seeded voucher with every list and every newer element filled, for the tests of the voucher's detail:
// Factura A (1) number 7 of point of sale 2, a credit note's worth of associations, two VAT rates, a tax,
// optional data, two buyers, an activity and an observation.
#include <string>

namespace ocelar::test {

inline std::string ComprobanteCompleto() {
  return R"({"CbteTipo": 1, "PtoVta": 2, "CbteDesde": 7, "CbteHasta": 7, "Concepto": 3, "DocTipo": 80,
    "DocNro": 30712345678, "CbteFch": "20250115", "ImpTotal": 1335.50, "ImpTotConc": 10, "ImpNeto": 1100,
    "ImpOpEx": 0, "ImpTrib": 15.5, "ImpIVA": 210, "FchServDesde": "20250101", "FchServHasta": "20250131",
    "FchVtoPago": "20250210", "MonId": "DOL", "MonCotiz": 1045.25, "CanMisMonExt": "S",
    "CondicionIVAReceptorId": 1,
    "CbtesAsoc": [{"Tipo": 1, "PtoVta": 2, "Nro": 5, "Cuit": "20111111112", "CbteFch": "20250110"}],
    "Tributos": [{"Id": 7, "Desc": "Percepción IIBB <b>CABA</b>", "BaseImp": 1000, "Alic": 1.55,
                  "Importe": 15.5}],
    "Iva": [{"Id": 5, "BaseImp": 1000, "Importe": 210}, {"Id": 3, "BaseImp": 100, "Importe": 0}],
    "Opcionales": [{"Id": "2101", "Valor": "0150000000000000000012"}],
    "Compradores": [{"DocTipo": 80, "DocNro": 30712345678, "Porcentaje": 60},
                    {"DocTipo": 96, "DocNro": 23456789, "Porcentaje": 40}],
    "PeriodoAsoc": {"FchDesde": "20241201", "FchHasta": "20241231"},
    "Actividades": [{"Id": 620100}],
    "Resultado": "A", "CodAutorizacion": "75031234567890", "EmisionTipo": "CAE", "FchVto": "20250125",
    "FchProceso": "20250115103000",
    "Observaciones": [{"Code": 10217,
                       "Msg": "El credito fiscal discriminado en el comprobante puede no ser computable"}]})";
}

}  // namespace ocelar::test
