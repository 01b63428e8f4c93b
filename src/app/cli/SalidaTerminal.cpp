/*
 * Writes messages and a one-line progress bar to one stream, keeping the two apart on screen.
 * Mensaje erases a visible bar before printing and leaves the next Progreso to redraw it;
 * TerminarProgreso keeps the bar and moves to a new line. They share barraVisible_, whether a bar
 * occupies the current line, and ultimaBarra_, the text last drawn. Message text first passes
 * through TextoPlano, which turns control bytes into visible \xHH.
 */
#include "app/cli/SalidaTerminal.h"

#include <unistd.h>

namespace ocelar {
namespace {
constexpr int kAnchoBarra = 30;
}  // namespace

SalidaTerminal& SalidaTerminal::Estandar() {
  // With stderr redirected to a file, Progreso draws nothing, but messages are still written.
  static SalidaTerminal salida(stderr, ::isatty(STDERR_FILENO) == 1);
  return salida;
}

void SalidaTerminal::Borrar() {
  if (!barraVisible_) return;
  std::fputs("\r\033[K", flujo_);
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
      if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
        escapar(c);
      } else {
        salida += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length from the lead byte, and the ranges that keep it the shortest form of a
    // code point up to U+10FFFF.
    std::size_t largo = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      largo = 3;
      if (c == 0xE0) min2 = 0xA0;
      // ED A0 to ED BF would encode the surrogates U+D800 to U+DFFF, which UTF-8 excludes.
      if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      largo = 4;
      if (c == 0xF0) min2 = 0x90;
      if (c == 0xF4) max2 = 0x8F;
    }
    bool valida = largo > 0 && i + largo <= texto.size();
    for (std::size_t k = 1; valida && k < largo; ++k) {
      const auto b = static_cast<unsigned char>(texto[i + k]);
      valida = k == 1 ? (b >= min2 && b <= max2) : (b >= 0x80 && b <= 0xBF);
    }
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    if (valida && !(c == 0xC2 && static_cast<unsigned char>(texto[i + 1]) <= 0x9F)) {
      salida.append(texto, i, largo);
      i += largo;
    } else {
      // One byte is escaped and the scan resumes at the next, so C2 41 gives \xC2A and C2 9B gives
      // \xC2\x9B.
      escapar(c);
      ++i;
    }
  }
  return salida;
}

void SalidaTerminal::Mensaje(const std::string& texto) {
  Borrar();
  std::fputs(TextoPlano(texto).c_str(), flujo_);
  std::fputc('\n', flujo_);
  std::fflush(flujo_);
  // The bar comes back at the next update.
  ultimaBarra_.clear();
}

void SalidaTerminal::Progreso(std::int64_t actual, std::int64_t total) {
  if (!esTerminal_ || total <= 0) return;
  // actual must lie within 0..total, or a count passed to append below goes negative. Division
  // truncates: 7 of 20 gives 10 marks and 35%.
  const auto llenos = static_cast<int>(actual * kAnchoBarra / total);
  const auto porcentaje = static_cast<int>(actual * 100 / total);
  std::string barra = "\r[";
  barra.append(static_cast<std::size_t>(llenos), '#');
  barra.append(static_cast<std::size_t>(kAnchoBarra - llenos), '.');
  barra += "] " + std::to_string(porcentaje) + "%  comprobante " + std::to_string(actual) + " de " +
           std::to_string(total);
  if (barra == ultimaBarra_ && barraVisible_) return;
  std::fputs(barra.c_str(), flujo_);
  // Clears what a longer previous bar left to the right.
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
