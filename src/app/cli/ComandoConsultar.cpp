#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "app/ConsultaComprobantes.h"
#include "app/Main.h"
#include "app/TablaFacturas.h"
#include "app/cli/Comandos.h"
#include "app/cli/EnteroDecimal.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/InformeCli.h"
#include "app/cli/SalidaTerminal.h"
#include "platform/DbfTable.h"
#include "platform/Runtime.h"

namespace ocelar {
namespace {

struct ArgumentosConsulta {
  std::string tipo, ptoVta, desde, hasta, conexiones;
};

// "1 Factura A, 2 Nota Débito A, ..." with a line break every `porLinea` entries (0: none).
std::string ListaTipos(std::size_t porLinea = 0) {
  std::string lista;
  std::size_t n = 0;
  for (const auto& t : TiposComprobante) {
    if (n > 0) lista += (porLinea > 0 && n % porLinea == 0) ? ",\n" : ", ";
    lista += std::to_string(t.TipoAfip) + " " + t.Descripcion;
    ++n;
  }
  return lista;
}

// A whole number of 32 bits written in decimal, or a usage error naming the option.
std::int32_t Entero(const std::string& opcion, const std::string& texto) {
  const auto valor = LeerEnteroDecimal(texto, INT32_MIN, INT32_MAX);
  if (!valor) {
    throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: " + opcion +
                                              " debe ser un número entero entre -2147483648 y "
                                              "2147483647: " +
                                              texto);
  }
  return static_cast<std::int32_t>(*valor);
}

std::int32_t TipoComprobante(const std::string& texto) {
  if (const auto codigo = LeerEnteroDecimal(texto, INT32_MIN, INT32_MAX)) {
    for (const auto& t : TiposComprobante) {
      if (t.TipoAfip == *codigo) return t.TipoAfip;
    }
  }
  throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: --tipo debe ser uno de los códigos de AFIP " +
                                            ListaTipos() + "; se recibió: " + texto);
}

std::string LineaFinal(std::int64_t filas) {
  if (filas == 1) return std::string("Se agregó 1 comprobante a ") + kArchivoFacturas;
  return "Se agregaron " + std::to_string(filas) + " comprobantes a " + kArchivoFacturas;
}

// The closing line; with --json {"Agregados": n} instead, unless the errors' object is the output.
void ImprimirLineaFinal(ContextoCli& ctx, std::int64_t filas, bool conErrores = false) {
  if (ctx.Json() && conErrores) return;
  ctx.Resultado(LineaFinal(filas), {{"Agregados", filas}});
}

void Consultar(const ArgumentosConsulta& args, ContextoCli& ctx) {
  // The command line first: a wrong one leaves the table as it is.
  const std::int32_t tipo = TipoComprobante(args.tipo);
  const std::int32_t ptoVta = Entero("--pto-vta", args.ptoVta);
  const std::int32_t desde = Entero("--desde", args.desde);
  const std::int32_t hasta = Entero("--hasta", args.hasta);
  OpcionesConsulta opciones;
  if (!args.conexiones.empty()) {
    const std::int32_t n = Entero("--conexiones", args.conexiones);
    if (n < 1 || n > kMaximoConexiones) {
      throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: --conexiones debe ser un número entero de 1 a " +
                                                std::to_string(kMaximoConexiones) + ": " + args.conexiones);
    }
    opciones.conexiones = n;
  }

  DbfTable& tabla = ctx.TablaFacturas();
  const std::int64_t antes = tabla.RecordCount();
  ResultadoConsulta resultado;
  try {
    InformeCli informe(ctx.Terminal(), ctx.CarpetasEnUso().programa);
    informe.AlInformarErrores = [&ctx](const std::string& descripcion,
                                       const std::vector<AvisoWsfev1>& errores) {
      ctx.ErroresDelServicio(descripcion, errores);
    };
    informe.AlInformarEventos = [&ctx](const std::vector<AvisoWsfev1>& eventos) { ctx.Avisos(eventos); };
    resultado =
        ConsultarComprobantes(tipo, ptoVta, desde, hasta, ctx.CarpetasEnUso(), tabla, informe, opciones);
  } catch (...) {
    // Rows appended before the failure stay, and the user is told how many.
    ctx.Terminal().TerminarProgreso();
    ImprimirLineaFinal(ctx, tabla.RecordCount() - antes, true);
    throw;
  }
  switch (resultado.fin) {
    case FinConsulta::Completa:
      ImprimirLineaFinal(ctx, resultado.filas);
      ctx.FijarSalida(CodigoSalida::Ok);
      break;
    case FinConsulta::Validacion:
    case FinConsulta::FaltanDatos:
    case FinConsulta::AjusteRechazado:
      ctx.FijarSalida(CodigoSalida::Uso);
      break;
    case FinConsulta::LoginFallido:
      ctx.FijarSalida(CodigoSalida::Fallo);
      break;
    case FinConsulta::ErrorServicio:
      ImprimirLineaFinal(ctx, resultado.filas, true);
      ctx.FijarSalida(CodigoSalida::Fallo);
      break;
    case FinConsulta::Cancelada:
      ctx.Mensaje("Consulta cancelada; se conservan los comprobantes ya agregados.");
      ImprimirLineaFinal(ctx, resultado.filas);
      ctx.FijarSalida(CodigoSalida::Cancelada);
      break;
  }
}

}  // namespace

void RegistrarComandoConsultar(CLI::App& app, ContextoCli& ctx) {
  auto args = std::make_shared<ArgumentosConsulta>();
  CLI::App* cmd = AgregarComando(app, "consultar",
                                 "Trae de WSFEv1 los comprobantes de un rango y los agrega a FACTURAS.DBF");
  cmd->footer(
      "Pide cada número de --desde a --hasta, en orden, y agrega cada comprobante a FACTURAS.DBF, en la\n"
      "carpeta del programa, que se vacía al empezar. Se detiene en el primer error que informe el "
      "servicio;\n"
      "los comprobantes ya agregados quedan. Ctrl+C la detiene en el acto, y también quedan los ya "
      "agregados.\n"
      "Ejemplo: ocelar-cli consultar --tipo 1 --pto-vta 1 --desde 1 --hasta 10");
  cmd->add_option("--tipo", args->tipo, "Tipo de comprobante, por su código de AFIP:\n" + ListaTipos(3))
      ->type_name("CÓDIGO")
      ->required();
  cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")->type_name("N")->required();
  cmd->add_option("--desde", args->desde, "Primer número de comprobante (mayor a 0)")
      ->type_name("N")
      ->required();
  cmd->add_option("--hasta", args->hasta, "Último número de comprobante (igual o mayor que --desde)")
      ->type_name("N")
      ->required();
  cmd->add_option("--conexiones", args->conexiones,
                  "Pedidos en curso a la vez, de 1 a " + std::to_string(kMaximoConexiones) +
                      " (por omisión, Conexiones de la sección [Servicios], o 4)")
      ->type_name("N");
  cmd->callback([args, &ctx] { Consultar(*args, ctx); });
}

}  // namespace ocelar
