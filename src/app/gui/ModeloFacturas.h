#pragma once
// The grid's view of the voucher table: the 24 columns bound by field name, headers as the table reports the
// names, read-only. Cells read as TextoDeCampo writes them ("." as decimal separator whatever the locale,
// DOCNRO as a whole number), with the full text as tooltip and the value itself under RolOrden for sorting.
// It shows the table's first rows, as many as it is told: every one of them posted whole, so that a row being
// filled never shows.
#include <QAbstractTableModel>
#include <array>
#include <vector>

namespace ocelar {

class DataSet;

class ModeloFacturas final : public QAbstractTableModel {
  Q_OBJECT

 public:
  struct Columna {
    const char* campo;  // field name the column is bound to
    int ancho;          // width in pixels at the design's font (Tahoma 8 points); 0 keeps the grid's default
    const char* muestra;  // the longest value the column is meant to show whole
  };
  // The role that sorts a column: whole numbers and numbers as numbers, text as text; an absent value is
  // none.
  static constexpr int RolOrden = Qt::UserRole + 1;
  // The grid's columns in display order.
  static const std::array<Columna, 24>& Columnas();

  // tabla must outlive the model, which starts with none of its rows. A column whose field the table lacks
  // shows empty cells.
  explicit ModeloFacturas(DataSet& tabla, QObject* padre = nullptr);
  ModeloFacturas(const ModeloFacturas&) = delete;
  ModeloFacturas& operator=(const ModeloFacturas&) = delete;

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
  std::vector<int> campos_;  // field index of each column; -1 when the table has no such field
  int filas_ = 0;            // rows announced to the view
};

}  // namespace ocelar
