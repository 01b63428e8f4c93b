/*
 * Keeps the simulator's vouchers, CAEAs and reports of no movement in memory, and decides whether
 * new vouchers are authorised. Vouchers are grouped in series by type and point of sale, each
 * series ordered by first number. Autorizar hands each detail to Decidir, which checks it against
 * the stored series and adds it when approved, so every approval changes what the next detail is
 * compared with. CAEAs must be requested through SolicitarCaea before vouchers or reports can
 * refer to them. The public methods take mutex_, while Decidir and CaeaPorCodigo rely on their
 * caller holding it.
 */
#include "simulador/Wsfev1Registro.h"

#include <algorithm>
#include <cmath>

#include "simulador/Wsfev1Tablas.h"

namespace ocelar::sim {
namespace {

using namespace std::chrono;

// Observations of a rejected voucher.
const Wsfev1Aviso kFechaInvalida{10015, "El campo CbteFch debe ser una fecha valida con formato yyyymmdd."};
const Wsfev1Aviso kNoEsElProximo{
    10016,
    "El numero o fecha del comprobante no se corresponde con el proximo a autorizar. "
    "Consultar metodo FECompUltimoAutorizado."};
const Wsfev1Aviso kRango{
    10011,
    "Los campos CbteDesde y CbteHasta deben ser iguales, salvo en comprobantes clase B o C a "
    "consumidor final (DocTipo 99), donde CbteHasta no puede ser menor que CbteDesde."};
const Wsfev1Aviso kConcepto{
    10012, "El campo Concepto debe ser 1 (Productos), 2 (Servicios) o 3 (Productos y Servicios)."};
const Wsfev1Aviso kTotal{
    10048,
    "El campo 'Importe Total' ImpTotal, debe ser igual a la suma de ImpTotConc + ImpNeto + "
    "ImpOpEx + ImpTrib + ImpIVA."};
const Wsfev1Aviso kSumaTributos{
    10049, "El campo ImpTrib debe ser igual a la suma de los importes de Tributos informados."};
const Wsfev1Aviso kSumaIva{10051,
                           "El campo ImpIVA debe ser igual a la suma de los importes de Iva informados."};
const Wsfev1Aviso kCaeaDesconocido{1507, "El CAEA informado no existe o no corresponde a la CUIT emisora."};
const Wsfev1Aviso kFueraDeVigencia{
    1508,
    "La fecha del comprobante (CbteFch) debe estar comprendida en el periodo de "
    "vigencia del CAEA informado."};

const Wsfev1Aviso kSinCondicionIva{
    10246,
    "Campo Condicion Frente al IVA del receptor es obligatorio conforme a lo reglamentado por la Resolucion "
    "General Nro 5616"};
// The service's own spelling.
const Wsfev1Aviso kCondicionIvaInvalida{
    10242,
    "El campo Condicion IVA receptor no es un valor valido. Consular metodo FEParamGetCondicionIvaReceptor"};

// Amounts are compared to the cent, as the service rounds them.
bool Distintos(double a, double b) { return std::fabs(a - b) > 0.01 + 1e-9; }

std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// Stores the voucher as given, without the checks of Decidir, and replaces one of the same series
// and CbteDesde.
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
  // Finds the voucher with the highest first number not above numero. With ranges 10 to 15 and 16
  // to 16 stored, looking for 12 lands on 16 and steps back to 10, whose range covers it.
  auto it = serie->second.upper_bound(numero);
  if (it == serie->second.begin()) return std::nullopt;
  --it;
  // Taking the larger of the two ends lets a voucher whose CbteHasta lies below CbteDesde still be
  // found by its first number.
  if (numero > std::max(it->second.CbteHasta, it->second.CbteDesde)) return std::nullopt;
  return it->second;
}

// An unknown series gives 0, so its next number is 1. A voucher covering a range counts up to its
// last number.
std::int64_t Wsfev1Registro::Ultimo(std::int32_t cbteTipo, std::int32_t ptoVta) const {
  std::lock_guard lock(mutex_);
  const auto serie = comprobantes_.find({cbteTipo, ptoVta});
  if (serie == comprobantes_.end()) return 0;
  std::int64_t ultimo = 0;
  for (const auto& [desde, c] : serie->second) ultimo = std::max({ultimo, desde, c.CbteHasta});
  return ultimo;
}

std::vector<Wsfev1Registro::Resolucion> Wsfev1Registro::Autorizar(
    std::int32_t cbteTipo, std::int32_t ptoVta, const std::vector<Wsfev1Comprobante>& detalles,
    bool anticipados, Reloj::time_point ahora) {
  // One lock covers the whole batch, so no other call can take a number between two of its
  // details.
  std::lock_guard lock(mutex_);
  std::vector<Resolucion> r;
  r.reserve(detalles.size());
  // Details are decided in order, each seeing those approved before it. If the last number is 7
  // and 8 is rejected, a following 9 is rejected too, because 8 is still the next one.
  for (const auto& d : detalles) r.push_back(Decidir(cbteTipo, ptoVta, d, anticipados, ahora));
  return r;
}

// Collects all the observations that apply instead of stopping at the first. The series is changed
// only after every check has passed.
Wsfev1Registro::Resolucion Wsfev1Registro::Decidir(std::int32_t cbteTipo, std::int32_t ptoVta,
                                                   const Wsfev1Comprobante& d, bool anticipado,
                                                   Reloj::time_point ahora) {
  Resolucion r;
  const auto hoy = DiaArgentina(ahora);
  // A missing or empty date becomes today in Argentina, and this resolved date is the one stored
  // and returned.
  r.cbteFch = d.CbteFch && !d.CbteFch->empty() ? *d.CbteFch : AAAAMMDD(hoy);
  const auto fecha = LeerAAAAMMDD(r.cbteFch);
  if (!fecha) r.observaciones.push_back(kFechaInvalida);

  // The last voucher of the series, by number, and its date.
  auto& serie = comprobantes_[{cbteTipo, ptoVta}];
  // Same count as in Ultimo, but it also yields the date of the last voucher. If that date is
  // missing or unreadable, only the number is checked.
  std::int64_t ultimo = 0;
  std::optional<sys_days> fechaUltimo;
  for (const auto& [desde, c] : serie) {
    const auto hasta = std::max(desde, c.CbteHasta);
    if (hasta >= ultimo) {
      ultimo = hasta;
      fechaUltimo = c.CbteFch ? LeerAAAAMMDD(*c.CbteFch) : std::nullopt;
    }
  }
  // The same date as the last voucher is accepted; only an earlier one is refused.
  if (d.CbteDesde != ultimo + 1 || (fecha && fechaUltimo && *fecha < *fechaUltimo)) {
    r.observaciones.push_back(kNoEsElProximo);
  }
  const char clase = ClaseDe(cbteTipo);
  // Only a class B or C voucher with DocTipo 99 may cover a range of numbers; for the rest both
  // ends must be equal.
  const bool lote = (clase == 'B' || clase == 'C') && d.DocTipo == 99;
  if (lote ? d.CbteHasta < d.CbteDesde : d.CbteHasta != d.CbteDesde) r.observaciones.push_back(kRango);
  if (d.Concepto < 1 || d.Concepto > 3) r.observaciones.push_back(kConcepto);
  // A difference of one cent passes and two cents do not: a total of 121.00 against parts adding
  // to 120.99 is accepted. The tiny extra margin absorbs binary rounding of the amounts.
  if (Distintos(d.ImpTotal, d.ImpTotConc + d.ImpNeto + d.ImpOpEx + d.ImpTrib + d.ImpIVA)) {
    r.observaciones.push_back(kTotal);
  }
  // The sum is compared only when the list is present; a present but empty list sums to 0.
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
  const Caea* caea = nullptr;
  // caea stays null for an anticipated voucher only together with an observation, so such a
  // voucher never gets past the rejection below. Both ends of the validity period are inclusive.
  if (anticipado) {
    caea = CaeaPorCodigo(d.CodAutorizacion.value_or(""));
    if (caea == nullptr) {
      r.observaciones.push_back(kCaeaDesconocido);
    } else if (fecha &&
               (*fecha < *LeerAAAAMMDD(caea->fchVigDesde) || *fecha > *LeerAAAAMMDD(caea->fchVigHasta))) {
      r.observaciones.push_back(kFueraDeVigencia);
    }
  }
  // RG 5616: rejected today; at the first stage only observed, the voucher accepted all the same.
  std::optional<Wsfev1Aviso> condicion;
  if (!d.CondicionIVAReceptorId) {
    condicion = kSinCondicionIva;
  } else if (!CondicionValidaPara(*d.CondicionIVAReceptorId, clase)) {
    condicion = kCondicionIvaInvalida;
  }
  if (condicion && etapaRG5616_ == EtapaRG5616::Rechazo) r.observaciones.push_back(*condicion);
  // Past this point the date is known to be valid and, for an anticipated voucher, caea is not
  // null; the code below dereferences both.
  if (!r.observaciones.empty()) return r;
  // Reached only when the stage is not Rechazo. A voucher rejected for other reasons does not list
  // this observation.
  if (condicion) r.observaciones.push_back(*condicion);

  r.aprobado = true;
  // The type and point of sale come from the request's arguments and overwrite whatever the detail
  // held.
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
    // Counted from the voucher's date, not from today: 20240125 expires on 20240204.
    r.caeFchVto = AAAAMMDD(*fecha + days{10});
    guardado.CodAutorizacion = r.cae;
    guardado.EmisionTipo = "CAE";
    guardado.FchVto = r.caeFchVto;
  }
  // CbteDesde is one above every stored number, so this adds an entry and replaces none.
  serie[guardado.CbteDesde] = std::move(guardado);
  return r;
}

// Applies to vouchers decided afterwards; stored ones keep their observations.
void Wsfev1Registro::FijarEtapaRG5616(EtapaRG5616 etapa) {
  std::lock_guard lock(mutex_);
  etapaRG5616_ = etapa;
}

Wsfev1Registro::Caea Wsfev1Registro::SolicitarCaea(std::int32_t periodo, std::int16_t orden,
                                                   Reloj::time_point ahora) {
  std::lock_guard lock(mutex_);
  const auto it = caeas_.find({periodo, orden});
  // Asking again for the same period and orden returns the first record, with its original process
  // date.
  if (it != caeas_.end()) return it->second;

  Caea c;
  c.periodo = periodo;
  c.orden = orden;
  // Fourteen digits that depend only on the taxpayer, the period and the fortnight.
  const auto semilla =
      Fnv1a(std::to_string(cuit_) + "/" + std::to_string(periodo) + "/" + std::to_string(orden));
  // The remainder plus 100000 lies between 100000 and 999999, always six digits. With the leading
  // 3, a six-digit period and a one-digit orden that makes fourteen.
  const auto cola = std::to_string(100000 + semilla % 900000);
  c.codigo = "3" + std::to_string(periodo) + std::to_string(orden) + cola;
  // The period is year times 100 plus month: 202402 splits into 2024 and 2.
  const year_month mes{year{periodo / 100}, month{static_cast<unsigned>(periodo % 100)}};
  // An orden of 1 covers days 1 to 15, any other value the 16th to the month's end. For 202402 and
  // 2 that is 20240216 to 20240229, with fchTopeInf eight days later, 20240308.
  const sys_days desde = orden == 1 ? sys_days{mes / 1} : sys_days{mes / 16};
  const sys_days hasta = orden == 1 ? sys_days{mes / 15} : sys_days{mes / last};
  c.fchVigDesde = AAAAMMDD(desde);
  c.fchVigHasta = AAAAMMDD(hasta);
  c.fchTopeInf = AAAAMMDD(hasta + days{8});
  c.fchProceso = AAAAMMDD(DiaArgentina(ahora));
  return caeas_.emplace(std::make_tuple(periodo, orden), c).first->second;
}

// Only looks up; unlike SolicitarCaea it never creates a record.
std::optional<Wsfev1Registro::Caea> Wsfev1Registro::ConsultarCaea(std::int32_t periodo,
                                                                  std::int16_t orden) const {
  std::lock_guard lock(mutex_);
  const auto it = caeas_.find({periodo, orden});
  if (it == caeas_.end()) return std::nullopt;
  return it->second;
}

// The pointer refers to the entry inside caeas_, not to a copy, so it must not be used once mutex_
// is released.
const Wsfev1Registro::Caea* Wsfev1Registro::CaeaPorCodigo(const std::string& codigo) const {
  for (const auto& [clave, c] : caeas_) {
    if (c.codigo == codigo) return &c;
  }
  return nullptr;
}

// The order of the checks decides the answer when several apply: unknown CAEA, then already
// reported, then with movement. registro may be null and is written only when the report is
// accepted.
Wsfev1Registro::InformeSinMovimiento Wsfev1Registro::InformarSinMovimiento(const std::string& caea,
                                                                           std::int32_t ptoVta,
                                                                           Reloj::time_point ahora,
                                                                           SinMovimiento* registro) {
  std::lock_guard lock(mutex_);
  if (CaeaPorCodigo(caea) == nullptr) return InformeSinMovimiento::CaeaDesconocido;
  for (const auto& s : sinMovimiento_) {
    if (s.caea == caea && s.ptoVta == ptoVta) return InformeSinMovimiento::YaInformado;
  }
  // Goes through all voucher types, since one voucher of any type under this CAEA at the point of
  // sale counts as movement.
  for (const auto& [clave, serie] : comprobantes_) {
    if (std::get<1>(clave) != ptoVta) continue;
    for (const auto& [desde, c] : serie) {
      if (c.EmisionTipo == "CAEA" && c.CodAutorizacion == caea) return InformeSinMovimiento::ConMovimiento;
    }
  }
  sinMovimiento_.push_back({caea, AAAAMMDD(DiaArgentina(ahora)), ptoVta});
  if (registro != nullptr) *registro = sinMovimiento_.back();
  return InformeSinMovimiento::Aceptado;
}

// An empty caea or a ptoVta of 0 leaves that filter out, so passing both returns every report in
// the order they were accepted.
std::vector<Wsfev1Registro::SinMovimiento> Wsfev1Registro::SinMovimientos(const std::string& caea,
                                                                          std::int32_t ptoVta) const {
  std::lock_guard lock(mutex_);
  std::vector<SinMovimiento> r;
  for (const auto& s : sinMovimiento_) {
    if ((caea.empty() || s.caea == caea) && (ptoVta == 0 || s.ptoVta == ptoVta)) r.push_back(s);
  }
  return r;
}

}  // namespace ocelar::sim
