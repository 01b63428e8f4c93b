#pragma once
// The application object: the last net of the standard error report. A failure escaping the delivery of any
// event is shown in a modal box instead of ending the program.
#include <QApplication>

namespace ocelar {

class Dialogos;

class AplicacionOcelar final : public QApplication {
  Q_OBJECT

 public:
  // argc and argv must outlive the object, as for QApplication.
  AplicacionOcelar(int& argc, char** argv);

  // Where the failures are shown; the standard dialogs until set.
  void SetDialogos(Dialogos& dialogos) noexcept { dialogos_ = &dialogos; }

  // Delivers the event; a failure escaping it is reported and the event counts as not handled.
  bool notify(QObject* receptor, QEvent* evento) override;

 private:
  Dialogos* dialogos_;
};

}  // namespace ocelar
