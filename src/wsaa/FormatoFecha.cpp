#include "wsaa/FormatoFecha.h"

#include <time.h>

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

FechaHora ArmaFechaHora(int anio, unsigned mes, unsigned dia, int hora, int minuto, int segundo, int milisegundo) {
  using namespace std::chrono;
  const local_days fecha{year{anio} / month{mes} / day{dia}};
  return FechaHora{fecha.time_since_epoch() + hours{hora} + minutes{minuto} + seconds{segundo} +
                   milliseconds{milisegundo}};
}

FechaHora AhoraLocal() {
  using namespace std::chrono;
  const system_clock::time_point ahora = system_clock::now();
  const time_t t = system_clock::to_time_t(ahora);
  tm local{};
  localtime_r(&t, &local);
  const auto ms = duration_cast<milliseconds>(ahora - system_clock::from_time_t(t)).count();
  return ArmaFechaHora(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec,
                       static_cast<int>(ms));
}

}  // namespace ocelar
