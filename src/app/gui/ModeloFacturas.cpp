#include "app/gui/ModeloFacturas.h"

#include <algorithm>
#include <limits>
#include <string>
#include <variant>

#include "app/FormatoFacturas.h"
#include "platform/DataSet.h"

namespace ocelar {
const std::array<ModeloFacturas::Columna, 24>& ModeloFacturas::Columnas() {
  static const std::array<Columna, 24> columnas{{
      // clang-format off
      {"CONCEPTO", 0, "3"},
      {"DOCTIPO", 0, "99"},
      {"DOCNRO", 0, "20304050607"},               // a CUIT
      {"CBTEDESDE", 0, "99999999"},
      {"CBTEHASTA", 0, "99999999"},
      {"CBTEFCH", 50, "20250131"},                // yyyymmdd
      {"IMPTOTAL", 0, "-99999999.99"},
      {"IMPTOTCONC", 0, "-99999999.99"},
      {"IMPNETO", 0, "-99999999.99"},
      {"IMPOPEX", 0, "-99999999.99"},
      {"IMPTRIB", 0, "-99999999.99"},
      {"IMPIVA", 0, "-99999999.99"},
      {"FCHSERVDES", 69, "20250131"},
      {"FCHSERVHAS", 70, "20250131"},
      {"FCHVTOPAGO", 73, "20250131"},
      {"MONID", 0, "PES"},
      {"MONCOTIZ", 59, "1012.5000"},
      {"RESULTADO", 81, "A"},
      {"CODAUTORIZ", 89, "75011234569007"},       // a fourteen-digit CAE
      {"EMISIONTIP", 64, "CAEA"},
      {"FCHVTO", 62, "20250131"},
      {"FCHPROCESO", 73, "20250131235959"},       // yyyymmddhhmmss
      {"PTOVTA", 0, "99999"},
      {"CBTETIPO", 0, "999"},
      // clang-format on
  }};
  return columnas;
}

ModeloFacturas::ModeloFacturas(DataSet& tabla, QObject* padre) : QAbstractTableModel(padre), tabla_(tabla) {
  for (const Columna& columna : Columnas()) campos_.push_back(tabla_.FindField(columna.campo));
}

int ModeloFacturas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloFacturas::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(campos_.size());
}

QVariant ModeloFacturas::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= filas_) return {};
  const int campo = campos_[static_cast<std::size_t>(indice.column())];
  if (campo < 0) return {};
  const FieldDef& definicion = tabla_.Field(campo);
  switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
      QString texto = QString::fromStdString(TextoDeCampo(tabla_.Value(indice.row(), campo), definicion));
      if (rol == Qt::ToolTipRole && texto.isEmpty()) return {};
      return texto;
    }
    case RolOrden: {
      const FieldValue valor = tabla_.Value(indice.row(), campo);
      if (const auto* entero = std::get_if<std::int64_t>(&valor))
        return QVariant::fromValue<qlonglong>(*entero);
      if (const auto* real = std::get_if<double>(&valor)) return *real;
      if (const auto* texto = std::get_if<std::string>(&valor)) return QString::fromStdString(*texto);
      return {};
    }
    case Qt::TextAlignmentRole:
      return EsCampoNumerico(definicion.type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant ModeloFacturas::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 ||
      seccion >= static_cast<int>(campos_.size()))
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
  const int campo = campos_[static_cast<std::size_t>(seccion)];
  return QString::fromStdString(campo >= 0
                                    ? tabla_.Field(campo).name
                                    : std::string(Columnas()[static_cast<std::size_t>(seccion)].campo));
}

Qt::ItemFlags ModeloFacturas::flags(const QModelIndex& indice) const {
  return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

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
