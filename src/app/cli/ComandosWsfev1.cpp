/*
 * Registers and runs the commands that query WSFEv1 or send it vouchers. CLI11 validates and
 * stores the options, then runs the chosen callback. Queries go through Pedir, which makes one
 * facade call and prints its answer or the service's errors. The two batch commands read a JSON
 * file, fill the facade voucher by voucher, send it once and let Desenlace set the exit status.
 * The facade holds the last answer, from which JSON, labels and observations are read afterwards,
 * so those reads must come before another call. The estado command uses a connection of its own.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/ConexionWsfev1.h"
#include "app/TiposGuardados.h"
#include "app/cli/Comandos.h"
#include "app/cli/EnteroDecimal.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/JsonWsfev1.h"
#include "app/cli/LoteJson.h"
#include "app/cli/SalidaTerminal.h"
#include "app/cli/TextoWsfev1.h"
#include "app/cli/ValidadoresCli.h"
#include "wsfev1/MensajesWsfev1.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

bool SoloDigitos(const std::string& texto) {
  // Without this test an empty text would pass, as the loop would find nothing to object to.
  if (texto.empty()) return false;
  for (const char c : texto) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A whole number of 32 bits, greater than 0.
CLI::Validator Positivo() {
  // The bounds appear twice, once for the check and once for the message, and must be changed
  // together.
  return ValidadorEntero(1, INT32_MAX,
                         [](const std::string& texto) { return DebeSerEntero(1, INT32_MAX, texto); });
}

// AAAAMM with a month from 01 to 12.
CLI::Validator AnioMes() {
  return Validador([](std::string& texto) {
    // The order matters: once size and digits are known to be right, substr(4) is exactly two
    // digits, and comparing them as text gives the same order as comparing numbers. So "202412"
    // passes, while "202400" and "202413" are refused.
    if (texto.size() != 6 || !SoloDigitos(texto) || texto.substr(4) < "01" || texto.substr(4) > "12") {
      return "debe ser un año y mes AAAAMM, como 202401: " + texto;
    }
    // Six digits always lie between 0 and 999999, so the result can be dereferenced untested.
    // Writing the number back drops leading zeros before CLI11 converts the text: "000101" becomes
    // "101".
    texto = std::to_string(*LeerEnteroDecimal(texto, 0, 999999));
    return std::string();
  });
}

// 1 or 2.
CLI::Validator Orden() {
  return Validador([](std::string& texto) {
    // Compared as text, so other spellings of the same number, such as "01" or "+1", are refused.
    // CaeaPedido relies on these being the only two values.
    if (texto != "1" && texto != "2") return "debe ser 1 (primera quincena) o 2 (segunda quincena): " + texto;
    return std::string();
  });
}

// Digits only.
CLI::Validator Caea() {
  return Validador([](std::string& texto) {
    // The code stays text from here to the service: one of 14 digits, like that of the help's
    // example, would not fit in 32 bits.
    return SoloDigitos(texto) ? std::string() : "debe ser el código CAEA, solo dígitos: " + texto;
  });
}

// The shortest text that reads back as the same number, with "." and without exponent.
std::string Numero(double valor) {
  // Fixed notation can be long: the largest double has 309 digits before the point, and the
  // smallest needs more than 320 decimals. Both fit in 400 characters.
  char texto[400];
  const auto [fin, ec] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(valor);
  // to_chars writes no terminating zero, so the end it returns sets the length. A rate of 812.5
  // gives "812.5", where std::to_string would give "812.500000".
  return std::string(texto, fin);
}

// A day AAAAMMDD; an empty text, none.
CLI::Validator Fecha() {
  return Validador([](std::string& texto) {
    if (texto.empty() || (texto.size() == 8 && SoloDigitos(texto))) return std::string();
    return "debe ser una fecha AAAAMMDD, como 20240115: " + texto;
  });
}

// Not empty.
CLI::Validator CodigoMoneda() {
  return Validador([](std::string& texto) {
    return texto.empty() ? "debe ser el código de una moneda de AFIP, como PES o DOL" : std::string();
  });
}

// A, B, C or M; an empty text, every class.
CLI::Validator Clase() {
  return Validador([](std::string& texto) {
    // Upper case only: "a" is refused, not converted.
    if (texto.empty() || texto == "A" || texto == "B" || texto == "C" || texto == "M") return std::string();
    return "debe ser la clase del comprobante: A, B, C o M: " + texto;
  });
}

// The service reported errors: each with its code, exit status 1.
void ErrorDelServicio(ContextoCli& ctx) { ctx.ErroresDelServicio(ctx.Wsfev1()); }

// The JSON of the last answer's result element; null when there is none.
nlohmann::ordered_json JsonUltimo(ContextoCli& ctx) {
  // The pointer is the facade's and describes its latest call, so this has to run before any other
  // call is made.
  const TRemotable* resultado = ctx.Wsfev1().UltimoResultado();
  return resultado != nullptr ? JsonDe(*resultado) : nlohmann::ordered_json(nullptr);
}

// One call to the service through the context: when it fails, the service's errors (exit status 1) and false;
// else the command's result, texto (built once the call is answered) and the last answer's JSON, and true.
bool Pedir(ContextoCli& ctx, const std::function<std::uint16_t(Twsfev1&)>& llamada,
           const std::function<std::string()>& texto) {
  // The facade calls passed here return 0 for failure. The callers' two lambdas share local
  // variables by reference: the call fills them and texto reads them, so building the text any
  // earlier would print their initial values, such as 0 for the last number.
  if (ctx.Llamar(llamada) == 0) {
    ErrorDelServicio(ctx);
    return false;
  }
  // Text and JSON are both handed over, and the context chooses between them.
  ctx.Resultado(texto(), JsonUltimo(ctx));
  return true;
}

const char* const kAyudaTipo =
    "Tipo de comprobante, por su código de AFIP (1 Factura A, 6 Factura B, 11 Factura C...)";

// Each command's options, checked and read by their validators while CLI11 reads the command line.
struct ArgumentosUltimo {
  std::int32_t tipo = 0, ptoVta = 0;
};

void Ultimo(const ArgumentosUltimo& args, ContextoCli& ctx) {
  const std::int32_t tipo = args.tipo, ptoVta = args.ptoVta;
  std::int64_t numero = 0;
  // RecuperaLastCMP takes the point of sale first and the type second, while CmpConsultar takes
  // them the other way round. Both are 32-bit integers, so the compiler would not notice a swap.
  Pedir(
      ctx, [&](Twsfev1& f) { return f.RecuperaLastCMP(ptoVta, tipo, numero); },
      [&] { return std::to_string(numero); });
}

// The health check needs no ticket: the settings-only step, a facade of its own on the configured endpoint.
void Estado(ContextoCli& ctx) {
  // Bypasses Pedir and the context's facade on purpose, since those are for calls that need a
  // login.
  ConexionWsfev1 conexion(ctx.CarpetasEnUso());
  conexion.VerificarAjustes();
  std::string app, auth, db;
  conexion.Facade().Dummy(app, auth, db);
  // Printed before the states are judged, so the user sees which server is down even when the
  // command ends with a failure.
  ctx.Resultado("AppServer: " + app + "\nDbServer: " + db + "\nAuthServer: " + auth,
                {{"AppServer", app}, {"DbServer", db}, {"AuthServer", auth}});
  // Only the exact text "OK" counts as healthy; a single server with any other state is enough for
  // exit status 1.
  if (app != "OK" || db != "OK" || auth != "OK") {
    ctx.Mensaje("ocelar-cli: WSFEv1 informa un servidor que no está OK");
    ctx.FijarSalida(CodigoSalida::Fallo);
  }
}

struct ArgumentosCotizacion {
  std::string moneda, fecha;
};

void PedirCotizacion(const ArgumentosCotizacion& args, ContextoCli& ctx) {
  const std::string& dia = args.fecha;
  double cotizacion = 0;
  // The date the service answers with, kept apart from the day asked for: without --fecha it is
  // the only way to know which day the rate belongs to.
  std::string fecha;
  Pedir(
      ctx, [&](Twsfev1& f) { return f.ParamGetCotizacion(args.moneda, dia, cotizacion, fecha); },
      [&] { return "MonCotiz: " + Numero(cotizacion) + "\nFchCotiz: " + fecha; });
}

// A parameter table, one entry a line.
void Tabla(const std::function<std::uint16_t(Twsfev1&, std::string&)>& pedir, ContextoCli& ctx) {
  // Filled by the first lambda and read by the second. Capturing it by reference works because
  // Pedir runs both before it returns.
  std::string lineas;
  Pedir(
      ctx, [&](Twsfev1& f) { return pedir(f, lineas); }, [&] { return lineas; });
}

// The receiver's VAT conditions, of one voucher class or of all.
void CondicionesIva(const std::string& clase, ContextoCli& ctx) {
  // Binds the class so that the call fits the two-argument form Tabla expects; an empty class asks
  // for all of them.
  Tabla([&](Twsfev1& f, std::string& lineas) { return f.ParamGetCondicionIvaReceptor(clase, lineas); }, ctx);
}

struct ArgumentosComprobante {
  std::int32_t tipo = 0, ptoVta = 0, numero = 0;
};

// One voucher as the service holds it, every element present.
void Comprobante(const ArgumentosComprobante& args, ContextoCli& ctx) {
  const std::int32_t tipo = args.tipo, ptoVta = args.ptoVta, numero = args.numero;
  Pedir(
      ctx, [&](Twsfev1& f) { return f.CmpConsultar(tipo, ptoVta, numero); },
      [&] {
        // This call has no output parameters, so the text is made from the voucher the facade
        // keeps. If there is none, the text is empty while the JSON still comes from the last
        // result.
        const FECompConsResponse* comprobante = ctx.Wsfev1().CmpConsultarComprobante();
        return comprobante != nullptr ? TextoDe(*comprobante) : std::string();
      });
}

struct ArgumentosCaea {
  std::int32_t periodo = 0, orden = 0;
};

// Requesting and consulting a CAEA return the same five values, so one function serves both and
// solicitar picks the operation.
void CaeaPedido(const ArgumentosCaea& args, bool solicitar, ContextoCli& ctx) {
  const std::int32_t periodo = args.periodo;
  // The narrowing loses nothing, because the Orden validator lets only 1 and 2 through.
  const auto orden = static_cast<std::int8_t>(args.orden);
  std::string cae, desde, hasta, tope, proceso;
  Pedir(
      ctx,
      [&](Twsfev1& f) {
        return solicitar ? f.CAEASolicitar(periodo, orden, cae, desde, hasta, tope, proceso)
                         : f.CAEAConsultar(periodo, orden, cae, desde, hasta, tope, proceso);
      },
      [&] {
        return "CAEA: " + cae + "\nFchVigDesde: " + desde + "\nFchVigHasta: " + hasta +
               "\nFchTopeInf: " + tope + "\nFchProceso: " + proceso;
      });
}

struct ArgumentosSinMovimiento {
  std::int32_t ptoVta = 0;
  std::string caea;
};

// With informar the service answers with a status letter; without it, resultado receives the
// listing of what was reported. The label and the check at the end depend on that difference.
void SinMovimiento(const ArgumentosSinMovimiento& args, bool informar, ContextoCli& ctx) {
  const std::int32_t ptoVta = args.ptoVta;
  const std::string& caea = args.caea;
  std::string resultado;
  const bool ok = Pedir(
      ctx,
      [&](Twsfev1& f) {
        return informar ? f.CAEASinMovimientoInformar(ptoVta, caea, resultado)
                        : f.CAEASinMovimientoConsultar(ptoVta, caea, resultado);
      },
      [&] { return informar ? "Resultado: " + resultado : resultado; });
  // After a failed call the service's errors have already been reported, and a listing has no
  // status to compare, so neither may reach the test below.
  if (!ok || !informar) return;
  // The call can succeed and the report still be refused, so the status needs its own check: any
  // value but "A" ends with exit status 1.
  if (resultado != "A") {
    ctx.Mensaje("ocelar-cli: WSFEv1 no aceptó el informe (Resultado " + resultado + ")");
    ctx.FijarSalida(CodigoSalida::Fallo);
  }
}

struct ArgumentosLote {
  // Shared by autorizar and caea informar: type and point of sale apply to the whole batch, not to
  // single vouchers.
  std::int32_t tipo = 0, ptoVta = 0;
  std::string archivo;
};

// "Comprobante 5", or "Comprobante 5-9" for a range, by the numbers the answer itself gives; its position in
// the answer when the answer does not hold it.
std::string Etiqueta(const FEDetResponse* respuesta, std::int32_t indice) {
  // The index counts from 0 and the label from 1, so the first answer without data is "Respuesta
  // 1".
  if (respuesta == nullptr) return "Respuesta " + std::to_string(indice + 1);
  std::string etiqueta = "Comprobante " + std::to_string(respuesta->CbteDesde);
  // A single voucher has equal ends and gets one number; only a real range gets the dash.
  if (respuesta->CbteHasta != respuesta->CbteDesde) etiqueta += "-" + std::to_string(respuesta->CbteHasta);
  return etiqueta;
}

// The lines of observations with their codes: "  Obs 10016: ...".
std::string LineasObs(const std::vector<AvisoWsfev1>& observaciones) {
  std::string texto;
  for (const AvisoWsfev1& obs : observaciones)
    texto += "\n  Obs " + std::to_string(obs.Code) + ": " + obs.Msg;
  return texto;
}

// The voucher's data and lists on the voucher just added.
void AgregarDetalle(Twsfev1& facade, const ComprobanteLote& c) {
  // None of these calls says which voucher it is for; they apply to the latest one added. This
  // function must therefore run right after each AgregaFactura or AgregaFacturaCAEA, before the
  // next voucher.
  facade.AgregaCondicionIVAReceptor(c.condicionIVAReceptorId);
  if (!c.canMisMonExt.empty()) facade.AgregaCanMisMonExt(c.canMisMonExt);
  for (const TributoLote& t : c.tributos) facade.AgregaTributo(t.id, t.desc, t.baseImp, t.alic, t.importe);
  for (const IvaLote& i : c.iva) {
    // Here 0 means success, the reverse of the service calls. Throwing at this point abandons the
    // batch before anything is sent.
    if (facade.AgregaIVA(i.id, i.baseImp, i.importe) != 0) {
      throw ErrorComando(CodigoSalida::Fallo, "ocelar-cli: no se pudo agregar la alícuota de IVA al lote");
    }
  }
  for (const AsociadoLote& a : c.asociados) {
    // The short form serves when neither the issuer nor the date is given. If just one of them is,
    // the long form is used and the other goes as an empty text.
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

// Sends the batch once (a failure of the call is never followed by a second copy) and tells what to check
// before sending it again.
std::uint16_t EnviarUnaVez(ContextoCli& ctx, const std::function<std::uint16_t(Twsfev1&)>& enviar,
                           const std::string& comoVerificar) {
  try {
    return ctx.Llamar(enviar);
  } catch (const ErrorComando&) {
    // Goes on untouched, keeping its own exit status and text; the handler below would replace the
    // status with Fallo.
    throw;
  } catch (const std::exception& e) {
    // After such a failure nobody can tell whether the service received the batch, so the advice
    // on how to find out is added to the error's own text.
    throw ErrorComando(CodigoSalida::Fallo, std::string(e.what()) + "\n" + comoVerificar);
  }
}

// Exit 1 when the service reported errors, answered for fewer vouchers than were sent, or rejected any.
void Desenlace(ContextoCli& ctx, std::uint16_t ok, std::int32_t respuestas, std::int32_t enviados,
               std::int32_t rechazados, const char* sinQue) {
  // A script must notice a voucher left without its code as much as an error of the whole batch.
  if (ok == 0) return ErrorDelServicio(ctx);
  // A missing answer is reported ahead of rejections, and only one of the two messages is given.
  // With 3 vouchers sent and 2 answered, the user reads "2 de 3" even if one of those 2 was
  // rejected.
  if (respuestas != enviados) {
    ctx.Mensaje("ocelar-cli: WSFEv1 respondió por " + std::to_string(respuestas) + " de " +
                std::to_string(enviados) + " comprobantes enviados");
    ctx.FijarSalida(CodigoSalida::Fallo);
  } else if (rechazados > 0) {
    // Reached only when every voucher has an answer, so both figures refer to the same set: 1
    // rejected out of 3 reads "1 de 3 comprobantes". With no rejections, no exit status is set
    // here.
    ctx.Mensaje("ocelar-cli: WSFEv1 rechazó " + std::to_string(rechazados) + " de " +
                std::to_string(enviados) + (enviados == 1 ? " comprobante" : " comprobantes") +
                " (Resultado distinto de A, " + sinQue + "); vea sus observaciones en la salida");
    ctx.FijarSalida(CodigoSalida::Fallo);
  }
}

void Autorizar(const ArgumentosLote& args, ContextoCli& ctx) {
  // The command line and the whole file first: a fault in either sends nothing.
  const std::int32_t tipo = args.tipo, ptoVta = args.ptoVta;
  const std::vector<ComprobanteLote> lote = LeerLoteJson(args.archivo);

  Twsfev1& facade = ctx.Wsfev1();
  // The vouchers pile up in the facade until Autorizar sends them, so the reset has to come before
  // the first one is added.
  facade.Reset();
  for (const ComprobanteLote& c : lote) {
    facade.AgregaFactura(c.concepto, c.docTipo, c.docNro, ptoVta, c.cbteDesde, c.cbteHasta, c.cbteFch,
                         c.impTotal, c.impTotConc, c.impNeto, c.impOpEx, c.fchServDesde, c.fchServHasta,
                         c.fchVtoPago, c.monId, c.monCotiz);
    AgregarDetalle(facade, c);
  }

  // The type is given here once for the whole batch, and the point of sale comes first, as in
  // RecuperaLastCMP.
  const std::uint16_t ok = EnviarUnaVez(
      ctx, [&](Twsfev1& f) { return f.Autorizar(ptoVta, tipo); },
      "Si el lote llegó a WSFEv1, sus comprobantes pueden haber quedado autorizados: antes de enviarlo de "
      "nuevo "
      "consulte «ocelar-cli ultimo --tipo " +
          std::to_string(tipo) + " --pto-vta " + std::to_string(ptoVta) + "».");

  // The answers are read whatever ok says: a call that reported errors may still have brought
  // results for some vouchers.
  const std::int32_t respuestas = facade.Get_AutorizarRespCount();
  const FECAEResponse* resultado = facade.AutorizarResultado();
  std::int32_t rechazados = 0;
  std::string salida;
  for (std::int32_t i = 0; i < respuestas; ++i) {
    std::string cae, vencimiento, estado, reproceso;
    facade.AutorizarRespuesta(i, cae, vencimiento, estado, reproceso);
    // Anything but "A" counts as rejected, including a status that is empty or unknown.
    if (estado != "A") ++rechazados;
    // Used only for the label. The result, its list and the entry may each be missing, and
    // Etiqueta then falls back on the position.
    const FEDetResponse* respuesta =
        resultado && resultado->FeDetResp() ? resultado->FeDetResp()->GetFECAEDetResponseArray(i) : nullptr;
    std::string linea = Etiqueta(respuesta, i) + ": Resultado " + estado;
    // A voucher without a CAE shows neither the code nor its expiry date.
    if (!cae.empty()) linea += ", CAE " + cae + ", CAEFchVto " + vencimiento;
    if (reproceso == "S") linea += ", Reproceso S";
    // The line break goes before every voucher except the first, so the text ends without one.
    salida += (salida.empty() ? "" : "\n") + linea + LineasObs(facade.AutorizarRespuestaObservaciones(i));
  }
  // With --json the errors' object stands alone on standard output.
  if (ok != 0 || !ctx.Json()) {
    // The last argument is the advice to give if the output cannot be written: the codes have been
    // granted by then, and the user needs a way to recover them.
    ctx.ResultadoConRespaldo(salida, JsonUltimo(ctx),
                             "Los CAE de arriba no llegaron a la salida estándar: verifique cada comprobante "
                             "del lote con «ocelar-cli comprobante --tipo " +
                                 std::to_string(tipo) + " --pto-vta " + std::to_string(ptoVta) +
                                 " --numero N».");
  }
  // Comes after the output, so that the vouchers' results are out before the verdict on the batch,
  // and compares the answers with the number of vouchers read from the file.
  Desenlace(ctx, ok, respuestas, static_cast<std::int32_t>(lote.size()), rechazados, "sin CAE");
}

// The vouchers issued under a CAEA, reported in one FECAEARegInformativo.
void CaeaInformar(const ArgumentosLote& args, ContextoCli& ctx) {
  const std::int32_t tipo = args.tipo, ptoVta = args.ptoVta;
  // The format argument selects the CAEA variant of the file, whose vouchers carry the caea and
  // cbteFchHsGen fields used below.
  const std::vector<ComprobanteLote> lote = LeerLoteJson(args.archivo, FormatoLote::Caea);

  Twsfev1& facade = ctx.Wsfev1();
  facade.Reset();
  for (const ComprobanteLote& c : lote) {
    // Unlike AgregaFactura, this call takes no point of sale; it is given only once, when the
    // report is sent.
    facade.AgregaFacturaCAEA(c.concepto, c.docTipo, c.docNro, c.cbteDesde, c.cbteHasta, c.cbteFch, c.impTotal,
                             c.impTotConc, c.impNeto, c.impOpEx, c.fchServDesde, c.fchServHasta, c.fchVtoPago,
                             c.monId, c.monCotiz, c.caea, c.cbteFchHsGen);
    AgregarDetalle(facade, c);
  }

  // front() requires at least one voucher in the batch. Its number goes into the advice below, as
  // looking that voucher up shows whether the report arrived.
  const std::int32_t primero = lote.front().cbteDesde;
  const std::uint16_t ok = EnviarUnaVez(
      ctx, [&](Twsfev1& f) { return f.CAEARegInformativo(ptoVta, tipo); },
      "Si el informe llegó a WSFEv1, sus comprobantes pueden haber quedado informados: antes de enviarlo de "
      "nuevo consulte «ocelar-cli comprobante --tipo " +
          std::to_string(tipo) + " --pto-vta " + std::to_string(ptoVta) + " --numero " +
          std::to_string(primero) + "».");

  const std::int32_t respuestas = facade.Get_CAEARespCount();
  const FECAEAResponse* resultado = facade.CAEARegInformativoResultado();
  std::int32_t rechazados = 0;
  std::string salida;
  // Follows the same steps as the loop in Autorizar, but through the CAEA accessors: the two kinds
  // of answer are kept apart in the facade, so the calls cannot be mixed.
  for (std::int32_t i = 0; i < respuestas; ++i) {
    std::string caea, estado;
    facade.CAEARespuesta(i, caea, estado);
    if (estado != "A") ++rechazados;
    const FEDetResponse* respuesta =
        resultado && resultado->FeDetResp() ? resultado->FeDetResp()->GetFECAEADetResponseArray(i) : nullptr;
    std::string linea = Etiqueta(respuesta, i) + ": Resultado " + estado;
    if (!caea.empty()) linea += ", CAEA " + caea;
    salida += (salida.empty() ? "" : "\n") + linea + LineasObs(facade.CAEARespuestaObservaciones(i));
  }
  // The same rule as in Autorizar: only a failed call in JSON mode prints no results, leaving the
  // errors' object alone.
  if (ok != 0 || !ctx.Json()) {
    ctx.ResultadoConRespaldo(salida, JsonUltimo(ctx),
                             "Los resultados de arriba no llegaron a la salida estándar: verifique cada "
                             "comprobante del informe con «ocelar-cli comprobante --tipo " +
                                 std::to_string(tipo) + " --pto-vta " + std::to_string(ptoVta) +
                                 " --numero N».");
  }
  Desenlace(ctx, ok, respuestas, static_cast<std::int32_t>(lote.size()), rechazados, "no informado");
}

}  // namespace

// Each block makes its own options object and shares it with its callback, because parsing and the
// callback happen after this function returns. The context is captured by reference, so it must
// outlive the app.
void RegistrarComandosWsfev1(CLI::App& app, ContextoCli& ctx) {
  {
    auto args = std::make_shared<ArgumentosLote>();
    CLI::App* cmd = AgregarComando(
        app, "autorizar", "Pide a WSFEv1 el CAE de un lote de comprobantes leído de un archivo JSON");
    cmd->footer(
        "El archivo es una lista JSON de comprobantes, cada uno con sus tributos, alícuotas de IVA, "
        "comprobantes\n"
        "asociados y datos opcionales (formato en el README). Se revisa completo antes de enviar nada.\n"
        "Cada comprobante lleva \"condicionIVAReceptorId\", la condición frente al IVA del receptor (RG "
        "5616;\n"
        "los códigos, con ocelar-cli condiciones-iva).\n"
        "Muestra por comprobante su Resultado, CAE, vencimiento del CAE (CAEFchVto) y observaciones.\n"
        "Sale con 1 si WSFEv1 informa un error o rechaza algún comprobante (los aceptados quedan "
        "autorizados).\n"
        "Ejemplo: ocelar-cli autorizar --tipo 1 --pto-vta 1 lote.json");
    // transform, unlike a plain check, lets the validator rewrite the text before CLI11 converts
    // it to a number.
    cmd->add_option("--tipo", args->tipo, kAyudaTipo)->transform(Positivo())->type_name("CÓDIGO")->required();
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta del lote (mayor a 0)")
        ->transform(Positivo())
        ->type_name("N")
        ->required();
    // A name without dashes makes this a positional argument; the empty type name keeps a type
    // label out of the help.
    cmd->add_option("ARCHIVO", args->archivo, "Archivo JSON con los comprobantes")->type_name("")->required();
    cmd->callback([args, &ctx] { Autorizar(*args, ctx); });
  }
  {
    auto args = std::make_shared<ArgumentosUltimo>();
    CLI::App* cmd =
        AgregarComando(app, "ultimo", "Muestra el último número autorizado de un tipo y punto de venta");
    cmd->footer("Ejemplo: ocelar-cli ultimo --tipo 1 --pto-vta 1");
    cmd->add_option("--tipo", args->tipo, kAyudaTipo)->transform(Positivo())->type_name("CÓDIGO")->required();
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")
        ->transform(Positivo())
        ->type_name("N")
        ->required();
    cmd->callback([args, &ctx] { Ultimo(*args, ctx); });
  }
  {
    CLI::App* cmd =
        AgregarComando(app, "estado", "Muestra el estado de los servidores de WSFEv1 (no usa certificado)");
    cmd->footer("Sale con 1 si algún servidor no está OK.");
    cmd->callback([&ctx] { Estado(ctx); });
  }
  {
    auto args = std::make_shared<ArgumentosCotizacion>();
    CLI::App* cmd = AgregarComando(app, "cotizacion", "Muestra la cotización de una moneda según AFIP");
    cmd->footer("Ejemplo: ocelar-cli cotizacion --moneda DOL --fecha 20240115");
    cmd->add_option("--moneda", args->moneda, "Código de moneda de AFIP (PES, DOL, 060...)")
        ->transform(CodigoMoneda())
        ->type_name("ID")
        ->required();
    cmd->add_option("--fecha", args->fecha, "Día de la cotización, AAAAMMDD (sin ella, la última)")
        ->transform(Fecha())
        ->type_name("AAAAMMDD");
    cmd->callback([args, &ctx] { PedirCotizacion(*args, ctx); });
  }
  // The parameter tables, each printed one entry a line with its elements in the service's order.
  struct TablaCli {
    const char* nombre;
    const char* descripcion;
    // Makes the call and leaves the table's lines in the text; its return value follows the
    // facade's rule that 0 is a failure.
    std::function<std::uint16_t(Twsfev1&, std::string&)> pedir;
  };
  const TablaCli tablas[] = {
      {"conceptos", "Lista los tipos de concepto: Id, Desc, FchDesde, FchHasta",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposConcepto(t); }},
      {"tipos-comprobante", "Lista los tipos de comprobante: Id, Desc, FchDesde, FchHasta",
       [&ctx](Twsfev1& f, std::string& t) {
         const std::uint16_t ok = f.ParamGetTiposCbte(t);
         // The window's lists are the service's from now on.
         if (ok != 0) (void)GuardarTipos(ctx.CarpetasEnUso().programa, TiposDelServicio(f));
         return ok;
       }},
      {"tipos-documento", "Lista los tipos de documento: Id, Desc, FchDesde, FchHasta",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposDoc(t); }},
      {"alicuotas-iva", "Lista las alícuotas de IVA: Id, Desc, FchDesde, FchHasta",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposIva(t); }},
      {"monedas", "Lista las monedas: Id, Desc, FchDesde, FchHasta",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposMonedas(t); }},
      {"opcionales", "Lista los tipos de datos opcionales: Id, Desc, FchDesde, FchHasta",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposOpcional(t); }},
      {"tributos", "Lista los tipos de tributo: Id, Desc, FchDesde, FchHasta",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposTributos(t); }},
      {"puntos-venta", "Lista los puntos de venta: Nro, EmisionTipo, Bloqueado, FchBaja",
       [](Twsfev1& f, std::string& t) { return f.ParamGetPtosVenta(t); }},
      {"actividades", "Lista las actividades del contribuyente: Id, Orden, Desc",
       [](Twsfev1& f, std::string& t) { return f.ParamGetActividades(t); }},
      {"paises", "Lista los países: Id, Desc",
       [](Twsfev1& f, std::string& t) { return f.ParamGetTiposPaises(t); }},
  };
  for (const TablaCli& tabla : tablas) {
    CLI::App* cmd = AgregarComando(app, tabla.nombre, tabla.descripcion);
    cmd->footer(std::string("Ejemplo: ocelar-cli ") + tabla.nombre + " --json");
    // The function is copied into the callback, since the array is local and gone by the time the
    // command runs.
    cmd->callback([pedir = tabla.pedir, &ctx] { Tabla(pedir, ctx); });
  }
  {
    // Stays empty when --clase is not given, which CondicionesIva passes on as every class.
    auto clase = std::make_shared<std::string>();
    CLI::App* cmd = AgregarComando(app, "condiciones-iva",
                                   "Lista las condiciones frente al IVA del receptor: Id, Desc, Cmp_Clase");
    cmd->footer(
        "Los códigos del campo \"condicionIVAReceptorId\" del lote de autorizar (RG 5616). Con --clase, "
        "solo\n"
        "las que admite esa clase de comprobante.\n"
        "Ejemplo: ocelar-cli condiciones-iva --clase B");
    cmd->add_option("--clase", *clase, "Clase del comprobante: A, B, C o M")
        ->transform(Clase())
        ->type_name("A|B|C|M");
    cmd->callback([clase, &ctx] { CondicionesIva(*clase, ctx); });
  }
  {
    auto args = std::make_shared<ArgumentosComprobante>();
    CLI::App* cmd = AgregarComando(app, "comprobante", "Muestra un comprobante tal como lo guarda AFIP");
    cmd->footer(
        "Cada elemento en una línea, en el orden del servicio: importes, alícuotas de IVA, tributos,\n"
        "comprobantes asociados, la condición de IVA del receptor y los demás elementos nuevos, el CAE o "
        "CAEA y\n"
        "las observaciones.\n"
        "Ejemplo: ocelar-cli comprobante --tipo 1 --pto-vta 1 --numero 5");
    cmd->add_option("--tipo", args->tipo, kAyudaTipo)->transform(Positivo())->type_name("CÓDIGO")->required();
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")
        ->transform(Positivo())
        ->type_name("N")
        ->required();
    cmd->add_option("--numero", args->numero, "Número del comprobante (mayor a 0)")
        ->transform(Positivo())
        ->type_name("N")
        ->required();
    cmd->callback([args, &ctx] { Comprobante(*args, ctx); });
  }

  CLI::App* caea = AgregarComando(
      app, "caea",
      "Pide y consulta CAEA (código anticipado), informa sus comprobantes o su falta de movimiento");
  // Exactly one subcommand has to follow, so "caea" on its own is refused as a usage error.
  caea->require_subcommand(1);
  // The two commands take the same options and differ only in this flag. The callback copies it,
  // as the loop variable does not outlast its turn, and each turn makes its own options object.
  for (const bool solicitar : {true, false}) {
    auto args = std::make_shared<ArgumentosCaea>();
    CLI::App* cmd = AgregarComando(
        *caea, solicitar ? "solicitar" : "consultar",
        solicitar ? "Pide el CAEA de una quincena" : "Consulta el CAEA otorgado para una quincena");
    cmd->footer(std::string("Ejemplo: ocelar-cli caea ") + (solicitar ? "solicitar" : "consultar") +
                " --periodo 202401 --orden 1");
    cmd->add_option("--periodo", args->periodo, "Año y mes, AAAAMM")
        ->transform(AnioMes())
        ->type_name("AAAAMM")
        ->required();
    cmd->add_option("--orden", args->orden, "Quincena: 1 (días 1 a 15) o 2 (del 16 a fin de mes)")
        ->transform(Orden())
        ->type_name("1|2")
        ->required();
    cmd->callback([args, solicitar, &ctx] { CaeaPedido(*args, solicitar, ctx); });
  }
  {
    auto args = std::make_shared<ArgumentosLote>();
    CLI::App* cmd = AgregarComando(*caea, "informar",
                                   "Informa a WSFEv1 los comprobantes emitidos con un CAEA, leídos de un "
                                   "archivo JSON");
    cmd->footer(
        "El archivo es como el de autorizar, con el CAEA de cada comprobante en \"caea\" y, si se quiere, "
        "la\n"
        "fecha y hora de su generación en \"cbteFchHsGen\" (AAAAMMDDHHMMSS). Se revisa completo antes de\n"
        "enviar nada, y se envía una sola vez.\n"
        "Ejemplo: ocelar-cli caea informar --tipo 6 --pto-vta 3 informe.json");
    cmd->add_option("--tipo", args->tipo, kAyudaTipo)->transform(Positivo())->type_name("CÓDIGO")->required();
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta del informe (mayor a 0)")
        ->transform(Positivo())
        ->type_name("N")
        ->required();
    cmd->add_option("ARCHIVO", args->archivo, "Archivo JSON con los comprobantes")->type_name("")->required();
    // Takes the same options type as autorizar, but must run CaeaInformar, which reads the CAEA
    // format and sends a different request.
    cmd->callback([args, &ctx] { CaeaInformar(*args, ctx); });
  }
  CLI::App* sinMovimiento = AgregarComando(
      *caea, "sin-movimiento", "Informa o consulta un CAEA sin comprobantes en un punto de venta");
  // A third level: the user has to write "caea sin-movimiento informar" or "caea sin-movimiento
  // consultar".
  sinMovimiento->require_subcommand(1);
  // Built like the solicitar and consultar pair: one turn for each command, with the flag copied
  // into the callback to choose the operation.
  for (const bool informar : {true, false}) {
    auto args = std::make_shared<ArgumentosSinMovimiento>();
    CLI::App* cmd = AgregarComando(*sinMovimiento, informar ? "informar" : "consultar",
                                   informar ? "Informa que un CAEA no tuvo comprobantes en el punto de venta"
                                            : "Lista lo informado: CAEA, FchProceso, PtoVta");
    cmd->footer(std::string("Ejemplo: ocelar-cli caea sin-movimiento ") +
                (informar ? "informar" : "consultar") + " --pto-vta 3 --caea 24011234567890");
    cmd->add_option("--pto-vta", args->ptoVta, "Punto de venta (mayor a 0)")
        ->transform(Positivo())
        ->type_name("N")
        ->required();
    cmd->add_option("--caea", args->caea, "Código CAEA")->transform(Caea())->type_name("CÓDIGO")->required();
    cmd->callback([args, informar, &ctx] { SinMovimiento(*args, informar, ctx); });
  }
}

}  // namespace ocelar
