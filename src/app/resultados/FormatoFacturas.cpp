#include "app/resultados/FormatoFacturas.h"

#include <charconv>
#include <string_view>

#include "platform/NumeroDecimal.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

// Numbers are written by std::to_chars, which never looks at the locale.
std::string TextoDeNumero(double valor, int decimales) {
  char texto[400];
  std::to_chars_result escrito{};
  if (decimales >= 0)
    escrito = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, decimales);
  if (decimales < 0 || escrito.ec != std::errc()) escrito = std::to_chars(texto, texto + sizeof texto, valor);
  return std::string(texto, escrito.ptr);
}

}  // namespace

bool EsCampoNumerico(FieldType tipo) {
  return tipo == FieldType::Integer || tipo == FieldType::LargeInt || tipo == FieldType::Float ||
         tipo == FieldType::BCD;
}

int DecimalesMostrados(const FieldDef& campo) {
  if (EqualsNoCase(campo.name, "DOCNRO")) return 0;
  return campo.decimals;
}

std::string TextoDeCampo(const FieldValue& valor, const FieldDef& campo) {
  if (const auto* entero = std::get_if<std::int64_t>(&valor)) return std::to_string(*entero);
  if (const auto* real = std::get_if<double>(&valor)) {
    const int decimales = DecimalesMostrados(campo);
    // A field without decimals of its own shows the number's shortest form.
    return TextoDeNumero(*real, decimales > 0 || campo.decimals > 0 ? decimales : -1);
  }
  if (const auto* texto = std::get_if<std::string>(&valor)) return *texto;
  return {};
}

std::string TextoParaPlanilla(const FieldValue& valor, const FieldDef& campo) {
  std::string texto = TextoDeCampo(valor, campo);
  if (EsCampoNumerico(campo.type) || texto.empty()) return texto;
  if (std::string_view("=+-@\t\r").find(texto.front()) == std::string_view::npos) return texto;
  // A number kept as text (MONCOTIZ "-1.5") stays a number.
  if (NumeroDecimal::Leer(texto)) return texto;
  return "'" + texto;
}

}  // namespace ocelar
