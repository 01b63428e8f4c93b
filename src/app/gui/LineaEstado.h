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
  // The rows in the table and the queries they came from: "5 comprobantes de 2 consultas", "Tabla vacía".
  void MostrarTabla(std::int64_t filas, int consultas);
  // The sum of the selected rows; hidden for an empty text.
  void MostrarSeleccion(const QString& texto);

 private:
  QStatusBar& barra_;
  QLabel* lbModo_ = nullptr;
  QLabel* lbCuit_ = nullptr;
  QLabel* lbTabla_ = nullptr;
  QLabel* lbSeleccion_ = nullptr;
  EtiquetaRecortada* lbCarpeta_ = nullptr;
  EtiquetaRecortada* lbResultado_ = nullptr;
  EtiquetaRecortada* lbAvisos_ = nullptr;
};

}  // namespace ocelar
