#pragma once
// The one line that tells how the last query ended, as the window's status line shows it.
#include <cstdint>
#include <string>

#include "app/ConsultaComprobantes.h"

namespace ocelar {

// "Se agregaron 10 comprobantes" ("Se agregó 1 comprobante"); "Consulta cancelada en el 2 de 3"; for a
// failure at a voucher, "Error en el comprobante N (2 de 3): <message>", N the voucher's number (aDesde is
// the range's first); a failed first login "Falló el ingreso a WSAA: <message>"; a refused query its message.
std::string ResumenConsulta(const ResultadoConsulta& resultado, std::int32_t aDesde);

// A query that the service ended with a 602 (no voucher under that number): where the range ended, "Se
// agregaron 3 comprobantes; el rango termina en el 12: AFIP no tiene el comprobante 13 (602)" (with none
// added, "AFIP no tiene el comprobante 10 (602): no se agregó ninguno"). Any other outcome as
// ResumenConsulta.
std::string ResumenFinDeRango(const ResultadoConsulta& resultado, std::int32_t aDesde);

// A failure raised out of the query: like a failure at a voucher when one was being asked for (enCurso of
// total, 1-based), else "Error: <message>".
std::string ResumenFallo(std::int32_t aDesde, std::int64_t enCurso, std::int64_t total,
                         const std::string& mensaje);

}  // namespace ocelar
