/*
 * Converts between clock instants, calendar days and the texts the simulator exchanges. Argentine
 * texts come from shifting the instant three hours back and then splitting it as if it were UTC,
 * while FechaHoraNet and SegundosUnix work on the unshifted instant. The functions share no state.
 */
#include "simulador/Wsfev1Fecha.h"

#include <cstdio>

namespace ocelar::sim {
namespace {

using namespace std::chrono;

constexpr hours kDesfaseArgentina{-3};

std::string Dos(unsigned v) {
  char b[3] = {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10), '\0'};
  return b;
}

}  // namespace

// The shift comes before the floor, so 2024-03-01 01:30 UTC belongs to 29 February.
sys_days DiaArgentina(Reloj::time_point instante) { return floor<days>(instante + kDesfaseArgentina); }

std::string AAAAMMDD(sys_days dia) {
  const year_month_day f{dia};
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02u%02u", static_cast<int>(f.year()), static_cast<unsigned>(f.month()),
                static_cast<unsigned>(f.day()));
  return b;
}

// 2024-01-01 02:15:09 UTC gives "20231231231509": date and time are both taken from the shifted
// instant, so they agree around midnight.
std::string AAAAMMDDHHMMSS(Reloj::time_point instante) {
  const auto local = floor<seconds>(instante + kDesfaseArgentina);
  const auto dia = floor<days>(local);
  const hh_mm_ss h{local - dia};
  return AAAAMMDD(dia) + Dos(static_cast<unsigned>(h.hours().count())) +
         Dos(static_cast<unsigned>(h.minutes().count())) + Dos(static_cast<unsigned>(h.seconds().count()));
}

std::optional<sys_days> LeerAAAAMMDD(std::string_view texto) {
  if (texto.size() != 8) return std::nullopt;
  int v[8];
  for (std::size_t i = 0; i < 8; ++i) {
    // Checking each character keeps out signs and blanks that a number parser might accept.
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
    v[i] = texto[i] - '0';
  }
  const year_month_day f{year{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3]},
                         month{static_cast<unsigned>(v[4] * 10 + v[5])},
                         day{static_cast<unsigned>(v[6] * 10 + v[7])}};
  // Rejects well-formed digits that name no day, such as "20230229".
  if (!f.ok()) return std::nullopt;
  return sys_days{f};
}

std::string FechaHoraNet(Reloj::time_point instante) {
  const auto utc = floor<seconds>(instante);
  const auto dia = floor<days>(utc);
  const year_month_day f{dia};
  const hh_mm_ss h{utc - dia};
  const auto hora = static_cast<unsigned>(h.hours().count());
  // Hour 0 prints as 12 AM, 12 as 12 PM and 13 as 1 PM.
  const unsigned hora12 = hora % 12 == 0 ? 12 : hora % 12;
  char b[48];
  std::snprintf(b, sizeof b, "%u/%u/%d %u:%02u:%02u %s", static_cast<unsigned>(f.month()),
                static_cast<unsigned>(f.day()), static_cast<int>(f.year()), hora12,
                static_cast<unsigned>(h.minutes().count()), static_cast<unsigned>(h.seconds().count()),
                hora < 12 ? "AM" : "PM");
  return b;
}

std::string SegundosUnix(Reloj::time_point instante) {
  return std::to_string(duration_cast<seconds>(instante.time_since_epoch()).count());
}

}  // namespace ocelar::sim
