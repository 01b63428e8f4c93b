/*
 * Defines the consultar command: declares its options, checks them during parsing, runs the query
 * and reports the outcome. Registration binds the options to a shared argument block and leaves a
 * callback; when CLI11 runs it, the query gets the tables from ctx, with an InformeCli as its
 * reporter. The outcome then decides the closing line and the exit status, while an exception gets
 * its closing line here before going on to the caller.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "app/cli/Comandos.h"
#include "app/cli/EnteroDecimal.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/InformeCli.h"
#include "app/cli/SalidaTerminal.h"
#include "app/cli/ValidadoresCli.h"
#include "app/consulta/ConsultaComprobantes.h"
#include "app/consulta/TablaFacturas.h"
#include "app/programa/Main.h"
#include "platform/AjustesIni.h"
#include "platform/DbfTable.h"
#include "platform/Runtime.h"

namespace ocelar {
namespace {

// The options, checked and read by their validators while CLI11 reads the command line; conexiones 0: not
// given.
struct ArgumentosConsulta {
  std::int32_t tipo = 0, ptoVta = 0, desde = 0, hasta = 0, conexiones = 0;
};

// "1 Factura A, 2 Nota Débito A, ..." with a line break every `porLinea` entries (0: none).
std::string ListaTipos(std::size_t porLinea = 0) {
  std::string lista;
  std::size_t n = 0;
  for (const auto& t : TiposComprobante) {
    // The separator goes before an entry, so with porLinea 3 the break comes before the 4th and
    // the 7th. Testing porLinea first also avoids a remainder by zero.
    if (n > 0) lista += (porLinea > 0 && n % porLinea == 0) ? ",\n" : ", ";
    lista += std::to_string(t.TipoAfip) + " " + t.Descripcion;
    ++n;
  }
  return lista;
}

// A whole number of 32 bits written in decimal.
CLI::Validator Entero() {
  // Only the 32-bit range is asked for, so this does not enforce the "mayor a 0" of the help
  // texts; a query that ends in FinConsulta::Validacion exits with Uso.
  return ValidadorEntero(INT32_MIN, INT32_MAX,
                         [](const std::string& texto) { return DebeSerEntero(INT32_MIN, INT32_MAX, texto); });
}

// One of the catalogue's codes.
CLI::Validator TipoComprobante() {
  // CLI11 takes an empty string as accepted and any other as the error message.
  return Validador([](std::string& texto) {
    if (const auto codigo = LeerEnteroDecimal(texto, INT32_MIN, INT32_MAX)) {
      for (const auto& t : TiposComprobante) {
        if (t.TipoAfip == *codigo) {
          // The validator is used with transform, so this rewritten text is what CLI11 converts
          // into the field: the same number that matched the catalogue.
          texto = std::to_string(*codigo);
          return std::string();
        }
      }
    }
    return "debe ser uno de los códigos de AFIP " + ListaTipos() + "; se recibió: " + texto;
  });
}

// The closing line; with --json {"Agregados": n} instead, unless the errors' object is the output.
void ImprimirLineaFinal(ContextoCli& ctx, std::int64_t filas, bool conErrores = false) {
  if (ctx.Json() && conErrores) return;
  ctx.Resultado(LineaAgregados(filas), {{"Agregados", filas}});
}

void Consultar(const ArgumentosConsulta& args, ContextoCli& ctx) {
  // The command line was checked while it was read: a wrong one left the table as it is.
  const std::int32_t tipo = args.tipo, ptoVta = args.ptoVta, desde = args.desde, hasta = args.hasta;
  OpcionesConsulta opciones;
  // 0 leaves the default of OpcionesConsulta in place.
  if (args.conexiones != 0) opciones.conexiones = args.conexiones;

  DbfTable& tabla = ctx.TablaFacturas();
  opciones.alicuotas = &ctx.TablaAlicuotas();
  // Needed for the failure path, where resultado was never assigned: 12 records now and 15 at the
  // throw give 3.
  const std::int64_t antes = tabla.RecordCount();
  ResultadoConsulta resultado;
  try {
    // informe is local to the try block, so it is destroyed before any closing line is printed, on
    // success and on failure alike.
    InformeCli informe(ctx);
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
    // These outcomes, like a failed login below, print no closing line and just set the status.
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

std::string LineaAgregados(std::int64_t filas) {
  if (filas == 1) return std::string("Se agregó 1 comprobante a ") + kArchivoFacturas;
  return "Se agregaron " + std::to_string(filas) + " comprobantes a " + kArchivoFacturas;
}

void RegistrarComandoConsultar(CLI::App& app, ContextoCli& ctx) {
  // The options hold references to these fields and the callback runs after this function has
  // returned, so the lambda's copy of the pointer keeps them alive. ctx is held by reference and
  // must outlive the parse.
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
      ->transform(TipoComprobante())
      ->type_name("CÓDIGO")
      ->required();
  cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")
      ->transform(Entero())
      ->type_name("N")
      ->required();
  cmd->add_option("--desde", args->desde, "Primer número de comprobante (mayor a 0)")
      ->transform(Entero())
      ->type_name("N")
      ->required();
  cmd->add_option("--hasta", args->hasta, "Último número de comprobante (igual o mayor que --desde)")
      ->transform(Entero())
      ->type_name("N")
      ->required();
  AgregarOpcionConexiones(*cmd, args->conexiones);
  cmd->callback([args, &ctx] { Consultar(*args, ctx); });
}

}  // namespace ocelar
