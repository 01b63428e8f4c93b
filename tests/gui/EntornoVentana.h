#pragma once
// What the window tests share: one application object for the process, dialogs answered in advance, and a
// fresh program folder per test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QStyleFactory>
#include <QTimer>
#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "app/Main.h"
#include "app/gui/AplicacionOcelar.h"
#include "app/gui/Dialogos.h"
#include "app/gui/TForm2.h"
#include "support/EstadoTemporal.h"
#include "support/TempDir.h"

namespace ocelar::test {

// Records every box; the open-file dialog gives the queued answers in order ("" cancels), then cancels.
class DialogosGrabados final : public Dialogos {
 public:
  void Mensaje(QWidget*, const QString& texto) override { mensajes.push_back(texto); }
  void Error(QWidget*, const QString& texto) override { errores.push_back(texto); }
  std::optional<QString> AbrirArchivo(QWidget*, const QString& titulo, const QString& inicio,
                                      const QStringList& filtros) override {
    ++archivosPedidos;
    abiertos.push_back({titulo, inicio, filtros});
    if (respuestasArchivo.empty()) return std::nullopt;
    const QString respuesta = respuestasArchivo.front();
    respuestasArchivo.pop_front();
    if (respuesta.isEmpty()) return std::nullopt;
    return respuesta;
  }

  // The folder dialog gives the queued answers in order ("" cancels), then cancels.
  std::optional<QString> AbrirCarpeta(QWidget*) override {
    if (respuestasCarpeta.empty()) return std::nullopt;
    const QString respuesta = respuestasCarpeta.front();
    respuestasCarpeta.pop_front();
    if (respuesta.isEmpty()) return std::nullopt;
    return respuesta;
  }

  // The save dialog gives the queued answers in order ("" cancels), then cancels; it records what it was
  // asked.
  std::optional<QString> GuardarArchivo(QWidget*, const QString& titulo, const QString& sugerido,
                                        const QStringList& filtros) override {
    guardados.push_back({titulo, sugerido, filtros});
    if (respuestasGuardar.empty()) return std::nullopt;
    const QString respuesta = respuestasGuardar.front();
    respuestasGuardar.pop_front();
    if (respuesta.isEmpty()) return std::nullopt;
    return respuesta;
  }

  // A question gives the queued answers in order (an index of its answers, -1 for none), then -1; it records
  // what it was asked.
  int Preguntar(QWidget*, const QString& texto, const QStringList& respuestas) override {
    preguntas.push_back({texto, respuestas});
    if (respuestasPregunta.empty()) return -1;
    const int respuesta = respuestasPregunta.front();
    respuestasPregunta.pop_front();
    return respuesta;
  }
  struct Pregunta {
    QString texto;
    QStringList respuestas;
  };
  std::vector<Pregunta> preguntas;
  std::deque<int> respuestasPregunta;

  // What a file dialog was asked to show: title, starting point (sugerido) and filters.
  struct PedidoGuardar {
    QString titulo, sugerido;
    QStringList filtros;
  };
  std::vector<PedidoGuardar> abiertos;
  std::vector<PedidoGuardar> guardados;
  std::deque<QString> respuestasGuardar;
  std::vector<QString> mensajes;
  std::vector<QString> errores;
  std::deque<QString> respuestasArchivo;
  std::deque<QString> respuestasCarpeta;
  int archivosPedidos = 0;
};

// Created on first use and kept until the process ends, as the program does.
inline AplicacionOcelar& Aplicacion() {
  static int argc = 1;
  static char nombre[] = "ocelar-pruebas";
  static char* argv[] = {nombre, nullptr};
  static AplicacionOcelar* aplicacion = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* nueva = new AplicacionOcelar(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ocelar"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    return nueva;
  }();
  return *aplicacion;
}

// Each test starts the program on a folder of its own.
class EntornoVentana : public ::testing::Test {
 protected:
  void SetUp() override {
    Aplicacion().SetDialogos(dialogos);
    // The grid writes numbers and dates as the user's locale does: the tests' user is in Argentina.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    carpetas = IniciarAplicacion(carpeta.Folder());
  }
  void TearDown() override {
    // Anything shown after the test lands here rather than in a box nobody answers.
    static DialogosGrabados despues;
    Aplicacion().SetDialogos(despues);
  }

  std::filesystem::path Ini() const { return carpeta / "Ocelar.ini"; }

  EstadoTemporal estado;
  TempDir carpeta;
  Carpetas carpetas;  // what the start-up gave for carpeta
  DialogosGrabados dialogos;
};

// Runs the event loop until the window's query has ended and its outcome is shown (a hung query fails the
// test after 30 s).
inline void EsperarConsulta(TForm2& ventana) {
  if (!ventana.ConsultaEnCurso()) return;
  QEventLoop bucle;
  QObject::connect(&ventana, &TForm2::ConsultaTerminada, &bucle, &QEventLoop::quit);
  QTimer::singleShot(std::chrono::seconds(30), &bucle, &QEventLoop::quit);
  bucle.exec();
  EXPECT_FALSE(ventana.ConsultaEnCurso()) << "the query did not end";
}

// Runs the event loop until the window's tool has ended and its outcome is shown (a hung tool fails the test
// after 30 s).
inline void EsperarHerramienta(TForm2& ventana) {
  if (!ventana.HerramientaEnCurso()) return;
  QEventLoop bucle;
  QObject::connect(&ventana, &TForm2::HerramientaTerminada, &bucle, &QEventLoop::quit);
  QTimer::singleShot(std::chrono::seconds(30), &bucle, &QEventLoop::quit);
  bucle.exec();
  EXPECT_FALSE(ventana.HerramientaEnCurso()) << "the tool did not end";
}

// The child of `raiz` of that type and name; fails the test when there is none.
template <typename T>
T* Control(const QObject& raiz, const char* nombre) {
  T* control = raiz.findChild<T*>(QString::fromLatin1(nombre));
  EXPECT_NE(control, nullptr) << "no control " << nombre;
  return control;
}

}  // namespace ocelar::test
