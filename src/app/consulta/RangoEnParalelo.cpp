#include "app/consulta/RangoEnParalelo.h"

#include <algorithm>
#include <utility>

#include "app/consulta/ResultadoConsulta.h"
#include "app/consulta/TProcesadorFactura.h"
#include "app/sesion/ReintentosWsfev1.h"
#include "app/sesion/SesionWsfev1.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
#include "platform/Utf8.h"

namespace ocelar {
namespace {

bool PideMenosConexiones(long status) { return status == 503 || status == 429; }

// WSFEv1's code for a number with no voucher.
constexpr std::int32_t kSinDatos = 602;

}  // namespace

bool FiltroRango::Saltar(std::int64_t numero, const std::string& descripcion,
                         const std::vector<AvisoWsfev1>& errores) const {
  if (!sinDatos) return false;
  const bool sinComprobante =
      std::any_of(errores.begin(), errores.end(), [](const AvisoWsfev1& e) { return e.Code == kSinDatos; });
  if (sinComprobante) sinDatos(numero, descripcion);
  return sinComprobante;
}

RangoEnParalelo::RangoEnParalelo(CanalesRango& canales, TProcesadorFactura& procesador,
                                 InformeConsulta& informe, const PedidoRango& pedido, int conexiones,
                                 std::shared_ptr<TokenCancelacion> usuario,
                                 std::shared_ptr<TokenCancelacion> corte, FiltroRango filtro)
    : canales_(canales),
      procesador_(procesador),
      informe_(informe),
      pedido_(pedido),
      filtro_(std::move(filtro)),
      conexiones_(static_cast<std::size_t>(std::max(1, conexiones))),
      usuario_(std::move(usuario)),
      corte_(std::move(corte)),
      activas_(std::max(1, conexiones)) {
  generaciones_.assign(conexiones_, 0);
}

RangoEnParalelo::~RangoEnParalelo() { Detener(); }

void RangoEnParalelo::Ejecutar(std::int64_t desde, std::int64_t hasta, ResultadoConsulta& resultado) {
  siguiente_ = desde;
  pendiente_ = desde;
  hasta_ = hasta;
  // Stops the threads and waits for them on every way out: no request starts after this.
  struct Parada {
    RangoEnParalelo& rango;
    ~Parada() { rango.Detener(); }
  } parada{*this};
  if (usuario_) enlace_ = std::thread([this] { Enlazar(); });
  for (std::size_t i = 0; i < conexiones_; ++i) hilos_.emplace_back([this, i] { Trabajar(i); });

  const std::int64_t total = hasta - desde + 1;
  for (std::int64_t numero = desde; numero <= hasta; ++numero) {
    resultado.enCurso = numero - desde + 1;
    informe_.Progreso(resultado.enCurso, total);
    Respuesta r = Esperar(numero);
    const bool saltar = r.tipo == Respuesta::Tipo::Error && filtro_.Saltar(numero, r.texto, r.errores);
    if (r.tipo != Respuesta::Tipo::Fila && !saltar) {
      // The end is known: the requests for higher numbers are cut, and the user hears of it once every
      // connection has stopped.
      Detener();
      if (r.tipo == Respuesta::Tipo::Falla) std::rethrow_exception(r.falla);
    }
    resultado.avisos = r.eventos;
    if (r.tipo == Respuesta::Tipo::FalloRenovacion) {
      resultado.mensaje = r.texto;
      informe_.Mensaje(resultado.mensaje);
      resultado.fin = FinConsulta::LoginFallido;
      return;
    }
    informe_.Eventos(r.eventos);
    if (r.tipo == Respuesta::Tipo::Error && !saltar) {
      resultado.mensaje = r.texto;
      informe_.ErroresDelServicio(resultado.mensaje, r.errores);
      resultado.fin = FinConsulta::ErrorServicio;
      return;
    }
    if (!saltar && filtro_.Conservar(r.texto)) {
      procesador_.Procesa(SanearUtf8(r.texto), pedido_.tipo, pedido_.ptoVta, numero);
      ++resultado.filas;
    }
    {
      std::lock_guard lock(mutex_);
      pendiente_ = numero + 1;
    }
    trabajo_.notify_one();  // one more number may be asked
    if (numero < hasta && usuario_ != nullptr && usuario_->Cancelado()) {
      resultado.fin = FinConsulta::Cancelada;
      return;
    }
  }
}

void RangoEnParalelo::Parar() {
  {
    std::lock_guard lock(mutex_);
    parar_ = true;
  }
  corte_->Cancelar();
  trabajo_.notify_all();
  listo_.notify_all();
}

void RangoEnParalelo::Detener() {
  Parar();
  for (std::thread& t : hilos_) {
    if (t.joinable()) t.join();
  }
  if (enlace_.joinable()) enlace_.join();
}

void RangoEnParalelo::VerificarCorte() const {
  corte_->Verificar();
  if (usuario_) usuario_->Verificar();
}

void RangoEnParalelo::Enlazar() {
  EsperarCualquiera(*usuario_, *corte_);
  if (usuario_->Cancelado()) corte_->Cancelar();
}

// The answer for numero, saying the notices that come in the meantime.
RangoEnParalelo::Respuesta RangoEnParalelo::Esperar(std::int64_t numero) {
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

void RangoEnParalelo::Trabajar(std::size_t indice) {
  const int yo = static_cast<int>(indice);
  for (;;) {
    std::int64_t numero = 0;
    {
      std::unique_lock lock(mutex_);
      const bool sobra = yo >= activas_;
      const auto puede = [&] {
        return parar_ || siguiente_ > hasta_ || yo >= activas_ || siguiente_ < pendiente_ + activas_;
      };
      if (!puede()) {
        lock.unlock();
        canales_.VentanaLlena(indice);
        lock.lock();
        trabajo_.wait(lock, puede);
      }
      if (parar_ || siguiente_ > hasta_) return;
      if (yo >= activas_) {
        // A connection given up for the rest of the query; the wake-up it took goes to another.
        lock.unlock();
        if (!sobra) trabajo_.notify_one();
        return;
      }
      numero = siguiente_++;
    }
    Respuesta r = Pedir(indice, numero);
    {
      std::lock_guard lock(mutex_);
      listas_.emplace(numero, std::move(r));
    }
    listo_.notify_one();
  }
}

// FECompConsultar of one number, tried again after a failure in passing up to pedido_.reintentos times, with
// the pauses of PausaDeReintento; once the range stops, nothing is tried again or paused for. The last
// failure leaves with the count of its tries (RelanzarConIntentos).
RespuestaNumero RangoEnParalelo::ConsultarConReintentos(std::size_t indice, std::int64_t numero) {
  for (int intento = 0;; ++intento) {
    long status = 0;
    std::string causa;
    try {
      RespuestaNumero n = canales_.Consultar(indice, numero);
      if (n.ok || !ErrorPasajeroDeAfip(n.codigo) || intento >= pedido_.reintentos) return n;
      causa = "Err " + std::to_string(n.codigo) + ": " + n.texto;
    } catch (...) {
      if (intento >= pedido_.reintentos || !FallaPasajera(std::current_exception(), status, causa))
        RelanzarConIntentos(intento + 1);
    }
    VerificarCorte();
    AlReintentar(numero, status, causa);
    canales_.Pausar(PausaDeReintento(intento), *corte_);
  }
}

void RangoEnParalelo::AlReintentar(std::int64_t numero, long status, const std::string& causa) {
  {
    std::lock_guard lock(mutex_);
    if (!avisoReintento_) {
      avisoReintento_ = true;
      avisos_.push_back(TextoReintento("el pedido del comprobante " + std::to_string(numero), causa));
    }
    if (PideMenosConexiones(status)) {
      activas_ = std::max(1, activas_ / 2);
      if (!avisoReduccion_) {
        avisoReduccion_ = true;
        avisos_.push_back("El servicio pidió ir más despacio (HTTP " + std::to_string(status) +
                          "): se sigue con " + std::to_string(activas_) +
                          (activas_ == 1 ? " conexión" : " conexiones"));
      }
    }
  }
  listo_.notify_one();
  trabajo_.notify_all();
}

// The session's ticket into connection indice when a renewal replaced it; the generation it then holds.
int RangoEnParalelo::AlDia(std::size_t indice) {
  std::lock_guard lock(renovacion_);
  if (generaciones_[indice] != generacion_) {
    canales_.TomarTicket(indice);
    generaciones_[indice] = generacion_;
  }
  return generacion_;
}

RangoEnParalelo::Respuesta RangoEnParalelo::Pedir(std::size_t indice, std::int64_t numero) {
  Respuesta r;
  try {
    const int generacion = AlDia(indice);
    RespuestaNumero n = ConsultarConReintentos(indice, numero);
    if (!n.ok && n.codigo == kErrorAutenticacion) {
      // The one renewal of the query, made by the first request the service refused; the others take its
      // ticket and ask again.
      std::unique_lock lock(renovacion_);
      // Every request refused with the old ticket after the renewal was cut ends the same way, as the lowest
      // does, and after it failed tells that failure.
      if (renovacionInterrumpida_) std::rethrow_exception(renovacionInterrumpida_);
      if (falloRenovacion_) {
        r.tipo = Respuesta::Tipo::FalloRenovacion;
        r.texto = *falloRenovacion_;
        r.eventos = n.eventos;
        return r;
      }
      bool otraVez = generacion != generacion_;
      if (!otraVez) {
        // Stopped or cancelled meanwhile: this answer is not taken, and no renewal starts for it.
        VerificarCorte();
        if (canales_.PuedeRenovar(indice, n)) {
          std::optional<std::string> fallo;
          try {
            fallo = canales_.Renovar(indice);
          } catch (...) {
            renovacionInterrumpida_ = std::current_exception();
            throw;
          }
          if (fallo) {
            falloRenovacion_ = *fallo;
            r.tipo = Respuesta::Tipo::FalloRenovacion;
            r.texto = *fallo;
            r.eventos = n.eventos;
            return r;
          }
          ++generacion_;
          otraVez = true;
        }
      }
      lock.unlock();
      if (otraVez) {
        VerificarCorte();  // a renewal that ended after the stop asks nothing more
        AlDia(indice);
        n = ConsultarConReintentos(indice, numero);
      }
    }
    r.eventos = std::move(n.eventos);
    if (!n.ok) {
      r.tipo = Respuesta::Tipo::Error;
      r.texto = std::move(n.texto);
      r.errores = std::move(n.errores);
    } else {
      r.texto = std::move(n.texto);
    }
  } catch (...) {
    r.tipo = Respuesta::Tipo::Falla;
    r.falla = std::current_exception();
  }
  return r;
}

}  // namespace ocelar
