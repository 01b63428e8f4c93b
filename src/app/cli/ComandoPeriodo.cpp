/*
 * Fetches the vouchers of a period into the invoice table and reports the outcome as text, JSON
 * and an exit status. CLI11 checks the options and stores them in a shared ArgumentosPeriodo; the
 * callback then builds the request, runs the query and translates its ending. The number of
 * vouchers added is the table's record count after the query less the count before it, so it is
 * also known when the query throws.
 */
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "app/cli/Comandos.h"
#include "app/cli/EnteroDecimal.h"
#include "app/cli/InformeCli.h"
#include "app/cli/SalidaTerminal.h"
#include "app/cli/ValidadoresCli.h"
#include "app/consulta/BusquedaPeriodo.h"
#include "app/consulta/ConsultaPeriodo.h"
#include "app/consulta/TablaAlicuotas.h"
#include "app/consulta/TablaFacturas.h"
#include "app/consulta/TiposGuardados.h"
#include "platform/AjustesIni.h"
#include "platform/DbfTable.h"
#include "platform/Runtime.h"

namespace ocelar {
namespace {

// The options as read; 0: not given.
struct ArgumentosPeriodo {
  std::string desde, hasta;
  // For tipo and ptoVta, 0 is free to mean "not given" because Positivo refuses it on the command
  // line.
  std::int32_t tipo = 0, ptoVta = 0, conexiones = 0;
};

CLI::Validator Fecha() {
  // CLI11 takes an empty text as acceptance and any other text as the error to show.
  return Validador([](std::string& texto) {
    if (EsFechaAfip(texto)) return std::string();
    return "debe ser una fecha AAAAMMDD (20240131): " + texto;
  });
}

// A whole number above 0 that fits 32 bits.
CLI::Validator Positivo() {
  return ValidadorEntero(
      1, INT32_MAX, [](const std::string& texto) { return "debe ser un número entero mayor a 0: " + texto; });
}

nlohmann::ordered_json JsonPar(const ResumenPar& par) {
  // These four keys are in every object; the ones added below appear only when they have something
  // to tell, so a reader must test for them.
  nlohmann::ordered_json j{{"CbteTipo", par.tipo},
                           {"PtoVta", par.ptoVta},
                           {"Ultimo", par.ultimo},
                           {"Encontrados", par.encontrados}};
  if (!par.leidoEntero.empty()) j["LeidoEntero"] = par.leidoEntero;
  if (!par.sinComprobante.empty()) j["SinComprobante"] = par.sinComprobante;
  if (par.fallo) j["Error"] = par.mensaje;
  return j;
}

void Periodo(const ArgumentosPeriodo& args, ContextoCli& ctx) {
  // Type and point of sale start empty and are filled only when given, so the query can tell "all
  // of them" from a chosen one.
  PedidoPeriodo pedido{args.desde, args.hasta, {}, {}};
  if (args.tipo != 0) pedido.tipo = args.tipo;
  if (args.ptoVta != 0) pedido.ptoVta = args.ptoVta;
  OpcionesPeriodo opciones;
  // Without the option, the default that OpcionesPeriodo carries stays in force.
  if (args.conexiones != 0) opciones.conexiones = args.conexiones;

  DbfTable& tabla = ctx.TablaFacturas();
  opciones.alicuotas = &ctx.TablaAlicuotas();
  // Must be read before the query adds rows: 120 records before and 135 after are reported as 15
  // added.
  const std::int64_t antes = tabla.RecordCount();
  ResultadoPeriodo resultado;
  try {
    // Lives only inside the try block, so it is destroyed before the handler or the summary writes
    // anything; resultado is declared outside to outlast it.
    InformeCli informe(ctx);
    resultado = ConsultarPeriodo(pedido, ctx.CarpetasEnUso(), tabla, informe, opciones);
  } catch (...) {
    ctx.Terminal().TerminarProgreso();
    // Rows added before the failure stay in the table, so the user is told how many there are
    // before the exception goes on to the caller.
    const std::int64_t filas = tabla.RecordCount() - antes;
    if (!ctx.Json())
      ctx.Resultado("Se agregaron " + std::to_string(filas) + " comprobantes a " + kArchivoFacturas, {});
    throw;
  }

  // The window's list of voucher types is the service's from now on.
  if (!resultado.tiposServicio.empty())
    (void)GuardarTipos(ctx.CarpetasEnUso().programa, resultado.tiposServicio);
  // The first two groups end here with only an exit status. The last three may have added rows and
  // go on to the summary.
  switch (resultado.fin) {
    case FinPeriodo::Validacion:
    case FinPeriodo::FaltanDatos:
    case FinPeriodo::AjusteRechazado:
    case FinPeriodo::SinPuntosVenta:
      ctx.FijarSalida(CodigoSalida::Uso);
      return;
    case FinPeriodo::LoginFallido:
    case FinPeriodo::SinTipos:
      ctx.FijarSalida(CodigoSalida::Fallo);
      return;
    case FinPeriodo::Completa:
    case FinPeriodo::ConFallas:
    case FinPeriodo::Cancelada:
      break;
  }
  std::string texto;
  nlohmann::ordered_json pares = nlohmann::ordered_json::array();
  // Text and JSON are filled in one pass, so both list the pairs in the same order.
  for (const ResumenPar& par : resultado.pares) {
    texto += LineaResumen(par) + "\n";
    pares.push_back(JsonPar(par));
  }
  const std::int64_t filas = tabla.RecordCount() - antes;
  // A cancelled query with no rows gets only this message: saying that the period has no vouchers
  // would be unfounded.
  if (resultado.fin == FinPeriodo::Cancelada) {
    ctx.Mensaje("Consulta cancelada; se conservan los comprobantes ya agregados.");
  } else if (filas == 0) {
    texto += "Ningún comprobante del período " + args.desde + " a " + args.hasta + "\n";
  }
  texto += LineaAgregados(filas);
  ctx.Resultado(texto, {{"Agregados", filas}, {"Pares", pares}});
  // Of the endings named in the first switch, only Cancelada can reach the default here.
  switch (resultado.fin) {
    case FinPeriodo::Completa:
      ctx.FijarSalida(CodigoSalida::Ok);
      break;
    case FinPeriodo::ConFallas:
      ctx.FijarSalida(CodigoSalida::Fallo);
      break;
    default:
      ctx.FijarSalida(CodigoSalida::Cancelada);
      break;
  }
}

}  // namespace

void RegistrarComandoPeriodo(CLI::App& app, ContextoCli& ctx) {
  // Shared because CLI11 writes into these fields and runs the callback after this function has
  // returned; the callback's copy of the pointer keeps them alive. The context is held by
  // reference and must outlive the app.
  auto args = std::make_shared<ArgumentosPeriodo>();
  CLI::App* cmd = AgregarComando(
      app, "periodo",
      "Trae de WSFEv1 los comprobantes de un período (por fechas) y los agrega a FACTURAS.DBF");
  cmd->footer(
      "Para cada tipo y punto de venta pide el último número autorizado, busca por fecha (CbteFch) el "
      "primero\n"
      "y el último del período y trae ese rango, como consultar. Sin --tipo, todos los tipos que lista el\n"
      "servicio (FEParamGetTiposCbte); sin --pto-vta, todos los puntos de venta que lista\n"
      "FEParamGetPtosVenta, también los bloqueados o dados de baja. En un punto de venta CAEA, o donde las\n"
      "fechas no siguen el orden de los números, lee todo el rango y se queda con los del período.\n"
      "WSFEv1 solo alcanza los puntos de venta creados para web services; los de la facturación en línea de\n"
      "AFIP (Comprobantes en línea) no se pueden leer por WSFEv1. Las alícuotas de IVA de cada comprobante "
      "van\n"
      "a ALICUOTAS.DBF. Al final, una línea por tipo y punto de venta; la salida no es 0 si alguno falló.\n"
      "Ejemplo: ocelar-cli periodo --desde 20240101 --hasta 20240131 --pto-vta 2");
  cmd->add_option("--desde", args->desde, "Primer día del período, AAAAMMDD")
      ->transform(Fecha())
      ->type_name("AAAAMMDD")
      ->required();
  cmd->add_option("--hasta", args->hasta, "Último día del período, AAAAMMDD (igual o posterior a --desde)")
      ->transform(Fecha())
      ->type_name("AAAAMMDD")
      ->required();
  cmd->add_option("--tipo", args->tipo, "Tipo de comprobante, por su código de AFIP (por omisión, todos)")
      ->transform(Positivo())
      ->type_name("CÓDIGO");
  cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (por omisión, todos los que lista WSFEv1)")
      ->transform(Positivo())
      ->type_name("N");
  AgregarOpcionConexiones(*cmd, args->conexiones);
  cmd->callback([args, &ctx] { Periodo(*args, ctx); });
}

}  // namespace ocelar
