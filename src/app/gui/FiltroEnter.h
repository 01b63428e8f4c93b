#pragma once
// Enter (or Return, without Ctrl, Alt or Meta) in the watched widgets runs an action instead of reaching
// them.
#include <QObject>
#include <functional>

class QWidget;

namespace ocelar {

class FiltroEnter final : public QObject {
  Q_OBJECT

 public:
  FiltroEnter(std::function<void()> accion, QObject* padre);

  // Watches the widget and the line edit inside it (an editable combo box, a spin box), whichever has the
  // key.
  void Vigilar(QWidget* control);

  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  std::function<void()> accion_;
};

}  // namespace ocelar
