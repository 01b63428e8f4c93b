#pragma once
// The main window's life: made on the folders of the start-up, and started over on another program folder
// when the window asks for one (its settings saved to the old folder; the new folder's settings loaded and
// its table recreated empty, as at start). Each folder the window is made on goes first in the recent list,
// which the window offers.
#include <QObject>
#include <memory>
#include <string>

#include "app/Carpetas.h"

namespace ocelar {

class CarpetasRecientes;
class Dialogos;
class TForm2;

class ControlVentana final : public QObject {
  Q_OBJECT

 public:
  // Starts the program on carpetas (IniciarAplicacion) and makes the window; a failure of the window's table
  // leaves as DataError. recientes and dialogos must outlive the object.
  ControlVentana(const Carpetas& carpetas, CarpetasRecientes& recientes, Dialogos& dialogos);
  ~ControlVentana() override;
  ControlVentana(const ControlVentana&) = delete;
  ControlVentana& operator=(const ControlVentana&) = delete;

  TForm2& Ventana() noexcept { return *ventana_; }
  const Carpetas& CarpetasEnUso() const noexcept { return carpetas_; }

  // Starts the window over on carpeta (an absolute folder), shown where the old one was. A folder that is not
  // there, that others can write, or that another window or query holds is reported in a box and nothing
  // changes (the window and its rows stay); one whose table cannot be made is reported and the window is made
  // again on the folder it had (and when even that fails, the program ends with status 1).
  void Abrir(const std::string& carpeta);

 private:
  void Crear(const Carpetas& carpetas);

  CarpetasRecientes& recientes_;
  Dialogos& dialogos_;
  Carpetas carpetas_;
  std::unique_ptr<TForm2> ventana_;
};

}  // namespace ocelar
