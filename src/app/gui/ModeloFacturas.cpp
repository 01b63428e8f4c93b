/*
 * Presents the leading rows of the table to Qt's views without copying them: a cell is read and
 * formatted when a view asks for it. Mostrar sets how many rows exist for the views, and data
 * refuses rows beyond that count, so rows appended meanwhile stay out of reach until they are
 * announced. Columns, captions and field indexes share one position, fixed in the constructor.
 */
#include "app/gui/ModeloFacturas.h"

#include <algorithm>
#include <limits>
#include <string>
#include <variant>

#include "platform/DataSet.h"

namespace ocelar {
// The order comes from where the first d, M and y stand in the short format: "d/M/yy" has them at
// 0, 2 and 4, so day first; "M/d/yy" has the month before the day. If one of the three is absent,
// the default order stays.
Localizacion LocalizacionDe(const QLocale& locale) {
  Localizacion local;
  local.decimal = locale.decimalPoint().toStdString();
  local.grupo = locale.groupSeparator().toStdString();
  const QString formato = locale.dateFormat(QLocale::ShortFormat);
  const qsizetype dia = formato.indexOf(u'd'), mes = formato.indexOf(u'M'), anio = formato.indexOf(u'y');
  if (anio >= 0 && mes >= 0 && dia >= 0) {
    // Must be tested before mes < dia, which is also true of "yyyy-MM-dd" and would make it month
    // first.
    if (anio < mes && mes < dia) {
      local.orden = Localizacion::OrdenFecha::AnioMesDia;
    } else if (mes < dia) {
      local.orden = Localizacion::OrdenFecha::MesDiaAnio;
    } else {
      local.orden = Localizacion::OrdenFecha::DiaMesAnio;
    }
  }
  // The first character between the parts that is not a letter: "/", "-" or ".".
  for (const QChar c : formato) {
    // Quotes enclose literal text in Qt's formats, so they are no separator; spaces are skipped
    // too, and "d. M. yyyy" gives ".".
    if (!c.isLetter() && !c.isSpace() && c != u'\'') {
      local.separadorFecha = QString(c).toStdString();
      break;
    }
  }
  return local;
}

// Fields are looked up once, in column order, so the table's structure must not change during the
// model's life.
ModeloFacturas::ModeloFacturas(DataSet& tabla, QObject* padre, const QLocale& locale)
    : QAbstractTableModel(padre), tabla_(tabla), local_(LocalizacionDe(locale)) {
  for (const ColumnaGrilla& columna : Columnas()) campos_.push_back(tabla_.FindField(columna.campo));
}

// A valid parent is a cell, and cells have no children in a flat table.
int ModeloFacturas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloFacturas::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(campos_.size());
}

QVariant ModeloFacturas::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= filas_) return {};
  const auto columna = static_cast<std::size_t>(indice.column());
  const int campo = campos_[columna];
  if (campo < 0) return {};
  const ClaseCelda clase = Columnas()[columna].clase;
  switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case RolOrden: {
      const CeldaFactura celda = CeldaDe(tabla_, indice.row(), campo, clase, local_);
      if (celda.vacia) return {};
      if (rol != RolOrden) return QString::fromStdString(celda.texto);
      // Sorting by value puts 9 before 10; as text "10" would come first. A type sorts by its code
      // even when its cell does not count as typed.
      if (celda.tipada() || clase == ClaseCelda::Tipo) return celda.orden;
      return QString::fromStdString(celda.texto);
    }
    case Qt::TextAlignmentRole:
      return clase == ClaseCelda::Entero || clase == ClaseCelda::Importe || clase == ClaseCelda::Numero
                 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant ModeloFacturas::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= static_cast<int>(campos_.size()))
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
  const ColumnaGrilla& columna = Columnas()[static_cast<std::size_t>(seccion)];
  if (rol == Qt::DisplayRole) return QString::fromUtf8(columna.titulo);
  // The field's name in FACTURAS.DBF, as the table reports it.
  if (rol == Qt::ToolTipRole) {
    const int campo = campos_[static_cast<std::size_t>(seccion)];
    return QString::fromStdString(campo >= 0 ? tabla_.Field(campo).name : std::string(columna.campo));
  }
  return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloFacturas::flags(const QModelIndex& indice) const {
  return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The count is clamped to what an int holds. Going from 5 to 8 announces rows 5 to 7, as the range
// includes its end, and filas_ changes between the begin and end calls, as Qt requires. A reset
// makes views drop their selection; an equal count announces nothing.
void ModeloFacturas::Mostrar(std::int64_t cuantas) {
  const int filas = static_cast<int>(std::clamp<std::int64_t>(cuantas, 0, std::numeric_limits<int>::max()));
  if (filas > filas_) {
    beginInsertRows(QModelIndex(), filas_, filas - 1);
    filas_ = filas;
    endInsertRows();
  } else if (filas < filas_) {
    beginResetModel();
    filas_ = filas;
    endResetModel();
  }
}

}  // namespace ocelar
