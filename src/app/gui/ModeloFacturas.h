#pragma once
// The grid's view of the voucher table, read-only: the columns of ColumnasGrilla (Spanish captions, the
// field's name in the header's tooltip), each cell as CeldaDe writes it in the user's locale (amounts and
// dates as the locale writes them, codes as digits), the full text as tooltip and the typed value under
// RolOrden for sorting (numbers as numbers, dates as dates, a type by its code). It shows the table's first
// rows, as many as it is told: every one of them posted whole, so that a row being filled never shows.
#include <QAbstractTableModel>
#include <QLocale>
#include <array>
#include <vector>

#include "app/CeldasFacturas.h"

namespace ocelar {

class DataSet;

// How the locale writes numbers and dates, as the grid and the copy use it: its decimal mark and thousands
// separator, and its short date's order and separator (always with two-digit day and month and four-digit
// year).
Localizacion LocalizacionDe(const QLocale& locale);

class ModeloFacturas final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role that sorts a column: the typed value (a number, a date's serial, a type's code) for a typed
  // cell, the text otherwise; an absent value is none.
  static constexpr int RolOrden = Qt::UserRole + 1;
  // The grid's columns in display order.
  static const std::array<ColumnaGrilla, 24>& Columnas() { return ColumnasGrilla(); }

  // tabla must outlive the model, which starts with none of its rows. A column whose field the table lacks
  // shows empty cells. The cells are written as `locale` (the default locale when the model is made) writes
  // numbers and dates.
  explicit ModeloFacturas(DataSet& tabla, QObject* padre = nullptr, const QLocale& locale = QLocale());
  ModeloFacturas(const ModeloFacturas&) = delete;
  ModeloFacturas& operator=(const ModeloFacturas&) = delete;

  const Localizacion& Local() const noexcept { return local_; }

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  int columnCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;

  // The table's first `filas` rows (posted, whole) are the model's: the new ones announced in one insertion,
  // fewer than before as a reset. The rows shown are read from the table while another thread may append
  // to it, so they must be posted rows.
  void Mostrar(std::int64_t filas);

 private:
  DataSet& tabla_;
  Localizacion local_;
  std::vector<int> campos_;  // field index of each column; -1 when the table has no such field
  int filas_ = 0;            // rows announced to the view
};

}  // namespace ocelar
