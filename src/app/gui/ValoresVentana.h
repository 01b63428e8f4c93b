#pragma once
// What the window remembers between runs, in the section "Ventana" of Ocelar.ini: the last query (AFIP's
// voucher type, point of sale, range), the window's size, position and state, and the column widths the user
// set ("CAMPO:ancho,CAMPO:ancho").
#include <QRect>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ocelar {

class IniFile;

struct ValoresVentana {
  struct Consulta {
    std::int32_t tipo = 0, ptoVta = 0, desde = 0, hasta = 0;  // tipo: AFIP's code
  };
  // Each part is what the file holds, or nothing when it holds none (widths out of 8..4000 or unreadable are
  // passed over, field names in upper case as the grid has them).
  std::optional<std::int32_t> tipo, ptoVta, desde, hasta;
  std::optional<QRect> lugar;  // a size without a position has a lugar at 0,0 and conPosicion false
  bool conPosicion = false;
  bool maximizada = false;
  std::map<std::string, int> anchos;

  static ValoresVentana Leer(const IniFile& ini);
  // Writes the last query when there is one, the place when the window had one (lugar), the widths when the
  // user set any; what is not given stays in the file as it was.
  static void Escribir(IniFile& ini, const std::optional<Consulta>& consulta,
                       const std::optional<QRect>& lugar, bool maximizada,
                       const std::map<std::string, int>& anchos);
};

// Where a window remembered at `lugar` goes on a screen whose free area is `disponible`: a size larger than
// it becomes most of it, centred; a place without a position, or off that screen, is centred; then it is
// moved within it.
QRect LugarEnPantalla(QRect lugar, bool conPosicion, const QRect& disponible);

}  // namespace ocelar
