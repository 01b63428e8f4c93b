#include "app/ConsultaComprobantes.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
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

#include "app/ConexionWsfev1.h"
#include "app/DatosLogin.h"
#include "app/RangoEnParalelo.h"
#include "app/ReintentosWsfev1.h"
#include "app/SesionWsfev1.h"
#include "app/TLoginInfo.h"
#include "app/TProcesadorFactura.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
#include "platform/Utf8.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

// Busy cursor for the life of the guard, restored on every path.
class CursorOcupadoGuard {
 public:
  explicit CursorOcupadoGuard(InformeConsulta& informe) : informe_(informe) { informe_.CursorOcupado(true); }
  ~CursorOcupadoGuard() {
    try {
      informe_.CursorOcupado(false);
    } catch (...) {
      // A report that fails while the command unwinds must not replace the command's own failure.
    }
  }
  CursorOcupadoGuard(const CursorOcupadoGuard&) = delete;
  CursorOcupadoGuard& operator=(const CursorOcupadoGuard&) = delete;

 private:
  InformeConsulta& informe_;
};

// The answer at hand for numero; null when there is none.
const std::string* Traida(const std::map<std::int64_t, std::string>* traidas, std::int64_t numero) {
  if (traidas == nullptr) return nullptr;
  const auto it = traidas->find(numero);
  return it == traidas->end() ? nullptr : &it->second;
}

// Shows the message that ends the query and keeps it in the result.
void Avisar(InformeConsulta& informe, ResultadoConsulta& resultado, std::string texto) {
  resultado.mensaje = std::move(texto);
  informe.Mensaje(resultado.mensaje);
}

// The range's connections on facades of the session's settings, each with its ticket, their transfers ending
// on the range's cut token; the renewal is the session's, on its own facade.
class CanalesFacades final : public CanalesRango {
 public:
  // traidas: answers at hand, given back without a request (null: none).
  CanalesFacades(ConexionWsfev1& conexion, std::int32_t tipo, std::int32_t ptoVta, int conexiones,
                 const std::shared_ptr<TokenCancelacion>& corte, PausaReintento pausa,
                 const std::map<std::int64_t, std::string>* traidas)
      : conexion_(conexion), tipo_(tipo), ptoVta_(ptoVta), pausa_(std::move(pausa)), traidas_(traidas) {
    for (int i = 0; i < conexiones; ++i) facades_.push_back(conexion_.OtraFacade(corte));
  }

  RespuestaNumero Consultar(std::size_t conexion, std::int64_t numero) override {
    RespuestaNumero r;
    if (const std::string* traida = Traida(traidas_, numero)) {
      r.ok = true;
      r.texto = *traida;
      return r;
    }
    Twsfev1& facade = *facades_[conexion];
    r.ok = facade.CmpConsultar(tipo_, ptoVta_, numero) != 0;
    r.eventos = facade.Eventos();
    if (r.ok) {
      r.texto = facade.xmlResponse();
    } else {
      r.codigo = facade.Get_ErrorCode();
      r.texto = DescripcionError(facade);
      r.errores = facade.Errores();
    }
    return r;
  }
  bool PuedeRenovar(std::size_t conexion, RespuestaNumero& r) override {
    const bool puede = conexion_.Sesion().PuedeRenovar(*facades_[conexion]);
    r.texto = DescripcionError(*facades_[conexion]);
    return puede;
  }
  std::optional<std::string> Renovar(std::size_t conexion) override {
    if (conexion_.Sesion().Renovar(*facades_[conexion])) return std::nullopt;
    return conexion_.Sesion().RenovacionFallida().value_or(DescripcionError(conexion_.Facade()));
  }
  void TomarTicket(std::size_t conexion) override {
    const Twsfev1& principal = conexion_.Facade();
    facades_[conexion]->EstablecerTicket(principal.Get_Token(), principal.Get_Sign(),
                                         principal.Get_TicketVence());
  }
  void Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion& corte) override {
    if (pausa_) {
      pausa_(tiempo, &corte);
    } else {
      ocelar::Pausar(tiempo, &corte);
    }
  }

 private:
  ConexionWsfev1& conexion_;
  const std::int32_t tipo_, ptoVta_;
  PausaReintento pausa_;
  const std::map<std::int64_t, std::string>* traidas_;
  std::vector<std::unique_ptr<Twsfev1>> facades_;
};

// The range after the login, one request at a time or several in flight; traidas are answers at hand.
void ConsultarRango(ConexionWsfev1& conexion, TProcesadorFactura& procesador, InformeConsulta& informe,
                    const PedidoRango& pedido, const FiltroRango& filtro,
                    const std::map<std::int64_t, std::string>* traidas, std::int64_t desde,
                    std::int64_t hasta, int conexiones, const OpcionesConsulta& opciones,
                    const std::shared_ptr<TokenCancelacion>& cancelacion, ResultadoConsulta& resultado) {
  const std::int64_t total = hasta - desde + 1;
  resultado.total = total;
  const std::int32_t aTipoCmp = pedido.tipo, aPtoVta = pedido.ptoVta;
  if (conexiones > 1 && total > 1) {
    const int enVuelo = static_cast<int>(std::min<std::int64_t>(conexiones, total));
    const auto corte = std::make_shared<TokenCancelacion>();
    CanalesFacades canales(conexion, aTipoCmp, aPtoVta, enVuelo, corte, opciones.pausa, traidas);
    RangoEnParalelo(canales, procesador, informe, pedido, enVuelo, cancelacion, corte, filtro)
        .Ejecutar(desde, hasta, resultado);
    return;
  }
  Twsfev1* const facade = &conexion.Facade();
  SesionWsfev1& sesion = conexion.Sesion();
  bool reintentoDicho = false;
  PoliticaReintentos politica{pedido.reintentos, cancelacion.get(), opciones.pausa, {}};

  for (std::int64_t numero = desde; numero <= hasta; ++numero) {
    resultado.enCurso = numero - desde + 1;
    informe.Progreso(resultado.enCurso, total);
    if (const std::string* traida = Traida(traidas, numero)) {
      if (filtro.Conservar(*traida)) {
        procesador.Procesa(SanearUtf8(*traida), aTipoCmp, aPtoVta, numero);
        ++resultado.filas;
      }
      continue;
    }
    politica.alReintentar = [&](long, const std::string& causa) {
      if (reintentoDicho) return;
      reintentoDicho = true;
      informe.Aviso(TextoReintento("el pedido del comprobante " + std::to_string(numero), causa));
    };
    const std::uint16_t ok = sesion.Llamar([&] {
      return LlamarConReintentos(*facade, politica,
                                 [&] { return facade->CmpConsultar(aTipoCmp, aPtoVta, numero); });
    });
    resultado.avisos = facade->Eventos();
    if (const auto& fallo = sesion.RenovacionFallida()) {
      Avisar(informe, resultado, *fallo);
      resultado.fin = FinConsulta::LoginFallido;
      return;
    }
    informe.Eventos(facade->Eventos());
    if (ok == 0) {
      if (filtro.Saltar(numero, DescripcionError(*facade), facade->Errores())) continue;
      resultado.mensaje = DescripcionError(*facade);
      informe.ErroresDelServicio(resultado.mensaje, facade->Errores());
      resultado.fin = FinConsulta::ErrorServicio;
      return;
    }
    if (filtro.Conservar(facade->xmlResponse())) {
      procesador.Procesa(SanearUtf8(facade->xmlResponse()), aTipoCmp, aPtoVta, numero);
      ++resultado.filas;
    }
    // A cancel that comes once the last voucher is in leaves the query complete.
    if (numero < hasta && cancelacion && cancelacion->Cancelado()) {
      resultado.fin = FinConsulta::Cancelada;
      return;
    }
  }
}

// Everything of the query after the checks of the numbers; resultado counts the rows as they are appended and
// follows the voucher in course.
void Consultar(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int64_t desde, std::int64_t hasta,
               const Carpetas& carpetas, const OpcionesConsulta& opciones, DataSet& tabla,
               InformeConsulta& informe, const std::shared_ptr<TokenCancelacion>& cancelacion,
               ResultadoConsulta& resultado) {
  ConexionWsfev1 conexion(carpetas, cancelacion);
  if (conexion.FaltanDatos()) {
    Avisar(informe, resultado, "Faltan parámetros necesarios");
    informe.MostrarConfiguracion();
    resultado.fin = FinConsulta::FaltanDatos;
    return;
  }
  const ConfiguracionServicios& servicios = conexion.Login().Configuracion();
  // A Conexiones given by the caller answers the file's refused one; any other refusal stops the query.
  for (const auto& [clave, texto] : servicios.Rechazos) {
    if (clave == "Conexiones" && opciones.conexiones) continue;
    Avisar(informe, resultado, texto);
    resultado.fin = FinConsulta::AjusteRechazado;
    return;
  }
  const int conexiones = opciones.conexiones.value_or(servicios.Conexiones);

  const auto procesador = TProcesadorFactura::Create(tabla, opciones.alicuotas);
  Twsfev1* const facade = &conexion.Facade();
  const std::int64_t total = hasta - desde + 1;
  resultado.total = total;
  // A CUIT that is not a number is refused (ErrorConfiguracion) before the strip shows the login.
  (void)ConvertirCuit(conexion.Login().CUIT());
  informe.Progreso(0, total);
  if (conexion.Ingresar() != ConexionWsfev1::Ingreso::Listo) {
    Avisar(informe, resultado, DescripcionError(*facade));
    resultado.fin = FinConsulta::LoginFallido;
    return;
  }
  ConsultarRango(conexion, *procesador, informe, {aTipoCmp, aPtoVta, servicios.Reintentos}, {}, nullptr,
                 desde, hasta, conexiones, opciones, cancelacion, resultado);
}

}  // namespace

ResultadoConsulta ConsultarRangoConectado(ConexionWsfev1& conexion, TProcesadorFactura& procesador,
                                          InformeConsulta& informe, const RangoConectado& rango,
                                          int conexiones, int reintentos, const OpcionesConsulta& opciones,
                                          const std::shared_ptr<TokenCancelacion>& cancelacion) {
  const PedidoRango pedido{rango.tipo, rango.ptoVta, reintentos};
  const FiltroRango filtro{rango.conservar, rango.sinDatos};
  ResultadoConsulta resultado;
  ConsultarRango(conexion, procesador, informe, pedido, filtro, rango.traidas, rango.desde, rango.hasta,
                 conexiones, opciones, cancelacion, resultado);
  return resultado;
}

ResultadoConsulta ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                                        std::int32_t aHasta, const Carpetas& carpetas, DataSet& tabla,
                                        InformeConsulta& informe, const OpcionesConsulta& opciones) {
  ResultadoConsulta resultado;
  if (aDesde <= 0) {
    Avisar(informe, resultado, "El comprobante inicial debe ser mayor a 0");
    resultado.fin = FinConsulta::Validacion;
    return resultado;
  }
  if (aHasta < aDesde) {
    Avisar(informe, resultado, "El comprobante final debe ser mayor al inicial");
    resultado.fin = FinConsulta::Validacion;
    return resultado;
  }
  if (aPtoVta <= 0) {
    Avisar(informe, resultado, "El Punto de Venta final debe ser mayor 0");
    resultado.fin = FinConsulta::Validacion;
    return resultado;
  }

  const CursorOcupadoGuard cursor(informe);
  try {
    // 64-bit: the range may end at the largest 32-bit number.
    Consultar(aTipoCmp, aPtoVta, aDesde, aHasta, carpetas, opciones, tabla, informe, informe.Cancelacion(),
              resultado);
  } catch (const CancelledError&) {
    // The call in flight was abandoned and nothing more was sent; the rows already appended stay.
    resultado.fin = FinConsulta::Cancelada;
  }
  return resultado;
}

}  // namespace ocelar
