#include "app/gui/DialogosQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace ocelar {
namespace {

void Caja(QMessageBox::Icon icono, QWidget* padre, const QString& texto) {
  QMessageBox caja(icono, QApplication::applicationName(), texto, QMessageBox::Ok, padre);
  caja.exec();
}

}  // namespace

void DialogosQt::Mensaje(QWidget* padre, const QString& texto) { Caja(QMessageBox::NoIcon, padre, texto); }

void DialogosQt::Error(QWidget* padre, const QString& texto) { Caja(QMessageBox::Critical, padre, texto); }

std::optional<QString> DialogosQt::AbrirArchivo(QWidget* padre) {
  const QString elegido = QFileDialog::getOpenFileName(padre);
  if (elegido.isEmpty()) return std::nullopt;
  return QFileInfo(elegido).absoluteFilePath();
}

std::optional<QString> DialogosQt::AbrirCarpeta(QWidget* padre) {
  const QString elegida = QFileDialog::getExistingDirectory(padre, QStringLiteral("Abrir carpeta"));
  if (elegida.isEmpty()) return std::nullopt;
  return QFileInfo(elegida).absoluteFilePath();
}

Dialogos& DialogosEstandar() {
  static DialogosQt dialogos;
  return dialogos;
}

}  // namespace ocelar
