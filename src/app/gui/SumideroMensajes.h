#pragma once
// The core's messages (the process-wide message sink) shown as boxes of the window.
#include "platform/MessageSink.h"

namespace ocelar {

class Dialogos;

// A sink that shows each message through dialogos over the active window: at once on the window's thread;
// from any other thread (a query or a tool running off it) queued to the window's thread, since only that
// thread may open a box, and the caller goes on without waiting for it. dialogos must outlive the sink.
MessageSink SumideroVentana(Dialogos& dialogos);

}  // namespace ocelar
