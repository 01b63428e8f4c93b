/*
 * Finds and loads the vouchers dated within a period, for each pair of voucher type and point of
 * sale. After the checks and the login, Pares builds the pairs, BusquedaEnParalelo finds each
 * pair's last number and its bounds by date on worker threads, and TraerPar then loads the ranges
 * pair by pair. A Busqueda carries a pair from one phase to the next: the range reuses the answers
 * fetched by the search, and its ResumenPar ends up in the result. A failed search or range is
 * noted in its own pair, while a cancel ends the whole query.
 */
#include "app/consulta/ConsultaPeriodo.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "app/consulta/BusquedaPeriodo.h"
#include "app/consulta/TProcesadorFactura.h"
#include "app/consulta/TiposGuardados.h"
#include "app/sesion/ConexionWsfev1.h"
#include "app/sesion/DatosLogin.h"
#include "app/sesion/ReintentosWsfev1.h"
#include "app/sesion/SesionWsfev1.h"
#include "app/sesion/TLoginInfo.h"
#include "platform/Errors.h"
#include "platform/Texto.h"
#include "platform/TokenCancelacion.h"
#include "platform/soap/XmlNames.h"
#include "wsfev1/MensajesConsultas.h"
#include "wsfev1/MensajesParametros.h"
#include "wsfev1/MensajesTablas.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

// The CbteFch of a FECompConsultar answer's voucher record; empty when it has none.
std::string FechaDeRespuesta(const std::string& respuesta) {
  pugi::xml_document documento;
  // An answer that cannot be parsed gives an empty date, which TraerPar counts as outside the
  // period.
  if (!documento.load_buffer(respuesta.data(), respuesta.size())) return {};
  // Matching by local name makes the namespace prefix irrelevant. Only direct children of
  // ResultGet are looked at, so a CbteFch nested deeper, as in an associated voucher, is not taken
  // for the voucher's own date.
  for (const pugi::xpath_node& n : documento.select_nodes("//*[local-name()='ResultGet']/*")) {
    if (soap::LocalName(n.node()) == "CbteFch") return n.node().text().get();
  }
  return {};
}

// A point of sale FEParamGetPtosVenta lists, CAEA or not.
struct PuntoDeVenta {
  std::int32_t nro = 0;
  bool caea = false;
};

// Only the first four letters decide, in upper or lower case: "CAEA" and "caea - x" pass, "CAE"
// does not.
bool EsCaea(const std::string& emisionTipo) {
  std::string t;
  for (const char c : emisionTipo) t += MayusculaAscii(c);
  return t.rfind("CAEA", 0) == 0;
}

// The description of a voucher type: the folder's kept list of the service's (the catalogue's nine until
// one was kept); empty for a code it lacks.
std::string DescripcionTipo(const std::string& carpeta, std::int32_t tipo) {
  for (const auto& [id, desc] : TiposGuardados(carpeta)) {
    if (id == tipo) return desc;
  }
  return {};
}

// What the search of one pair left for its range: the pair's summary so far, the bounds, and the answers
// fetched, by number.
struct Busqueda {
  ResumenPar par;
  bool buscado = false;  // the search ran (else the pair failed or had nothing)
  // Empty for a CAEA pair even when buscado is true, since such a pair is read whole without a
  // search. TraerPar must therefore test caea before it touches the bounds.
  std::optional<LimitesPeriodo> limites;
  std::map<std::int64_t, std::string> respuestas;
  // A cancel caught on the worker's thread. Consultar only looks at whether it is set and does not
  // rethrow it.
  std::exception_ptr cancelacion;
};

// The search phase: each pair's FECompUltimoAutorizado and binary search, up to `conexiones` pairs at once,
// each worker on a facade of its own with the session's ticket; one renewal of the ticket for all.
class BusquedaEnParalelo {
 public:
  BusquedaEnParalelo(ConexionWsfev1& conexion, const PedidoPeriodo& pedido, int reintentos,
                     const TokenCancelacion* token, PausaReintento pausa)
      : conexion_(conexion),
        pedido_(pedido),
        politica_{reintentos, token, std::move(pausa), {}},
        token_(token) {}

  // Each worker takes the next free pair until none is left, so one slow pair holds up one worker
  // only. A pair is written by a single worker and the vector keeps its size meanwhile, so
  // busquedas itself needs no lock. On return all workers are joined and the pairs can be read
  // freely.
  void Ejecutar(std::vector<Busqueda>& busquedas, int conexiones) {
    // At least one worker even when conexiones is 0 or negative, and no more than there are pairs:
    // 8 connections and 3 pairs give 3 workers, and an empty list gives none.
    const std::size_t hilos =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(conexiones, 1)), busquedas.size());
    std::vector<std::unique_ptr<Twsfev1>> facades;
    // Made on the calling thread before any worker starts, and owned outside the threads so that
    // they last until the join.
    for (std::size_t i = 0; i < hilos; ++i) facades.push_back(conexion_.OtraFacade());
    std::vector<std::thread> trabajadores;
    for (std::size_t i = 0; i < hilos; ++i) {
      trabajadores.emplace_back([this, &busquedas, &facades, i] {
        for (;;) {
          std::size_t indice = 0;
          {
            std::lock_guard lock(mutex_);
            if (siguiente_ >= busquedas.size()) return;
            indice = siguiente_++;
          }
          Buscar(*facades[i], busquedas[indice]);
        }
      });
    }
    for (std::thread& t : trabajadores) t.join();
  }

 private:
  // A call retried after a failure in passing as the range query does, then under the renewal rule: a 600
  // for the ticket in use asks for one new login for all the workers.
  std::uint16_t Llamar(Twsfev1& facade, int& generacion, const std::function<std::uint16_t()>& llamada,
                       std::string& fallo) {
    const auto intentar = [&] { return LlamarConReintentos(facade, politica_, llamada); };
    std::uint16_t ok = intentar();
    // Success and every error but a refused ticket go straight back; what follows deals only with
    // the ticket.
    if (ok != 0 || facade.Get_ErrorCode() != kErrorAutenticacion) return ok;
    {
      // The lock is held through the login itself. Two workers refused at generation 0 meet here:
      // the first renews and moves generacion_ to 1, the second then sees 0 against 1, skips the
      // login and just copies the new ticket.
      std::lock_guard lock(renovacion_);
      // Once a renewal has failed no worker attempts another login; each one refused later reports
      // the same message.
      if (falloRenovacion_) {
        fallo = *falloRenovacion_;
        return 0;
      }
      if (generacion == generacion_) {
        // fallo stays empty on this way out, so the caller describes the failure with the facade's
        // own error.
        if (!conexion_.Sesion().PuedeRenovar(facade)) return ok;
        if (!conexion_.Sesion().Renovar(facade)) {
          falloRenovacion_ = *conexion_.Sesion().RenovacionFallida();
          fallo = *falloRenovacion_;
          return 0;
        }
        ++generacion_;
      }
      const Twsfev1& principal = conexion_.Facade();
      facade.EstablecerTicket(principal.Get_Token(), principal.Get_Sign(), principal.Get_TicketVence());
      generacion = generacion_;
    }
    // Tried again with the lock released, so the other workers are not held up by this request. A
    // ticket refused here is returned as an error, without a second renewal in the same call.
    return intentar();
  }

  // The search of one pair, run on a worker's thread. Whatever happens is left in b: the bounds, a
  // failure in par, or the cancel.
  void Buscar(Twsfev1& facade, Busqueda& b) {
    ResumenPar& par = b.par;
    int generacion = 0;
    {
      // A pair begun after a renewal starts with the new ticket instead of spending a request on a
      // refusal. The main facade's ticket is read only under this lock, because another worker may
      // be renewing it.
      std::lock_guard lock(renovacion_);
      generacion = generacion_;
      if (generacion_ > 0) {
        const Twsfev1& principal = conexion_.Facade();
        facade.EstablecerTicket(principal.Get_Token(), principal.Get_Sign(), principal.Get_TicketVence());
      }
    }
    std::string fallo;
    const auto fallar = [&] {
      par.fallo = true;
      // fallo has text only when the renewal of the ticket failed; otherwise the last error of
      // this worker's facade says what happened.
      par.mensaje = fallo.empty() ? DescripcionError(facade) : fallo;
    };
    try {
      // Looked at before the pair's first request, so that after a cancel the pairs not yet begun
      // send nothing.
      if (token_ != nullptr && token_->Cancelado()) throw CancelledError("Consulta cancelada");
      std::int64_t ultimo = 0;
      // RecuperaLastCMP takes the point of sale first, whereas CmpConsultar below takes the type
      // first. Both are whole numbers, so swapping them would compile.
      if (Llamar(
              facade, generacion, [&] { return facade.RecuperaLastCMP(par.ptoVta, par.tipo, ultimo); },
              fallo) == 0) {
        fallar();
        return;
      }
      par.ultimo = ultimo;
      // No search by date here: a pair without vouchers leaves buscado false and is passed over,
      // while a CAEA pair with vouchers goes on to be read from 1 to ultimo.
      if (ultimo <= 0 || par.caea) {
        b.buscado = ultimo > 0;
        return;
      }
      // The date of one number, as BuscarLimites asks for it. No value means that the request
      // failed and par already says why; an empty text means an answer came without a voucher
      // record.
      const auto fecha = [&](std::int64_t numero) -> std::optional<std::string> {
        ++par.sondeos;
        const std::uint16_t ok = Llamar(
            facade, generacion, [&] { return facade.CmpConsultar(par.tipo, par.ptoVta, numero); }, fallo);
        if (ok == 0) {
          fallar();
          // The number tells the user which probe failed; it is added only when the message does
          // not contain it already.
          if (par.mensaje.find(std::to_string(numero)) == std::string::npos)
            par.mensaje = "comprobante " + std::to_string(numero) + ": " + par.mensaje;
          return std::nullopt;
        }
        // The raw body is kept because the range loads it later as if it had just been received,
        // which spares asking for this number twice.
        b.respuestas.emplace(numero, facade.xmlResponse());
        const FECompConsResponse* c = facade.CmpConsultarComprobante();
        return c != nullptr ? c->CbteFch() : std::string();
      };
      b.limites = BuscarLimites(ultimo, pedido_.desde, pedido_.hasta, fecha);
      // Without bounds the pair gets no range; it counts as failed only if fecha noted a failure.
      b.buscado = b.limites.has_value();
    } catch (const CancelledError&) {
      b.cancelacion = std::current_exception();
    } catch (const std::exception& e) {
      // An exception that left the thread's function would end the program, so it becomes this
      // pair's failure.
      par.fallo = true;
      par.mensaje = e.what();
    }
  }

  ConexionWsfev1& conexion_;
  const PedidoPeriodo& pedido_;
  // Shared by all the workers, so a pause function given by the caller has to bear calls from
  // several threads at once.
  const PoliticaReintentos politica_;
  const TokenCancelacion* const token_;
  std::mutex mutex_;  // siguiente_
  // Not reset after a run, so an object serves a single Ejecutar: a second call with the same
  // number of pairs would find none left.
  std::size_t siguiente_ = 0;
  std::mutex renovacion_;  // the renewal and what follows
  // How many renewals have succeeded. A worker compares the number it last saw with this one to
  // tell whether the ticket it was refused is still the current one.
  int generacion_ = 0;
  std::optional<std::string> falloRenovacion_;
};

// The report of one pair's range: the range query's messages go into the pair's summary (and out as a
// notice naming the pair); the rest passes through.
class InformePar final : public InformeConsulta {
 public:
  InformePar(InformeConsulta& informe, ResumenPar& par, std::shared_ptr<TokenCancelacion> token)
      : informe_(informe), par_(par), token_(std::move(token)) {}
  void Mensaje(const std::string& texto) override {
    par_.mensaje = texto;
    // Passed on as a notice and not as Mensaje, because the end of one pair's range does not end
    // the query.
    informe_.Aviso(LineaResumen(par_.tipo, par_.ptoVta, par_.descripcionTipo) + ": " + texto);
  }
  // The cursor and the configuration window belong to the whole query, which sees to them itself,
  // so a pair's range leaves them alone.
  void CursorOcupado(bool) override {}
  void MostrarConfiguracion() override {}
  void Progreso(std::int64_t actual, std::int64_t total) override { informe_.Progreso(actual, total); }
  void Aviso(const std::string& texto) override { informe_.Aviso(texto); }
  std::shared_ptr<TokenCancelacion> Cancelacion() override { return token_; }
  // Only the description is used, as the message that ends this pair; the separate list of errors
  // is not passed on.
  void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>&) override {
    Mensaje(descripcion);
  }
  void Eventos(const std::vector<AvisoWsfev1>& eventos) override { informe_.Eventos(eventos); }

  // With a description, "Factura A (1), punto de venta 3"; without one, "Tipo 1, punto de venta
  // 3".
  static std::string LineaResumen(std::int32_t tipo, std::int32_t ptoVta, const std::string& descripcion) {
    std::string t = descripcion.empty() ? "Tipo " + std::to_string(tipo)
                                        : descripcion + " (" + std::to_string(tipo) + ")";
    return t + ", punto de venta " + std::to_string(ptoVta);
  }

 private:
  InformeConsulta& informe_;
  ResumenPar& par_;
  std::shared_ptr<TokenCancelacion> token_;
};

// The range of one pair after its search; false when the query was cancelled.
bool TraerPar(ConexionWsfev1& conexion, TProcesadorFactura& procesador, InformeConsulta& informe,
              const PedidoPeriodo& pedido, Busqueda& b, int conexiones, int reintentos,
              const OpcionesPeriodo& opciones, const std::shared_ptr<TokenCancelacion>& cancelacion) {
  OpcionesConsulta opcionesRango;
  // Nothing else needs to be copied: the connections go as an argument of their own, and
  // procesador was already created with the table of VAT rates.
  opcionesRango.pausa = opciones.pausa;
  ResumenPar& par = b.par;
  InformePar informePar(informe, par, cancelacion);
  bool fueraDelPeriodo = false;
  RangoConectado rango;
  rango.tipo = par.tipo;
  rango.ptoVta = par.ptoVta;
  rango.traidas = &b.respuestas;
  rango.conservar = [&](const std::string& respuesta) {
    const std::string f = FechaDeRespuesta(respuesta);
    // Dates are AAAAMMDD, so the order of the texts is the order of the days, and both ends belong
    // to the period. An empty date compares below any start and falls outside.
    const bool dentro = f >= pedido.desde && f <= pedido.hasta;
    if (!dentro) fueraDelPeriodo = true;
    return dentro;
  };
  // Only a CAEA pair may have numbers without a voucher. For the others sinDatos stays unset, and
  // a 602 ends the range as a failure.
  if (par.caea) {
    rango.sinDatos = [&](std::int64_t numero, const std::string&) { par.sinComprobante.push_back(numero); };
  }

  // Runs one stretch of numbers. The result says only whether to go on after a possible cancel: a
  // failed stretch also returns true, with par.fallo set, which is why the code below checks both.
  const auto correr = [&](std::int64_t desde, std::int64_t hasta) {
    // An empty stretch counts as done. It happens when the bounds touch an end: with primero at 1,
    // the numbers before it would be 1 to 0.
    if (desde > hasta) return true;
    rango.desde = desde;
    rango.hasta = hasta;
    const ResultadoConsulta r = ConsultarRangoConectado(conexion, procesador, informePar, rango, conexiones,
                                                        reintentos, opcionesRango, cancelacion);
    if (r.fin == FinConsulta::Cancelada) return false;
    if (r.fin != FinConsulta::Completa) {
      par.fallo = true;
      // InformePar has normally stored the message by now; this covers an ending that did not go
      // through it.
      if (par.mensaje.empty()) par.mensaje = r.mensaje;
    }
    return true;
  };
  const auto leerEntero = [&](std::string motivo) {
    par.leidoEntero = std::move(motivo);
    informe.Aviso(InformePar::LineaResumen(par.tipo, par.ptoVta, par.descripcionTipo) + ": " +
                  par.leidoEntero + "; se leen sus " + std::to_string(par.ultimo) +
                  " comprobantes y se guardan los del período");
  };

  try {
    if (par.caea || b.limites->ordenRoto) {
      leerEntero(par.caea ? "punto de venta CAEA, numerado por el emisor"
                          : "las fechas no siguen el orden de los números");
      par.primero = 1;
      par.hasta = par.ultimo;
      return correr(1, par.ultimo);
    }
    par.primero = b.limites->primero;
    par.hasta = b.limites->ultimo;
    if (!correr(par.primero, par.hasta)) return false;
    if (fueraDelPeriodo && !par.fallo) {
      // A voucher within the bounds is dated outside the period: the order does not hold, so the numbers
      // outside the bounds are read too.
      leerEntero("las fechas no siguen el orden de los números");
      // With bounds 40 to 60 out of 100, this reads 1 to 39 and then 61 to 100, so nothing within
      // the bounds is loaded twice. The pair's rows are then no longer in number order: 40 to 60
      // come first.
      if (!correr(1, par.primero - 1)) return false;
      if (!par.fallo && !correr(par.hasta + 1, par.ultimo)) return false;
    }
    return true;
  } catch (const CancelledError&) {
    // A cancel can arrive as this exception or as FinConsulta::Cancelada in correr; both leave as
    // false.
    return false;
  } catch (const std::exception& e) {
    // One pair's failure is that pair's: its rows stay, the other pairs go on.
    par.fallo = true;
    par.mensaje = e.what();
    informe.Aviso(InformePar::LineaResumen(par.tipo, par.ptoVta, par.descripcionTipo) + ": " + par.mensaje);
    return true;
  }
}

// Besides showing the text it leaves it in resultado.mensaje, and Pares relies on that to know
// that a failure has already been told.
void Rechazar(InformeConsulta& informe, ResultadoPeriodo& resultado, FinPeriodo fin, std::string texto) {
  resultado.fin = fin;
  resultado.mensaje = std::move(texto);
  informe.Mensaje(resultado.mensaje);
}

// The lists of the period's pairs, from the service unless named; false (with the message shown) when a
// list could not be had.
bool Pares(ConexionWsfev1& conexion, const std::string& carpeta, const PedidoPeriodo& pedido,
           InformeConsulta& informe, ResultadoPeriodo& resultado, std::vector<Busqueda>& busquedas) {
  Twsfev1& facade = conexion.Facade();
  SesionWsfev1& sesion = conexion.Sesion();
  // When it returns false, a message in resultado means that the login could not be renewed and
  // the user knows; an empty one leaves the service's error for the caller to report.
  const auto llamar = [&](const std::function<std::uint16_t()>& llamada) -> bool {
    const std::uint16_t ok = sesion.Llamar(llamada);
    informe.Eventos(facade.Eventos());
    if (ok != 0) return true;
    if (const auto& fallo = sesion.RenovacionFallida()) {
      Rechazar(informe, resultado, FinPeriodo::LoginFallido, *fallo);
    }
    return false;
  };

  // The map's order by code sets the order of types within a point of sale, and a code that comes
  // twice keeps its first description.
  std::map<std::int32_t, std::string> tipos;  // code, description
  if (pedido.tipo) {
    // With the type named the service is not asked for its list, so the description comes from the
    // folder and tiposServicio is not filled.
    tipos.emplace(*pedido.tipo, DescripcionTipo(carpeta, *pedido.tipo));
  } else {
    std::string texto;
    if (!llamar([&] { return facade.ParamGetTiposCbte(texto); })) {
      if (resultado.mensaje.empty())
        Rechazar(informe, resultado, FinPeriodo::SinTipos,
                 "WSFEv1 no dio sus tipos de comprobante (FEParamGetTiposCbte): " + DescripcionError(facade));
      return false;
    }
    resultado.tiposServicio = TiposDelServicio(facade);
    for (const auto& [id, desc] : resultado.tiposServicio) tipos.emplace(id, desc);
  }

  std::vector<PuntoDeVenta> puntos;
  std::string texto;
  std::string sinLista;
  if (llamar([&] { return facade.ParamGetPtosVenta(texto); })) {
    // An answer of another type, or none, leaves puntos empty and is treated like an empty list.
    const auto* r = dynamic_cast<const FEPtoVentaResponse*>(facade.UltimoResultado());
    if (r != nullptr && r->ResultGet() != nullptr) {
      for (const auto& p : r->ResultGet()->PtoVenta()) {
        // Blocked and dropped points of sale too: their old vouchers can still be asked for.
        if (p) puntos.push_back({p->Nro, EsCaea(p->EmisionTipo())});
      }
    }
  } else {
    if (!resultado.mensaje.empty()) return false;
    // Not an end by itself: a point of sale named in the request can be queried without the list.
    // The reason is shown only if none was named.
    sinLista = DescripcionError(facade);
  }
  if (pedido.ptoVta) {
    const auto it = std::find_if(puntos.begin(), puntos.end(),
                                 [&](const PuntoDeVenta& p) { return p.nro == *pedido.ptoVta; });
    // Not listed: taken as a CAE point of sale (the search says whether its order holds).
    const PuntoDeVenta elegido = it != puntos.end() ? *it : PuntoDeVenta{*pedido.ptoVta, false};
    puntos.assign(1, elegido);
  } else if (puntos.empty()) {
    Rechazar(informe, resultado, FinPeriodo::SinPuntosVenta,
             "WSFEv1 no lista puntos de venta para este CUIT" +
                 (sinLista.empty() ? std::string() : " (" + sinLista + ")") +
                 ": indique el punto de venta. WSFEv1 solo alcanza los puntos de venta creados para web "
                 "services, no los de la facturación en línea de AFIP.");
    return false;
  }
  // unique drops only neighbours that are equal, so the sort has to come first. A number left in
  // twice would have its vouchers loaded twice.
  std::sort(puntos.begin(), puntos.end(),
            [](const PuntoDeVenta& a, const PuntoDeVenta& b) { return a.nro < b.nro; });
  puntos.erase(std::unique(puntos.begin(), puntos.end(),
                           [](const PuntoDeVenta& a, const PuntoDeVenta& b) { return a.nro == b.nro; }),
               puntos.end());
  // Every type is combined with every point of sale, ordered by point of sale and then type: 3
  // points of sale and 9 types make 27 pairs.
  for (const PuntoDeVenta& p : puntos) {
    for (const auto& [tipo, descripcion] : tipos) {
      Busqueda b;
      b.par.tipo = tipo;
      b.par.ptoVta = p.nro;
      b.par.caea = p.caea;
      b.par.descripcionTipo = descripcion;
      busquedas.push_back(std::move(b));
    }
  }
  return true;
}

void Consultar(const PedidoPeriodo& pedido, const Carpetas& carpetas, DataSet& tabla,
               InformeConsulta& informe, const OpcionesPeriodo& opciones,
               const std::shared_ptr<TokenCancelacion>& cancelacion, ResultadoPeriodo& resultado) {
  ConexionWsfev1 conexion(carpetas, cancelacion);
  if (conexion.FaltanDatos()) {
    Rechazar(informe, resultado, FinPeriodo::FaltanDatos, "Faltan parámetros necesarios");
    informe.MostrarConfiguracion();
    return;
  }
  const ConfiguracionServicios& servicios = conexion.Login().Configuracion();
  // A Conexiones given by the caller answers the file's refused one; any other refusal stops the query.
  for (const auto& [clave, texto] : servicios.Rechazos) {
    if (clave == "Conexiones" && opciones.conexiones) continue;
    Rechazar(informe, resultado, FinPeriodo::AjusteRechazado, texto);
    return;
  }
  const int conexiones = opciones.conexiones.value_or(servicios.Conexiones);
  (void)ConvertirCuit(conexion.Login().CUIT());
  // There is no total to give yet, since the numbers to fetch are known only after the search.
  informe.Progreso(0, 0);
  if (conexion.Ingresar() != ConexionWsfev1::Ingreso::Listo) {
    Rechazar(informe, resultado, FinPeriodo::LoginFallido, DescripcionError(conexion.Facade()));
    return;
  }

  std::vector<Busqueda> busquedas;
  if (!Pares(conexion, carpetas.programa, pedido, informe, resultado, busquedas)) return;

  // The search sends no voucher of a range yet: the user hears what is going on meanwhile.
  informe.Aviso(busquedas.size() == 1
                    ? std::string("Se busca por fecha el primer y el último número del período")
                    : "Se busca por fecha el primer y el último número del período en " +
                          std::to_string(busquedas.size()) + " tipos y puntos de venta");
  BusquedaEnParalelo(conexion, pedido, servicios.Reintentos, cancelacion.get(), opciones.pausa)
      .Ejecutar(busquedas, conexiones);

  const auto procesador = TProcesadorFactura::Create(tabla, opciones.alicuotas);
  bool cancelada = false;
  // Goes through the pairs in the order Pares gave them, so the order of the rows does not depend
  // on which search ended first.
  for (Busqueda& b : busquedas) {
    if (b.cancelacion) cancelada = true;
    if (!cancelada && b.buscado && !b.par.fallo) {
      const std::int64_t antes = tabla.RecordCount();
      cancelada = !TraerPar(conexion, *procesador, informe, pedido, b, conexiones, servicios.Reintentos,
                            opciones, cancelacion);
      // Counted from the table and not from the range's result, so rows loaded before a failure or
      // a cancel are included: 40 rows before and 52 after make 12.
      b.par.encontrados = tabla.RecordCount() - antes;
    } else if (b.par.fallo) {
      informe.Aviso(InformePar::LineaResumen(b.par.tipo, b.par.ptoVta, b.par.descripcionTipo) + ": " +
                    b.par.mensaje);
    }
    resultado.filas += b.par.encontrados;
    resultado.pares.push_back(std::move(b.par));
    // Leaves only after the pair is stored, so the one a cancel cut short still appears in the
    // result with its rows; the pairs after it do not.
    if (cancelada) break;
  }
  // A cancel takes precedence over failed pairs. With neither, fin keeps the value it started
  // with.
  if (cancelada) {
    resultado.fin = FinPeriodo::Cancelada;
  } else if (std::any_of(resultado.pares.begin(), resultado.pares.end(),
                         [](const ResumenPar& p) { return p.fallo; })) {
    resultado.fin = FinPeriodo::ConFallas;
  }
}

}  // namespace

// A pair reads like "Factura A (1), punto de venta 3: 2 comprobantes del período; sin comprobante
// (602): 5 9". A failed pair gives its error and the rows it kept, and leaves out the notes on the
// whole reading and the missing numbers.
std::string LineaResumen(const ResumenPar& par) {
  std::string linea = InformePar::LineaResumen(par.tipo, par.ptoVta, par.descripcionTipo) + ": ";
  if (par.fallo) {
    linea += "error: " + par.mensaje;
    if (par.encontrados > 0) linea += " (quedan " + std::to_string(par.encontrados) + " comprobantes)";
    return linea;
  }
  if (par.encontrados == 0) {
    linea += "ningún comprobante del período";
  } else if (par.encontrados == 1) {
    linea += "1 comprobante del período";
  } else {
    linea += std::to_string(par.encontrados) + " comprobantes del período";
  }
  if (!par.leidoEntero.empty()) linea += " (leído entero: " + par.leidoEntero + ")";
  if (!par.sinComprobante.empty()) {
    linea += "; sin comprobante (602):";
    for (const std::int64_t n : par.sinComprobante) linea += " " + std::to_string(n);
  }
  return linea;
}

ResultadoPeriodo ConsultarPeriodo(const PedidoPeriodo& pedido, const Carpetas& carpetas, DataSet& tabla,
                                  InformeConsulta& informe, const OpcionesPeriodo& opciones) {
  ResultadoPeriodo resultado;
  if (!EsFechaAfip(pedido.desde)) {
    Rechazar(informe, resultado, FinPeriodo::Validacion,
             "La fecha inicial debe ser una fecha AAAAMMDD: " + pedido.desde);
    return resultado;
  }
  if (!EsFechaAfip(pedido.hasta)) {
    Rechazar(informe, resultado, FinPeriodo::Validacion,
             "La fecha final debe ser una fecha AAAAMMDD: " + pedido.hasta);
    return resultado;
  }
  // Comparing the texts is right only because both have passed EsFechaAfip above. Equal dates are
  // accepted and ask for a single day.
  if (pedido.hasta < pedido.desde) {
    Rechazar(informe, resultado, FinPeriodo::Validacion,
             "La fecha final debe ser igual o posterior a la inicial");
    return resultado;
  }
  // An absent type or point of sale stands for all that the service lists, so only a given one is
  // checked.
  if (pedido.tipo && *pedido.tipo <= 0) {
    Rechazar(informe, resultado, FinPeriodo::Validacion, "El tipo de comprobante debe ser mayor a 0");
    return resultado;
  }
  if (pedido.ptoVta && *pedido.ptoVta <= 0) {
    Rechazar(informe, resultado, FinPeriodo::Validacion, "El Punto de Venta final debe ser mayor 0");
    return resultado;
  }

  // Created after the checks, so a refused request never touches the cursor; its destructor also
  // runs when an exception leaves.
  const CursorOcupadoGuard cursor(informe);
  try {
    Consultar(pedido, carpetas, tabla, informe, opciones, informe.Cancelacion(), resultado);
  } catch (const CancelledError&) {
    // tabla and resultado were filled by reference, so the rows and pairs gathered before the
    // cancel remain. Other exceptions go on to the caller.
    resultado.fin = FinPeriodo::Cancelada;
  }
  return resultado;
}

}  // namespace ocelar
