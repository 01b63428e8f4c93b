#pragma once
// The window's status line: the mode and the CUIT as Ocelar.ini has them (test mode in amber), the program
// folder, the last query's outcome and AFIP's notices of its last answer.
#include <QString>
#include <vector>

#include "wsfev1/AvisoWsfev1.h"

class QLabel;
class QStatusBar;

namespace ocelar {

class EtiquetaRecortada;

class LineaEstado {
 public:
  // Adds its labels (lbModo, lbCuit, lbCarpeta, lbResultado, lbAvisos) to barra, named "stEstado".
  explicit LineaEstado(QStatusBar& barra);

  // The settings as saved: "HOMOLOGACIÓN" or "PRODUCCIÓN", "CUIT …" or "CUIT sin configurar", the folder.
  void MostrarConfiguracion(bool homologacion, const QString& cuit, const QString& carpeta);
  // The outcome in place of the one shown, with AFIP's notices beside it ("AFIP informa: 37: …"), hidden
  // when there are none.
  void MostrarResultado(const QString& texto, const std::vector<AvisoWsfev1>& avisos = {});
  QString Resultado() const;

 private:
  QStatusBar& barra_;
  QLabel* lbModo_ = nullptr;
  QLabel* lbCuit_ = nullptr;
  EtiquetaRecortada* lbCarpeta_ = nullptr;
  EtiquetaRecortada* lbResultado_ = nullptr;
  EtiquetaRecortada* lbAvisos_ = nullptr;
};

}  // namespace ocelar
