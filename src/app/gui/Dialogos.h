#pragma once
// The window's modal dialogs behind one interface, so that a caller can answer them in advance.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace ocelar {

class Dialogos {
 public:
  virtual ~Dialogos() = default;
  // A modal box with the text and an OK button; returns when the user closes it.
  virtual void Mensaje(QWidget* padre, const QString& texto) = 0;
  // A modal box for a failure that ended a command or an event; returns when the user closes it.
  virtual void Error(QWidget* padre, const QString& texto) = 0;
  // A modal file-open dialog with the title, opening at inicio (a folder, or a file to show chosen in its
  // folder) and offering the name filters ("Descripción (*.ext ...)", the first one in use): the chosen
  // file's full path, or nothing when the user cancels.
  virtual std::optional<QString> AbrirArchivo(QWidget* padre, const QString& titulo, const QString& inicio,
                                              const QStringList& filtros) = 0;
  // A modal dialog that picks an existing folder: its full path, or nothing when the user cancels.
  virtual std::optional<QString> AbrirCarpeta(QWidget* padre) = 0;
  // A modal save dialog with the title, the suggested file and the name filters (the first one chosen, its
  // extension added to a name typed without one; overwriting asks first): the chosen file's full path, or
  // nothing when the user cancels.
  virtual std::optional<QString> GuardarArchivo(QWidget* padre, const QString& titulo,
                                                const QString& sugerido, const QStringList& filtros) = 0;
  // A modal question with one button per answer, in that order (the first the default): the index of the
  // one chosen, or -1 when the box is closed without an answer (Escape), which callers take as the last.
  virtual int Preguntar(QWidget* padre, const QString& texto, const QStringList& respuestas) = 0;
};

}  // namespace ocelar
