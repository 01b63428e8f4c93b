#pragma once
// Dates and times as the simulated WSFEv1 reads and writes them: civil time in Argentina (UTC-3 all year, no
// daylight saving), "yyyymmdd" dates and "yyyymmddhhmmss" process stamps.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ocelar::sim {

using Reloj = std::chrono::system_clock;

// The civil day in Argentina at that instant.
std::chrono::sys_days DiaArgentina(Reloj::time_point instante);
// "yyyymmdd".
std::string AAAAMMDD(std::chrono::sys_days dia);
// "yyyymmddhhmmss" in Argentine time.
std::string AAAAMMDDHHMMSS(Reloj::time_point instante);
// A "yyyymmdd" text of a real calendar day (eight digits, nothing else); nullopt otherwise.
std::optional<std::chrono::sys_days> LeerAAAAMMDD(std::string_view texto);
// UTC as the service's .NET runtime prints it in messages: "9/25/2019 1:50:01 PM".
std::string FechaHoraNet(Reloj::time_point instante);
// Seconds since 1970 in UTC, in decimal.
std::string SegundosUnix(Reloj::time_point instante);

}  // namespace ocelar::sim
