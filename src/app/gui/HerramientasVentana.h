#pragma once
// The window's tools, their buttons and what they show: "Último" beside "Cbte Final" (the last number
// authorised), "Probar conexión" on the settings tab with "Cancelar" beside it and the results of its checks
// under the settings. The window runs them (each on a thread of its own) and hands their outcome here.
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ocelar {

struct PruebaConexion;

class HerramientasVentana {
 public:
  // "Último" goes on panelConsulta, "Probar conexión" and its "Cancelar" on panelConfiguracion, and the
  // results panel "pnPrueba" (hidden until the first check) into hojaConfiguracion's layout after the panel.
  HerramientasVentana(QWidget& panelConsulta, QWidget& panelConfiguracion, QWidget& hojaConfiguracion);

  QPushButton* Ultimo() const noexcept { return btnUltimo_; }
  QPushButton* ProbarConexion() const noexcept { return btnProbarConexion_; }
  QPushButton* CancelarPrueba() const noexcept { return btnCancelarPrueba_; }

  // Each check with its result (in colour) and detail, and the certificate's holder and dates, under a line
  // naming what was tested (destino: the mode and the hosts) and when.
  void MostrarPrueba(const PruebaConexion& prueba, const QString& destino);
  // A field has changed since the results shown: they are said to be old, naming what they tested, and shown
  // faded. Nothing before the first check, or when already marked.
  void MarcarPruebaVieja();

 private:
  QPushButton* btnUltimo_ = nullptr;
  QPushButton* btnProbarConexion_ = nullptr;
  QPushButton* btnCancelarPrueba_ = nullptr;  // shown while the check runs
  QWidget* pnPrueba_ = nullptr;
  QLabel* lbCertificado_ = nullptr;
  QLabel* lbPruebaDe_ = nullptr;  // the mode and hosts the results shown were tested on
  QString destino_;
  bool vieja_ = false;
  QTableWidget* tvPrueba_ = nullptr;
};

}  // namespace ocelar
