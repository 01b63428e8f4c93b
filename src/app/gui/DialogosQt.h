#pragma once
// The dialogs as the user sees them: QMessageBox, its text always plain (no markup is read), and QFileDialog.
#include "app/gui/Dialogos.h"

namespace ocelar {

class DialogosQt final : public Dialogos {
 public:
  void Mensaje(QWidget* padre, const QString& texto) override;
  void Error(QWidget* padre, const QString& texto) override;
  std::optional<QString> AbrirArchivo(QWidget* padre, const QString& titulo, const QString& inicio,
                                      const QStringList& filtros) override;
  std::optional<QString> AbrirCarpeta(QWidget* padre) override;
  std::optional<QString> GuardarArchivo(QWidget* padre, const QString& titulo, const QString& sugerido,
                                        const QStringList& filtros) override;
  int Preguntar(QWidget* padre, const QString& texto, const QStringList& respuestas) override;
};

// The process's one instance of the standard dialogs.
Dialogos& DialogosEstandar();

}  // namespace ocelar
