/*
 * Checks the one-line Spanish summary shown when a query of vouchers ends. A table pairs each way
 * of ending, with its counts and message, with the exact line expected; a few direct calls then
 * cover a failure whose number is already known.
 */
#include "app/resultados/ResumenConsulta.h"

#include <gtest/gtest.h>

namespace ocelar {
namespace {

ResultadoConsulta Resultado(FinConsulta fin, std::int64_t filas, std::int64_t enCurso, std::int64_t total,
                            std::string mensaje = {}) {
  ResultadoConsulta r;
  r.fin = fin;
  r.filas = filas;
  r.enCurso = enCurso;
  r.total = total;
  r.mensaje = std::move(mensaje);
  return r;
}

TEST(ResumenConsulta, UnaLineaPorComoTermino) {
  const std::string sinDatos = "No existen datos en nuestros registros para los parametros ingresados.";
  const struct {
    ResultadoConsulta resultado;
    // First number of the query, from which a failing voucher gets its own: position 4 from 101 is
    // 104 (101 + 4 - 1), and position 3 from 10 is 12.
    std::int32_t desde;
    const char* linea;
  } casos[] = {
      {Resultado(FinConsulta::Completa, 10, 10, 10), 1, "Se agregaron 10 comprobantes"},
      {Resultado(FinConsulta::Completa, 1, 1, 1), 7, "Se agregó 1 comprobante"},
      {Resultado(FinConsulta::Cancelada, 2, 2, 3), 1, "Consulta cancelada en el 2 de 3"},
      {Resultado(FinConsulta::ErrorServicio, 3, 4, 6, sinDatos), 101,
       "Error en el comprobante 104 (4 de 6): No existen datos en nuestros registros para los parametros "
       "ingresados."},
      {Resultado(FinConsulta::LoginFallido, 0, 0, 6, "Error 600: Token inválido"), 1,
       "Falló el ingreso a WSAA: Error 600: Token inválido"},
      {Resultado(FinConsulta::LoginFallido, 2, 3, 6, "no se renovó"), 10,
       "Error en el comprobante 12 (3 de 6): no se renovó"},
      {Resultado(FinConsulta::Validacion, 0, 0, 0, "El comprobante inicial debe ser mayor a 0"), 0,
       "El comprobante inicial debe ser mayor a 0"},
      {Resultado(FinConsulta::FaltanDatos, 0, 0, 5, "Faltan parámetros necesarios"), 1,
       "Faltan parámetros necesarios"},
  };
  // A failed login is worded in two ways: at 0 of 6 it blames the entry to WSAA, at 3 of 6 it
  // names the voucher like a service error.
  for (const auto& c : casos) EXPECT_EQ(ResumenConsulta(c.resultado, c.desde), c.linea);

  EXPECT_EQ(ResumenFallo(2147483647, 1, 1, "tiempo agotado"),
            "Error en el comprobante 2147483647 (1 de 1): tiempo agotado")
      << "the number past the 32-bit range does not wrap";
  // With position and total both 0, the number passed is left out.
  EXPECT_EQ(ResumenFallo(1, 0, 0, "sin conexión"), "Error: sin conexión");
}

}  // namespace
}  // namespace ocelar
