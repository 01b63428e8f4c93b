#pragma once
// Date-times of the login ticket request: local wall-clock times and their fixed text form.
#include <chrono>
#include <string>

namespace ocelar {

// A local wall-clock date and time (no time zone attached), to the millisecond.
using FechaHora = std::chrono::local_time<std::chrono::milliseconds>;

// "yyyy-mm-ddThh:mm:ss-03:00": the fraction of a second dropped, always "-" and ":" whatever the locale, and
// the suffix "-03:00" whatever the machine's own offset (the value is written as given, not converted).
std::string FormatoFecha(FechaHora fecha);

// The wall-clock date and time now at UTC-03:00, Argentina's offset, whatever the machine's own time zone:
// the time that the "-03:00" suffix of FormatoFecha claims.
FechaHora AhoraArgentina();

// A local date-time from its parts (month and day 1-based).
FechaHora ArmaFechaHora(int anio, unsigned mes, unsigned dia, int hora, int minuto, int segundo,
                        int milisegundo = 0);

}  // namespace ocelar
