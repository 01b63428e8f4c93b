/*
 * Turns the outcome of a query into one line of Spanish text, choosing the wording by how the
 * query ended. ResumenFinDeRango handles a range that ran out of vouchers and hands other outcomes
 * to ResumenConsulta, which in turn leaves failures at a voucher to ResumenFallo. The functions
 * keep no state.
 */
#include "app/ResumenConsulta.h"

namespace ocelar {

std::string ResumenFallo(std::int32_t aDesde, std::int64_t enCurso, std::int64_t total,
                         const std::string& mensaje) {
  if (enCurso <= 0) return "Error: " + mensaje;
  // The position counts from 1, hence the minus one: a range from 11 failing at position 2 names
  // voucher 12. Widening aDesde first keeps the sum from overflowing 32 bits.
  const std::int64_t numero = static_cast<std::int64_t>(aDesde) + enCurso - 1;
  return "Error en el comprobante " + std::to_string(numero) + " (" + std::to_string(enCurso) + " de " +
         std::to_string(total) + "): " + mensaje;
}

std::string ResumenConsulta(const ResultadoConsulta& resultado, std::int32_t aDesde) {
  switch (resultado.fin) {
    case FinConsulta::Completa:
      return resultado.filas == 1 ? std::string("Se agregó 1 comprobante")
                                  : "Se agregaron " + std::to_string(resultado.filas) + " comprobantes";
    case FinConsulta::Cancelada:
      return "Consulta cancelada en el " + std::to_string(resultado.enCurso) + " de " +
             std::to_string(resultado.total);
    case FinConsulta::LoginFallido:
      if (resultado.enCurso <= 0) return "Falló el ingreso a WSAA: " + resultado.mensaje;
      return ResumenFallo(aDesde, resultado.enCurso, resultado.total, resultado.mensaje);
    case FinConsulta::ErrorServicio:
      return ResumenFallo(aDesde, resultado.enCurso, resultado.total, resultado.mensaje);
    case FinConsulta::Validacion:
    case FinConsulta::FaltanDatos:
    case FinConsulta::AjusteRechazado:
      break;
  }
  return resultado.mensaje;
}

std::string ResumenFinDeRango(const ResultadoConsulta& resultado, std::int32_t aDesde) {
  // The 602 code is not tested here, so the caller must have established it.
  if (resultado.fin != FinConsulta::ErrorServicio || resultado.enCurso <= 0)
    return ResumenConsulta(resultado, aDesde);
  const std::int64_t numero = static_cast<std::int64_t>(aDesde) + resultado.enCurso - 1;
  const std::string falta = "AFIP no tiene el comprobante " + std::to_string(numero) + " (602)";
  if (resultado.filas <= 0) return falta + ": no se agregó ninguno";
  // A copy marked Completa borrows the count wording, singular or plural, and leaves the caller's
  // result untouched. From 10, with position 4 and 3 rows, numero is 13 and the range ends at 12.
  ResultadoConsulta completa = resultado;
  completa.fin = FinConsulta::Completa;
  return ResumenConsulta(completa, aDesde) + "; el rango termina en el " + std::to_string(numero - 1) + ": " +
         falta;
}

}  // namespace ocelar
