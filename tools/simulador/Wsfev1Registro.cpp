/*
 * Keeps the simulated service's vouchers, CAEAs and reports of no movement in memory, and decides
 * which new vouchers are accepted. Vouchers come in unchecked through Sembrar or judged through
 * Autorizar, which hands each one to Decidir; both feed the same series, so seeded vouchers set
 * the next number. CAEAs granted by SolicitarCaea are later looked up when vouchers or reports
 * cite them. The public methods take the mutex and return copies, while Decidir and CaeaPorCodigo
 * rely on the lock their caller already holds.
 */
#include "simulador/Wsfev1Registro.h"

#include <algorithm>
#include <cmath>

#include "simulador/Wsfev1Codigos.h"
#include "simulador/Wsfev1Tablas.h"

namespace ocelar::sim {
namespace {

using namespace std::chrono;

using namespace codigos;

// Amounts are compared to the cent, as the service rounds them.
bool Distintos(double a, double b) { return std::fabs(a - b) > 0.01 + 1e-9; }

// A fixed hash, so the same text gives the same CAEA in every run, which std::hash doesn't
// promise. The multiplication wraps at 64 bits by design, and the cast keeps the result
// independent of whether char is signed.
std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// Applies no rule: numbers may leave gaps, and a voucher with the same type, point of sale and
// CbteDesde replaces the earlier one.
void Wsfev1Registro::Sembrar(Wsfev1Comprobante c) {
  std::lock_guard lock(mutex_);
  const auto desde = c.CbteDesde;
  comprobantes_[{c.CbteTipo, c.PtoVta}][desde] = std::move(c);
}

std::optional<Wsfev1Comprobante> Wsfev1Registro::Buscar(std::int32_t cbteTipo, std::int32_t ptoVta,
                                                        std::int64_t numero) const {
  std::lock_guard lock(mutex_);
  const auto serie = comprobantes_.find({cbteTipo, ptoVta});
  if (serie == comprobantes_.end()) return std::nullopt;
  // Vouchers are keyed by CbteDesde but may span a range, so the candidate is the last one that
  // starts at or before numero. With 1 to 1 and 5 to 9 stored, 7 finds the second, while 3 steps
  // back to the first and fails the range check.
  auto it = serie->second.upper_bound(numero);
  // Also covers an empty series, which Decidir leaves behind when it rejects the first voucher of
  // a type and point of sale.
  if (it == serie->second.begin()) return std::nullopt;
  --it;
  if (numero > std::max(it->second.CbteHasta, it->second.CbteDesde)) return std::nullopt;
  return it->second;
}

std::int64_t Wsfev1Registro::Ultimo(std::int32_t cbteTipo, std::int32_t ptoVta) const {
  std::lock_guard lock(mutex_);
  const auto serie = comprobantes_.find({cbteTipo, ptoVta});
  if (serie == comprobantes_.end()) return 0;
  std::int64_t ultimo = 0;
  // Looks at every end instead of the last key, since seeded ranges may overlap: with 5 to 20 and
  // 7 to 7 the answer is 20.
  for (const auto& [desde, c] : serie->second) ultimo = std::max({ultimo, desde, c.CbteHasta});
  return ultimo;
}

std::vector<Wsfev1Registro::Resolucion> Wsfev1Registro::Autorizar(
    std::int32_t cbteTipo, std::int32_t ptoVta, const std::vector<Wsfev1Comprobante>& detalles,
    bool anticipados, Reloj::time_point ahora) {
  // One lock spans the whole batch, so no other request can take a number, or change the rules,
  // between two of its vouchers.
  std::lock_guard lock(mutex_);
  std::vector<Resolucion> r;
  r.reserve(detalles.size());
  // Order matters: an accepted voucher is stored before the next is judged. After 10, a batch of
  // 11 and 12 passes, but if 11 is rejected, 12 is no longer the next number and is rejected too.
  for (const auto& d : detalles) r.push_back(Decidir(cbteTipo, ptoVta, d, anticipados, ahora));
  return r;
}

// Gathers every objection instead of stopping at the first, and stores the voucher only when
// nothing rejects it. The caller must hold the mutex.
Wsfev1Registro::Resolucion Wsfev1Registro::Decidir(std::int32_t cbteTipo, std::int32_t ptoVta,
                                                   const Wsfev1Comprobante& d, bool anticipado,
                                                   Reloj::time_point ahora) {
  Resolucion r;
  const auto hoy = DiaArgentina(ahora);
  const bool afip = reglas_ == Reglas::Afip;
  // A voucher without a date takes the current Argentine day, and that date is both returned and
  // stored.
  r.cbteFch = d.CbteFch && !d.CbteFch->empty() ? *d.CbteFch : AAAAMMDD(hoy);
  const auto fecha = LeerAAAAMMDD(r.cbteFch);
  if (!fecha) r.observaciones.push_back(kFechaInvalida);

  // The last voucher of the series, by number, and its date.
  auto& serie = comprobantes_[{cbteTipo, ptoVta}];
  std::int64_t ultimo = 0;
  std::optional<sys_days> fechaUltimo;
  for (const auto& [desde, c] : serie) {
    const auto hasta = std::max(desde, c.CbteHasta);
    // fechaUltimo must come from the voucher with the highest end, so both are updated together;
    // an unreadable date there clears it and turns off the date comparison.
    if (hasta >= ultimo) {
      ultimo = hasta;
      fechaUltimo = c.CbteFch ? LeerAAAAMMDD(*c.CbteFch) : std::nullopt;
    }
  }
  // The same date as the last voucher is allowed; only an earlier one is refused.
  if (d.CbteDesde != ultimo + 1 || (fecha && fechaUltimo && *fecha < *fechaUltimo)) {
    r.observaciones.push_back(kNoEsElProximo);
  }
  // A CAE voucher is dated around the day of the request: 5 days either side for products, 10 for services.
  // A CAEA voucher is checked against its CAEA's fortnight instead (below).
  if (afip && !anticipado && fecha && d.Concepto >= 1 && d.Concepto <= 3) {
    // Both ends are included: on 20250310, products may be dated from 20250305 to 20250315.
    const days margen{d.Concepto == 1 ? 5 : 10};
    if (*fecha < hoy - margen || *fecha > hoy + margen)
      r.observaciones.push_back({kFueraDeRangoFecha.Code, RangoFecha(d.Concepto)});
  }
  const char clase = ClaseDe(cbteTipo);
  const bool lote = (clase == 'B' || clase == 'C') && d.DocTipo == 99;
  if (lote ? d.CbteHasta < d.CbteDesde : d.CbteHasta != d.CbteDesde) r.observaciones.push_back(kRango);
  if (d.Concepto < 1 || d.Concepto > 3) r.observaciones.push_back(kConcepto);
  if (afip) {
    if ((clase == 'A' || clase == 'M') && d.DocTipo != 80) r.observaciones.push_back(kDocTipoClaseA);
    if (d.DocTipo == 80 && !CuitRegistrada(d.DocNro))
      r.observaciones.push_back({kDocNroNoRegistrado.Code, PadronDocNro(clase, d.DocNro)});
    if (d.Concepto == 2 || d.Concepto == 3) {
      const auto esFecha = [](const std::optional<std::string>& t) { return t && LeerAAAAMMDD(*t); };
      if (!esFecha(d.FchServDesde)) r.observaciones.push_back(kFchServDesde);
      if (!esFecha(d.FchServHasta)) r.observaciones.push_back(kFchServHasta);
      if (!esFecha(d.FchVtoPago)) r.observaciones.push_back(kFchVtoPago);
    }
    if (d.MonId.value_or("PES") == "PES" && Distintos(d.MonCotiz, 1))
      r.observaciones.push_back(kMonCotizPesos);
  }
  // The tolerance in Distintos is one cent plus a sliver for binary rounding: 100.01 against
  // 100.00 passes, 100.02 doesn't.
  if (Distintos(d.ImpTotal, d.ImpTotConc + d.ImpNeto + d.ImpOpEx + d.ImpTrib + d.ImpIVA)) {
    r.observaciones.push_back(kTotal);
  }
  if (d.Tributos) {
    double suma = 0;
    for (const auto& t : *d.Tributos) suma += t.Importe;
    if (Distintos(suma, d.ImpTrib)) r.observaciones.push_back(kSumaTributos);
  }
  if (d.Iva) {
    double suma = 0;
    for (const auto& a : *d.Iva) suma += a.Importe;
    if (Distintos(suma, d.ImpIVA)) r.observaciones.push_back(kSumaIva);
  }
  if (afip) {
    const bool conIva = d.Iva && !d.Iva->empty();
    if (clase == 'C' && conIva) r.observaciones.push_back(kIvaEnClaseC);
    if (clase != 'C' && clase != '\0' && d.ImpNeto > 0 && !conIva) r.observaciones.push_back(kIvaObligatorio);
    // Either a non-empty CbtesAsoc or the mere presence of PeriodoAsoc is enough.
    if (EsNota(cbteTipo) && !(d.CbtesAsoc && !d.CbtesAsoc->empty()) && !d.PeriodoAsoc)
      r.observaciones.push_back(kNotaSinAsociado);
    if (EsFacturaFce(cbteTipo)) {
      if (!d.FchVtoPago || !LeerAAAAMMDD(*d.FchVtoPago)) r.observaciones.push_back(kFceVtoPago);
      const Wsfev1Comprobante::Opcional* cbu = nullptr;
      if (d.Opcionales) {
        for (const auto& o : *d.Opcionales) {
          // There is no break, so when the optional is repeated the last one is judged.
          if (o.Id.value_or("") == "2101") cbu = &o;
        }
      }
      const auto cbuValido = [](const std::string& v) {
        return v.size() == 22 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
      };
      if (cbu == nullptr) {
        r.observaciones.push_back(kFceSinCbu);
      } else if (!cbuValido(cbu->Valor.value_or(""))) {
        r.observaciones.push_back(kFceCbuInvalido);
      }
    }
  }
  // Points into caeas_, which can't change while the lock is held. An unknown code adds an
  // observation, so the pointer is never null once an anticipated voucher is approved.
  const Caea* caea = nullptr;
  if (anticipado) {
    caea = CaeaPorCodigo(d.CodAutorizacion.value_or(""));
    if (caea == nullptr) {
      r.observaciones.push_back(kCaeaDesconocido);
    } else if (fecha &&
               (*fecha < *LeerAAAAMMDD(caea->fchVigDesde) || *fecha > *LeerAAAAMMDD(caea->fchVigHasta))) {
      r.observaciones.push_back(kFueraDeVigencia);
    }
  }
  // RG 5616: rejected today; at the first stage only observed, the voucher accepted all the same. The first
  // stage observed a voucher sent without a condition as one whose value is not valid.
  const bool observacion = etapaRG5616_ == EtapaRG5616::Observacion;
  // Kept apart from the observations because, at the observation stage, it must not count as a
  // rejection.
  std::optional<Wsfev1Aviso> condicion;
  if (!d.CondicionIVAReceptorId) {
    condicion = observacion ? kCondicionIvaInvalida : kSinCondicionIva;
  } else if (!CondicionDeLaTabla(*d.CondicionIVAReceptorId)) {
    condicion = kCondicionIvaInvalida;
  } else if (!CondicionValidaPara(*d.CondicionIVAReceptorId, clase)) {
    condicion = kCondicionIvaClase;
  }
  if (condicion && !observacion) r.observaciones.push_back(*condicion);
  // Whatever is in the list at this point rejects the voucher; the condition added on the next
  // line only accompanies an accepted one.
  if (!r.observaciones.empty()) return r;
  if (condicion) r.observaciones.push_back(*condicion);

  // From here fecha is known to hold a value, since an unreadable date would already have
  // returned.
  r.aprobado = true;
  Wsfev1Comprobante guardado = d;
  guardado.CbteTipo = cbteTipo;
  guardado.PtoVta = ptoVta;
  guardado.CbteFch = r.cbteFch;
  guardado.Resultado = "A";
  guardado.FchProceso = AAAAMMDDHHMMSS(ahora);
  // What was observed on an accepted voucher stays with it, as the voucher query shows.
  if (r.observaciones.empty()) {
    guardado.Observaciones.reset();
  } else {
    guardado.Observaciones = r.observaciones;
  }
  if (anticipado) {
    guardado.EmisionTipo = "CAEA";
    guardado.FchVto = caea->fchVigHasta;
  } else {
    // CAEs look like the live ones: fourteen digits, growing with each grant.
    r.cae = std::to_string(74123000000000 + ++caesOtorgados_);
    r.caeFchVto = AAAAMMDD(*fecha + days{10});
    guardado.CodAutorizacion = r.cae;
    guardado.EmisionTipo = "CAE";
    guardado.FchVto = r.caeFchVto;
  }
  // Storing it under its first number is what makes the following voucher of the batch the next in
  // line.
  serie[guardado.CbteDesde] = std::move(guardado);
  return r;
}

void Wsfev1Registro::FijarEtapaRG5616(EtapaRG5616 etapa) {
  std::lock_guard lock(mutex_);
  etapaRG5616_ = etapa;
}

// Switches only the checks that Decidir guards with afip and the request window of SolicitarCaea;
// numbering, ranges, concept, sums, CAEA validity and the IVA condition apply under any rules.
void Wsfev1Registro::FijarReglas(Reglas reglas) {
  std::lock_guard lock(mutex_);
  reglas_ = reglas;
}

std::optional<Wsfev1Registro::Caea> Wsfev1Registro::SolicitarCaea(std::int32_t periodo, std::int16_t orden,
                                                                  Reloj::time_point ahora) {
  std::lock_guard lock(mutex_);
  const auto it = caeas_.find({periodo, orden});
  // A fortnight already granted is answered with the same CAEA before the window is checked, so
  // asking again later still works and keeps the first process date.
  if (it != caeas_.end()) return it->second;

  // Splits yyyymm: 202502 gives year 2025 and month 2. Nothing here checks the month, so periodo
  // must arrive valid.
  const year_month mes{year{periodo / 100}, month{static_cast<unsigned>(periodo % 100)}};
  // Any orden other than 1 is taken as the second half: 202502 with 2 runs from 20250216 to
  // 20250228.
  const sys_days desde = orden == 1 ? sys_days{mes / 1} : sys_days{mes / 16};
  const sys_days hasta = orden == 1 ? sys_days{mes / 15} : sys_days{mes / last};
  // A CAEA is asked for in the five calendar days before its fortnight starts.
  const auto hoy = DiaArgentina(ahora);
  // The starting day itself is too late: for a fortnight starting on 20250216, requests pass from
  // 20250211 to 20250215.
  if (reglas_ == Reglas::Afip && (hoy < desde - days{5} || hoy >= desde)) return std::nullopt;

  Caea c;
  c.periodo = periodo;
  c.orden = orden;
  // Fourteen digits that depend only on the taxpayer, the period and the fortnight.
  const auto semilla =
      Fnv1a(std::to_string(cuit_) + "/" + std::to_string(periodo) + "/" + std::to_string(orden));
  // The remainder is shifted by 100000 so that the tail always has six digits; with the leading 3,
  // a six-digit period and a one-digit orden, that makes fourteen.
  const auto cola = std::to_string(100000 + semilla % 900000);
  c.codigo = "3" + std::to_string(periodo) + std::to_string(orden) + cola;
  c.fchVigDesde = AAAAMMDD(desde);
  c.fchVigHasta = AAAAMMDD(hasta);
  c.fchTopeInf = AAAAMMDD(hasta + days{8});
  c.fchProceso = AAAAMMDD(DiaArgentina(ahora));
  return caeas_.emplace(std::make_tuple(periodo, orden), c).first->second;
}

std::optional<Wsfev1Registro::Caea> Wsfev1Registro::ConsultarCaea(std::int32_t periodo,
                                                                  std::int16_t orden) const {
  std::lock_guard lock(mutex_);
  const auto it = caeas_.find({periodo, orden});
  if (it == caeas_.end()) return std::nullopt;
  return it->second;
}

// The returned pointer is only good while the caller holds the mutex.
const Wsfev1Registro::Caea* Wsfev1Registro::CaeaPorCodigo(const std::string& codigo) const {
  for (const auto& [clave, c] : caeas_) {
    if (c.codigo == codigo) return &c;
  }
  return nullptr;
}

Wsfev1Registro::InformeSinMovimiento Wsfev1Registro::InformarSinMovimiento(const std::string& caea,
                                                                           std::int32_t ptoVta,
                                                                           Reloj::time_point ahora,
                                                                           SinMovimiento* registro) {
  std::lock_guard lock(mutex_);
  // The order of the checks decides the answer: an unknown CAEA first, then a repeated report,
  // then vouchers already issued with it.
  if (CaeaPorCodigo(caea) == nullptr) return InformeSinMovimiento::CaeaDesconocido;
  for (const auto& s : sinMovimiento_) {
    if (s.caea == caea && s.ptoVta == ptoVta) return InformeSinMovimiento::YaInformado;
  }
  for (const auto& [clave, serie] : comprobantes_) {
    // The key is type and point of sale, so vouchers of every type at this point of sale are
    // searched.
    if (std::get<1>(clave) != ptoVta) continue;
    for (const auto& [desde, c] : serie) {
      if (c.EmisionTipo == "CAEA" && c.CodAutorizacion == caea) return InformeSinMovimiento::ConMovimiento;
    }
  }
  sinMovimiento_.push_back({caea, AAAAMMDD(DiaArgentina(ahora)), ptoVta});
  // registro may be null, and is left untouched unless the report is accepted.
  if (registro != nullptr) *registro = sinMovimiento_.back();
  return InformeSinMovimiento::Aceptado;
}

std::vector<Wsfev1Registro::SinMovimiento> Wsfev1Registro::SinMovimientos(const std::string& caea,
                                                                          std::int32_t ptoVta) const {
  std::lock_guard lock(mutex_);
  std::vector<SinMovimiento> r;
  for (const auto& s : sinMovimiento_) {
    // An empty caea or a ptoVta of 0 works as no filter; matches come back in the order they were
    // reported.
    if ((caea.empty() || s.caea == caea) && (ptoVta == 0 || s.ptoVta == ptoVta)) r.push_back(s);
  }
  return r;
}

}  // namespace ocelar::sim
