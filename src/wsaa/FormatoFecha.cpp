/*
 * Builds local date-times from parts or from the clock and prints them with a fixed offset,
 * without consulting the machine's time zone.
 */
#include "wsaa/FormatoFecha.h"

#include <cstdio>

namespace ocelar {

std::string FormatoFecha(FechaHora fecha) {
  using namespace std::chrono;
  const local_seconds segundos = floor<seconds>(fecha);
  const local_days dia = floor<days>(segundos);
  const year_month_day ymd{dia};
  const hh_mm_ss<seconds> hms{segundos - dia};
  char texto[40];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02uT%02d:%02d:%02d-03:00", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return texto;
}

FechaHora ArmaFechaHora(int anio, unsigned mes, unsigned dia, int hora, int minuto, int segundo,
                        int milisegundo) {
  using namespace std::chrono;
  // Hours and smaller parts are added as durations, so an hour of 24 gives 00:00 of the next day.
  const local_days fecha{year{anio} / month{mes} / day{dia}};
  return FechaHora{fecha.time_since_epoch() + hours{hora} + minutes{minuto} + seconds{segundo} +
                   milliseconds{milisegundo}};
}

FechaHora AhoraArgentina() {
  using namespace std::chrono;
  // 15:30 UTC becomes 12:30 here; the count is then relabelled as local time, which carries no
  // zone.
  const auto ahora = floor<milliseconds>(system_clock::now()) - hours{3};
  return FechaHora{ahora.time_since_epoch()};
}

}  // namespace ocelar
