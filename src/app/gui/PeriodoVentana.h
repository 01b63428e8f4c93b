#pragma once
// The choice between "Por números" (voucher type, point of sale and number range, as ever) and "Por fechas"
// (two dates, the type with "Todos", the point of sale with "Todos") on the query strip, and the period's
// controls. The number fields stay the window's own; this shows or hides them with the mode.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/TiposGuardados.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace ocelar {

struct PedidoPeriodo;

class PeriodoVentana {
 public:
  // Builds "cbModo", "edFechaDesde", "edFechaHasta", "cbTipoPeriodo", "edPtoVtaPeriodo" and the note on
  // the points of sale WSFEv1 reaches ("lbPuntosWeb") on panel; porNumeros are the controls of the number
  // range, shown in that mode only.
  PeriodoVentana(QWidget& panel, std::vector<QWidget*> porNumeros);

  bool PorFechas() const;
  void ElegirPorFechas(bool porFechas);

  // The types of the list after "Todos", the choice kept when its code is still there.
  void PonerTipos(const std::vector<TipoDescripto>& tipos);

  // The period as typed; the dates as written (the query checks them), "Todos" as none.
  PedidoPeriodo Pedido() const;

  QComboBox* Modo() const noexcept { return cbModo_; }
  QLineEdit* Desde() const noexcept { return edFechaDesde_; }
  QLineEdit* Hasta() const noexcept { return edFechaHasta_; }
  QComboBox* Tipo() const noexcept { return cbTipoPeriodo_; }
  QSpinBox* PuntoDeVenta() const noexcept { return edPtoVtaPeriodo_; }

 private:
  void Mostrar();

  std::vector<QWidget*> porNumeros_, porFechas_;
  std::vector<TipoDescripto> tipos_;
  QComboBox* cbModo_ = nullptr;
  QLineEdit* edFechaDesde_ = nullptr;
  QLineEdit* edFechaHasta_ = nullptr;
  QComboBox* cbTipoPeriodo_ = nullptr;
  QSpinBox* edPtoVtaPeriodo_ = nullptr;
};

// The window's account of a period query: one line per pair that found vouchers, failed or was read whole,
// and how many pairs had none.
QString ResumenPeriodoVentana(const struct ResultadoPeriodo& resultado);

}  // namespace ocelar
