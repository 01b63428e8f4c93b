#include "app/cli/InformeCli.h"

#include <utility>

#include "app/Main.h"
#include "app/cli/SalidaTerminal.h"
#include "platform/TokenCancelacion.h"

namespace ocelar {

InformeCli::InformeCli(SalidaTerminal& terminal, std::string carpetaPrograma)
    : terminal_(terminal),
      carpetaPrograma_(std::move(carpetaPrograma)),
      cancelacion_(std::make_shared<TokenCancelacion>()),
      interrupcion_(cancelacion_) {}

InformeCli::~InformeCli() = default;

void InformeCli::Mensaje(const std::string& texto) { terminal_.Mensaje(texto); }

void InformeCli::CursorOcupado(bool ocupado) {
  if (!ocupado) terminal_.TerminarProgreso();
}

void InformeCli::MostrarConfiguracion() {
  terminal_.Mensaje("Complete Certificado, Clave y CUIT en la sección [Validacion] de " + carpetaPrograma_ +
                    kArchivoIni + " (o en la pestaña Configuración de la ventana).");
}

void InformeCli::Aviso(const std::string& texto) { terminal_.Mensaje(texto); }

// The bar starts with the first voucher; the login before it draws nothing.
void InformeCli::Progreso(std::int64_t actual, std::int64_t total) {
  if (actual > 0) terminal_.Progreso(actual, total);
}

void InformeCli::ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) {
  if (AlInformarErrores) return AlInformarErrores(descripcion, errores);
  Mensaje(descripcion);
}

void InformeCli::Eventos(const std::vector<AvisoWsfev1>& eventos) {
  if (AlInformarEventos) AlInformarEventos(eventos);
}

}  // namespace ocelar
