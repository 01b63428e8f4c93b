#include "app/cli/InformeCli.h"

#include <utility>

#include "app/Main.h"
#include "app/cli/SalidaTerminal.h"

namespace ocelar {
namespace {

volatile std::sig_atomic_t gCancelado = 0;

extern "C" void AlInterrumpir(int) { gCancelado = 1; }

}  // namespace

InformeCli::InformeCli(SalidaTerminal& terminal, std::string carpetaPrograma)
    : terminal_(terminal), carpetaPrograma_(std::move(carpetaPrograma)) {
  gCancelado = 0;
  ::sigaction(SIGINT, nullptr, &anterior_);
  // A program started with SIGINT ignored (in the background of a script, under nohup) keeps it so.
  if (anterior_.sa_handler == SIG_IGN) return;
  struct sigaction accion {};
  accion.sa_handler = AlInterrumpir;
  sigemptyset(&accion.sa_mask);
  // SA_RESETHAND: the second Ctrl+C finds the default action.
  accion.sa_flags = static_cast<int>(static_cast<unsigned>(SA_RESTART) | static_cast<unsigned>(SA_RESETHAND));
  ::sigaction(SIGINT, &accion, nullptr);
}

InformeCli::~InformeCli() { ::sigaction(SIGINT, &anterior_, nullptr); }

void InformeCli::Mensaje(const std::string& texto) { terminal_.Mensaje(texto); }

void InformeCli::CursorOcupado(bool ocupado) {
  if (!ocupado) terminal_.TerminarProgreso();
}

void InformeCli::MostrarConfiguracion() {
  terminal_.Mensaje("Complete Certificado, Clave y CUIT en la sección [Validacion] de " + carpetaPrograma_ +
                    kArchivoIni + " (o en la pestaña Configuración de la ventana).");
}

void InformeCli::Progreso(std::int64_t actual, std::int64_t total) { terminal_.Progreso(actual, total); }

bool InformeCli::Cancelado() { return gCancelado != 0; }

}  // namespace ocelar
