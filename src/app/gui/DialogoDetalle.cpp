#include "app/gui/DialogoDetalle.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ocelar {
namespace {

QLabel* Texto(const std::string& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(QString::fromStdString(texto), padre);
  etiqueta->setTextFormat(Qt::PlainText);
  etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return etiqueta;
}

QTableWidget* Tabla(const TablaDetalle& tabla, QWidget* padre) {
  auto* vista = new QTableWidget(static_cast<int>(tabla.filas.size()), static_cast<int>(tabla.columnas.size()), padre);
  QStringList columnas;
  for (const std::string& c : tabla.columnas) columnas << QString::fromStdString(c);
  vista->setHorizontalHeaderLabels(columnas);
  for (std::size_t f = 0; f < tabla.filas.size(); ++f) {
    for (std::size_t c = 0; c < tabla.filas[f].size() && c < tabla.columnas.size(); ++c) {
      auto* celda = new QTableWidgetItem(QString::fromStdString(tabla.filas[f][c]));
      vista->setItem(static_cast<int>(f), static_cast<int>(c), celda);
    }
  }
  vista->verticalHeader()->hide();
  vista->verticalHeader()->setDefaultSectionSize(19);
  vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  vista->horizontalHeader()->setStretchLastSection(true);
  vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every row shows: the dialog scrolls as a whole.
  vista->setFixedHeight(vista->horizontalHeader()->sizeHint().height() +
                        static_cast<int>(tabla.filas.size()) * 19 + 2 * vista->frameWidth() + 2);
  return vista;
}

}  // namespace

DialogoDetalle::DialogoDetalle(const DetalleComprobante& detalle, QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("dlgDetalle"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Detalle: ") + QString::fromStdString(detalle.titulo));
  resize(640, 600);

  auto* disposicion = new QVBoxLayout(this);
  auto* titulo = Texto(detalle.titulo, this);
  titulo->setObjectName(QStringLiteral("lbTitulo"));
  QFont fuenteTitulo = titulo->font();
  fuenteTitulo.setPixelSize(17);
  titulo->setFont(fuenteTitulo);
  disposicion->addWidget(titulo);

  auto* desplazamiento = new QScrollArea(this);
  desplazamiento->setWidgetResizable(true);
  desplazamiento->setFrameShape(QFrame::NoFrame);
  auto* contenido = new QWidget(desplazamiento);
  auto* columna = new QVBoxLayout(contenido);
  columna->setContentsMargins(0, 0, 8, 0);

  auto* campos = new QWidget(contenido);
  campos->setObjectName(QStringLiteral("gdCampos"));
  auto* formulario = new QFormLayout(campos);
  formulario->setContentsMargins(0, 0, 0, 0);
  formulario->setVerticalSpacing(3);
  for (const CampoDetalle& campo : detalle.campos) {
    auto* nombre = Texto(campo.nombre + ":", campos);
    auto* valor = Texto(campo.valor, campos);
    valor->setObjectName(QString::fromStdString(campo.nombre));
    formulario->addRow(nombre, valor);
  }
  columna->addWidget(campos);

  int indice = 0;
  for (const TablaDetalle& tabla : detalle.tablas) {
    auto* encabezado = Texto(tabla.titulo, contenido);
    QFont negrita = encabezado->font();
    negrita.setBold(true);
    encabezado->setFont(negrita);
    columna->addSpacing(6);
    columna->addWidget(encabezado);
    QTableWidget* vista = Tabla(tabla, contenido);
    vista->setObjectName(QStringLiteral("tv%1").arg(indice++));
    vista->setAccessibleName(QString::fromStdString(tabla.titulo));
    columna->addWidget(vista);
  }
  columna->addStretch(1);
  desplazamiento->setWidget(contenido);
  disposicion->addWidget(desplazamiento, 1);

  auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::close);
  disposicion->addWidget(botones);
}

}  // namespace ocelar
