#pragma once
// The command-line program's standard error: message lines, and a progress bar drawn in place when standard
// error is a terminal (nothing of it otherwise). A message first clears the bar, which the next update
// redraws.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ocelar {

class SalidaTerminal {
 public:
  // flujo is where it writes; esTerminal decides whether the bar is drawn.
  SalidaTerminal(std::FILE* flujo, bool esTerminal) noexcept : flujo_(flujo), esTerminal_(esTerminal) {}
  // Standard error, a terminal when isatty says so.
  static SalidaTerminal& Estandar();

  // One line of text, as TextoPlano writes it; a text of several lines keeps its line breaks.
  void Mensaje(const std::string& texto);
  // Voucher `actual` of `total` of the running task.
  void Progreso(std::int64_t actual, std::int64_t total);
  // Ends the bar's line, if one is drawn.
  void TerminarProgreso();

  bool EsTerminal() const noexcept { return esTerminal_; }
  // The errno of the first write to the stream that failed; 0 while none has.
  int ErrorEscritura() const noexcept { return error_; }
  // Flushes and closes the stream; the errno of its first failed write or of the close, or 0.
  int Cerrar() noexcept;

  // The text with nothing a terminal would act on: every control character but the line break and the tab
  // (escape, carriage return, backspace, DEL, the C1 controls U+0080 to U+009F) and every byte that is not
  // UTF-8 is written as \xHH; the rest is unchanged.
  static std::string TextoPlano(std::string_view texto);

 private:
  void Borrar();
  // Writes texto and notes the first failure.
  void Poner(const char* texto) noexcept;
  void Vaciar() noexcept;

  std::FILE* flujo_;
  bool esTerminal_;
  bool barraVisible_ = false;
  std::string ultimaBarra_;
  int error_ = 0;
  bool cerrado_ = false;
};

}  // namespace ocelar
