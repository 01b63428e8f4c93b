#include "app/consulta/ConsultaComprobantes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/consulta/CanalesWsfev1.h"
#include "app/consulta/RangoEnParalelo.h"
#include "app/consulta/TProcesadorFactura.h"
#include "app/sesion/ConexionWsfev1.h"
#include "app/sesion/DatosLogin.h"
#include "app/sesion/ReintentosWsfev1.h"
#include "app/sesion/SesionWsfev1.h"
#include "app/sesion/TLoginInfo.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
#include "platform/Utf8.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

// The answer at hand for numero; null when there is none.
const std::string* Traida(const std::map<std::int64_t, std::string>* traidas, std::int64_t numero) {
  if (traidas == nullptr) return nullptr;
  const auto it = traidas->find(numero);
  return it == traidas->end() ? nullptr : &it->second;
}

// The range's connections with answers already at hand: those come back without a request, the rest go to
// the connections beneath.
class CanalesConTraidas final : public CanalesRango {
 public:
  CanalesConTraidas(CanalesRango& canales, const std::map<std::int64_t, std::string>* traidas)
      : canales_(canales), traidas_(traidas) {}
  RespuestaNumero Consultar(std::size_t conexion, std::int64_t numero) override {
    if (const std::string* traida = Traida(traidas_, numero)) {
      RespuestaNumero r;
      r.ok = true;
      r.texto = *traida;
      return r;
    }
    return canales_.Consultar(conexion, numero);
  }
  bool PuedeRenovar(std::size_t conexion, RespuestaNumero& r) override {
    return canales_.PuedeRenovar(conexion, r);
  }
  std::optional<std::string> Renovar(std::size_t conexion) override { return canales_.Renovar(conexion); }
  void TomarTicket(std::size_t conexion) override { canales_.TomarTicket(conexion); }
  void Pausar(std::chrono::milliseconds tiempo, const TokenCancelacion& corte) override {
    canales_.Pausar(tiempo, corte);
  }
  void VentanaLlena(std::size_t conexion) override { canales_.VentanaLlena(conexion); }

 private:
  CanalesRango& canales_;
  const std::map<std::int64_t, std::string>* traidas_;
};

// Shows the message that ends the query and keeps it in the result.
void Avisar(InformeConsulta& informe, ResultadoConsulta& resultado, std::string texto) {
  resultado.mensaje = std::move(texto);
  informe.Mensaje(resultado.mensaje);
}

// The range after the login, one request at a time or several in flight; traidas are answers at hand, filtro
// the period query's rule for rows and numbers without a voucher.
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
    CanalesWsfev1 wsfev1(conexion, aTipoCmp, aPtoVta, enVuelo, corte, opciones.pausa);
    CanalesConTraidas canales(wsfev1, traidas);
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
