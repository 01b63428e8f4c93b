/*
 * Connects a table view to the rows of a DataSet through two layers: ModeloFacturas reads the rows
 * and a sorting proxy puts them in the order of the clicked header. A row number in the view is
 * therefore not one in the table, and FilasMostradas translates between them for whoever needs
 * table rows, as CopiarSeleccion does. Mostrar and MostrarTabla set how many rows the model
 * offers. The view is borrowed: the destructor takes the actions and the model off it.
 */
#include "app/gui/GrillaFacturas.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

#include "app/CeldasFacturas.h"
#include "app/gui/AnchosGrilla.h"
#include "app/gui/Dialogos.h"
#include "app/gui/ModeloFacturas.h"
#include "app/gui/ReporteErrores.h"
#include "platform/DataSet.h"

namespace ocelar {

GrillaFacturas::GrillaFacturas(QTableView& vista, DataSet& tabla, Dialogos& dialogos)
    : vista_(vista), tabla_(tabla), modelo_(std::make_unique<ModeloFacturas>(tabla)) {
  orden_ = new QSortFilterProxyModel(&vista_);
  orden_->setObjectName(QStringLiteral("ordenGrilla"));
  orden_->setSortRole(ModeloFacturas::RolOrden);
  orden_->setSourceModel(modelo_.get());
  vista_.setModel(orden_);
  QHeaderView* encabezado = vista_.horizontalHeader();
  // No column sorts at start: the rows show in the query's order until a header is clicked.
  encabezado->setSortIndicatorClearable(true);
  // Set before sorting is enabled, because enabling it sorts at once by the column the indicator
  // marks.
  encabezado->setSortIndicator(-1, Qt::AscendingOrder);
  vista_.setSortingEnabled(true);
  ajustandoAnchos_ = true;
  AjustarAnchosIniciales(vista_);
  ajustandoAnchos_ = false;
  // A width the user drags is kept, and remembered at close.
  connect(encabezado, &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
    const auto& columnas = ModeloFacturas::Columnas();
    if (ajustandoAnchos_ || columna < 0 || static_cast<std::size_t>(columna) >= columnas.size()) return;
    // Kept under the field's name, the key PonerAnchos looks for, so that a width does not depend
    // on the column's position.
    anchosUsuario_[columnas[static_cast<std::size_t>(columna)].campo] = ancho;
  });

  detalle_ = new QAction(QStringLiteral("Ver &detalle"), &vista_);
  detalle_->setObjectName(QStringLiteral("acDetalle"));
  detalle_->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Enter opens the detail only while the view itself has the focus, so it keeps its meaning in
  // the window's other widgets.
  detalle_->setShortcutContext(Qt::WidgetShortcut);
  // The index sent is the proxy's, not the table's, and it is invalid when the view has no current
  // cell.
  connect(detalle_, &QAction::triggered, this, [this] { emit DetallePedido(vista_.currentIndex()); });
  vista_.addAction(detalle_);
  // The selection model exists only since setModel above, and another setModel would replace it
  // and leave this connection behind.
  connect(vista_.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &GrillaFacturas::SeleccionCambiada);

  copiar_ = new QAction(QStringLiteral("&Copiar"), &vista_);
  copiar_->setObjectName(QStringLiteral("acCopiar"));
  copiar_->setShortcut(QKeySequence::Copy);
  copiar_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // dialogos is held by reference for as long as the action exists, so it must outlive the grid.
  connect(copiar_, &QAction::triggered, this,
          [this, &dialogos] { EjecutarProtegido(dialogos, vista_.window(), [this] { CopiarSeleccion(); }); });
  vista_.addAction(copiar_);
  exportar_ = new QAction(QStringLiteral("&Exportar…"), &vista_);
  exportar_->setObjectName(QStringLiteral("acExportar"));
  connect(exportar_, &QAction::triggered, this, &GrillaFacturas::ExportarPedido);
  vista_.addAction(exportar_);
  vista_.setContextMenuPolicy(Qt::ActionsContextMenu);
  MostrarTabla();
}

// The view lets go of the proxy (its child) before the model goes.
GrillaFacturas::~GrillaFacturas() {
  if (orden_ != nullptr) orden_->setSourceModel(nullptr);
  // The view may take another grid (the table emptied): what this one put on it goes with it.
  delete detalle_;
  delete copiar_;
  delete exportar_;
  // The view must still exist here, so it has to outlive this object. It drops the proxy before
  // the proxy is deleted.
  vista_.setModel(nullptr);
  delete orden_;
}

void GrillaFacturas::Mostrar(std::int64_t filas) { modelo_->Mostrar(filas); }

void GrillaFacturas::MostrarTabla() {
  // A row still being written is counted by RecordCount but is not whole yet, so it is left out:
  // 10 records with one pending show 9.
  modelo_->Mostrar(tabla_.RecordCount() - (tabla_.HasPendingRow() ? 1 : 0));
}

std::int64_t GrillaFacturas::Filas() const { return modelo_->rowCount(); }

std::vector<std::int64_t> GrillaFacturas::FilasMostradas(bool soloSeleccion) const {
  std::vector<std::int64_t> filas;
  const QItemSelectionModel* seleccion = vista_.selectionModel();
  // Walking the proxy's rows gives the result in the order on screen: if table rows 0, 1 and 2 are
  // shown as 2, 0, 1, the result is {2, 0, 1}. A row counts as selected only when all its cells
  // are.
  for (int fila = 0; fila < orden_->rowCount(); ++fila) {
    if (soloSeleccion && (seleccion == nullptr || !seleccion->isRowSelected(fila, QModelIndex()))) continue;
    filas.push_back(orden_->mapToSource(orden_->index(fila, 0)).row());
  }
  return filas;
}

void GrillaFacturas::CopiarSeleccion() {
  const std::vector<std::int64_t> filas = FilasMostradas(true);
  // With nothing selected the clipboard keeps what it had.
  if (filas.empty()) return;
  auto* datos = new QMimeData;
  // Both forms go on the clipboard together and the program that pastes takes the one it prefers.
  // The clipboard becomes the owner of datos, so it is not deleted here.
  datos->setHtml(QString::fromStdString(HtmlFacturas(tabla_, filas, modelo_->Local())));
  datos->setText(QString::fromStdString(TextoTabuladoLocal(tabla_, filas, modelo_->Local())));
  QGuiApplication::clipboard()->setMimeData(datos);
}

void GrillaFacturas::PonerAnchos(const std::map<std::string, int>& anchos) {
  const auto& columnas = ModeloFacturas::Columnas();
  for (const auto& [campo, ancho] : anchos) {
    for (std::size_t i = 0; i < columnas.size(); ++i) {
      // A name that matches no column is passed over, so widths saved for a field that is no
      // longer shown do no harm.
      if (campo != columnas[i].campo) continue;
      vista_.setColumnWidth(static_cast<int>(i), ancho);  // recorded as the user's by sectionResized
      // Written here as well because the header reports no resize when the column already has this
      // width, and the width would then go unrecorded.
      anchosUsuario_[columnas[i].campo] = ancho;
    }
  }
}

}  // namespace ocelar
