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

// A failure raised out of the query: like a failure at a voucher when one was being asked for (enCurso of
// total, 1-based), else "Error: <message>".
std::string ResumenFallo(std::int32_t aDesde, std::int64_t enCurso, std::int64_t total,
                         const std::string& mensaje);

}  // namespace ocelar
