#pragma once
// The window's busy state: whether a query or a tool runs, the token that stops it, the busy cursor, the
// commands that are off meanwhile, the control that gets the focus back, and whether the window closes once
// the work has ended. One query or tool at a time.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/gui/CursorEspera.h"

class QAction;

namespace ocelar {

class TokenCancelacion;

class OcupacionVentana {
 public:
  enum class Trabajo { Consulta, Herramienta };

  // A command that is off while the window is busy (a button, a menu action).
  void AgregarComando(QWidget* comando) { widgets_.push_back(comando); }
  void AgregarComando(QAction* comando) { acciones_.push_back(comando); }

  // Busy with `trabajo`: a fresh token, the commands off, the focus of this moment remembered; a tool also
  // shows the busy cursor (a query asks for it itself).
  void Iniciar(Trabajo trabajo);
  // Free again: the cursor back, the commands on, the focus back where it was if it can still take it.
  void Terminar();

  bool Ocupada() const noexcept { return trabajo_.has_value(); }
  bool Consultando() const noexcept { return trabajo_ == Trabajo::Consulta; }
  bool EnHerramienta() const noexcept { return trabajo_ == Trabajo::Herramienta; }

  // The token of the work in course, or of the last; null before the first.
  const std::shared_ptr<TokenCancelacion>& Cancelacion() const noexcept { return cancelacion_; }
  // Sets the token of the work in course; nothing when free.
  void Cancelar() noexcept;
  // The busy cursor on, or back to the default.
  void CursorOcupado(bool ocupado);

  // The window was closed during the work: it closes once the work has ended.
  void CerrarAlTerminar() noexcept { cerrarAlTerminar_ = true; }
  bool DebeCerrar() const noexcept { return cerrarAlTerminar_; }

 private:
  void ActivarComandos(bool activos);

  std::optional<Trabajo> trabajo_;
  std::shared_ptr<TokenCancelacion> cancelacion_;
  std::optional<CursorEspera> cursor_;
  QPointer<QWidget> focoAntes_;
  std::vector<QPointer<QWidget>> widgets_;
  std::vector<QPointer<QAction>> acciones_;
  bool cerrarAlTerminar_ = false;
};

}  // namespace ocelar
