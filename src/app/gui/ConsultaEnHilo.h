#pragma once
// A range query run on a thread of its own for the window (a TareaEnHilo), so that the window repaints and
// answers (a click on "Cancelar", its closing) while a request or the login waits. The query's thread writes
// the table itself, each row built whole and then appended and posted; the window takes the rows written in
// batches (EntregaFilas): at least every kIntervalo, and at once when kMaximoLote rows wait, with the query's
// progress at most every kIntervaloProgreso (a batch redraws the grid, its scroll bar and the totals, so its
// pace is what the window spends on a query whose answers come steadily). The query's other reports
// (messages, the cursor, the settings tab, its notices) are carried to the window's thread and waited for,
// each after the rows written before it have been handed over, so that they keep their order.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/EntregaFilas.h"
#include "app/gui/TareaEnHilo.h"

namespace ocelar {

class DataSet;
class InformeConsulta;
class TokenCancelacion;

class ConsultaEnHilo {
 public:
  static constexpr std::chrono::milliseconds kIntervalo{100};
  static constexpr std::size_t kMaximoLote = 500;
  static constexpr std::chrono::milliseconds kIntervaloProgreso{200};

  // What runs on the query's thread, with the report that carries each call over and the table to write.
  using Consulta = std::function<void(InformeConsulta& informe, DataSet& tabla)>;
  // On the window's thread: the table's first `filas` rows are whole, `nuevas` of them since the last batch.
  using AlEntregar = std::function<void(std::int64_t filas, std::int64_t nuevas)>;
  // Runs on the window's thread once the query has ended, with the failure that left it (null when none),
  // after the last batch.
  using AlTerminar = std::function<void(std::exception_ptr fallo)>;

  // Starts consulta at once on a new thread. ventana, informe and tabla must outlive the object; informe is
  // used on ventana's thread only, and so is tabla but for the rows whole that it hands over. tabla holds
  // filasAntes rows, all posted. cancelacion is the query's token (its Cancelacion()).
  ConsultaEnHilo(QObject& ventana, InformeConsulta& informe, DataSet& tabla, std::int64_t filasAntes,
                 std::shared_ptr<TokenCancelacion> cancelacion, Consulta consulta, AlEntregar alEntregar,
                 AlTerminar alTerminar);
  // Sets the token and waits for the thread. A call of the query still waiting for the window's thread gives
  // up (CancelledError inside the query), so this never waits on the window, and alTerminar does not run.
  ~ConsultaEnHilo() = default;
  ConsultaEnHilo(const ConsultaEnHilo&) = delete;
  ConsultaEnHilo& operator=(const ConsultaEnHilo&) = delete;

  // On the window's thread: hands over the rows written since the last batch, and the progress when it is
  // due (or when `progreso`).
  void Entregar(bool progreso = false);

 private:
  InformeConsulta& informe_;
  AlEntregar alEntregar_;
  QTimer reloj_;  // the window's look at the rows; outlives the thread, which may wake it early
  std::chrono::steady_clock::time_point ultimoProgreso_{};
  std::optional<EntregaFilas::Progreso> progreso_;  // taken and not yet shown
  std::unique_ptr<EntregaFilas> entrega_;
  TareaEnHilo tarea_;
};

}  // namespace ocelar
