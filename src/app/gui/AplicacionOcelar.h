#pragma once
// The application object: the last net of the standard error report. A failure escaping the delivery of any
// event is shown in a modal box instead of ending the program. Qt's own texts (dialog buttons, file dialogs,
// context menus) are in Spanish whatever the locale.
#include <QApplication>
#include <QTranslator>

namespace ocelar {

class Dialogos;

class AplicacionOcelar final : public QApplication {
  Q_OBJECT

 public:
  // argc and argv must outlive the object, as for QApplication. Sets the version and the desktop entry's name
  // (ar.com.corvanta.ocelar). Installs Qt's Spanish translation
  // ("qtbase_es" in Qt's translations folder) when it is there; without it Qt's texts stay in English.
  AplicacionOcelar(int& argc, char** argv);

  // Qt's Spanish translation was found and installed.
  bool TraduccionQtCargada() const noexcept { return traduccionCargada_; }

  // Where the failures are shown; the standard dialogs until set.
  void SetDialogos(Dialogos& dialogos) noexcept { dialogos_ = &dialogos; }

  // Delivers the event; a failure escaping it is reported and the event counts as not handled.
  bool notify(QObject* receptor, QEvent* evento) override;

 private:
  Dialogos* dialogos_;
  QTranslator traduccionQt_;
  bool traduccionCargada_ = false;
};

}  // namespace ocelar
