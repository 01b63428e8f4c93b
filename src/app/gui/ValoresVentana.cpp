/*
 * Reads and writes the window's remembered state in one ini section, and fits a remembered
 * rectangle to the present screen. Reading is tolerant: a part that is absent or unusable is left
 * out and the others are still taken. The column list that writing joins with commas and colons is
 * the one reading splits, so the two must change together.
 */
#include "app/gui/ValoresVentana.h"

#include <QString>
#include <QStringList>
#include <cctype>
#include <string>

#include "app/gui/ModeloFacturas.h"
#include "platform/IniFile.h"

namespace ocelar {
namespace {

constexpr const char* kSeccionVentana = "Ventana";

// Tells a missing key from a stored 0, which the default of ReadInteger alone could not do.
std::optional<std::int32_t> Entero(const IniFile& ini, const char* clave) {
  if (!ini.ValueExists(kSeccionVentana, clave)) return std::nullopt;
  return ini.ReadInteger(kSeccionVentana, clave, 0);
}

}  // namespace

ValoresVentana ValoresVentana::Leer(const IniFile& ini) {
  ValoresVentana v;
  v.tipo = Entero(ini, "TipoCmp");
  v.ptoVta = Entero(ini, "PtoVta");
  v.desde = Entero(ini, "Desde");
  v.hasta = Entero(ini, "Hasta");
  const int ancho = ini.ReadInteger(kSeccionVentana, "Ancho", 0);
  const int alto = ini.ReadInteger(kSeccionVentana, "Alto", 0);
  // Without a positive width and height there is no place at all, and a stored X and Y are
  // ignored.
  if (ancho > 0 && alto > 0) {
    v.lugar = QRect(ini.ReadInteger(kSeccionVentana, "X", 0), ini.ReadInteger(kSeccionVentana, "Y", 0), ancho,
                    alto);
    v.conPosicion = ini.ValueExists(kSeccionVentana, "X") && ini.ValueExists(kSeccionVentana, "Y");
  }
  v.maximizada = ini.ReadString(kSeccionVentana, "Maximizada", "0") == "1";

  const QStringList pares =
      QString::fromStdString(ini.ReadString(kSeccionVentana, "Columnas", "")).split(u',', Qt::SkipEmptyParts);
  for (const QString& par : pares) {
    const QStringList partes = par.split(u':');
    bool numero = false;
    // numero stays false unless there are exactly two parts and the second is an integer, so "A",
    // "A:x" and "A:1:2" are all skipped.
    const int valor = partes.size() == 2 ? partes[1].trimmed().toInt(&numero) : 0;
    if (!numero || valor < 8 || valor > 4000) continue;
    const std::string campo = partes[0].trimmed().toUpper().toStdString();
    // Names the grid does not have are dropped. For a field given twice the later width wins.
    for (const ColumnaGrilla& columna : ModeloFacturas::Columnas())
      if (campo == columna.campo) v.anchos[campo] = valor;
  }
  return v;
}

// Query, place and widths are written independently. maximizada goes with the place, so without
// lugar it is not saved.
void ValoresVentana::Escribir(IniFile& ini, const std::optional<Consulta>& consulta,
                              const std::optional<QRect>& lugar, bool maximizada,
                              const std::map<std::string, int>& anchos) {
  if (consulta) {
    ini.WriteString(kSeccionVentana, "TipoCmp", std::to_string(consulta->tipo));
    ini.WriteString(kSeccionVentana, "PtoVta", std::to_string(consulta->ptoVta));
    ini.WriteString(kSeccionVentana, "Desde", std::to_string(consulta->desde));
    ini.WriteString(kSeccionVentana, "Hasta", std::to_string(consulta->hasta));
  }
  if (lugar) {
    ini.WriteString(kSeccionVentana, "X", std::to_string(lugar->x()));
    ini.WriteString(kSeccionVentana, "Y", std::to_string(lugar->y()));
    ini.WriteString(kSeccionVentana, "Ancho", std::to_string(lugar->width()));
    ini.WriteString(kSeccionVentana, "Alto", std::to_string(lugar->height()));
    ini.WriteString(kSeccionVentana, "Maximizada", maximizada ? "1" : "0");
  }
  // The new list replaces the stored one whole, in the map's name order, as in "A:90,B:120".
  // Widths are not checked here; one outside 8..4000 would be dropped at the next reading.
  if (!anchos.empty()) {
    std::string texto;
    for (const auto& [campo, ancho] : anchos)
      texto += (texto.empty() ? "" : ",") + campo + ":" + std::to_string(ancho);
    ini.WriteString(kSeccionVentana, "Columnas", texto);
  }
}

QRect LugarEnPantalla(QRect lugar, bool conPosicion, const QRect& disponible) {
  // A size remembered on a larger screen: most of this one, centred, so that the frame fits too.
  if (lugar.width() > disponible.width() || lugar.height() > disponible.height()) {
    // Each side is capped on its own: 2560x700 on a free area of 1920x1000 becomes 1728x700.
    lugar.setSize(lugar.size().boundedTo(disponible.size() * 9 / 10));
    lugar.moveCenter(disponible.center());
  }
  if (!conPosicion || !disponible.intersects(lugar)) lugar.moveCenter(disponible.center());
  // The size fits by now, so these moves only shift the window, and the left and top ones cannot
  // undo the right and bottom ones. On an area from 0 to 1919, a window 800 wide at x = 1500 ends
  // at 2299 and is moved back to x = 1120.
  if (lugar.right() > disponible.right()) lugar.moveRight(disponible.right());
  if (lugar.bottom() > disponible.bottom()) lugar.moveBottom(disponible.bottom());
  if (lugar.left() < disponible.left()) lugar.moveLeft(disponible.left());
  if (lugar.top() < disponible.top()) lugar.moveTop(disponible.top());
  return lugar;
}

}  // namespace ocelar
