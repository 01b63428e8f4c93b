#pragma once
// A voucher's detail in a window of its own, beside the main window (not modal): its elements as label and
// value, then each of its lists as a table. Every text is shown as plain text, since it comes from the
// service. Long texts (an observation) wrap and read whole; "Copiar" puts the whole detail on the clipboard
// as text (TextoDetalle). Deleted when closed.
#include <QDialog>

#include "app/DetalleComprobante.h"

namespace ocelar {

// The detail as text: its title, each element as "name: value", then each list under its title with its
// columns and rows between tabs.
std::string TextoDetalle(const DetalleComprobante& detalle);

class DialogoDetalle : public QDialog {
  Q_OBJECT

 public:
  // objectName "dlgDetalle"; each list's table is named "tv" + its position (tv0, tv1, ...), the elements'
  // grid "gdCampos".
  DialogoDetalle(const DetalleComprobante& detalle, QWidget* padre);
};

}  // namespace ocelar
