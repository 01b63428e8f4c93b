#pragma once
// The busy cursor for the application while the guard lives; the previous cursor comes back on every path.
#include <QGuiApplication>

namespace ocelar {

class CursorEspera {
 public:
  CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;
};

}  // namespace ocelar
