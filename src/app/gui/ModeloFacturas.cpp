#include "app/gui/ModeloFacturas.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <variant>

#include "platform/DataSet.h"

namespace ocelar {
namespace {

int FilasDe(const DataSet& tabla) {
  return static_cast<int>(std::clamp<std::int64_t>(tabla.RecordCount(), 0, std::numeric_limits<int>::max()));
}

bool EsNumerico(FieldType tipo) {
  return tipo == FieldType::Integer || tipo == FieldType::LargeInt || tipo == FieldType::Float ||
         tipo == FieldType::BCD;
}

// Numbers are written by std::to_chars, which never looks at the locale.
QString TextoDeNumero(double valor, int decimales) {
  char texto[400];
  std::to_chars_result escrito{};
  if (decimales > 0)
    escrito = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, decimales);
  if (decimales <= 0 || escrito.ec != std::errc()) escrito = std::to_chars(texto, texto + sizeof texto, valor);
  return QString::fromLatin1(texto, static_cast<qsizetype>(escrito.ptr - texto));
}

QString TextoDeValor(const FieldValue& valor, const FieldDef& campo) {
  if (const auto* entero = std::get_if<std::int64_t>(&valor)) return QString::number(*entero);
  if (const auto* real = std::get_if<double>(&valor)) return TextoDeNumero(*real, campo.decimals);
  if (const auto* texto = std::get_if<std::string>(&valor)) return QString::fromStdString(*texto);
  return {};
}

}  // namespace

const std::array<ModeloFacturas::Columna, 24>& ModeloFacturas::Columnas() {
  static const std::array<Columna, 24> columnas{{
      {"CONCEPTO", 0},   {"DOCTIPO", 0},     {"DOCNRO", 0},      {"CBTEDESDE", 0},   {"CBTEHASTA", 0},
      {"CBTEFCH", 50},   {"IMPTOTAL", 0},    {"IMPTOTCONC", 0},  {"IMPNETO", 0},     {"IMPOPEX", 0},
      {"IMPTRIB", 0},    {"IMPIVA", 0},      {"FCHSERVDES", 69}, {"FCHSERVHAS", 70}, {"FCHVTOPAGO", 73},
      {"MONID", 0},      {"MONCOTIZ", 59},   {"RESULTADO", 81},  {"CODAUTORIZ", 89}, {"EMISIONTIP", 64},
      {"FCHVTO", 62},    {"FCHPROCESO", 73}, {"PTOVTA", 0},      {"CBTETIPO", 0},
  }};
  return columnas;
}

ModeloFacturas::ModeloFacturas(DataSet& tabla, QObject* padre) : QAbstractTableModel(padre), tabla_(tabla) {
  for (const Columna& columna : Columnas()) campos_.push_back(tabla_.FindField(columna.campo));
  filas_ = FilasDe(tabla_);
  observador_ = tabla_.AddObserver([this] { Actualizar(); });
}

ModeloFacturas::~ModeloFacturas() { tabla_.RemoveObserver(observador_); }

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
      return TextoDeValor(tabla_.Value(indice.row(), campo), definicion);
    case Qt::TextAlignmentRole:
      return EsNumerico(definicion.type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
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
  return QString::fromStdString(campo >= 0 ? tabla_.Field(campo).name
                                           : std::string(Columnas()[static_cast<std::size_t>(seccion)].campo));
}

Qt::ItemFlags ModeloFacturas::flags(const QModelIndex& indice) const {
  return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ModeloFacturas::Actualizar() {
  const int filas = FilasDe(tabla_);
  if (filas > filas_) {
    beginInsertRows(QModelIndex(), filas_, filas - 1);
    filas_ = filas;
    endInsertRows();
  } else if (filas < filas_) {
    beginResetModel();
    filas_ = filas;
    endResetModel();
  } else if (filas > 0) {
    // An assignment to the row being filled, which is always the last.
    emit dataChanged(index(filas - 1, 0), index(filas - 1, columnCount() - 1), {Qt::DisplayRole});
  }
}

}  // namespace ocelar
