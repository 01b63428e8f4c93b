/*
 * Turns the rows chosen for export into a descriptive .xlsx file name, and works out the export
 * format from a file name the other way round. The name is built left to right: holder, voucher
 * type, point of sale, number range, each part left out when no row supplies a value for it. One
 * pass over the rows gathers the distinct values and the extremes first, since the wording depends
 * on whether a value is shared or mixed.
 */
#include "app/resultados/NombreExportacion.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string_view>
#include <variant>

#include "app/programa/Main.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

// The text must be longer than the ending, so a bare ".csv" is a name without an extension and
// does not match.
bool TerminaEn(const std::string& texto, const char* fin) {
  const std::size_t largo = std::char_traits<char>::length(fin);
  return texto.size() > largo && EqualsNoCase(std::string_view(texto).substr(texto.size() - largo), fin);
}

std::optional<std::int64_t> Entero(const DataSet& tabla, std::int64_t fila, int campo) {
  if (campo < 0) return std::nullopt;
  const FieldValue valor = tabla.Value(fila, campo);
  if (const auto* entero = std::get_if<std::int64_t>(&valor)) return *entero;
  return std::nullopt;
}

}  // namespace

std::optional<FormatoExportacion> FormatoPorExtension(const std::string& archivo) {
  // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole text.
  const std::string nombre = archivo.substr(archivo.find_last_of('/') + 1);
  if (TerminaEn(nombre, ".xlsx")) return FormatoExportacion::Xlsx;
  if (TerminaEn(nombre, ".csv")) return FormatoExportacion::Csv;
  return std::nullopt;
}

std::string NombreExportacion(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                              const std::string& cuit) {
  const int campoTipo = tabla.FindField("CBTETIPO");
  const int campoPtoVta = tabla.FindField("PTOVTA");
  const int campoNumero = tabla.FindField("CBTEDESDE");
  std::set<std::int64_t> tipos, puntos;
  // The limits start crossed, so they stay crossed when no row has a number and the range is then
  // omitted; numbers 7, 3 and 9 give "3-9", a single 5 gives "5-5".
  std::int64_t menor = std::numeric_limits<std::int64_t>::max(),
               mayor = std::numeric_limits<std::int64_t>::min();
  for (std::int64_t fila : filas) {
    if (const auto tipo = Entero(tabla, fila, campoTipo)) tipos.insert(*tipo);
    if (const auto punto = Entero(tabla, fila, campoPtoVta)) puntos.insert(*punto);
    if (const auto numero = Entero(tabla, fila, campoNumero)) {
      menor = std::min(menor, *numero);
      mayor = std::max(mayor, *numero);
    }
  }
  std::string sinGuiones = cuit;
  std::erase(sinGuiones, '-');
  std::string nombre{Recortar(sinGuiones)};
  if (nombre.empty()) nombre = "Comprobantes";
  if (tipos.size() == 1) {
    nombre += " " + DescripcionTipoCmp(static_cast<std::int32_t>(*tipos.begin()));
  } else if (tipos.size() > 1) {
    nombre += " Varios tipos";
  }
  if (puntos.size() == 1) {
    nombre += " PV" + std::to_string(*puntos.begin());
  } else if (puntos.size() > 1) {
    nombre += " PV varios";
  }
  if (menor <= mayor) nombre += " " + std::to_string(menor) + "-" + std::to_string(mayor);
  // Runs before the extension is added and over every part, because a "/" in the type's
  // description would otherwise split the name into folders.
  std::replace_if(
      nombre.begin(), nombre.end(),
      [](char c) { return c == '/' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7f; }, '-');
  return nombre + ".xlsx";
}

}  // namespace ocelar
