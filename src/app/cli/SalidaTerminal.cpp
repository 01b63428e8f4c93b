/*
 * Writes messages and a one-line progress bar to a stdio stream, keeping the first write error.
 * Progreso redraws the bar in place, Mensaje erases it before printing, and TerminarProgreso
 * leaves it on screen and moves to the next line. Output goes through Poner and Vaciar, which do
 * nothing once Cerrar has closed the stream.
 */
#include "app/cli/SalidaTerminal.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Utf8.h"

namespace ocelar {
namespace {
constexpr int kAnchoBarra = 30;
}  // namespace

SalidaTerminal& SalidaTerminal::Estandar() {
  static SalidaTerminal salida(stderr, ::isatty(STDERR_FILENO) == 1);
  return salida;
}

void SalidaTerminal::Poner(const char* texto) noexcept {
  if (cerrado_) return;
  // Cleared so that an old errno is not taken for this failure; EIO stands in when none is set.
  errno = 0;
  if (std::fputs(texto, flujo_) == EOF && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

void SalidaTerminal::Vaciar() noexcept {
  if (cerrado_) return;
  errno = 0;
  if (std::fflush(flujo_) == EOF && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

int SalidaTerminal::Cerrar() noexcept {
  // A repeated call returns the stored error and does not close the stream twice.
  if (cerrado_) return error_;
  Vaciar();
  cerrado_ = true;
  errno = 0;
  if (std::fclose(flujo_) == EOF && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return error_;
}

void SalidaTerminal::Borrar() {
  if (!barraVisible_) return;
  Poner("\r\033[K");
  barraVisible_ = false;
}

std::string SalidaTerminal::TextoPlano(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size());
  const auto escapar = [&salida](unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    salida += "\\x";
    salida += kHex[c >> 4];
    salida += kHex[c & 0x0F];
  };
  std::size_t i = 0;
  while (i < texto.size()) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c < 0x80) {
      // Newline and tab pass. NUL becomes \x00, so c_str() in Mensaje does not cut the text short.
      if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
        escapar(c);
      } else {
        salida += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A UTF-8 sequence, kept when it is well formed and not a C1 control.
    const std::size_t largo = LargoUtf8(texto, i);
    const bool valida = largo > 0;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    if (valida && !(c == 0xC2 && static_cast<unsigned char>(texto[i + 1]) <= 0x9F)) {
      salida.append(texto, i, largo);
      i += largo;
    } else {
      // Only one byte is consumed: C2 85 comes out as \xC2\x85, the second byte being malformed on
      // its own.
      escapar(c);
      ++i;
    }
  }
  return salida;
}

void SalidaTerminal::Mensaje(const std::string& texto) {
  Borrar();
  Poner((TextoPlano(texto) + "\n").c_str());
  Vaciar();
  // The bar comes back at the next update.
  ultimaBarra_.clear();
}

void SalidaTerminal::Progreso(std::int64_t actual, std::int64_t total) {
  if (!esTerminal_ || total <= 0) return;
  // Division rounds down: 3 of 8 gives 11 marks, 19 dots and 37%.
  const auto llenos = static_cast<int>(actual * kAnchoBarra / total);
  const auto porcentaje = static_cast<int>(actual * 100 / total);
  std::string barra = "\r[";
  barra.append(static_cast<std::size_t>(llenos), '#');
  barra.append(static_cast<std::size_t>(kAnchoBarra - llenos), '.');
  barra += "] " + std::to_string(porcentaje) + "%  comprobante " + std::to_string(actual) + " de " +
           std::to_string(total);
  // An unchanged bar is still redrawn if Borrar has erased it.
  if (barra == ultimaBarra_ && barraVisible_) return;
  Poner((barra + "\033[K").c_str());
  Vaciar();
  ultimaBarra_ = std::move(barra);
  barraVisible_ = true;
}

void SalidaTerminal::TerminarProgreso() {
  if (!barraVisible_) return;
  Poner("\n");
  Vaciar();
  barraVisible_ = false;
  ultimaBarra_.clear();
}

}  // namespace ocelar
