/*
 * Builds the window for one voucher's detail. The constructor does all the work: it puts labels
 * from Texto and tables from Tabla inside one scroll area, and keeps the title and the buttons
 * outside it so that they stay in view. The tables have no scroll bars, so their height has to
 * follow their rows: Tabla sets a first height and TablaAjustada corrects it when a resize wraps
 * the text anew. TextoDetalle uses the same data without any widget and gives the text for the
 * clipboard.
 */
#include "app/gui/DialogoDetalle.h"

#include <QClipboard>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ocelar {
namespace {

QLabel* Texto(const std::string& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(QString::fromStdString(texto), padre);
  // A QLabel left at its default, Qt::AutoText, guesses whether a text is rich, so a value holding
  // tags could be rendered instead of read.
  etiqueta->setTextFormat(Qt::PlainText);
  etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return etiqueta;
}

// A number, an amount or a percentage: shown aligned to the right.
bool EsNumero(const std::string& texto) {
  // Only the characters are looked at, not their order: "1.234,50" and "21 %" pass, and so does a
  // date such as "2024-01-31", while one letter ("USD 10") is enough to fail. The empty text is
  // ruled out first, since the loop would let it through.
  if (texto.empty()) return false;
  for (const char c : texto)
    if ((c < '0' || c > '9') && c != '.' && c != '-' && c != ',' && c != ' ' && c != '%') return false;
  return true;
}

// A table as tall as its rows: the last column takes the width left and wraps its text (a long observation
// reads whole, on as many lines as it needs), the rows grow to their text, and no scroll bar of its own eats
// a line; the dialog scrolls as a whole.
class TablaAjustada final : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  void resizeEvent(QResizeEvent* evento) override {
    // The base class goes first because it gives the stretched last column its new width, and the
    // rows can only be measured against that width.
    QTableWidget::resizeEvent(evento);
    resizeRowsToContents();
    const int alto = horizontalHeader()->sizeHint().height() + verticalHeader()->length() + 2 * frameWidth();
    // Fixing the height brings another resize event. The comparison ends that chain: the second
    // pass finds the height already right and leaves it alone.
    if (alto != height()) setFixedHeight(alto);
  }
};

QTableWidget* Tabla(const TablaDetalle& tabla, QWidget* padre) {
  auto* vista =
      new TablaAjustada(static_cast<int>(tabla.filas.size()), static_cast<int>(tabla.columnas.size()), padre);
  QStringList columnas;
  for (const std::string& c : tabla.columnas) columnas << QString::fromStdString(c);
  vista->setHorizontalHeaderLabels(columnas);
  for (std::size_t f = 0; f < tabla.filas.size(); ++f) {
    // The shorter of the two lengths rules. With three columns, a row of five texts shows its
    // first three, and a row of two leaves the third cell without an item. TextoDetalle has no
    // such limit and writes the whole row.
    for (std::size_t c = 0; c < tabla.filas[f].size() && c < tabla.columnas.size(); ++c) {
      const std::string& texto = tabla.filas[f][c];
      auto* celda = new QTableWidgetItem(QString::fromStdString(texto));
      if (EsNumero(texto)) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      vista->setItem(static_cast<int>(f), static_cast<int>(c), celda);
    }
  }
  vista->verticalHeader()->hide();
  vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->setWordWrap(true);
  vista->setTextElideMode(Qt::ElideNone);
  vista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // This must come after the mode set for the whole header, which would otherwise undo it. Without
  // columns the index would be -1, a section that does not exist, hence the check.
  if (!tabla.columnas.empty())
    vista->horizontalHeader()->setSectionResizeMode(static_cast<int>(tabla.columnas.size()) - 1,
                                                    QHeaderView::Stretch);
  vista->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A first height, measured before the layout has given the table its real width. Wrapping at
  // that width may change the rows, and resizeEvent then sets the height again.
  vista->setFixedHeight(vista->horizontalHeader()->sizeHint().height() + vista->verticalHeader()->length() +
                        2 * vista->frameWidth());
  return vista;
}

}  // namespace

// Needs no dialog, so the text can be had without showing anything. The tabs go between cells
// only: the first cell of a line has none before it and the last has none after it, so columns and
// rows line up when pasted into a sheet.
std::string TextoDetalle(const DetalleComprobante& detalle) {
  std::string texto = detalle.titulo + "\n\n";
  for (const CampoDetalle& campo : detalle.campos) texto += campo.nombre + ": " + campo.valor + "\n";
  for (const TablaDetalle& tabla : detalle.tablas) {
    texto += "\n" + tabla.titulo + "\n";
    for (std::size_t c = 0; c < tabla.columnas.size(); ++c) texto += (c > 0 ? "\t" : "") + tabla.columnas[c];
    texto += "\n";
    for (const auto& fila : tabla.filas) {
      for (std::size_t c = 0; c < fila.size(); ++c) texto += (c > 0 ? "\t" : "") + fila[c];
      texto += "\n";
    }
  }
  return texto;
}

DialogoDetalle::DialogoDetalle(const DetalleComprobante& detalle, QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("dlgDetalle"));
  // Closing the dialog deletes it, so it must be created with new, and a pointer kept to it
  // dangles once the user closes it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Detalle: ") + QString::fromStdString(detalle.titulo));
  resize(820, 660);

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

  // The elements in two columns of label and value: the first half on the left, the rest on the right.
  auto* campos = new QWidget(contenido);
  campos->setObjectName(QStringLiteral("gdCampos"));
  auto* rejilla = new QGridLayout(campos);
  rejilla->setContentsMargins(0, 0, 0, 0);
  rejilla->setHorizontalSpacing(12);
  rejilla->setVerticalSpacing(3);
  // Rounded up, so that an odd count puts the extra element on the left. With 5 elements mitad is
  // 3: elements 0, 1 and 2 take rows 0 to 2 on the left, and 3 and 4 take rows 0 and 1 on the
  // right. With none, the loop does not run and the grid stays empty.
  const int mitad = static_cast<int>((detalle.campos.size() + 1) / 2);
  for (int i = 0; i < static_cast<int>(detalle.campos.size()); ++i) {
    const CampoDetalle& campo = detalle.campos[static_cast<std::size_t>(i)];
    const int fila = i < mitad ? i : i - mitad;
    // An element fills two grid columns, its label and its value, so the right half starts at
    // column 2 and its values are in column 3.
    const int columnaCampo = i < mitad ? 0 : 2;
    auto* nombre = Texto(campo.nombre + ":", campos);
    auto* valor = Texto(campo.valor, campos);
    valor->setObjectName(QString::fromStdString(campo.nombre));
    rejilla->addWidget(nombre, fila, columnaCampo, Qt::AlignTop);
    rejilla->addWidget(valor, fila, columnaCampo + 1, Qt::AlignTop);
  }
  // Only the two value columns share the spare width; the labels keep the width of their text.
  rejilla->setColumnStretch(1, 1);
  rejilla->setColumnStretch(3, 1);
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
  // Takes the height left over when the content is shorter than the scroll area, so that the
  // elements and tables stay together at the top.
  columna->addStretch(1);
  desplazamiento->setWidget(contenido);
  disposicion->addWidget(desplazamiento, 1);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  auto* copiar = new QPushButton(QStringLiteral("&Copiar"), this);
  copiar->setObjectName(QStringLiteral("btnCopiar"));
  copiar->setToolTip(QStringLiteral("Copia el detalle entero como texto"));
  // The text is made now and copied into the handler, because detalle is a reference that may be
  // gone by the time the button of this non-modal dialog is clicked.
  const std::string texto = TextoDetalle(detalle);
  connect(copiar, &QPushButton::clicked, this,
          [texto] { QGuiApplication::clipboard()->setText(QString::fromStdString(texto)); });
  botones->addWidget(copiar);
  auto* cerrar = new QPushButton(QStringLiteral("C&errar"), this);
  cerrar->setObjectName(QStringLiteral("btnCerrar"));
  connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
  botones->addWidget(cerrar);
  disposicion->addLayout(botones);
}

}  // namespace ocelar
