#pragma once
// A range query run on a thread of its own for the window (a TareaEnHilo), so that the window repaints and
// answers (a click on "Cancelar", its closing) while a request or the login waits. Every report of the query
// and every step on the table is carried to the window's thread and waited for there: the table and the
// controls are touched from that thread only, and the messages keep their order.
#include <QObject>
#include <exception>
#include <functional>
#include <memory>

#include "app/gui/TareaEnHilo.h"

namespace ocelar {

class DataSet;
class InformeConsulta;
class TokenCancelacion;

class ConsultaEnHilo {
 public:
  // What runs on the query's thread, with stand-ins of the report and the table that carry each call over.
  using Consulta = std::function<void(InformeConsulta& informe, DataSet& tabla)>;
  // Runs on the window's thread once the query has ended, with the failure that left it (null when none).
  using AlTerminar = std::function<void(std::exception_ptr fallo)>;

  // Starts consulta at once on a new thread. ventana, informe and tabla must outlive the object; informe and
  // tabla are used on ventana's thread only. cancelacion is the query's token (its Cancelacion()).
  ConsultaEnHilo(QObject& ventana, InformeConsulta& informe, DataSet& tabla,
                 std::shared_ptr<TokenCancelacion> cancelacion, Consulta consulta, AlTerminar alTerminar);
  // Sets the token and waits for the thread. A call of the query still waiting for the window's thread gives
  // up (CancelledError inside the query), so this never waits on the window, and alTerminar does not run.
  ~ConsultaEnHilo() = default;
  ConsultaEnHilo(const ConsultaEnHilo&) = delete;
  ConsultaEnHilo& operator=(const ConsultaEnHilo&) = delete;

 private:
  TareaEnHilo tarea_;
};

}  // namespace ocelar
