#include "app/ConsultaComprobantes.h"

#include <memory>
#include <string>
#include <utility>

#include "app/ConexionWsfev1.h"
#include "app/DatosLogin.h"
#include "app/TLoginInfo.h"
#include "app/SesionWsfev1.h"
#include "app/TProcesadorFactura.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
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

// The response body as UTF-8 text: a byte sequence that is not UTF-8 becomes U+FFFD, as a decoder does.
std::string DecodificarUtf8(const std::string& bytes) {
  std::string texto;
  texto.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    std::size_t largo = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c < 0x80) {
      largo = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      largo = 3;
      if (c == 0xE0) min2 = 0xA0;
      if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      largo = 4;
      if (c == 0xF0) min2 = 0x90;
      if (c == 0xF4) max2 = 0x8F;
    }
    bool valido = largo > 0 && i + largo <= n;
    for (std::size_t k = 1; valido && k < largo; ++k) {
      const unsigned char b = p[i + k];
      valido = k == 1 ? (b >= min2 && b <= max2) : (b >= 0x80 && b <= 0xBF);
    }
    if (valido) {
      texto.append(bytes, i, largo);
      i += largo;
    } else {
      texto += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return texto;
}

// Shows the message that ends the query and keeps it in the result.
void Avisar(InformeConsulta& informe, ResultadoConsulta& resultado, std::string texto) {
  resultado.mensaje = std::move(texto);
  informe.Mensaje(resultado.mensaje);
}

// Everything of the query after the checks of the numbers; resultado counts the rows as they are appended and
// follows the voucher in course.
void Consultar(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int64_t desde, std::int64_t hasta,
               const Carpetas& carpetas, DataSet& tabla, InformeConsulta& informe,
               const std::shared_ptr<TokenCancelacion>& cancelacion, ResultadoConsulta& resultado) {
  ConexionWsfev1 conexion(carpetas, cancelacion);
  if (conexion.FaltanDatos()) {
    Avisar(informe, resultado, "Faltan parámetros necesarios");
    informe.MostrarConfiguracion();
    resultado.fin = FinConsulta::FaltanDatos;
    return;
  }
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
  SesionWsfev1& sesion = conexion.Sesion();

  for (std::int64_t numero = desde; numero <= hasta; ++numero) {
    resultado.enCurso = numero - desde + 1;
    informe.Progreso(resultado.enCurso, total);
    const std::uint16_t ok = sesion.Llamar([&] { return facade->CmpConsultar(aTipoCmp, aPtoVta, numero); });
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
    procesador->Procesa(DecodificarUtf8(facade->xmlResponse()), aTipoCmp, aPtoVta, numero);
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
                                        InformeConsulta& informe) {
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
    Consultar(aTipoCmp, aPtoVta, aDesde, aHasta, carpetas, tabla, informe, informe.Cancelacion(), resultado);
  } catch (const CancelledError&) {
    // The call in flight was abandoned and nothing more was sent; the rows already appended stay.
    resultado.fin = FinConsulta::Cancelada;
  }
  return resultado;
}

}  // namespace ocelar
