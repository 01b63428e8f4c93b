#include "app/ConsultaComprobantes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/CanalesWsfev1.h"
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

// Shows the message that ends the query and keeps it in the result.
void Avisar(InformeConsulta& informe, ResultadoConsulta& resultado, std::string texto) {
  resultado.mensaje = std::move(texto);
  informe.Mensaje(resultado.mensaje);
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

  const auto procesador = TProcesadorFactura::Create(tabla);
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
  if (conexiones > 1 && total > 1) {
    const int enVuelo = static_cast<int>(std::min<std::int64_t>(conexiones, total));
    const auto corte = std::make_shared<TokenCancelacion>();
    CanalesWsfev1 canales(conexion, aTipoCmp, aPtoVta, enVuelo, corte, opciones.pausa);
    RangoEnParalelo(canales, *procesador, informe, {aTipoCmp, aPtoVta, servicios.Reintentos}, enVuelo,
                    cancelacion, corte)
        .Ejecutar(desde, hasta, resultado);
    return;
  }
  SesionWsfev1& sesion = conexion.Sesion();
  bool reintentoDicho = false;
  PoliticaReintentos politica{servicios.Reintentos, cancelacion.get(), opciones.pausa, {}};

  for (std::int64_t numero = desde; numero <= hasta; ++numero) {
    resultado.enCurso = numero - desde + 1;
    informe.Progreso(resultado.enCurso, total);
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
      resultado.mensaje = DescripcionError(*facade);
      informe.ErroresDelServicio(resultado.mensaje, facade->Errores());
      resultado.fin = FinConsulta::ErrorServicio;
      return;
    }
    procesador->Procesa(SanearUtf8(facade->xmlResponse()), aTipoCmp, aPtoVta, numero);
    ++resultado.filas;
    // A cancel that comes once the last voucher is in leaves the query complete.
    if (numero < hasta && cancelacion && cancelacion->Cancelado()) {
      resultado.fin = FinConsulta::Cancelada;
      return;
    }
  }
}

}  // namespace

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
