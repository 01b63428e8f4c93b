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

// WSFEv1's code for a token or sign it does not accept.
constexpr std::int32_t kErrorAutenticacion = 600;

// WSFEv1's code for a number with no voucher.
constexpr std::int32_t kSinDatos = 602;

// What a query of one number asks of the range: its voucher type, point of sale, retries and token, and the
// period query's additions (answers at hand, the vouchers kept, numbers without a voucher passed over).
struct Pedido {
  std::int32_t tipo = 0, ptoVta = 0;
  int reintentos = 0;
  const TokenCancelacion* token = nullptr;
  const RangoConectado* rango = nullptr;

  const std::string* Traida(std::int64_t numero) const {
    if (rango == nullptr || rango->traidas == nullptr) return nullptr;
    const auto it = rango->traidas->find(numero);
    return it == rango->traidas->end() ? nullptr : &it->second;
  }
  bool Conservar(const std::string& respuesta) const {
    return rango == nullptr || !rango->conservar || rango->conservar(respuesta);
  }
  // The error answer of numero is one to pass over (told to the range's sinDatos).
  bool Saltar(std::int64_t numero, const std::string& descripcion,
              const std::vector<AvisoWsfev1>& errores) const {
    if (rango == nullptr || !rango->sinDatos) return false;
    const bool sinDatos =
        std::any_of(errores.begin(), errores.end(), [](const AvisoWsfev1& e) { return e.Code == kSinDatos; });
    if (sinDatos) rango->sinDatos(numero, descripcion);
    return sinDatos;
  }
};

// FECompConsultar of one number on facade, tried again after a failure in passing (TransientTransportError)
// up to p.reintentos times, with pauses that double from kPrimeraPausa up to kPausaMaxima. alReintentar hears
// of each retry (the failure's HTTP status, 0 when none came, and its message). The last failure leaves as it
// came.
constexpr std::chrono::milliseconds kPrimeraPausa{250};
constexpr std::chrono::milliseconds kPausaMaxima{8000};
std::uint16_t CmpConsultarConReintentos(Twsfev1& facade, const Pedido& p, std::int64_t numero,
                                        const std::function<void(long, const std::string&)>& alReintentar) {
  for (int intento = 0;; ++intento) {
    try {
      return facade.CmpConsultar(p.tipo, p.ptoVta, numero);
    } catch (const TransientTransportError& e) {
      if (intento >= p.reintentos) throw;
      alReintentar(e.Status(), e.what());
      Pausar(std::min<std::chrono::milliseconds>(kPrimeraPausa * (1 << std::min(intento, 5)), kPausaMaxima),
             p.token);
    }
  }
}

// The notices of a query about its retries, each said once.
struct Avisos {
  bool reintento = false, reduccion = false;
  std::string Reintento(std::int64_t numero, const std::string& causa) {
    if (reintento) return {};
    reintento = true;
    return "Se reintenta el pedido del comprobante " + std::to_string(numero) +
           ", que falló de paso: " + causa;
  }
  std::string Reduccion(long status, int conexiones) {
    if (reduccion) return {};
    reduccion = true;
    return "El servicio pidió ir más despacio (HTTP " + std::to_string(status) + "): se sigue con " +
           std::to_string(conexiones) + (conexiones == 1 ? " conexión" : " conexiones");
  }
};

bool PideMenosConexiones(long status) { return status == 503 || status == 429; }

// The range with up to `conexiones` FECompConsultar in flight, each on a facade of its own with the session's
// ticket. Answers are taken strictly in number order: each row is written as its number comes up, the first
// number that fails ends the query as the one-at-a-time loop would (its message, the rows below it), and once
// it is known no request is sent. No number is asked beyond `conexiones` past the lowest one not yet written.
class RangoEnParalelo {
 public:
  RangoEnParalelo(ConexionWsfev1& conexion, TProcesadorFactura& procesador, InformeConsulta& informe,
                  const Pedido& pedido, int conexiones)
      : conexion_(conexion),
        procesador_(procesador),
        informe_(informe),
        pedido_(pedido),
        activas_(conexiones) {
    for (int i = 0; i < conexiones; ++i) facades_.push_back(conexion_.OtraFacade());
    generaciones_.assign(facades_.size(), 0);
  }

  void Ejecutar(std::int64_t desde, std::int64_t hasta, ResultadoConsulta& resultado) {
    siguiente_ = desde;
    pendiente_ = desde;
    hasta_ = hasta;
    // Stops the workers and waits for them on every way out: no request starts after this.
    struct Parada {
      RangoEnParalelo& rango;
      ~Parada() {
        rango.Parar();
        for (std::thread& t : rango.hilos_) t.join();
      }
    } parada{*this};
    for (std::size_t i = 0; i < facades_.size(); ++i) hilos_.emplace_back([this, i] { Trabajar(i); });

    const std::int64_t total = hasta - desde + 1;
    for (std::int64_t numero = desde; numero <= hasta; ++numero) {
      resultado.enCurso = numero - desde + 1;
      informe_.Progreso(resultado.enCurso, total);
      const std::string* traida = pedido_.Traida(numero);
      Respuesta r =
          traida != nullptr ? Respuesta{Respuesta::Tipo::Fila, *traida, {}, {}, {}} : Esperar(numero);
      if (r.tipo == Respuesta::Tipo::Falla) {
        Parar();
        std::rethrow_exception(r.falla);
      }
      resultado.avisos = r.eventos;
      if (r.tipo == Respuesta::Tipo::FalloRenovacion) {
        Parar();
        Avisar(informe_, resultado, r.texto);
        resultado.fin = FinConsulta::LoginFallido;
        return;
      }
      informe_.Eventos(r.eventos);
      const bool saltar = r.tipo == Respuesta::Tipo::Error && pedido_.Saltar(numero, r.texto, r.errores);
      if (r.tipo == Respuesta::Tipo::Error && !saltar) {
        Parar();
        resultado.mensaje = r.texto;
        informe_.ErroresDelServicio(resultado.mensaje, r.errores);
        resultado.fin = FinConsulta::ErrorServicio;
        return;
      }
      if (!saltar && pedido_.Conservar(r.texto)) {
        procesador_.Procesa(SanearUtf8(r.texto), pedido_.tipo, pedido_.ptoVta, numero);
        ++resultado.filas;
      }
      {
        std::lock_guard lock(mutex_);
        pendiente_ = numero + 1;
      }
      trabajo_.notify_one();  // one more number may be asked
      if (numero < hasta && pedido_.token != nullptr && pedido_.token->Cancelado()) {
        resultado.fin = FinConsulta::Cancelada;
        return;
      }
    }
  }

 private:
  struct Respuesta {
    enum class Tipo { Fila, Error, FalloRenovacion, Falla } tipo = Tipo::Fila;
    std::string texto;  // the response body of a row, else the message
    std::exception_ptr falla;
    std::vector<AvisoWsfev1> eventos, errores;  // the answer's Evt and Err
  };

  void Parar() {
    {
      std::lock_guard lock(mutex_);
      parar_ = true;
    }
    trabajo_.notify_all();
    listo_.notify_all();
  }

  // The answer for numero, saying the notices that come in the meantime.
  Respuesta Esperar(std::int64_t numero) {
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!avisos_.empty()) {
        const std::string aviso = std::move(avisos_.front());
        avisos_.pop_front();
        lock.unlock();
        informe_.Aviso(aviso);
        lock.lock();
      }
      if (const auto it = listas_.find(numero); it != listas_.end()) {
        Respuesta r = std::move(it->second);
        listas_.erase(it);
        return r;
      }
      listo_.wait(lock);
    }
  }

  void Trabajar(std::size_t indice) {
    for (;;) {
      std::int64_t numero = 0;
      {
        std::unique_lock lock(mutex_);
        const bool sobra = static_cast<int>(indice) >= activas_;
        trabajo_.wait(lock, [&] {
          return parar_ || siguiente_ > hasta_ || static_cast<int>(indice) >= activas_ ||
                 siguiente_ < pendiente_ + activas_;
        });
        if (parar_ || siguiente_ > hasta_) return;
        if (static_cast<int>(indice) >= activas_) {
          // A connection given up for the rest of the query; the wake-up it took goes to another.
          lock.unlock();
          if (!sobra) trabajo_.notify_one();
          return;
        }
        numero = siguiente_++;
      }
      if (pedido_.Traida(numero) != nullptr) continue;  // at hand: the coordinating thread takes it
      Respuesta r = Pedir(indice, numero);
      {
        std::lock_guard lock(mutex_);
        listas_.emplace(numero, std::move(r));
      }
      listo_.notify_one();
    }
  }

  void AlReintentar(std::int64_t numero, long status, const std::string& causa) {
    {
      std::lock_guard lock(mutex_);
      if (std::string a = dichos_.Reintento(numero, causa); !a.empty()) avisos_.push_back(std::move(a));
      if (PideMenosConexiones(status)) {
        activas_ = std::max(1, activas_ / 2);
        if (std::string a = dichos_.Reduccion(status, activas_); !a.empty()) avisos_.push_back(std::move(a));
      }
    }
    listo_.notify_one();
    trabajo_.notify_all();
  }

  // The session's ticket into facade indice when a renewal replaced it; the generation it then holds.
  int AlDia(std::size_t indice) {
    std::lock_guard lock(renovacion_);
    if (generaciones_[indice] != generacion_) {
      const Twsfev1& principal = conexion_.Facade();
      facades_[indice]->EstablecerTicket(principal.Get_Token(), principal.Get_Sign(),
                                         principal.Get_TicketVence());
      generaciones_[indice] = generacion_;
    }
    return generacion_;
  }

  Respuesta Pedir(std::size_t indice, std::int64_t numero) {
    Respuesta r;
    try {
      Twsfev1& facade = *facades_[indice];
      const auto consultar = [&] {
        return CmpConsultarConReintentos(facade, pedido_, numero, [&](long status, const std::string& causa) {
          AlReintentar(numero, status, causa);
        });
      };
      const int generacion = AlDia(indice);
      std::uint16_t ok = consultar();
      if (ok == 0) {
        // The one renewal of the query, made by the first request the service refused; the others take its
        // ticket and ask again.
        std::unique_lock lock(renovacion_);
        bool otraVez = false;
        // Every request refused with the old ticket after the renewal failed tells that failure, as the
        // lowest does.
        if (renovacionInterrumpida_ && facade.Get_ErrorCode() == kErrorAutenticacion)
          std::rethrow_exception(renovacionInterrumpida_);
        if (falloRenovacion_ && facade.Get_ErrorCode() == kErrorAutenticacion) {
          r.tipo = Respuesta::Tipo::FalloRenovacion;
          r.texto = *falloRenovacion_;
          r.eventos = facade.Eventos();
          return r;
        }
        if (generacion != generacion_) {
          otraVez = true;
        } else if (conexion_.Sesion().PuedeRenovar(facade)) {
          bool renovo = false;
          try {
            renovo = conexion_.Sesion().Renovar(facade);
          } catch (...) {
            renovacionInterrumpida_ = std::current_exception();
            throw;
          }
          if (!renovo) {
            falloRenovacion_ = *conexion_.Sesion().RenovacionFallida();
            r.tipo = Respuesta::Tipo::FalloRenovacion;
            r.texto = *falloRenovacion_;
            r.eventos = facade.Eventos();
            return r;
          }
          ++generacion_;
          otraVez = true;
        }
        lock.unlock();
        if (otraVez) {
          AlDia(indice);
          ok = consultar();
        }
      }
      r.eventos = facade.Eventos();
      if (ok == 0) {
        r.tipo = Respuesta::Tipo::Error;
        r.texto = DescripcionError(facade);
        r.errores = facade.Errores();
      } else {
        r.texto = facade.xmlResponse();
      }
    } catch (...) {
      r.tipo = Respuesta::Tipo::Falla;
      r.falla = std::current_exception();
    }
    return r;
  }

  ConexionWsfev1& conexion_;
  TProcesadorFactura& procesador_;
  InformeConsulta& informe_;
  const Pedido pedido_;
  std::vector<std::unique_ptr<Twsfev1>> facades_;
  std::vector<std::thread> hilos_;

  std::mutex mutex_;                 // what follows, up to renovacion_
  std::condition_variable trabajo_;  // for the workers: a number may be asked, or the end
  std::condition_variable listo_;    // for the coordinating thread: an answer or a notice came
  std::int64_t siguiente_ = 0;       // the next number to ask
  std::int64_t pendiente_ = 0;       // the lowest number not yet written
  std::int64_t hasta_ = 0;
  int activas_;  // connections in use; 503 and 429 halve them
  bool parar_ = false;
  std::map<std::int64_t, Respuesta> listas_;  // answers not yet taken, by number
  std::deque<std::string> avisos_;            // notices for the coordinating thread to say
  Avisos dichos_;

  std::mutex renovacion_;  // the renewal, the main facade's ticket and the generations
  int generacion_ = 0;
  std::optional<std::string> falloRenovacion_;  // the renewal's failure, once it failed
  // What ended the renewal before it had an outcome (a cancel): every request refused with the old ticket
  // ends the same way, as the one-at-a-time loop would.
  std::exception_ptr renovacionInterrumpida_;
  std::vector<int> generaciones_;
};

// The range after the login, one request at a time or several in flight.
void ConsultarRango(ConexionWsfev1& conexion, TProcesadorFactura& procesador, InformeConsulta& informe,
                    const Pedido& pedido, std::int64_t desde, std::int64_t hasta, int conexiones,
                    ResultadoConsulta& resultado) {
  const std::int64_t total = hasta - desde + 1;
  resultado.total = total;
  if (conexiones > 1 && total > 1) {
    const int enVuelo = static_cast<int>(std::min<std::int64_t>(conexiones, total));
    RangoEnParalelo(conexion, procesador, informe, pedido, enVuelo).Ejecutar(desde, hasta, resultado);
    return;
  }
  Twsfev1* const facade = &conexion.Facade();
  SesionWsfev1& sesion = conexion.Sesion();
  Avisos avisos;

  for (std::int64_t numero = desde; numero <= hasta; ++numero) {
    resultado.enCurso = numero - desde + 1;
    informe.Progreso(resultado.enCurso, total);
    if (const std::string* traida = pedido.Traida(numero)) {
      if (pedido.Conservar(*traida)) {
        procesador.Procesa(SanearUtf8(*traida), pedido.tipo, pedido.ptoVta, numero);
        ++resultado.filas;
      }
      continue;
    }
    const std::uint16_t ok = sesion.Llamar([&] {
      return CmpConsultarConReintentos(*facade, pedido, numero, [&](long, const std::string& causa) {
        if (std::string a = avisos.Reintento(numero, causa); !a.empty()) informe.Aviso(a);
      });
    });
    resultado.avisos = facade->Eventos();
    if (const auto& fallo = sesion.RenovacionFallida()) {
      Avisar(informe, resultado, *fallo);
      resultado.fin = FinConsulta::LoginFallido;
      return;
    }
    informe.Eventos(facade->Eventos());
    if (ok == 0) {
      const std::string descripcion = DescripcionError(*facade);
      if (pedido.Saltar(numero, descripcion, facade->Errores())) continue;
      resultado.mensaje = descripcion;
      informe.ErroresDelServicio(resultado.mensaje, facade->Errores());
      resultado.fin = FinConsulta::ErrorServicio;
      return;
    }
    if (pedido.Conservar(facade->xmlResponse())) {
      procesador.Procesa(SanearUtf8(facade->xmlResponse()), pedido.tipo, pedido.ptoVta, numero);
      ++resultado.filas;
    }
    // A cancel that comes once the last voucher is in leaves the query complete.
    if (numero < hasta && pedido.token != nullptr && pedido.token->Cancelado()) {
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
  if (!servicios.ValorRechazado.empty()) {
    Avisar(informe, resultado, servicios.ValorRechazado);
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
  const Pedido pedido{aTipoCmp, aPtoVta, servicios.Reintentos, cancelacion.get(), nullptr};
  ConsultarRango(conexion, *procesador, informe, pedido, desde, hasta, conexiones, resultado);
}

}  // namespace

ResultadoConsulta ConsultarRangoConectado(ConexionWsfev1& conexion, TProcesadorFactura& procesador,
                                          InformeConsulta& informe, const RangoConectado& rango,
                                          int conexiones, int reintentos,
                                          const std::shared_ptr<TokenCancelacion>& cancelacion) {
  const Pedido pedido{rango.tipo, rango.ptoVta, reintentos, cancelacion.get(), &rango};
  ResultadoConsulta resultado;
  ConsultarRango(conexion, procesador, informe, pedido, rango.desde, rango.hasta, conexiones, resultado);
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
