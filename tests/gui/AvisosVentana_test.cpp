// What the window tells its user: the progress strip only for a query that its checks let through, and
// message boxes that show a text as it is.
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <string>
#include <vector>

#include "app/ConsultaPrueba.h"
#include "app/gui/DialogosQt.h"
#include "app/gui/TForm2.h"
#include "gui/EntornoVentana.h"
#include "support/SimuladorPrueba.h"

namespace ocelar::test {
namespace {

// Each message with whether the progress strip and "Cancelar" were on screen behind it.
class DialogosConFranja final : public Dialogos {
 public:
  // Visibility is sampled while the message is being raised, since the strip may be gone once the
  // query ends. The parent must be the window that holds both widgets, because findChild returns
  // null for a name it does not find. A widget counts as visible only if its window is shown,
  // hence the show() in the test.
  void Mensaje(QWidget* padre, const QString& texto) override {
    const auto* franja = padre->findChild<QProgressBar*>(QStringLiteral("pbConsulta"));
    const auto* cancelar = padre->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
    mensajes.push_back({texto, franja->isVisible() && cancelar->isVisible()});
  }
  void Error(QWidget*, const QString& texto) override { errores.push_back(texto); }
  std::optional<QString> AbrirArchivo(QWidget*, const QString&, const QString&, const QStringList&) override {
    return std::nullopt;
  }
  std::optional<QString> AbrirCarpeta(QWidget*) override { return std::nullopt; }
  int Preguntar(QWidget*, const QString&, const QStringList&) override { return -1; }
  std::optional<QString> GuardarArchivo(QWidget*, const QString&, const QString&,
                                        const QStringList&) override {
    return std::nullopt;
  }

  struct Aviso {
    QString texto;
    bool conFranja;
    bool operator==(const Aviso&) const = default;
  };
  std::vector<Aviso> mensajes;
  std::vector<QString> errores;
};

using AvisosVentanaTest = EntornoVentana;

TEST_F(AvisosVentanaTest, LaFranjaDeProgresoEsperaAQueLaConsultaPaseSusControles) {
  SimuladorPrueba sim;
  Sembrar(sim.Homo(), 1, 1, 1, 3);
  sim.EscribirIni(carpeta.Path());
  carpetas = IniciarAplicacion(carpeta.Folder());
  // Declared before the window, which receives it as its dialogs, so it is destroyed after the
  // window.
  DialogosConFranja avisos;
  TForm2 ventana(carpetas, nullptr, avisos);
  ventana.show();
  // Waits for the query to finish before returning, so its messages are recorded before the next
  // step changes the settings.
  const auto consultar = [&](int desde, int hasta) {
    Control<QSpinBox>(ventana, "edPos")->setValue(1);
    Control<QSpinBox>(ventana, "edInicial")->setValue(desde);
    Control<QSpinBox>(ventana, "edFinal")->setValue(hasta);
    Control<QPushButton>(ventana, "cxButton1")->click();
    EsperarConsulta(ventana);
  };

  consultar(0, 3);
  // A certificate setting of blanks, quoted so that the blanks stay: a missing setting.
  std::string ini = ReadFile(Ini());
  const std::size_t at = ini.find("Certificado=");
  // Replaces the setting up to its line break, which stays, so the following lines of the file are
  // untouched.
  ini.replace(at, ini.find('\n', at) - at, "Certificado=\"   \"");
  WriteFile(Ini(), ini);
  // The range is valid this time, so the blank certificate is the only reason for a refusal.
  consultar(1, 3);
  // Back on "Consultas" with the settings right again: the service's error for number 4 comes while the
  // strip is up.
  Control<QTabWidget>(ventana, "cxPageControl1")->setCurrentIndex(0);
  sim.EscribirIni(carpeta.Path());
  consultar(3, 4);

  const std::vector<DialogosConFranja::Aviso> esperados{
      {"El comprobante inicial debe ser mayor a 0", false},
      {"Faltan parámetros necesarios", false},
      {"No existen datos en nuestros registros para los parametros ingresados.", true},
  };
  // Stops here on a different count, since the loop indexes both lists.
  ASSERT_EQ(avisos.mensajes.size(), esperados.size());
  for (std::size_t i = 0; i < esperados.size(); ++i) {
    EXPECT_EQ(avisos.mensajes[i].texto.toStdString(), esperados[i].texto.toStdString());
    EXPECT_EQ(avisos.mensajes[i].conFranja, esperados[i].conFranja) << i;
  }
  EXPECT_TRUE(avisos.errores.empty());
  // Both requests belong to the last query, for numbers 3 and 4; the two refused queries sent
  // none.
  EXPECT_EQ(sim->CantidadPeticiones("FECompConsultar"), 2u);
  EXPECT_FALSE(Control<QProgressBar>(ventana, "pbConsulta")->isVisible());
}

TEST_F(AvisosVentanaTest, LasCajasMuestranElTextoTalComoEs) {
  const QString texto =
      QStringLiteral("<b>Error</b> en <a href=\"http://x\">el servicio</a> &amp; <img src=x>");
  for (const bool error : {false, true}) {
    SCOPED_TRACE(error ? "error" : "mensaje");
    bool vista = false;
    // The box blocks its caller, so the checks are queued first and run from the box's own event
    // loop.
    QTimer::singleShot(0, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(caja, nullptr);
      vista = true;
      // Left to detect the format itself, Qt would render this text as rich text, and text() would
      // still return the same string.
      EXPECT_EQ(caja->textFormat(), Qt::PlainText);
      EXPECT_EQ(caja->text(), texto);
      // Closes the box; otherwise the call that opened it would keep waiting for a user.
      caja->done(QMessageBox::Ok);
    });
    DialogosQt cajas;
    if (error) {
      cajas.Error(nullptr, texto);
    } else {
      cajas.Mensaje(nullptr, texto);
    }
    // Fails if no box was found, because the assertion above leaves only the lambda.
    EXPECT_TRUE(vista);
  }
}

}  // namespace
}  // namespace ocelar::test
