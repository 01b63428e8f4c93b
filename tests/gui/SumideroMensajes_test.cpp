/*
 * Checks that messages reach the user on the window's thread, whichever thread sends them. A
 * ScopedMessageSink installs the sink made by SumideroVentana, so ShowMessage ends in the Mensaje
 * of the recording dialogs. A call on the window's thread gets there directly, while one from
 * another thread waits until the window's events are processed.
 */
#include "app/gui/SumideroMensajes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <thread>
#include <utility>
#include <vector>

#include "app/gui/Dialogos.h"
#include "platform/MessageSink.h"

namespace ocelar::test {
namespace {

// Records each message with the thread that showed it.
class DialogosConHilo final : public Dialogos {
 public:
  void Mensaje(QWidget*, const QString& texto) override {
    mostrados.emplace_back(texto, QThread::currentThread());
  }
  void Error(QWidget*, const QString&) override {}
  std::optional<QString> AbrirArchivo(QWidget*, const QString&, const QString&, const QStringList&) override {
    return std::nullopt;
  }
  // The dialogs that ask something answer as if the user had dismissed them.
  std::optional<QString> AbrirCarpeta(QWidget*) override { return std::nullopt; }
  int Preguntar(QWidget*, const QString&, const QStringList&) override { return -1; }
  std::optional<QString> GuardarArchivo(QWidget*, const QString&, const QString&,
                                        const QStringList&) override {
    return std::nullopt;
  }
  std::vector<std::pair<QString, QThread*>> mostrados;
};

TEST(SumideroVentana, UnMensajeDeOtroHiloSeMuestraEnElHiloDeLaVentanaYEnOrden) {
  // QApplication keeps references to argc and argv, so both are locals that outlive it.
  int argc = 1;
  char nombre[] = "prueba";
  char* argv[] = {nombre, nullptr};
  QApplication aplicacion(argc, argv);
  DialogosConHilo dialogos;
  // Declared last, so the sink is removed before the dialogs and the application it relies on are
  // gone.
  const ScopedMessageSink sumidero(SumideroVentana(dialogos));

  ShowMessage("en la ventana");
  ASSERT_EQ(dialogos.mostrados.size(), 1u) << "on the window's thread it is shown at once";

  // A query or a tool off the window's thread: the box waits for the window's thread.
  std::thread hilo([] {
    ShowMessage("Error 2");
    ShowMessage("segundo");
  });
  // The join also shows that ShowMessage does not wait for its box: this thread processes no
  // events here, so a waiting call would hang.
  hilo.join();
  EXPECT_EQ(dialogos.mostrados.size(), 1u) << "no box is opened from another thread";

  QCoreApplication::processEvents();
  ASSERT_EQ(dialogos.mostrados.size(), 3u);
  EXPECT_EQ(dialogos.mostrados[1].first, "Error 2");
  EXPECT_EQ(dialogos.mostrados[2].first, "segundo");
  for (const auto& [texto, hiloMostrado] : dialogos.mostrados)
    EXPECT_EQ(hiloMostrado, aplicacion.thread()) << texto.toStdString();
}

}  // namespace
}  // namespace ocelar::test
