/*
 * Adapts the reports of a range query to the command-line context. Text and progress go to its
 * terminal, while service errors and notices go through the context, which also sets the failing
 * exit status and drops repeated notices. The cancellation token is shared between the query and
 * the interrupt handler.
 */
#include "app/cli/InformeCli.h"

#include "app/cli/ContextoCli.h"
#include "app/cli/SalidaTerminal.h"
#include "app/programa/Main.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {

// The token must exist before interrupcion_ receives it; the members are declared in that order in
// the class, and that order decides, not the one written here.
InformeCli::InformeCli(ContextoCli& ctx)
    : ctx_(ctx), cancelacion_(std::make_shared<TokenCancelacion>()), interrupcion_(cancelacion_) {}

InformeCli::~InformeCli() = default;

void InformeCli::Mensaje(const std::string& texto) { ctx_.Terminal().Mensaje(texto); }

void InformeCli::CursorOcupado(bool ocupado) {
  // Only the end of the busy state matters here: it closes a bar that may still be drawn, so that
  // later text starts on its own line.
  if (!ocupado) ctx_.Terminal().TerminarProgreso();
}

void InformeCli::MostrarConfiguracion() {
  ctx_.Terminal().Mensaje("Complete Certificado, Clave y CUIT en la sección [Validacion] de " +
                          ctx_.CarpetasEnUso().programa + kArchivoIni +
                          " (o en la pestaña Configuración de la ventana).");
}

void InformeCli::Aviso(const std::string& texto) { ctx_.Terminal().Mensaje(texto); }

// The bar starts with the first voucher; the login before it draws nothing.
void InformeCli::Progreso(std::int64_t actual, std::int64_t total) {
  if (actual > 0) ctx_.Terminal().Progreso(actual, total);
}

void InformeCli::ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) {
  ctx_.ErroresDelServicio(descripcion, errores);
}

void InformeCli::Eventos(const std::vector<AvisoWsfev1>& eventos) { ctx_.Avisos(eventos); }

}  // namespace ocelar
