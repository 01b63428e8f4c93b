#pragma once
// What a query of vouchers tells its user as it goes (InformeConsulta) and how it ended (ResultadoConsulta):
// shared by the range query and the machinery that runs its requests in parallel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class TokenCancelacion;

// How the command talks to its user.
class InformeConsulta {
 public:
  virtual ~InformeConsulta() = default;
  // A message for the user (a modal box in the window, a line on stderr in the command-line program).
  virtual void Mensaje(const std::string& texto) = 0;
  // Busy cursor on (true) or back to the default (false).
  virtual void CursorOcupado(bool ocupado) = 0;
  // Makes the "Configuración" tab the active page.
  virtual void MostrarConfiguracion() = 0;
  // Voucher `actual` (1-based) of `total` is about to be asked for; 0 of `total`: the login is about to start
  // (the settings passed their check).
  virtual void Progreso(std::int64_t actual, std::int64_t total) = 0;
  // A notice that needs no answer (a request tried again, fewer connections): the window's status line, a
  // line on stderr. Each kind comes once per query.
  virtual void Aviso(const std::string& texto) = 0;
  // The query's cancel token, asked for once as the query starts. Once it is set ("Cancelar", the window
  // closed, Ctrl+C) the call in flight ends at once (the login's signing tool and WSAA call too), nothing
  // more is sent, and the query ends Cancelada with the rows appended so far. Null: the query cannot be
  // stopped.
  virtual std::shared_ptr<TokenCancelacion> Cancelacion() = 0;
  // The service reported an error for a voucher: descripcion is the facade's error description, errores every
  // Err of the answer with its code. By default the description is shown as a message.
  virtual void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) {
    (void)errores;
    Mensaje(descripcion);
  }
  // The notices (Evt) of each answer; by default not shown.
  virtual void Eventos(const std::vector<AvisoWsfev1>& eventos) { (void)eventos; }
};

// Busy cursor for the life of the guard, restored on every path.
class CursorOcupadoGuard {
 public:
  explicit CursorOcupadoGuard(InformeConsulta& informe) : informe_(informe) { informe_.CursorOcupado(true); }
  ~CursorOcupadoGuard() {
    try {
      informe_.CursorOcupado(false);
    } catch (...) {
      // A report that fails while the command unwinds must not replace the command's own failure.
    }
  }
  CursorOcupadoGuard(const CursorOcupadoGuard&) = delete;
  CursorOcupadoGuard& operator=(const CursorOcupadoGuard&) = delete;

 private:
  InformeConsulta& informe_;
};

enum class FinConsulta {
  Completa,         // every number of the range was loaded
  Validacion,       // one of the three checks of the numbers refused the query; nothing was sent
  FaltanDatos,      // certificate, key or CUIT setting blank; nothing was sent
  LoginFallido,     // the login failed (its message was shown)
  ErrorServicio,    // the service reported an error for a voucher (its message was shown)
  Cancelada,        // the user stopped it
  AjusteRechazado,  // a value of the section "Servicios" is out of its range (its message was shown); nothing
                    // sent
};

struct ResultadoConsulta {
  FinConsulta fin = FinConsulta::Completa;
  std::int64_t filas = 0;  // rows appended by this query
  // Position in the range (1-based) of the voucher asked for last; 0 when none was asked for.
  std::int64_t enCurso = 0;
  std::int64_t total = 0;           // vouchers in the range; 0 when the validations refused it
  std::string mensaje;              // the message shown when it ended otherwise than complete or cancelled
  std::vector<AvisoWsfev1> avisos;  // AFIP's notices (Evt) in the last WSFEv1 answer
};

}  // namespace ocelar
