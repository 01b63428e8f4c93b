#include "app/ConsultaComprobantes.h"

#include "platform/Errors.h"

namespace ocelar {

ResultadoConsulta ConsultarComprobantes(std::int32_t, std::int32_t, std::int32_t, std::int32_t, DataSet&,
                                        InformeConsulta&) {
  throw Error("La consulta de comprobantes todavía no está disponible");
}

}  // namespace ocelar
