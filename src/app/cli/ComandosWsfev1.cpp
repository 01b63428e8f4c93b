#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/ConexionWsfev1.h"
#include "app/cli/Comandos.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/LoteJson.h"
#include "app/cli/SalidaTerminal.h"
#include "wsfev1/Twsfev1.h"
#include "wsfev1/MensajesCAE.h"

namespace ocelar {
namespace {

// Results go to standard output, each command's at once, as plain text: what the service sent cannot
// drive the terminal.
void Imprimir(const std::string& texto) {
  if (texto.empty()) return;
  std::fputs((SalidaTerminal::TextoPlano(texto) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// The service reported an error: its description on standard error, exit status 1.
void ErrorDelServicio(ContextoCli& ctx) {
  ctx.Mensaje(ctx.ErrorDesc());
  ctx.FijarSalida(CodigoSalida::Fallo);
}

[[noreturn]] void Uso(const std::string& mensaje) {
  throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: " + mensaje);
}

bool SoloDigitos(const std::string& texto) {
  if (texto.empty()) return false;
  for (const char c : texto) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A whole number of 32 bits, greater than 0, or a usage error naming the option.
std::int32_t Positivo(const std::string& opcion, const std::string& texto) {
  std::int32_t valor = 0;
  const char* fin = texto.data() + texto.size();
  const auto [p, ec] = std::from_chars(texto.data(), fin, valor);
  if (texto.empty() || ec != std::errc() || p != fin || valor <= 0) {
    Uso(opcion + " debe ser un número entero entre 1 y 2147483647: " + texto);
  }
  return valor;
}

// AAAAMM with a month from 01 to 12.
std::int32_t Periodo(const std::string& texto) {
  if (texto.size() != 6 || !SoloDigitos(texto) || texto.substr(4) < "01" || texto.substr(4) > "12") {
    Uso("--periodo debe ser un año y mes AAAAMM, como 202401: " + texto);
  }
  return std::stoi(texto);
}

std::int8_t Orden(const std::string& texto) {
  if (texto != "1" && texto != "2")
    Uso("--orden debe ser 1 (primera quincena) o 2 (segunda quincena): " + texto);
  return static_cast<std::int8_t>(texto[0] - '0');
}

std::string Caea(const std::string& texto) {
  if (!SoloDigitos(texto)) Uso("--caea debe ser el código CAEA, solo dígitos: " + texto);
  return texto;
}

// The shortest text that reads back as the same number, with "." and without exponent.
std::string Numero(double valor) {
  char texto[400];
  const auto [fin, ec] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(valor);
  return std::string(texto, fin);
}

const char* const kAyudaTipo =
    "Tipo de comprobante, por su código de AFIP (1 Factura A, 6 Factura B, 11 Factura C...)";

struct ArgumentosUltimo {
  std::string tipo, ptoVta;
};

void Ultimo(const ArgumentosUltimo& args, ContextoCli& ctx) {
  const std::int32_t tipo = Positivo("--tipo", args.tipo);
  const std::int32_t ptoVta = Positivo("--pto-vta", args.ptoVta);
  std::int64_t numero = 0;
  if (ctx.Llamar([&](Twsfev1& f) { return f.RecuperaLastCMP(ptoVta, tipo, numero); }) == 0) {
    return ErrorDelServicio(ctx);
  }
  Imprimir(std::to_string(numero));
}

// The health check needs no ticket: the settings-only step, a facade of its own on the configured endpoint.
void Estado(ContextoCli& ctx) {
  ConexionWsfev1 conexion(ctx.CarpetasEnUso());
  std::string app, auth, db;
  conexion.Facade().Dummy(app, auth, db);
  Imprimir("AppServer: " + app + "\nDbServer: " + db + "\nAuthServer: " + auth);
  if (app != "OK" || db != "OK" || auth != "OK") {
    ctx.Mensaje("ocelar-cli: WSFEv1 informa un servidor que no está OK");
    ctx.FijarSalida(CodigoSalida::Fallo);
  }
}

void Cotizacion(const std::string& moneda, ContextoCli& ctx) {
  if (moneda.empty()) Uso("--moneda debe ser el código de una moneda de AFIP, como PES o DOL");
  double cotizacion = 0;
  std::string fecha;
  if (ctx.Llamar([&](Twsfev1& f) { return f.ParamGetCotizacion(moneda, cotizacion, fecha); }) == 0) {
    return ErrorDelServicio(ctx);
  }
  Imprimir("MonCotiz: " + Numero(cotizacion) + "\nFchCotiz: " + fecha);
}

// The receiver's VAT conditions, of one voucher class or of all.
void CondicionesIva(const std::string& clase, ContextoCli& ctx) {
  if (!clase.empty() && clase != "A" && clase != "B" && clase != "C" && clase != "M") {
    Uso("--clase debe ser la clase del comprobante: A, B, C o M: " + clase);
  }
  std::string lineas;
  if (ctx.Llamar([&](Twsfev1& f) { return f.ParamGetCondicionIvaReceptor(clase, lineas); }) == 0)
    return ErrorDelServicio(ctx);
  Imprimir(lineas);
}

void Conceptos(ContextoCli& ctx) {
  std::string lineas;
  if (ctx.Llamar([&](Twsfev1& f) { return f.ParamGetTiposConcepto(lineas); }) == 0)
    return ErrorDelServicio(ctx);
  Imprimir(lineas);
}

struct ArgumentosCaea {
  std::string periodo, orden;
};

void CaeaPedido(const ArgumentosCaea& args, bool solicitar, ContextoCli& ctx) {
  const std::int32_t periodo = Periodo(args.periodo);
  const std::int8_t orden = Orden(args.orden);
  std::string cae, desde, hasta, tope, proceso;
  const auto ok = ctx.Llamar([&](Twsfev1& f) {
    return solicitar ? f.CAEASolicitar(periodo, orden, cae, desde, hasta, tope, proceso)
                     : f.CAEAConsultar(periodo, orden, cae, desde, hasta, tope, proceso);
  });
  if (ok == 0) return ErrorDelServicio(ctx);
  Imprimir("CAEA: " + cae + "\nFchVigDesde: " + desde + "\nFchVigHasta: " + hasta + "\nFchTopeInf: " + tope +
           "\nFchProceso: " + proceso);
}

struct ArgumentosSinMovimiento {
  std::string ptoVta, caea;
};

void SinMovimiento(const ArgumentosSinMovimiento& args, bool informar, ContextoCli& ctx) {
  const std::int32_t ptoVta = Positivo("--pto-vta", args.ptoVta);
  const std::string caea = Caea(args.caea);
  std::string resultado;
  const auto ok = ctx.Llamar([&](Twsfev1& f) {
    return informar ? f.CAEASinMovimientoInformar(ptoVta, caea, resultado)
                    : f.CAEASinMovimientoConsultar(ptoVta, caea, resultado);
  });
  if (ok == 0) return ErrorDelServicio(ctx);
  if (!informar) return Imprimir(resultado);
  Imprimir("Resultado: " + resultado);
  if (resultado != "A") {
    ctx.Mensaje("ocelar-cli: WSFEv1 no aceptó el informe (Resultado " + resultado + ")");
    ctx.FijarSalida(CodigoSalida::Fallo);
  }
}

struct ArgumentosAutorizar {
  std::string tipo, ptoVta, archivo;
};

// "Comprobante 5", or "Comprobante 5-9" for a range, by the numbers the answer itself gives for the voucher at
// indice; its position in the answer when the answer does not hold it.
std::string Etiqueta(const Twsfev1& facade, std::int32_t indice) {
  const FECAEResponse* resultado = facade.AutorizarResultado();
  const ArrayOfFECAEDetResponse* detalle = resultado ? resultado->FeDetResp() : nullptr;
  const FECAEDetResponse* respuesta = detalle ? detalle->GetFECAEDetResponseArray(indice) : nullptr;
  if (respuesta == nullptr) return "Respuesta " + std::to_string(indice + 1);
  std::string etiqueta = "Comprobante " + std::to_string(respuesta->CbteDesde);
  if (respuesta->CbteHasta != respuesta->CbteDesde) etiqueta += "-" + std::to_string(respuesta->CbteHasta);
  return etiqueta;
}

// The lines of observations with their codes: "  Obs 10016: ...".
std::string LineasObs(const std::vector<AvisoWsfev1>& observaciones) {
  std::string texto;
  for (const AvisoWsfev1& obs : observaciones) texto += "\n  Obs " + std::to_string(obs.Code) + ": " + obs.Msg;
  return texto;
}

void Autorizar(const ArgumentosAutorizar& args, ContextoCli& ctx) {
  // The command line and the whole file first: a fault in either sends nothing.
  const std::int32_t tipo = Positivo("--tipo", args.tipo);
  const std::int32_t ptoVta = Positivo("--pto-vta", args.ptoVta);
  const std::vector<ComprobanteLote> lote = LeerLoteJson(args.archivo);

  Twsfev1& facade = ctx.Wsfev1();
  facade.Reset();
  for (const ComprobanteLote& c : lote) {
    facade.AgregaFactura(c.concepto, c.docTipo, c.docNro, ptoVta, c.cbteDesde, c.cbteHasta, c.cbteFch,
                         c.impTotal, c.impTotConc, c.impNeto, c.impOpEx, c.fchServDesde, c.fchServHasta,
                         c.fchVtoPago, c.monId, c.monCotiz);
    facade.AgregaCondicionIVAReceptor(c.condicionIVAReceptorId);
    if (!c.canMisMonExt.empty()) facade.AgregaCanMisMonExt(c.canMisMonExt);
    for (const TributoLote& t : c.tributos) facade.AgregaTributo(t.id, t.desc, t.baseImp, t.alic, t.importe);
    for (const IvaLote& i : c.iva) {
      if (facade.AgregaIVA(i.id, i.baseImp, i.importe) != 0) {
        throw ErrorComando(CodigoSalida::Fallo, "ocelar-cli: no se pudo agregar la alícuota de IVA al lote");
      }
    }
    for (const AsociadoLote& a : c.asociados) {
      if (a.cuit.empty() && a.cbteFch.empty()) {
        facade.AgregaCompAsoc(a.tipo, a.ptoVta, a.nro);
      } else {
        facade.AgregaCompAsocEmisor(a.tipo, a.ptoVta, a.nro, a.cuit, a.cbteFch);
      }
    }
    for (const OpcionalLote& o : c.opcionales) facade.AgregaOpcional(o.id, o.valor);
    for (const CompradorLote& x : c.compradores) facade.AgregaComprador(x.docTipo, x.docNro, x.porcentaje);
    if (c.periodoAsoc) facade.AgregaPeriodoAsoc(c.periodoAsoc->fchDesde, c.periodoAsoc->fchHasta);
    for (const std::int64_t actividad : c.actividades) facade.AgregaActividad(actividad);
  }

  std::uint16_t ok = 0;
  try {
    ok = ctx.Llamar([&](Twsfev1& f) { return f.Autorizar(ptoVta, tipo); });
  } catch (const ErrorComando&) {
    throw;
  } catch (const std::exception& e) {
    throw ErrorComando(CodigoSalida::Fallo,
                       std::string(e.what()) +
                           "\nSi el lote llegó a WSFEv1, sus comprobantes pueden haber quedado "
                           "autorizados: antes de enviarlo de nuevo consulte «ocelar-cli ultimo --tipo " +
                           std::to_string(tipo) + " --pto-vta " + std::to_string(ptoVta) + "».");
  }

  const std::int32_t respuestas = facade.Get_AutorizarRespCount();
  std::int32_t rechazados = 0;
  std::string salida;
  for (std::int32_t i = 0; i < respuestas; ++i) {
    std::string cae, vencimiento, resultado, reproceso;
    facade.AutorizarRespuesta(i, cae, vencimiento, resultado, reproceso);
    if (resultado != "A") ++rechazados;
    std::string linea = Etiqueta(facade, i) + ": Resultado " + resultado;
    if (!cae.empty()) linea += ", CAE " + cae + ", CAEFchVto " + vencimiento;
    if (reproceso == "S") linea += ", Reproceso S";
    salida += (salida.empty() ? "" : "\n") + linea + LineasObs(facade.AutorizarRespuestaObservaciones(i));
  }
  Imprimir(salida);

  // A script must notice a voucher left without CAE as much as an error of the whole batch.
  if (ok == 0) return ErrorDelServicio(ctx);
  const auto enviados = static_cast<std::int32_t>(lote.size());
  if (respuestas != enviados) {
    ctx.Mensaje("ocelar-cli: WSFEv1 respondió por " + std::to_string(respuestas) + " de " +
                std::to_string(enviados) + " comprobantes enviados");
    ctx.FijarSalida(CodigoSalida::Fallo);
  } else if (rechazados > 0) {
    ctx.Mensaje("ocelar-cli: WSFEv1 rechazó " + std::to_string(rechazados) + " de " +
                std::to_string(enviados) + (enviados == 1 ? " comprobante" : " comprobantes") +
                " (Resultado distinto de A, sin CAE); vea sus observaciones en la salida");
    ctx.FijarSalida(CodigoSalida::Fallo);
  }
}

}  // namespace

void RegistrarComandosWsfev1(CLI::App& app, ContextoCli& ctx) {
  {
    auto args = std::make_shared<ArgumentosAutorizar>();
    CLI::App* cmd = AgregarComando(
        app, "autorizar", "Pide a WSFEv1 el CAE de un lote de comprobantes leído de un archivo JSON");
    cmd->footer(
        "El archivo es una lista JSON de comprobantes, cada uno con sus tributos, alícuotas de IVA, "
        "comprobantes\n"
        "asociados y datos opcionales (formato en el README). Se revisa completo antes de enviar nada.\n"
        "Cada comprobante lleva \"condicionIVAReceptorId\", la condición frente al IVA del receptor (RG 5616;\n"
        "los códigos, con ocelar-cli condiciones-iva).\n"
        "Muestra por comprobante su Resultado, CAE, vencimiento del CAE (CAEFchVto) y observaciones.\n"
        "Sale con 1 si WSFEv1 informa un error o rechaza algún comprobante (los aceptados quedan "
        "autorizados).\n"
        "Ejemplo: ocelar-cli autorizar --tipo 1 --pto-vta 1 lote.json");
    cmd->add_option("--tipo", args->tipo, kAyudaTipo)->type_name("CÓDIGO")->required();
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta del lote (mayor a 0)")
        ->type_name("N")
        ->required();
    cmd->add_option("ARCHIVO", args->archivo, "Archivo JSON con los comprobantes")->type_name("")->required();
    cmd->callback([args, &ctx] { Autorizar(*args, ctx); });
  }
  {
    auto args = std::make_shared<ArgumentosUltimo>();
    CLI::App* cmd =
        AgregarComando(app, "ultimo", "Muestra el último número autorizado de un tipo y punto de venta");
    cmd->footer("Ejemplo: ocelar-cli ultimo --tipo 1 --pto-vta 1");
    cmd->add_option("--tipo", args->tipo, kAyudaTipo)->type_name("CÓDIGO")->required();
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")->type_name("N")->required();
    cmd->callback([args, &ctx] { Ultimo(*args, ctx); });
  }
  {
    CLI::App* cmd =
        AgregarComando(app, "estado", "Muestra el estado de los servidores de WSFEv1 (no usa certificado)");
    cmd->footer("Sale con 1 si algún servidor no está OK.");
    cmd->callback([&ctx] { Estado(ctx); });
  }
  {
    auto moneda = std::make_shared<std::string>();
    CLI::App* cmd = AgregarComando(app, "cotizacion", "Muestra la cotización de una moneda según AFIP");
    cmd->footer("Ejemplo: ocelar-cli cotizacion --moneda DOL");
    cmd->add_option("--moneda", *moneda, "Código de moneda de AFIP (PES, DOL, 060...)")
        ->type_name("ID")
        ->required();
    cmd->callback([moneda, &ctx] { Cotizacion(*moneda, ctx); });
  }
  {
    CLI::App* cmd =
        AgregarComando(app, "conceptos", "Lista los tipos de concepto: Id, Desc, FchDesde, FchHasta");
    cmd->callback([&ctx] { Conceptos(ctx); });
  }
  {
    auto clase = std::make_shared<std::string>();
    CLI::App* cmd = AgregarComando(app, "condiciones-iva",
                                   "Lista las condiciones frente al IVA del receptor: Id, Desc, Cmp_Clase");
    cmd->footer(
        "Los códigos del campo \"condicionIVAReceptorId\" del lote de autorizar (RG 5616). Con --clase, solo\n"
        "las que admite esa clase de comprobante.\n"
        "Ejemplo: ocelar-cli condiciones-iva --clase B");
    cmd->add_option("--clase", *clase, "Clase del comprobante: A, B, C o M")->type_name("A|B|C|M");
    cmd->callback([clase, &ctx] { CondicionesIva(*clase, ctx); });
  }

  CLI::App* caea =
      AgregarComando(app, "caea", "Pide, consulta e informa sin movimiento los CAEA (código anticipado)");
  caea->require_subcommand(1);
  for (const bool solicitar : {true, false}) {
    auto args = std::make_shared<ArgumentosCaea>();
    CLI::App* cmd = AgregarComando(
        *caea, solicitar ? "solicitar" : "consultar",
        solicitar ? "Pide el CAEA de una quincena" : "Consulta el CAEA otorgado para una quincena");
    cmd->footer(std::string("Ejemplo: ocelar-cli caea ") + (solicitar ? "solicitar" : "consultar") +
                " --periodo 202401 --orden 1");
    cmd->add_option("--periodo", args->periodo, "Año y mes, AAAAMM")->type_name("AAAAMM")->required();
    cmd->add_option("--orden", args->orden, "Quincena: 1 (días 1 a 15) o 2 (del 16 a fin de mes)")
        ->type_name("1|2")
        ->required();
    cmd->callback([args, solicitar, &ctx] { CaeaPedido(*args, solicitar, ctx); });
  }
  CLI::App* sinMovimiento = AgregarComando(
      *caea, "sin-movimiento", "Informa o consulta un CAEA sin comprobantes en un punto de venta");
  sinMovimiento->require_subcommand(1);
  for (const bool informar : {true, false}) {
    auto args = std::make_shared<ArgumentosSinMovimiento>();
    CLI::App* cmd = AgregarComando(*sinMovimiento, informar ? "informar" : "consultar",
                                   informar ? "Informa que un CAEA no tuvo comprobantes en el punto de venta"
                                            : "Lista lo informado: CAEA, FchProceso, PtoVta");
    cmd->footer(std::string("Ejemplo: ocelar-cli caea sin-movimiento ") +
                (informar ? "informar" : "consultar") + " --pto-vta 3 --caea 24011234567890");
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")->type_name("N")->required();
    cmd->add_option("--caea", args->caea, "Código CAEA")->type_name("CÓDIGO")->required();
    cmd->callback([args, informar, &ctx] { SinMovimiento(*args, informar, ctx); });
  }
}

}  // namespace ocelar
