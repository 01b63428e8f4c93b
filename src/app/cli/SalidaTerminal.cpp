#include "app/cli/SalidaTerminal.h"

#include <unistd.h>

namespace ocelar {
namespace {
constexpr int kAnchoBarra = 30;
}  // namespace

SalidaTerminal& SalidaTerminal::Estandar() {
  static SalidaTerminal salida(stderr, ::isatty(STDERR_FILENO) == 1);
  return salida;
}

void SalidaTerminal::Borrar() {
  if (!barraVisible_) return;
  std::fputs("\r\033[K", flujo_);
  barraVisible_ = false;
}

void SalidaTerminal::Mensaje(const std::string& texto) {
  Borrar();
  std::fputs(texto.c_str(), flujo_);
  std::fputc('\n', flujo_);
  std::fflush(flujo_);
  // The bar comes back at the next update.
  ultimaBarra_.clear();
}

void SalidaTerminal::Progreso(std::int64_t actual, std::int64_t total) {
  if (!esTerminal_ || total <= 0) return;
  const auto llenos = static_cast<int>(actual * kAnchoBarra / total);
  const auto porcentaje = static_cast<int>(actual * 100 / total);
  std::string barra = "\r[";
  barra.append(static_cast<std::size_t>(llenos), '#');
  barra.append(static_cast<std::size_t>(kAnchoBarra - llenos), '.');
  barra += "] " + std::to_string(porcentaje) + "%  comprobante " + std::to_string(actual) + " de " +
           std::to_string(total);
  if (barra == ultimaBarra_ && barraVisible_) return;
  std::fputs(barra.c_str(), flujo_);
  std::fputs("\033[K", flujo_);
  std::fflush(flujo_);
  ultimaBarra_ = std::move(barra);
  barraVisible_ = true;
}

void SalidaTerminal::TerminarProgreso() {
  if (!barraVisible_) return;
  std::fputc('\n', flujo_);
  std::fflush(flujo_);
  barraVisible_ = false;
  ultimaBarra_.clear();
}

}  // namespace ocelar
