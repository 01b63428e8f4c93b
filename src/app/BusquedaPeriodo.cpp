/*
 * Finds where a date range starts and ends within the numbers 1..ultimo by two binary searches
 * that share one map of probed dates. BuscarLimites first seeks the first date not before desde,
 * then, from that number on, the first date after hasta; the number before that one closes the
 * period. Each newly fetched date is compared with its nearest probed neighbours, and a
 * contradiction sets ordenRoto and stops the search. A nullopt from the callback stops it too, but
 * makes the whole result nullopt.
 */
#include "app/BusquedaPeriodo.h"

#include <algorithm>
#include <iterator>

namespace ocelar {
namespace {

// True for an empty text as well, so EsFechaAfip checks the length before calling it.
bool Digitos(const std::string& texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The probed dates so far, each new one checked against its neighbours.
class Sondeos {
 public:
  explicit Sondeos(LimitesPeriodo& limites) : limites_(limites) {}

  // The date of n, probed now unless known; false when the search must end (nullopt, or the order broke).
  bool Fecha(std::int64_t n, const std::function<std::optional<std::string>(std::int64_t)>& fecha,
             std::string& valor, bool& fin) {
    // A false return has two meanings, and fin tells them apart: true when the callback gave
    // nothing, false when the order broke.
    fin = false;
    if (const auto it = limites_.fechas.find(n); it != limites_.fechas.end()) {
      valor = it->second;
      return true;
    }
    const std::optional<std::string> f = fecha(n);
    if (!f) {
      fin = true;
      return false;
    }
    // The date is stored before it is checked, so one that breaks the order still appears in
    // fechas. Comparing it with the two adjacent entries is enough, because the entries already
    // there passed the same check.
    const auto it = limites_.fechas.emplace(n, *f).first;
    valor = *f;
    bool enOrden = EsFechaAfip(*f);
    if (enOrden && it != limites_.fechas.begin()) enOrden = std::prev(it)->second <= *f;
    if (enOrden && std::next(it) != limites_.fechas.end()) enOrden = *f <= std::next(it)->second;
    if (!enOrden) limites_.ordenRoto = true;
    return enOrden;
  }

  // The first number of lo..hi whose date passes `despues` (hi + 1 when none), dates ascending; the numbers
  // already probed narrow the range first.
  template <typename Predicado>
  std::optional<std::int64_t> Primero(std::int64_t lo, std::int64_t hi, Predicado despues,
                                      const std::function<std::optional<std::string>(std::int64_t)>& fecha) {
    // hi + 1 stands for "none passes" and is never probed.
    std::int64_t fin = hi + 1;
    // With numbers 1 to 10 and the period at 5..7, the first search probes 6, 3, 5 and 4 and
    // returns 5. The second starts at 5, and the known dates of 5 and 6 raise lo to 7 without a
    // call; it then probes 9, 8 and 7 and returns 8, so ultimo becomes 7.
    for (const auto& [n, f] : limites_.fechas) {
      if (n < lo || n > hi) continue;
      if (despues(f)) {
        fin = std::min(fin, n);
      } else {
        lo = std::max(lo, n + 1);
      }
    }
    while (lo < fin) {
      const std::int64_t medio = lo + (fin - lo) / 2;
      std::string f;
      bool terminar = false;
      if (!Fecha(medio, fecha, f, terminar)) {
        if (terminar) return std::nullopt;
        return fin;  // the order broke: the caller reads everything
      }
      if (despues(f)) {
        fin = medio;
      } else {
        lo = medio + 1;
      }
    }
    return fin;
  }

 private:
  LimitesPeriodo& limites_;
};

}  // namespace

bool EsFechaAfip(const std::string& fecha) {
  if (fecha.size() != 8 || !Digitos(fecha)) return false;
  // std::stoi cannot throw here: the text is already known to be eight digits.
  const int anio = std::stoi(fecha.substr(0, 4)), mes = std::stoi(fecha.substr(4, 2));
  const int dia = std::stoi(fecha.substr(6, 2));
  if (anio < 1 || mes < 1 || mes > 12 || dia < 1) return false;
  static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
  return dia <= kDias[mes - 1] + (mes == 2 && bisiesto ? 1 : 0);
}

std::optional<LimitesPeriodo> BuscarLimites(
    std::int64_t ultimo, const std::string& desde, const std::string& hasta,
    const std::function<std::optional<std::string>(std::int64_t)>& fecha) {
  LimitesPeriodo limites;
  if (ultimo <= 0) return limites;
  Sondeos sondeos(limites);
  const auto primero = sondeos.Primero(
      1, ultimo, [&](const std::string& f) { return f >= desde; }, fecha);
  if (!primero) return std::nullopt;
  if (limites.ordenRoto) return limites;
  limites.primero = *primero;
  if (*primero > ultimo) return limites;
  const auto pasado = sondeos.Primero(
      *primero, ultimo, [&](const std::string& f) { return f > hasta; }, fecha);
  if (!pasado) return std::nullopt;
  // The second search can also break the order, and ultimo is set even then, so a caller must look
  // at ordenRoto before using the bounds.
  limites.ultimo = *pasado - 1;
  return limites;
}

}  // namespace ocelar
