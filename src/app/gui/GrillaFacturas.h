#pragma once
// The grid of the local table: its model, sorting by a column's header in the view only (a third click goes
// back to the query's order), widths from the font's metrics and those the user drags, and "Ver detalle"
// (Enter), "Copiar" (Ctrl+C: an HTML table with typed cells and tab-separated text in the user's locale) and
// "Exportar…" in its context menu. It shows the table's first rows, each one whole: whoever writes the
// table says how many with Mostrar, so a row being filled never shows.
#include <QModelIndex>
#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QSortFilterProxyModel;
class QTableView;

namespace ocelar {

class DataSet;
class Dialogos;
class ModeloFacturas;

class GrillaFacturas final : public QObject {
  Q_OBJECT

 public:
  // vista and tabla must outlive the object; failures of "Copiar" go to dialogos over the view's window.
  GrillaFacturas(QTableView& vista, DataSet& tabla, Dialogos& dialogos);
  ~GrillaFacturas() override;
  GrillaFacturas(const GrillaFacturas&) = delete;
  GrillaFacturas& operator=(const GrillaFacturas&) = delete;

  ModeloFacturas& Modelo() noexcept { return *modelo_; }
  QSortFilterProxyModel& Orden() noexcept { return *orden_; }
  QAction& AccionExportar() noexcept { return *exportar_; }

  // The table's first `filas` rows, all posted, are what the grid shows: the new ones come in one insertion
  // (fewer than shown start the grid over). May be called while another thread appends to the table.
  void Mostrar(std::int64_t filas);
  // Every row the table has posted; only while no other thread writes the table.
  void MostrarTabla();
  std::int64_t Filas() const;

  // The table's rows in the order the grid shows them; only the selected ones when soloSeleccion.
  std::vector<std::int64_t> FilasMostradas(bool soloSeleccion) const;
  // The selected rows, with the headers, on the clipboard as a spreadsheet takes them: an HTML table whose
  // cells carry their typed values (HtmlFacturas) beside tab-separated text in the user's locale
  // (TextoTabuladoLocal), both as the grid shows them; nothing without a selection.
  void CopiarSeleccion();

  // Widths the user dragged (or that were restored), by field name.
  const std::map<std::string, int>& AnchosUsuario() const noexcept { return anchosUsuario_; }
  // Sets the widths remembered from an earlier run; a field the grid lacks is passed over.
  void PonerAnchos(const std::map<std::string, int>& anchos);

 signals:
  // "Exportar…" in the context menu.
  void ExportarPedido();
  // "Ver detalle" in the context menu, or Enter on the grid: the detail of the row of `indice` (an index of
  // the view's model).
  void DetallePedido(const QModelIndex& indice);
  // The rows selected have changed.
  void SeleccionCambiada();

 private:
  QTableView& vista_;
  DataSet& tabla_;
  std::unique_ptr<ModeloFacturas> modelo_;
  QSortFilterProxyModel* orden_ = nullptr;
  QAction* detalle_ = nullptr;
  QAction* copiar_ = nullptr;
  QAction* exportar_ = nullptr;
  std::map<std::string, int> anchosUsuario_;
  bool ajustandoAnchos_ = false;  // widths being set by the program, not by the user
};

}  // namespace ocelar
