#pragma once
// The application's standard error report: a failure that escapes a window handler is shown to the user in a
// modal box, and the message loop goes on. No exception crosses the event loop.
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace ocelar {

class Dialogos;

// The text shown for a failure: what() of a standard exception, a fixed text for anything else.
QString MensajeDeExcepcion(const std::exception_ptr& excepcion);

// Runs accion; a failure escaping it is shown through dialogos.Error over padre and goes no further.
// Returns false when accion failed.
bool EjecutarProtegido(Dialogos& dialogos, QWidget* padre, const std::function<void()>& accion) noexcept;

}  // namespace ocelar
