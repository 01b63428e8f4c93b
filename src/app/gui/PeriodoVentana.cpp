#include "app/gui/PeriodoVentana.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <utility>

#include "app/ConsultaPeriodo.h"

namespace ocelar {
namespace {

constexpr int kAltoEdicion = 21;

template <typename Control>
Control* Crear(QWidget& padre, const char* nombre) {
  auto* control = new Control(&padre);
  control->setObjectName(QString::fromLatin1(nombre));
  return control;
}

// Sized after the text is set, since no layout will do it; a later change of text would need
// another adjustSize.
QLabel* Etiqueta(QWidget& padre, const char* nombre, const QString& texto, int x, int y) {
  auto* etiqueta = Crear<QLabel>(padre, nombre);
  etiqueta->setText(texto);
  etiqueta->move(x, y);
  etiqueta->adjustSize();
  return etiqueta;
}

QLineEdit* Fecha(QWidget& padre, const char* nombre, int x, int y) {
  auto* fecha = Crear<QLineEdit>(padre, nombre);
  fecha->setGeometry(x, y, 121, kAltoEdicion);
  fecha->setPlaceholderText(QStringLiteral("AAAAMMDD"));
  // Eight characters fit AAAAMMDD exactly; whether they form a date is not checked here.
  fecha->setMaxLength(8);
  fecha->setInputMask(QString());
  return fecha;
}

}  // namespace

// The widgets of porNumeros are not owned and must live as long as the mode can change. The
// connection captures this and lasts as long as the combo, so the object must stay at its address
// until the panel is gone.
PeriodoVentana::PeriodoVentana(QWidget& panel, std::vector<QWidget*> porNumeros)
    : porNumeros_(std::move(porNumeros)) {
  cbModo_ = Crear<QComboBox>(panel, "cbModo");
  cbModo_->addItems({QStringLiteral("Por números"), QStringLiteral("Por fechas")});
  cbModo_->setGeometry(565, 59, 100, kAltoEdicion);

  cbTipoPeriodo_ = Crear<QComboBox>(panel, "cbTipoPeriodo");
  cbTipoPeriodo_->setGeometry(134, 33, 121, kAltoEdicion);
  edPtoVtaPeriodo_ = Crear<QSpinBox>(panel, "edPtoVtaPeriodo");
  edPtoVtaPeriodo_->setRange(0, 99999);
  // Shown in place of the minimum, 0, which Pedido takes as no point of sale chosen.
  edPtoVtaPeriodo_->setSpecialValueText(QStringLiteral("Todos"));
  edPtoVtaPeriodo_->setGeometry(353, 32, 121, kAltoEdicion);
  QLabel* desde = Etiqueta(panel, "lbFechaDesde", QStringLiteral("Desde (fecha):"), 16, 60);
  edFechaDesde_ = Fecha(panel, "edFechaDesde", 134, 59);
  QLabel* hasta = Etiqueta(panel, "lbFechaHasta", QStringLiteral("Hasta:"), 272, 60);
  edFechaHasta_ = Fecha(panel, "edFechaHasta", 353, 59);
  QLabel* nota =
      Etiqueta(panel, "lbPuntosWeb", QStringLiteral("Solo puntos de venta de web services"), 440, 88);
  nota->setToolTip(QStringLiteral(
      "WSFEv1 alcanza los comprobantes de los puntos de venta creados para web services (los que lista "
      "FEParamGetPtosVenta). Los de la facturación en línea de AFIP no se pueden leer por WSFEv1."));
  // Must be filled before the first Mostrar; a control left out of this list would stay visible in
  // both modes.
  porFechas_ = {cbTipoPeriodo_, edPtoVtaPeriodo_, desde, edFechaDesde_, hasta, edFechaHasta_, nota};
  QObject::connect(cbModo_, &QComboBox::currentIndexChanged, cbModo_, [this] { Mostrar(); });
  // The combo was already at its first item when the signal was connected, so the initial state is
  // set by hand.
  Mostrar();
}

// Index 1 is "Por fechas", by the order in which the constructor adds the items.
bool PeriodoVentana::PorFechas() const { return cbModo_->currentIndex() == 1; }

// Mostrar runs through the combo's signal, and only if the index really changes.
void PeriodoVentana::ElegirPorFechas(bool porFechas) { cbModo_->setCurrentIndex(porFechas ? 1 : 0); }

void PeriodoVentana::Mostrar() {
  const bool fechas = PorFechas();
  for (QWidget* w : porNumeros_) w->setVisible(!fechas);
  for (QWidget* w : porFechas_) w->setVisible(fechas);
}

void PeriodoVentana::PonerTipos(const std::vector<TipoDescripto>& tipos) {
  const int anterior = cbTipoPeriodo_->currentIndex();
  // 0: none chosen (AFIP's codes start at 1).
  const std::int32_t elegido = anterior > 0 && static_cast<std::size_t>(anterior) <= tipos_.size()
                                   ? tipos_[static_cast<std::size_t>(anterior - 1)].first
                                   : 0;
  // The old list was needed to read elegido, so it is replaced only now.
  tipos_ = tipos;
  cbTipoPeriodo_->clear();
  cbTipoPeriodo_->addItem(QStringLiteral("Todos"));
  int indice = 0;
  for (std::size_t i = 0; i < tipos_.size(); ++i) {
    cbTipoPeriodo_->addItem(QString::fromStdString(tipos_[i].second));
    if (elegido != 0 && tipos_[i].first == elegido) indice = static_cast<int>(i + 1);
  }
  cbTipoPeriodo_->setCurrentIndex(indice);
}

// An index of 0 leaves pedido.tipo as it was constructed, and so does 0 in the point of sale.
// Dates go out trimmed but otherwise as typed.
PedidoPeriodo PeriodoVentana::Pedido() const {
  PedidoPeriodo pedido;
  pedido.desde = edFechaDesde_->text().trimmed().toStdString();
  pedido.hasta = edFechaHasta_->text().trimmed().toStdString();
  const int tipo = cbTipoPeriodo_->currentIndex();
  if (tipo > 0 && static_cast<std::size_t>(tipo) <= tipos_.size())
    pedido.tipo = tipos_[static_cast<std::size_t>(tipo - 1)].first;
  // Takes in a number still being typed, so value() does not return an earlier one.
  edPtoVtaPeriodo_->interpretText();
  if (edPtoVtaPeriodo_->value() > 0) pedido.ptoVta = edPtoVtaPeriodo_->value();
  return pedido;
}

// Pairs with neither a failure nor anything to tell are counted instead of listed, so they do not
// bury the rest: of 5 pairs with 2 such, the text has three lines, then "2 tipos y puntos de venta
// sin comprobantes…", then the total without a final line break. A failed pair keeps its own line
// even if it found nothing.
QString ResumenPeriodoVentana(const ResultadoPeriodo& resultado) {
  QString texto;
  int vacios = 0;
  for (const ResumenPar& par : resultado.pares) {
    if (!par.fallo && par.encontrados == 0 && par.leidoEntero.empty() && par.sinComprobante.empty()) {
      ++vacios;
      continue;
    }
    texto += QString::fromStdString(LineaResumen(par)) + QLatin1Char('\n');
  }
  if (vacios > 0)
    texto += vacios == 1
                 ? QStringLiteral("1 tipo y punto de venta sin comprobantes del período\n")
                 : QStringLiteral("%1 tipos y puntos de venta sin comprobantes del período\n").arg(vacios);
  texto += resultado.filas == 1 ? QStringLiteral("Se agregó 1 comprobante")
                                : QStringLiteral("Se agregaron %1 comprobantes").arg(resultado.filas);
  return texto;
}

}  // namespace ocelar
