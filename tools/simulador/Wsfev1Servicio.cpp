/*
 * Answers the SOAP calls of a simulated electronic invoicing service: a request comes in as its
 * SOAPAction and body and leaves as an XML answer or a SOAP fault. Atender picks the handler from
 * a table, packs reader, writer and clocks into a Pedido and calls it; every handler but FEDummy's
 * checks the ticket with ErrorDeAuth before it gives any data. Vouchers and CAEAs live in the
 * registro, which has its own lock, while events, simulated day, rules and the points of sale set
 * by a test are shared under mutexEventos.
 */
#include "simulador/Wsfev1Servicio.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Errors.h"
#include "simulador/Wsfev1Codigos.h"
#include "simulador/Wsfev1Comprobante.h"
#include "simulador/Wsfev1Escritor.h"
#include "simulador/Wsfev1Fecha.h"
#include "simulador/Wsfev1Lector.h"
#include "simulador/Wsfev1Periodo.h"
#include "simulador/Wsfev1Registro.h"
#include "simulador/Wsfev1Tablas.h"

namespace ocelar::sim {
namespace {

// The service name a ticket is validated against in ErrorDeAuth.
constexpr const char* kServicio = "wsfe";
// Both the limit Autorizar enforces on CantReg and the figure FECompTotXRequest announces, so the
// two answers cannot disagree.
constexpr std::int32_t kRegistrosPorRequest = 250;

using codigos::kSinDatos;

// One request being answered.
struct Pedido {
  // The references and the node handle point at objects local to Atender, so a Pedido must not be
  // kept after its handler returns.
  const Wsfev1Lector& lector;
  pugi::xml_node op;  // the operation element of the body
  Wsfev1Escritor& escritor;
  Reloj::time_point ahora;     // the real clock: tickets
  Reloj::time_point simulado;  // the simulator's "today" at the real time of day: vouchers, CAEAs, stamps
  bool nuevos;                 // the answer carries the newer elements of the service

  pugi::xml_node Resultado() const { return escritor.Resultado(); }
};

// Handlers that answer data elements as well call this last, so that Errors follows them.
void Errores(pugi::xml_node resultado, const std::vector<Wsfev1Aviso>& errores) {
  AgregarAvisos(resultado, "Errors", "Err", errores);
}

// The answer of a parameter table: ResultGet holding one item per entry.
void EscribirTabla(pugi::xml_node resultado, const char* item, const std::vector<Wsfev1Parametro>& tabla) {
  auto lista = AgregarElemento(resultado, "ResultGet");
  for (const auto& p : tabla) {
    auto e = AgregarElemento(lista, item);
    AgregarTexto(e, "Id", p.Id);
    AgregarTexto(e, "Desc", p.Desc);
    AgregarTexto(e, "FchDesde", p.FchDesde);
    AgregarTexto(e, "FchHasta", p.FchHasta);
  }
}

// The day itself when it falls Monday to Friday, else the Friday before it.
std::chrono::sys_days DiaHabilHasta(std::chrono::sys_days dia) {
  // Steps back one day at a time: a Sunday becomes Saturday, then Friday, and stops there; a
  // Wednesday is returned untouched.
  while (std::chrono::weekday{dia} == std::chrono::Saturday ||
         std::chrono::weekday{dia} == std::chrono::Sunday)
    dia -= std::chrono::days{1};
  return dia;
}

// Reads periodo as yyyymm. The range check alone would let 202413 or 202400 through, so the month
// is checked too: 202413 % 100 is 13 and 202400 % 100 is 0, both refused.
bool PeriodoValido(std::int32_t periodo) {
  const auto mes = periodo % 100;
  return periodo >= 200001 && periodo <= 999912 && mes >= 1 && mes <= 12;
}

}  // namespace

// The whole state of the service and one method per operation. It has two independent locks, the
// registro's own and mutexEventos; no method here calls the registro while holding mutexEventos,
// and keeping it that way rules out a deadlock between them.
struct Wsfev1Servicio::Impl {
  Impl(const Opciones& o, RegistroTickets& t)
      : cuit(o.cuit),
        produccion(o.produccion),
        tickets(t),
        registro(o.cuit, o.etapaRG5616, o.reglas),
        hoy(o.hoy),
        reglas(o.reglas) {
    // Runs in the constructor body because it locks mutexEventos and assigns eventos, which must
    // both be constructed by then.
    FijarEventos(o.eventos);
  }

  // Takes effect from the next request: Atender works out the simulated time once, before it calls
  // the handler. An empty optional goes back to the real day.
  void FijarHoy(std::optional<std::chrono::sys_days> dia) {
    std::lock_guard lock(mutexEventos);
    hoy = dia;
  }
  // The rules are held twice, in the registro for deciding vouchers and CAEAs and here for the
  // point of sale check in Autorizar, so both copies have to be set. The registro is updated
  // before mutexEventos is taken, so that the two locks are not nested.
  void FijarReglas(Reglas r) {
    registro.FijarReglas(r);
    std::lock_guard lock(mutexEventos);
    reglas = r;
  }
  bool ReglasAfip() const {
    std::lock_guard lock(mutexEventos);
    return reglas == Reglas::Afip;
  }
  // `real` moved to the simulator's "today", keeping its time of day in Argentina.
  Reloj::time_point Simulado(Reloj::time_point real) const {
    // hoy is an optional that another thread may be replacing, so the test and the read below need
    // the same lock.
    std::lock_guard lock(mutexEventos);
    if (!hoy) return real;
    // The shift is a whole number of days, which is why the time of day survives. With hoy on the
    // 3rd and a real time of 15:30 on the 10th, the difference is -7 days and the result is 15:30
    // on the 3rd.
    return real + (*hoy - DiaArgentina(real));
  }

  // Replaces the whole list; an empty one stops the notices. The new list is built before the lock
  // is taken, so requests wait only for the move.
  void FijarEventos(const std::vector<std::pair<std::int32_t, std::string>>& lista) {
    std::vector<Wsfev1Aviso> nuevos;
    nuevos.reserve(lista.size());
    for (const auto& [codigo, mensaje] : lista) nuevos.push_back({codigo, mensaje});
    std::lock_guard lock(mutexEventos);
    eventos = std::move(nuevos);
  }
  // Returns a copy, so Atender can write the notices without holding the lock while FijarEventos
  // replaces them.
  std::vector<Wsfev1Aviso> Eventos() const {
    std::lock_guard lock(mutexEventos);
    return eventos;
  }

  using Manejador = void (Impl::*)(const Pedido&);
  // The less<> comparator lets Atender look up a string_view without building a string.
  static const std::map<std::string, Manejador, std::less<>>& Operaciones();

  // With errorInterno the operation is not carried out: its result holds only that error.
  Respuesta Atender(const std::string& soapAction, const std::string& cuerpo, std::string& operacion,
                    bool nuevos, const Wsfev1Aviso* errorInterno = nullptr);
  // Returns the error to answer with, or nullopt when the request may go on. It writes nothing
  // itself, because the handlers differ in what they must put before Errors.
  std::optional<Wsfev1Aviso> ErrorDeAuth(const Pedido& p) const;
  // Accepts one voucher object or an array of them.
  void Sembrar(const nlohmann::json& j);

  // Thin wrappers such as this one give every operation the signature Manejador requires, while
  // the paired operations share one body told apart by a flag.
  void FECAESolicitar(const Pedido& p) { Autorizar(p, false); }
  void FECAEARegInformativo(const Pedido& p) { Autorizar(p, true); }
  void Autorizar(const Pedido& p, bool anticipados);
  void FECompTotXRequest(const Pedido& p);
  void FEDummy(const Pedido& p);
  void FECompUltimoAutorizado(const Pedido& p);
  void FECompConsultar(const Pedido& p);
  void FECAEASolicitar(const Pedido& p) { Caea(p, true); }
  void FECAEAConsultar(const Pedido& p) { Caea(p, false); }
  void Caea(const Pedido& p, bool solicitar);
  void FECAEASinMovimientoConsultar(const Pedido& p);
  void FECAEASinMovimientoInformar(const Pedido& p);
  void FEParamGetCotizacion(const Pedido& p);
  // The table operations differ only in the name of the item element and in the table, so Tabla
  // does the ticket check and the writing for all of them.
  void FEParamGetTiposTributos(const Pedido& p) { Tabla(p, "TributoTipo", TablaTiposTributos()); }
  void FEParamGetTiposMonedas(const Pedido& p) { Tabla(p, "Moneda", TablaTiposMonedas()); }
  void FEParamGetTiposIva(const Pedido& p) { Tabla(p, "IvaTipo", TablaTiposIva()); }
  void FEParamGetTiposOpcional(const Pedido& p) { Tabla(p, "OpcionalTipo", TablaTiposOpcional()); }
  void FEParamGetTiposConcepto(const Pedido& p) { Tabla(p, "ConceptoTipo", TablaTiposConcepto()); }
  void FEParamGetTiposCbte(const Pedido& p) { Tabla(p, "CbteTipo", TablaTiposCbte()); }
  void FEParamGetTiposDoc(const Pedido& p) { Tabla(p, "DocTipo", TablaTiposDoc()); }
  void FEParamGetPtosVenta(const Pedido& p);
  // Returns a copy, and keeps "no list was set" (nullopt) apart from "an empty list was set";
  // FEParamGetPtosVenta treats the two differently.
  std::optional<std::vector<Wsfev1PuntoVenta>> PuntosVentaFijados() const {
    std::lock_guard lock(mutexEventos);
    return puntosVenta;
  }
  void FEParamGetCondicionIvaReceptor(const Pedido& p);
  void FEParamGetActividades(const Pedido& p);
  void FEParamGetTiposPaises(const Pedido& p);
  void Tabla(const Pedido& p, const char* item, const std::vector<Wsfev1Parametro>& tabla);

  const std::int64_t cuit;
  const bool produccion;
  // Held by reference and not owned: the ticket register must outlive the service.
  RegistroTickets& tickets;
  // Needs no lock from this class: each of its operations locks for its whole length.
  Wsfev1Registro registro;
  mutable std::mutex mutexEventos;   // also guards hoy and reglas
  std::vector<Wsfev1Aviso> eventos;  // notices of every answer but FEDummy's
  std::optional<std::chrono::sys_days> hoy;
  Reglas reglas;
  // FEParamGetPtosVenta's list when a test set one; under mutexEventos.
  std::optional<std::vector<Wsfev1PuntoVenta>> puntosVenta;
};

const std::map<std::string, Wsfev1Servicio::Impl::Manejador, std::less<>>&
Wsfev1Servicio::Impl::Operaciones() {
  // The keys are compared with the SOAPAction after its namespace and, through it, with the body's
  // element, so they must be spelled exactly as the service names them. An operation missing here
  // is answered with a fault. The map is built once, on first use, and is only read afterwards, so
  // requests can share it; Atender also relies on getting the same map each time when it compares
  // an iterator with end().
  static const std::map<std::string, Manejador, std::less<>> ops = {
      {"FECAESolicitar", &Impl::FECAESolicitar},
      {"FECompTotXRequest", &Impl::FECompTotXRequest},
      {"FEDummy", &Impl::FEDummy},
      {"FECompUltimoAutorizado", &Impl::FECompUltimoAutorizado},
      {"FECompConsultar", &Impl::FECompConsultar},
      {"FECAEARegInformativo", &Impl::FECAEARegInformativo},
      {"FECAEASolicitar", &Impl::FECAEASolicitar},
      {"FECAEASinMovimientoConsultar", &Impl::FECAEASinMovimientoConsultar},
      {"FECAEASinMovimientoInformar", &Impl::FECAEASinMovimientoInformar},
      {"FECAEAConsultar", &Impl::FECAEAConsultar},
      {"FEParamGetCotizacion", &Impl::FEParamGetCotizacion},
      {"FEParamGetTiposTributos", &Impl::FEParamGetTiposTributos},
      {"FEParamGetTiposMonedas", &Impl::FEParamGetTiposMonedas},
      {"FEParamGetTiposIva", &Impl::FEParamGetTiposIva},
      {"FEParamGetTiposOpcional", &Impl::FEParamGetTiposOpcional},
      {"FEParamGetTiposConcepto", &Impl::FEParamGetTiposConcepto},
      {"FEParamGetPtosVenta", &Impl::FEParamGetPtosVenta},
      {"FEParamGetTiposCbte", &Impl::FEParamGetTiposCbte},
      {"FEParamGetTiposDoc", &Impl::FEParamGetTiposDoc},
      {"FEParamGetCondicionIvaReceptor", &Impl::FEParamGetCondicionIvaReceptor},
      {"FEParamGetActividades", &Impl::FEParamGetActividades},
      {"FEParamGetTiposPaises", &Impl::FEParamGetTiposPaises},
  };
  return ops;
}

// Turns one request into its answer in fixed steps: route on the SOAPAction, parse the body, check
// that both name the same operation, run the handler, add the notices. Failures before or during
// the handler become SOAP faults, while errors of the service itself travel inside a normal
// answer. operacion is an output and is set for faults too, so the caller can tell what was asked.
Respuesta Wsfev1Servicio::Impl::Atender(const std::string& soapAction, const std::string& cuerpo,
                                        std::string& operacion, bool nuevos,
                                        const Wsfev1Aviso* errorInterno) {
  // Builds every fault of this method, always with status 500, as SOAP 1.1 over HTTP prescribes.
  const auto fault = [](std::string_view codigo, const std::string& texto) {
    Respuesta r;
    r.status = 500;
    r.cuerpo = Wsfev1Escritor::Fault(codigo, texto);
    return r;
  };

  // The endpoint routes on SOAPAction, before it reads the body.
  std::string_view accion = soapAction;
  while (!accion.empty() && (accion.front() == ' ' || accion.front() == '\t')) accion.remove_prefix(1);
  while (!accion.empty() && (accion.back() == ' ' || accion.back() == '\t')) accion.remove_suffix(1);
  // SOAP 1.1 clients send the action in quotes, so one pair is dropped. The size check keeps a
  // lone quote character from counting as both the opening and the closing one.
  if (accion.size() >= 2 && accion.front() == '"' && accion.back() == '"')
    accion = accion.substr(1, accion.size() - 2);
  const std::string_view ns = kNamespaceFev1;
  // Without the service's namespace in front the name stays empty, which matches no key and leads
  // to the fault below. With it, what follows the namespace is the operation name, known or not.
  const auto nombre = accion.substr(0, ns.size()) == ns ? accion.substr(ns.size()) : std::string_view{};
  const auto ops = Operaciones().find(nombre);
  operacion = std::string(nombre);

  try {
    if (ops == Operaciones().end()) {
      // Only an empty name is looked for in the body; an unknown operation under the right
      // namespace keeps the name it was sent with. Either way the answer is a fault. A body that
      // cannot be read is ignored here, because the bad action is the error to report, and
      // operacion then stays empty.
      if (operacion.empty()) {
        // Name the request by its body when the action says nothing usable.
        try {
          const Wsfev1Lector lector(cuerpo);
          operacion = std::string(Wsfev1Lector::NombreLocal(lector.Operacion()));
        } catch (const Wsfev1Lector::Ilegible&) {
        }
      }
      // Shows the action after trimming and unquoting, not as it arrived.
      return fault("soap:Client", "Server did not recognize the value of HTTP Header SOAPAction: " +
                                      std::string(accion) + ".");
    }
    const Wsfev1Lector lector(cuerpo);
    const auto op = lector.Operacion();
    if (!op) {
      throw Wsfev1Lector::Ilegible("soap:Client",
                                   "Server was unable to read request. ---> The SOAP Body holds no element.");
    }
    // The body must hold the very operation the action named, in the service's namespace. An
    // action for FEDummy with a FECAESolicitar body is a fault even though both operations exist;
    // otherwise a handler would read its fields from an element of another shape.
    if (Wsfev1Lector::NombreLocal(op) != nombre || Wsfev1Lector::EspacioDe(op) != kNamespaceFev1) {
      throw Wsfev1Lector::Ilegible(
          "soap:Client", "Server was unable to read request. ---> " + lector.ErrorEn(op) + " ---> <" +
                             std::string(Wsfev1Lector::NombreLocal(op)) + " xmlns='" +
                             Wsfev1Lector::EspacioDe(op) + "'> was not expected.");
    }
    Wsfev1Escritor escritor(nombre);
    // The clock is read once, so the real and the simulated time of a request describe the same
    // instant, and every date and stamp in the answer agrees.
    const auto ahora = Reloj::now();
    const Pedido pedido{lector, op, escritor, ahora, Simulado(ahora), nuevos};
    // On this path the ticket is not checked and the registro is not touched. FEDummy ignores the
    // imposed error and runs as usual.
    if (errorInterno != nullptr && nombre != "FEDummy") {
      // What the schema requires of the two answers with mandatory elements, then the error.
      if (nombre == "FECompUltimoAutorizado") {
        // The point of sale and type are echoed from the request and the number is 0, the same
        // shape FECompUltimoAutorizado gives when the ticket is refused.
        AgregarEntero(pedido.Resultado(), "PtoVta", lector.Int(op, "PtoVta"));
        AgregarEntero(pedido.Resultado(), "CbteTipo", lector.Int(op, "CbteTipo"));
        AgregarEntero(pedido.Resultado(), "CbteNro", 0);
      } else if (nombre == "FECompTotXRequest") {
        AgregarEntero(pedido.Resultado(), "RegXReq", 0);
      }
      Errores(pedido.Resultado(), {*errorInterno});
    } else {
      (this->*(ops->second))(pedido);
    }
    // Read after the handler has finished, because the position of Events depends on whether it
    // wrote an Errors element.
    const std::vector<Wsfev1Aviso> avisos = Eventos();
    if (!avisos.empty() && nombre != "FEDummy") {
      // Events comes before Errors in the two batch answers, after it in every other one.
      pugi::xml_node resultado = escritor.Resultado();
      const bool lote = nombre == "FECAESolicitar" || nombre == "FECAEARegInformativo";
      // A null node when the answer has no errors; a batch answer then gets Events at the end like
      // the others.
      const pugi::xml_node errores = resultado.child("Errors");
      pugi::xml_node lista = lote && errores ? resultado.insert_child_before("Events", errores)
                                             : resultado.append_child("Events");
      for (const auto& a : avisos) {
        auto e = AgregarElemento(lista, "Evt");
        AgregarEntero(e, "Code", a.Code);
        AgregarTexto(e, "Msg", a.Msg);
      }
    }
    Respuesta r;
    r.cuerpo = escritor.Texto();
    return r;
  } catch (const Wsfev1Lector::Ilegible& e) {
    // The reader's own failures carry their fault code with them; any other exception is reported
    // as a server fault below.
    return fault(e.Codigo(), e.what());
  } catch (const std::exception& e) {
    // The fault replaces the answer built so far, so no half-written result goes out. What the
    // registro had already kept is not undone.
    return fault("soap:Server", std::string("Server was unable to process request. ---> ") + e.what());
  }
}

// Checks in order that a token and sign were sent, that the ticket is known and in date, and that
// it may act for the CUIT asked. The first failure wins; all of them answer code 600 and differ
// only in the message.
std::optional<Wsfev1Aviso> Wsfev1Servicio::Impl::ErrorDeAuth(const Pedido& p) const {
  const auto& l = p.lector;
  const auto auth = l.Hijo(p.op, "Auth");
  const auto token = l.Texto(auth, "Token").value_or("");
  const auto sign = l.Texto(auth, "Sign").value_or("");
  const auto cuitAuth = l.Long(auth, "Cuit");
  if (!auth || token.empty() || sign.empty()) {
    return Wsfev1Aviso{600, "ValidacionDeToken: No se informaron Token y Sign en el elemento Auth."};
  }
  std::int64_t cuitTicket = 0;
  // Uses the real clock, not the simulated one: tickets live in real time, so moving the
  // simulator's day must not make them expire. cuitTicket receives the CUIT of the ticket, which
  // the relation check below needs.
  switch (tickets.Validar(token, sign, kServicio, p.ahora, &cuitTicket)) {
    case RegistroTickets::Validacion::Desconocido:
      return Wsfev1Aviso{600,
                         "ValidacionDeToken: Error al verificar hash: VerificarHash: Firma inválida o "
                         "algoritmo no soportado"};
    case RegistroTickets::Validacion::Vencido:
      return Wsfev1Aviso{600,
                         "ValidacionDeToken: No validaron las fechas del token GenTime, ExpTime, NowUTC: " +
                             SegundosUnix(p.ahora) + " (" + FechaHoraNet(p.ahora) + ")"};
    case RegistroTickets::Validacion::Valido:
      break;
  }
  // A ticket acts for its own CUIT and for the one the simulator represents.
  if (cuitAuth != cuit && cuitAuth != cuitTicket) {
    return Wsfev1Aviso{
        600, "ValidacionDeToken: No aparecio CUIT en lista de relaciones: " + std::to_string(cuitAuth)};
  }
  return std::nullopt;
}

void Wsfev1Servicio::Impl::FEDummy(const Pedido& p) {
  AgregarTexto(p.Resultado(), "AppServer", "OK");
  AgregarTexto(p.Resultado(), "DbServer", "OK");
  AgregarTexto(p.Resultado(), "AuthServer", "OK");
}

// RegXReq is written even when the ticket is refused, then as 0, and Errors comes after it.
void Wsfev1Servicio::Impl::FECompTotXRequest(const Pedido& p) {
  const auto error = ErrorDeAuth(p);
  AgregarEntero(p.Resultado(), "RegXReq", error ? 0 : kRegistrosPorRequest);
  if (error) Errores(p.Resultado(), {*error});
}

// Writes its three elements in every case, with CbteNro 0 when the ticket is refused or nothing is
// kept for that type and point of sale. The number is capped rather than cut to 32 bits:
// 3000000000 is answered as 2147483647, where a plain narrowing would give a negative number.
void Wsfev1Servicio::Impl::FECompUltimoAutorizado(const Pedido& p) {
  const auto ptoVta = p.lector.Int(p.op, "PtoVta");
  const auto cbteTipo = p.lector.Int(p.op, "CbteTipo");
  const auto error = ErrorDeAuth(p);
  const auto ultimo = error ? 0 : registro.Ultimo(cbteTipo, ptoVta);
  AgregarEntero(p.Resultado(), "PtoVta", ptoVta);
  AgregarEntero(p.Resultado(), "CbteTipo", cbteTipo);
  // CbteNro is 32 bits wide in this answer.
  AgregarEntero(p.Resultado(), "CbteNro",
                std::min<std::int64_t>(ultimo, std::numeric_limits<std::int32_t>::max()));
  if (error) Errores(p.Resultado(), {*error});
}

// Any number inside a voucher's range finds it: with a voucher from 10 to 15 kept, asking for 12
// answers the whole voucher.
void Wsfev1Servicio::Impl::FECompConsultar(const Pedido& p) {
  const auto& l = p.lector;
  const auto req = l.Hijo(p.op, "FeCompConsReq");
  const auto cbteTipo = l.Int(req, "CbteTipo");
  const auto cbteNro = l.Long(req, "CbteNro");
  const auto ptoVta = l.Int(req, "PtoVta");
  if (const auto error = ErrorDeAuth(p)) {
    Errores(p.Resultado(), {*error});
    return;
  }
  const auto c = registro.Buscar(cbteTipo, ptoVta, cbteNro);
  if (!c) {
    Errores(p.Resultado(), {kSinDatos});
    return;
  }
  c->EscribirResultGet(AgregarElemento(p.Resultado(), "ResultGet"), p.nuevos, cuit);
}

// Serves both batch operations; anticipados selects the element names, where the authorisation
// code comes from and the emission type required. There are three outcomes: a refused ticket gives
// only Errors, an error of the batch gives a header with "R" plus Errors, and otherwise the
// registro decides each voucher and the answer has a header and one detail per voucher.
void Wsfev1Servicio::Impl::Autorizar(const Pedido& p, bool anticipados) {
  const auto& l = p.lector;
  const auto req = l.Hijo(p.op, anticipados ? "FeCAEARegInfReq" : "FeCAEReq");
  const auto cab = l.Hijo(req, "FeCabReq");
  const auto cantReg = l.Int(cab, "CantReg");
  const auto ptoVta = l.Int(cab, "PtoVta");
  const auto cbteTipo = l.Int(cab, "CbteTipo");
  std::vector<Wsfev1Comprobante> detalles;
  for (const auto d :
       l.Hijos(l.Hijo(req, "FeDetReq"), anticipados ? "FECAEADetRequest" : "FECAEDetRequest")) {
    auto c = Wsfev1Comprobante::DesdeDetalle(l, d);
    // The registro expects the CAEA of an anticipated voucher in this field, and the answer echoes
    // it from here.
    if (anticipados) c.CodAutorizacion = l.Texto(d, "CAEA");
    detalles.push_back(std::move(c));
  }

  const auto r = p.Resultado();
  // Called only once the outcome is known, since Resultado is part of the header. FchProceso
  // follows the simulated day, like the dates of the vouchers.
  const auto cabecera = [&](const char* resultado, std::int32_t cantidad) {
    auto e = AgregarElemento(r, "FeCabResp");
    AgregarEntero(e, "Cuit", cuit);
    AgregarEntero(e, "PtoVta", ptoVta);
    AgregarEntero(e, "CbteTipo", cbteTipo);
    AgregarTexto(e, "FchProceso", AAAAMMDDHHMMSS(p.simulado));
    AgregarEntero(e, "CantReg", cantidad);
    AgregarTexto(e, "Resultado", resultado);
    AgregarTexto(e, "Reproceso", "N");
  };
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});

  // Errors of the batch as a whole reject it without looking at its vouchers.
  std::vector<Wsfev1Aviso> errores;
  // The two count errors exclude each other: 0 or 251 gives the limit error alone, whatever the
  // details hold, and 3 with two details gives the mismatch. The cast to size_t below is reached
  // only with a positive CantReg, so it cannot wrap.
  if (cantReg < 1 || cantReg > kRegistrosPorRequest) {
    errores.push_back({codigos::kCantReg.Code, codigos::kCantReg.Msg + std::to_string(kRegistrosPorRequest) +
                                                   " (ver metodo FECompTotXRequest)."});
  } else if (static_cast<std::size_t>(cantReg) != detalles.size()) {
    errores.push_back({codigos::kCantRegDistinta.Code, codigos::kCantRegDistinta.Msg + "(" +
                                                           std::to_string(cantReg) +
                                                           ") no coincide con la cantidad de registros del "
                                                           "detalle (" +
                                                           std::to_string(detalles.size()) + ")."});
  }
  // Point of sale and voucher type are checked even if the count was wrong, so one answer can list
  // several errors.
  if (ptoVta < 1 || ptoVta > 99998) {
    errores.push_back(codigos::kPtoVtaFueraDeRango);
  } else if (produccion && ReglasAfip()) {
    // Production takes a voucher only at a point of sale of its own list, in force, of this emission type.
    const auto* punto = PuntoVenta(ptoVta);
    // FchBaja holds the text "NULL" for a point of sale still in force; any other value counts as
    // closed. A point for CAE is refused for a CAEA batch and the other way round.
    if (punto == nullptr || punto->Bloqueado != "N" || punto->FchBaja != "NULL" ||
        punto->EmisionTipo != (anticipados ? "CAEA" : "CAE")) {
      errores.push_back(codigos::kPtoVtaNoHabilitado);
    }
  }
  if (!EsTipoCbte(cbteTipo)) errores.push_back(codigos::kTipoCbte);
  // Returning here leaves the registro untouched: a batch with a header error takes no numbers.
  if (!errores.empty()) {
    cabecera("R", cantReg);
    return Errores(r, errores);
  }

  // Gives one resolution per detail in the same order, which the loop below relies on when it
  // pairs them by index. The accepted vouchers are kept from this call on.
  const auto resoluciones = registro.Autorizar(cbteTipo, ptoVta, detalles, anticipados, p.simulado);
  std::size_t aprobados = 0;
  for (const auto& res : resoluciones) aprobados += res.aprobado ? 1 : 0;
  // Of three vouchers, three accepted give "A", none gives "R" and one or two give "P". The checks
  // above guarantee at least one voucher, so "A" cannot come from an empty batch.
  cabecera(aprobados == resoluciones.size() ? "A" : aprobados == 0 ? "R" : "P", cantReg);
  auto lista = AgregarElemento(r, "FeDetResp");
  for (std::size_t i = 0; i < detalles.size(); ++i) {
    const auto& d = detalles[i];
    const auto& res = resoluciones[i];
    auto e = AgregarElemento(lista, anticipados ? "FECAEADetResponse" : "FECAEDetResponse");
    AgregarEntero(e, "Concepto", d.Concepto);
    AgregarEntero(e, "DocTipo", d.DocTipo);
    AgregarEntero(e, "DocNro", d.DocNro);
    AgregarEntero(e, "CbteDesde", d.CbteDesde);
    AgregarEntero(e, "CbteHasta", d.CbteHasta);
    // Taken from the resolution and not from the request, because the registro fills in the day
    // when the request had no date.
    AgregarTexto(e, "CbteFch", res.cbteFch);
    AgregarTexto(e, "Resultado", res.aprobado ? "A" : "R");
    // Written whenever there are observations, whether the voucher was accepted or not.
    if (!res.observaciones.empty()) AgregarAvisos(e, "Observaciones", "Obs", res.observaciones);
    if (anticipados) {
      // The CAEA came with the request, so it is echoed for rejected vouchers too; a CAE exists
      // only for an accepted one.
      if (d.CodAutorizacion) AgregarTexto(e, "CAEA", *d.CodAutorizacion);
    } else if (res.aprobado) {
      AgregarTexto(e, "CAE", res.cae);
      AgregarTexto(e, "CAEFchVto", res.caeFchVto);
    }
  }
}

// Granting and looking up share the validation and the answer; only the registro call and the
// error for "no CAEA" differ. Granting is repeatable, since a fortnight already granted returns
// the same code.
void Wsfev1Servicio::Impl::Caea(const Pedido& p, bool solicitar) {
  const auto periodo = p.lector.Int(p.op, "Periodo");
  const auto orden = p.lector.Short(p.op, "Orden");
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  std::vector<Wsfev1Aviso> errores;
  if (!PeriodoValido(periodo)) errores.push_back(codigos::kPeriodo);
  // A month has two fortnights, 1 and 2. A bad period and a bad order are reported together.
  if (orden != 1 && orden != 2) errores.push_back(codigos::kOrden);
  if (!errores.empty()) return Errores(r, errores);
  const auto caea =
      solicitar ? registro.SolicitarCaea(periodo, orden, p.simulado) : registro.ConsultarCaea(periodo, orden);
  if (!caea) return Errores(r, {solicitar ? codigos::kCaeaFueraDePlazo : kSinDatos});
  auto g = AgregarElemento(r, "ResultGet");
  AgregarTexto(g, "CAEA", caea->codigo);
  AgregarEntero(g, "Periodo", caea->periodo);
  AgregarEntero(g, "Orden", caea->orden);
  AgregarTexto(g, "FchVigDesde", caea->fchVigDesde);
  AgregarTexto(g, "FchVigHasta", caea->fchVigHasta);
  AgregarTexto(g, "FchTopeInf", caea->fchTopeInf);
  AgregarTexto(g, "FchProceso", caea->fchProceso);
}

// Every outcome but success goes through rechazo, which repeats the request's own values with "R"
// before the error.
void Wsfev1Servicio::Impl::FECAEASinMovimientoInformar(const Pedido& p) {
  const auto ptoVta = p.lector.Int(p.op, "PtoVta");
  const auto caea = p.lector.Texto(p.op, "CAEA").value_or("");
  const auto r = p.Resultado();
  const auto rechazo = [&](const Wsfev1Aviso& error) {
    // The element is left out rather than written empty when the request gave no CAEA.
    if (!caea.empty()) AgregarTexto(r, "CAEA", caea);
    AgregarEntero(r, "PtoVta", ptoVta);
    AgregarTexto(r, "Resultado", "R");
    Errores(r, {error});
  };
  if (const auto error = ErrorDeAuth(p)) return rechazo(*error);
  Wsfev1Registro::SinMovimiento registrado;
  switch (registro.InformarSinMovimiento(caea, ptoVta, p.simulado, &registrado)) {
    case Wsfev1Registro::InformeSinMovimiento::CaeaDesconocido:
      return rechazo(codigos::kCaeaDesconocido);
    case Wsfev1Registro::InformeSinMovimiento::ConMovimiento:
      return rechazo({1509, "El CAEA tiene comprobantes informados para el punto de venta."});
    case Wsfev1Registro::InformeSinMovimiento::YaInformado:
      return rechazo({1510, "El CAEA ya fue informado sin movimiento para el punto de venta."});
    case Wsfev1Registro::InformeSinMovimiento::Aceptado:
      break;
  }
  // Answers from the entry the registro filled in, which it does only on Aceptado; the other cases
  // have all returned before this point.
  AgregarTexto(r, "CAEA", registrado.caea);
  AgregarTexto(r, "FchProceso", registrado.fchProceso);
  AgregarEntero(r, "PtoVta", registrado.ptoVta);
  AgregarTexto(r, "Resultado", "A");
}

// Returns before ResultGet is created when no entry matches, so a "no data" answer carries no
// empty list.
void Wsfev1Servicio::Impl::FECAEASinMovimientoConsultar(const Pedido& p) {
  const auto caea = p.lector.Texto(p.op, "CAEA").value_or("");
  const auto ptoVta = p.lector.Int(p.op, "PtoVta");
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  const auto entradas = registro.SinMovimientos(caea, ptoVta);
  if (entradas.empty()) return Errores(r, {kSinDatos});
  auto lista = AgregarElemento(r, "ResultGet");
  for (const auto& s : entradas) {
    auto e = AgregarElemento(lista, "FECAEASinMov");
    AgregarTexto(e, "CAEA", s.caea);
    AgregarTexto(e, "FchProceso", s.fchProceso);
    AgregarEntero(e, "PtoVta", s.ptoVta);
  }
}

// The currency is looked up before the date is read, so an unknown currency answers "no data" even
// if FchCotiz is wrong as well. The rate comes from the table whatever the day; the date asked for
// changes only the FchCotiz answered.
void Wsfev1Servicio::Impl::FEParamGetCotizacion(const Pedido& p) {
  const auto monId = p.lector.Texto(p.op, "MonId").value_or("");
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  const auto tasa = CotizacionDe(monId);
  if (!tasa) return Errores(r, {kSinDatos});
  // The table's rates hold for every day up to today. Today's rate is not published until the day ends, so
  // the rate given is the previous business day's; a past day asked for gives its own rate, or the one of the
  // business day before it. FchCotiz is the day of the rate given (weekends count, holidays are not known).
  const auto diaHoy = DiaArgentina(p.simulado);
  auto dia = diaHoy - std::chrono::days{1};
  if (const auto fecha = p.lector.Texto(p.op, "FchCotiz"); fecha && !fecha->empty()) {
    const auto leida = LeerAAAAMMDD(*fecha);
    if (!leida || *leida > diaHoy) {
      return Errores(r, {{10101,
                          "El campo FchCotiz debe ser una fecha valida con formato yyyymmdd, no posterior "
                          "a la fecha actual."}});
    }
    // Asking for today leaves yesterday in place, as if no date had been sent. When today is a
    // Monday, that is Sunday, which DiaHabilHasta turns into Friday; a past Wednesday is kept as
    // it is.
    if (*leida < diaHoy) dia = *leida;
  }
  dia = DiaHabilHasta(dia);
  auto g = AgregarElemento(r, "ResultGet");
  AgregarTexto(g, "MonId", monId);
  AgregarDouble(g, "MonCotiz", *tasa);
  AgregarTexto(g, "FchCotiz", AAAAMMDD(dia));
}

void Wsfev1Servicio::Impl::FEParamGetCondicionIvaReceptor(const Pedido& p) {
  const auto clase = p.lector.Texto(p.op, "ClaseCmp").value_or("");
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  // Matches are collected first so that ResultGet is created only if there are some. The pointers
  // are used after the loop, so the table they point into must outlive it.
  std::vector<const Wsfev1CondicionIva*> entradas;
  for (const auto& c : TablaCondicionesIva()) {
    if (CondicionSirveA(c, clase)) entradas.push_back(&c);
  }
  if (entradas.empty()) return Errores(r, {kSinDatos});
  auto lista = AgregarElemento(r, "ResultGet");
  for (const auto* c : entradas) {
    auto e = AgregarElemento(lista, "CondicionIvaReceptor");
    AgregarEntero(e, "Id", c->Id);
    AgregarTexto(e, "Desc", c->Desc);
    AgregarTexto(e, "Cmp_Clase", c->Cmp_Clase);
  }
}

void Wsfev1Servicio::Impl::FEParamGetActividades(const Pedido& p) {
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  auto lista = AgregarElemento(r, "ResultGet");
  for (const auto& a : TablaActividades()) {
    auto e = AgregarElemento(lista, "ActividadesTipo");
    AgregarEntero(e, "Id", a.Id);
    AgregarEntero(e, "Orden", a.Orden);
    AgregarTexto(e, "Desc", a.Desc);
  }
}

void Wsfev1Servicio::Impl::FEParamGetTiposPaises(const Pedido& p) {
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  auto lista = AgregarElemento(r, "ResultGet");
  for (const auto& pais : TablaPaises()) {
    auto e = AgregarElemento(lista, "PaisTipo");
    AgregarEntero(e, "Id", pais.Id);
    AgregarTexto(e, "Desc", pais.Desc);
  }
}

// The sources are tried in order: a list set by a test, then "no data" for the test instance, then
// the built-in table for production. A set list therefore wins in both environments.
void Wsfev1Servicio::Impl::FEParamGetPtosVenta(const Pedido& p) {
  const auto r = p.Resultado();
  if (const auto error = ErrorDeAuth(p)) return Errores(r, {*error});
  // A list a test set stands for the instance's own (empty: none, 602).
  if (const auto fijados = PuntosVentaFijados()) {
    if (fijados->empty()) return Errores(r, {kSinDatos});
    return EscribirPuntosVenta(r, *fijados);
  }
  // The test instance has no points of sale of its own, and takes a voucher at any.
  if (!produccion) return Errores(r, {kSinDatos});
  auto lista = AgregarElemento(r, "ResultGet");
  for (const auto& pv : TablaPuntosVenta()) {
    auto e = AgregarElemento(lista, "PtoVenta");
    AgregarEntero(e, "Nro", pv.Nro);
    AgregarTexto(e, "EmisionTipo", pv.EmisionTipo);
    AgregarTexto(e, "Bloqueado", pv.Bloqueado);
    AgregarTexto(e, "FchBaja", pv.FchBaja);
  }
}

void Wsfev1Servicio::Impl::Tabla(const Pedido& p, const char* item,
                                 const std::vector<Wsfev1Parametro>& tabla) {
  if (const auto error = ErrorDeAuth(p)) return Errores(p.Resultado(), {*error});
  EscribirTabla(p.Resultado(), item, tabla);
}

// The work is split in two passes for a list, parse everything and then keep everything, because
// the registro has no way to take a voucher back.
void Wsfev1Servicio::Impl::Sembrar(const nlohmann::json& j) {
  if (j.is_array()) {
    // Every voucher is checked before any is kept, so a bad file seeds nothing.
    std::vector<Wsfev1Comprobante> comprobantes;
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        comprobantes.push_back(Wsfev1Comprobante::DesdeJson(j[i]));
      } catch (const Error& e) {
        // Adds the position counted from 1, so the failure of j[0] reads "comprobante 1".
        throw Error("comprobante " + std::to_string(i + 1) + " de la lista: " + e.what());
      }
    }
    // Kept in list order, so of two vouchers with the same type, point of sale and first number
    // the later one stays.
    for (auto& c : comprobantes) registro.Sembrar(std::move(c));
  } else {
    registro.Sembrar(Wsfev1Comprobante::DesdeJson(j));
  }
}

// Seeds the registro from the file named in the options, if there is one, before any request can
// arrive. A file that cannot be opened, parsed or accepted makes the constructor throw, with the
// path in the message. An empty file is an error as well, since it holds no JSON value.
Wsfev1Servicio::Wsfev1Servicio(const Opciones& opciones, RegistroTickets& tickets)
    : impl_(std::make_unique<Impl>(opciones, tickets)) {
  if (opciones.comprobantes.empty()) return;
  std::ifstream f(opciones.comprobantes, std::ios::binary);
  if (!f)
    throw Error("simulador: no se puede leer el archivo de comprobantes " + opciones.comprobantes.string());
  std::ostringstream s;
  s << f.rdbuf();
  try {
    impl_->Sembrar(nlohmann::json::parse(s.str()));
  } catch (const nlohmann::json::exception& e) {
    throw Error("simulador: " + opciones.comprobantes.string() + ": " + e.what());
  } catch (const Error& e) {
    throw Error("simulador: " + opciones.comprobantes.string() + ": " + e.what());
  }
}

// Defined here, where Impl is a complete type, because destroying impl_ has to delete it.
Wsfev1Servicio::~Wsfev1Servicio() = default;

Respuesta Wsfev1Servicio::Atender(const std::string& soapAction, const std::string& cuerpo,
                                  std::string& operacion, bool elementosNuevos) {
  return impl_->Atender(soapAction, cuerpo, operacion, elementosNuevos);
}

Respuesta Wsfev1Servicio::AtenderConError(const std::string& soapAction, const std::string& cuerpo,
                                          std::string& operacion, const Wsfev1Aviso& error) {
  // Passes false for the newer elements and lends the error by address; it is used only during the
  // call.
  return impl_->Atender(soapAction, cuerpo, operacion, false, &error);
}

void Wsfev1Servicio::FijarEventos(const std::vector<std::pair<std::int32_t, std::string>>& eventos) {
  impl_->FijarEventos(eventos);
}

void Wsfev1Servicio::FijarEtapaRG5616(EtapaRG5616 etapa) { impl_->registro.FijarEtapaRG5616(etapa); }
void Wsfev1Servicio::FijarHoy(std::optional<std::chrono::sys_days> dia) { impl_->FijarHoy(dia); }
void Wsfev1Servicio::FijarReglas(Reglas reglas) { impl_->FijarReglas(reglas); }

void Wsfev1Servicio::SembrarSerie(const SerieComprobantes& serie) {
  // Replaces vouchers already kept under the same type, point of sale and first number, as any
  // seeding does.
  for (auto& c : ComprobantesDeSerie(serie)) impl_->registro.Sembrar(std::move(c));
}

// Converts the list before locking, then swaps it in whole. An empty list still counts as set, so
// production then answers "no data" instead of its built-in table.
void Wsfev1Servicio::FijarPuntosVenta(const std::vector<PuntoVentaSimulado>& puntos) {
  std::vector<Wsfev1PuntoVenta> lista;
  for (const auto& p : puntos) lista.push_back({p.nro, p.emisionTipo, p.bloqueado, p.fchBaja});
  std::lock_guard lock(impl_->mutexEventos);
  impl_->puntosVenta = std::move(lista);
}

// Takes the same JSON as the seed file, so an array works too. Only errors of the JSON library are
// reworded here; an Error about the voucher itself passes through unchanged.
void Wsfev1Servicio::SembrarComprobante(const std::string& json) {
  try {
    impl_->Sembrar(nlohmann::json::parse(json));
  } catch (const nlohmann::json::exception& e) {
    throw Error(std::string("comprobante sembrado: JSON ilegible: ") + e.what());
  }
}

}  // namespace ocelar::sim
