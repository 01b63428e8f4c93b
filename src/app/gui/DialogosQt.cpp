/*
 * Shows the modal dialogs with Qt's own boxes; each call returns only when the user has answered.
 * Mensaje and Error differ just in the icon they pass to Caja. The file dialogs turn a cancelled
 * choice into nullopt and a made one into an absolute path, and Preguntar turns the button pressed
 * into its position in the list. Nothing is kept between calls, so one shared instance is enough.
 */
#include "app/gui/DialogosQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace ocelar {
namespace {

void Caja(QMessageBox::Icon icono, QWidget* padre, const QString& texto) {
  QMessageBox caja(icono, QApplication::applicationName(), texto, QMessageBox::Ok, padre);
  // The texts come from the services and the files as well: shown as they are, never read as markup.
  caja.setTextFormat(Qt::PlainText);
  caja.exec();
}

}  // namespace

void DialogosQt::Mensaje(QWidget* padre, const QString& texto) { Caja(QMessageBox::NoIcon, padre, texto); }

void DialogosQt::Error(QWidget* padre, const QString& texto) { Caja(QMessageBox::Critical, padre, texto); }

std::optional<QString> DialogosQt::AbrirArchivo(QWidget* padre, const QString& titulo, const QString& inicio,
                                                const QStringList& filtros) {
  // Qt takes the name filters as a single string with ";;" between them.
  const QString elegido =
      QFileDialog::getOpenFileName(padre, titulo, inicio, filtros.join(QStringLiteral(";;")));
  if (elegido.isEmpty()) return std::nullopt;
  return QFileInfo(elegido).absoluteFilePath();
}

std::optional<QString> DialogosQt::AbrirCarpeta(QWidget* padre) {
  const QString elegida = QFileDialog::getExistingDirectory(padre, QStringLiteral("Abrir carpeta"));
  if (elegida.isEmpty()) return std::nullopt;
  return QFileInfo(elegida).absoluteFilePath();
}

std::optional<QString> DialogosQt::GuardarArchivo(QWidget* padre, const QString& titulo,
                                                  const QString& sugerido, const QStringList& filtros) {
  QFileDialog dialogo(padre, titulo);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setNameFilters(filtros);
  // The extension of the filter in use goes on a name typed without one, before overwriting is asked about.
  const auto extension = [](const QString& filtro) {
    const qsizetype inicio = filtro.indexOf(QStringLiteral("(*."));
    if (inicio < 0) return QString();
    const qsizetype fin = filtro.indexOf(QRegularExpression(QStringLiteral("[ )]")), inicio + 3);
    return filtro.mid(inicio + 3, fin < 0 ? -1 : fin - inicio - 3);
  };
  if (!filtros.isEmpty()) dialogo.setDefaultSuffix(extension(filtros.front()));
  // The signal tells only of a later change of filter, so the first filter's suffix is set above.
  // The handler holds references to locals, which is sound because it runs only while exec() does.
  QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
                   [&](const QString& filtro) { dialogo.setDefaultSuffix(extension(filtro)); });
  dialogo.selectFile(sugerido);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
  return QFileInfo(dialogo.selectedFiles().front()).absoluteFilePath();
}

int DialogosQt::Preguntar(QWidget* padre, const QString& texto, const QStringList& respuestas) {
  QMessageBox caja(QMessageBox::Question, QApplication::applicationName(), texto, QMessageBox::NoButton,
                   padre);
  caja.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> botones;
  for (const QString& respuesta : respuestas) {
    QPushButton* boton = caja.addButton(respuesta, QMessageBox::AcceptRole);
    if (botones.empty()) caja.setDefaultButton(boton);
    botones.push_back(boton);
  }
  // Escape closes it as the last answer would, which is the one that changes nothing.
  if (!botones.empty()) caja.setEscapeButton(botones.back());
  caja.exec();
  // The answer is found by comparing button pointers, since these buttons have no standard code:
  // pressing the second of three gives 1. A button outside the list, as when respuestas is empty,
  // gives -1.
  const auto elegido = std::find(botones.begin(), botones.end(), caja.clickedButton());
  return elegido == botones.end() ? -1 : static_cast<int>(elegido - botones.begin());
}

Dialogos& DialogosEstandar() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static DialogosQt dialogos;
  return dialogos;
}

}  // namespace ocelar
