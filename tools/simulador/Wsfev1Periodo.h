#pragma once
// What the tests and benchmarks of queries by period need of the simulated WSFEv1: many vouchers of one type
// and point of sale at once, numbered in a row and dated in order, and a list of points of sale of their own.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "simulador/Simulador.h"
#include "simulador/Wsfev1Comprobante.h"
#include "simulador/Wsfev1Tablas.h"

namespace ocelar::sim {

// The vouchers of the series: CbteDesde = CbteHasta from serie.desde to serie.hasta, serie.porDia a day from
// serie.fechaInicial on, each with one VAT rate (21 %) on its net amount, in pesos, authorised with a CAE.
// Raises ocelar::Error for a date that is not yyyymmdd or a series without vouchers.
std::vector<Wsfev1Comprobante> ComprobantesDeSerie(const SerieComprobantes& serie);

// The ResultGet of FEParamGetPtosVenta with puntos, in their order.
void EscribirPuntosVenta(pugi::xml_node resultado, const std::vector<Wsfev1PuntoVenta>& puntos);

// yyyymmdd plus dias (0 or more).
std::string SumarDias(const std::string& fecha, long dias);

}  // namespace ocelar::sim
