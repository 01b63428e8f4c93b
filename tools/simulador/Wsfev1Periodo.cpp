/*
 * Generates voucher series as plain data and writes lists of points of sale as XML.
 * ComprobantesDeSerie uses SumarDias first to check the starting date, then to date each voucher
 * and its expiry. No state is kept, so equal series give equal vouchers.
 */
#include "simulador/Wsfev1Periodo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Errors.h"
#include "simulador/Wsfev1Escritor.h"

namespace ocelar::sim {

void EscribirPuntosVenta(pugi::xml_node resultado, const std::vector<Wsfev1PuntoVenta>& puntos) {
  // Written even when puntos is empty, which leaves an empty ResultGet.
  auto lista = AgregarElemento(resultado, "ResultGet");
  for (const auto& pv : puntos) {
    auto e = AgregarElemento(lista, "PtoVenta");
    AgregarEntero(e, "Nro", pv.Nro);
    AgregarTexto(e, "EmisionTipo", pv.EmisionTipo);
    AgregarTexto(e, "Bloqueado", pv.Bloqueado);
    AgregarTexto(e, "FchBaja", pv.FchBaja);
  }
}

std::string SumarDias(const std::string& fecha, long dias) {
  using namespace std::chrono;
  int anio = 0;
  unsigned mes = 0, dia = 0;
  // The length is checked apart because sscanf accepts shorter fields: "2025011" would read as day
  // 1.
  if (fecha.size() != 8 || std::sscanf(fecha.c_str(), "%4d%2u%2u", &anio, &mes, &dia) != 3)
    throw Error("serie de comprobantes: fecha que no es AAAAMMDD: " + fecha);
  const year_month_day inicio{year{anio}, month{mes}, day{dia}};
  if (!inicio.ok()) throw Error("serie de comprobantes: fecha inexistente: " + fecha);
  // Counting in sys_days carries over month ends: 20250130 plus 3 gives 20250202.
  const year_month_day fin{sys_days{inicio} + days{dias}};
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d%02u%02u", static_cast<int>(fin.year()),
                static_cast<unsigned>(fin.month()), static_cast<unsigned>(fin.day()));
  return texto;
}

std::vector<Wsfev1Comprobante> ComprobantesDeSerie(const SerieComprobantes& serie) {
  if (serie.desde < 1 || serie.hasta < serie.desde || serie.porDia < 1)
    throw Error("serie de comprobantes: sin comprobantes (desde, hasta o por día)");
  (void)SumarDias(serie.fechaInicial, 0);
  std::vector<Wsfev1Comprobante> comprobantes;
  comprobantes.reserve(static_cast<std::size_t>(serie.hasta - serie.desde + 1));
  for (std::int64_t n = serie.desde; n <= serie.hasta; ++n) {
    Wsfev1Comprobante c;
    c.CbteTipo = serie.tipo;
    c.PtoVta = serie.ptoVta;
    c.CbteDesde = n;
    c.CbteHasta = n;
    c.Concepto = 1;
    c.DocTipo = 80;
    c.DocNro = 30712345678;
    // Integer division keeps dates in order: with desde 1 and porDia 3, vouchers 1 to 3 fall on
    // the first day and 4 on the next.
    c.CbteFch = SumarDias(serie.fechaInicial, static_cast<long>((n - serie.desde) / serie.porDia));
    // Net amounts that differ by voucher, in whole cents, and their 21 % rounded to the cent.
    const double neto = static_cast<double>(1000 + n % 997) + 0.5;
    // neto times 21 is already the tax in cents: 1001.5 gives 21031.5, rounded to 21032, so
    // 210.32.
    const double iva = std::round(neto * 21.0) / 100.0;
    c.ImpNeto = neto;
    c.ImpIVA = iva;
    c.ImpTotal = std::round((neto + iva) * 100.0) / 100.0;
    c.MonId = "PES";
    c.MonCotiz = 1;
    c.Iva = std::vector<Wsfev1Comprobante::Alicuota>{{5, neto, iva}};
    c.Resultado = "A";
    // The tail runs from 1000 to 9999, so the code keeps fourteen digits but repeats after 9000
    // vouchers.
    c.CodAutorizacion = "7401234567" + std::to_string(1000 + n % 9000);
    c.EmisionTipo = serie.emisionTipo;
    c.FchVto = SumarDias(*c.CbteFch, 10);
    c.FchProceso = *c.CbteFch + "120000";
    comprobantes.push_back(std::move(c));
  }
  return comprobantes;
}

}  // namespace ocelar::sim
